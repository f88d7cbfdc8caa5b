"""Reading texts and fields: what the library accepts, how a refusal is reported, and the
record's value semantics (equality, hashing, pickling, immutability)."""
import copy
import doctest
import pickle
from datetime import timedelta, timezone
from zoneinfo import ZoneInfo

import pytest

import schedconv
from schedconv import Check, Day, Schedule, ScheduleError


@pytest.mark.parametrize("text, canonical, fields, tz", [
    ("Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00",
     "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00",
     (5, Day.MONDAY, Day.FRIDAY, 480, 1020, 120, None), timezone(timedelta(hours=2))),
    ("Every 1:30 hour(s), Sat - Sun, 22:00 - 06:00, GMT-05:30",
     "Every 1:30 hour(s), Sat - Sun, 22:00 - 06:00, GMT-05:30",
     (90, Day.SATURDAY, Day.SUNDAY, 1320, 360, -330, None), timezone(timedelta(minutes=-330))),
    ("  Every 30 minute(s) ,Mon - Fri,08:00 - 17:00 , Europe/Berlin ",
     "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin",
     (30, Day.MONDAY, Day.FRIDAY, 480, 1020, None, "Europe/Berlin"), ZoneInfo("Europe/Berlin")),
    ("Every 7 minute(s), all week, all day", "Every 7 minute(s), all week, all day",
     (7, Day.MONDAY, Day.SUNDAY, 0, 1440, None, None), None),
])
def test_text_reads_as_its_record(text, canonical, fields, tz):
    s = Schedule(text)
    assert s.text == str(s) == canonical
    assert (s.interval, s.start_day, s.end_day, s.start_minute, s.end_minute, s.gmt_minutes,
            s.zone) == fields
    assert s.tzinfo == tz
    assert Schedule.from_fields(**s.fields) == s
    assert Schedule(canonical) == s


@pytest.mark.parametrize("text, check, part", [
    ("", Check.FIRST_DELIMITER, ""),
    ("Invalid schedule data", Check.INVALID_TEXT, "Invalid schedule data"),
    ("Every five minutes, Mon - Fri, all day", Check.INTERVAL, "Every five minutes"),
    ("Every 5 minute(s), Mon - Fri", Check.SECOND_DELIMITER, ""),
    ("Every 5 minute(s),, all day", Check.DAY_FIELD, ""),
    ("Every 5 minute(s), Monday - Fri, all day", Check.DAY_NAME_WIDTH, "Monday"),
    ("Every 5 minute(s), Mun - Fri, all day", Check.START_DAY, "Mun"),
    ("Every 5 minute(s), Mon - Fru, all day", Check.END_DAY, "Fru"),
    ("Every 5 minute(s), Mon - Fri, 8 - 17", Check.WINDOW, "8 - 17"),
    ("Every 5 minute(s), Mon - Fri, all day, GMT0", Check.GMT_FIELD, "GMT0"),
    ("Every 5 minute(s), Mon - Fri, all day, europe/berlin", Check.TIME_ZONE, "europe/berlin"),
    # Characters of more than one byte before the part: offsets count characters of the str.
    ("Every 5 minute(s), Mön - Fri, all day", Check.DAY_NAME_WIDTH, "Mön"),
    ("Every 5 minute(s), Mon - Fri, 08:00 – 17:00", Check.WINDOW, "08:00 – 17:00"),
    ("Every 5 minute(s), Mon - Fri, 08:00 – 17:00, Asia/Tokyo",
     Check.WINDOW, "08:00 – 17:00"),
    ("Every 5 minute(s), Mon - Fri, all day, Mars/Ölympus", None, "Mars/Ölympus"),
    # The text reads, but a number is out of its range: the record would be invalid.
    ("Every 0 minute(s), Mon - Fri, all day", Check.INTERVAL, "Every 0 minute(s)"),
    ("  Every 99999999999 hour(s) , Mon, all day", Check.INTERVAL,
     "Every 99999999999 hour(s)"),
    ("Every 5 minute(s), Mon - Fri, all day, GMT+25:00", Check.GMT_FIELD, None),
    ("Every 5 minute(s), Mon - Fri, 08:00 - 25:00", Check.WINDOW, None),
])
def test_refused_text_names_check_and_part(text, check, part):
    with pytest.raises(ScheduleError) as caught:
        Schedule(text)
    error = caught.value
    assert isinstance(error, ValueError)
    if check is not None:
        assert error.check is check
    if part is None:
        assert error.offset is None and error.length is None
    else:
        assert text[error.offset:error.offset + error.length] == part
    assert error.message and str(error) == error.message
    # Exceptions pickle with what they carry (they cross process pools).
    back = pickle.loads(pickle.dumps(error))
    assert (back.check, back.offset, back.length, back.message) == (
        error.check, error.offset, error.length, error.message)


def test_refusal_words_are_the_librarys():
    with pytest.raises(ScheduleError) as caught:
        Schedule("Every 5 minute(s), Mon-Fri, all day")
    assert '"Mon - Fri"' in caught.value.message  # the hint for a near miss


@pytest.mark.parametrize("text, error", [
    ("Every 5 minute(s), Mon - Fri, all day\0, GMT+02:00", ScheduleError),
    (b"Every 5 minute(s), Mon - Fri, all day", TypeError),
    (None, TypeError),
    ("Every 5 minute(s), Mon - Fri, all day, \ud800", UnicodeEncodeError),
])
def test_text_that_is_no_str_of_characters_is_refused(text, error):
    with pytest.raises(error):
        Schedule(text)


REFUSED_ZONE = "the named zone is not one the record takes"


@pytest.mark.parametrize("fields, check, words", [
    (dict(interval=0), Check.INTERVAL, "the interval is 0 minutes, expected 1 to 10080"),
    (dict(interval=10081), Check.INTERVAL, "the interval is 10081 minutes"),
    (dict(interval=1 << 40), Check.INTERVAL, "the interval is 2147483647 minutes"),
    (dict(start_day=0), Check.START_DAY, "the first day is 0, expected 1 (Sunday) to 7"),
    (dict(end_day=8), Check.END_DAY, "the last day is 8, expected 1 (Sunday) to 7"),
    (dict(start_minute=-1), Check.WINDOW, "the window starts at -00:01 (minute -1), expected"),
    (dict(end_minute=1441), Check.WINDOW, "the window ends at 24:01 (minute 1441), expected"),
    (dict(gmt_minutes=781), Check.GMT_FIELD, "the GMT offset is +13:01 (781 minutes), expected"),
    (dict(gmt_minutes=-721), Check.GMT_FIELD, "the GMT offset is -12:01 (-721 minutes)"),
    (dict(zone="Mars/Olympus"), Check.TIME_ZONE, "zone 'Mars/Olympus': " + REFUSED_ZONE),
    (dict(zone="europe/berlin"), Check.TIME_ZONE, "zone 'europe/berlin': " + REFUSED_ZONE),
    (dict(zone="GMT0"), Check.TIME_ZONE, "zone 'GMT0': " + REFUSED_ZONE),
    (dict(zone=""), Check.TIME_ZONE, "zone ''"),
    # Several fields out of range: each is named, the first gives the check.
    (dict(end_day=9, end_minute=1500, gmt_minutes=800), Check.END_DAY,
     "the last day is 9, expected 1 (Sunday) to 7 (Saturday); the window ends at 25:00"),
])
def test_refused_fields_name_the_field(fields, check, words):
    arguments = dict(interval=5, start_day=Day.MONDAY, end_day=Day.FRIDAY, start_minute=480,
                     end_minute=1020)
    arguments.update(fields)
    with pytest.raises(ScheduleError) as caught:
        Schedule.from_fields(**arguments)
    assert caught.value.check is check
    assert caught.value.offset is None
    assert words in caught.value.message


@pytest.mark.parametrize("fields, error", [
    (dict(gmt_minutes=60, zone="Europe/Berlin"), TypeError),
    (dict(interval="5"), TypeError),
    (dict(interval=5.0), TypeError),
    (dict(start_day=True), TypeError),
    (dict(zone=b"UTC"), TypeError),
])
def test_fields_of_the_wrong_kind_are_type_errors(fields, error):
    arguments = dict(interval=5, start_day=2, end_day=6, start_minute=0, end_minute=1440)
    arguments.update(fields)
    with pytest.raises(error):
        Schedule.from_fields(**arguments)


@pytest.mark.parametrize("fields, text", [
    (dict(interval=5, start_day=2, end_day=6, start_minute=480, end_minute=1020,
          gmt_minutes=0), "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT"),
    (dict(interval=60, start_day=Day.SATURDAY, end_day=Day.MONDAY, start_minute=1320,
          end_minute=360, zone="America/New_York"),
     "Every 1 hour(s), Sat - Mon, 22:00 - 06:00, America/New_York"),
    (dict(interval=1440, start_day=1, end_day=1, start_minute=0, end_minute=0),
     "Every 24 hour(s), Sun, all day"),
])
def test_fields_make_the_schedule_of_their_text(fields, text):
    s = Schedule.from_fields(**fields)
    assert s.text == text
    assert Schedule(text).text == text


def test_equality_and_hash_are_by_record():
    a = Schedule("Every 5 minute(s), Mon - Fri, all day, GMT+01:00")
    b = Schedule("Every   5 minute(s),Mon - Fri,all day,GMT+01:00")
    assert a == b and hash(a) == hash(b) and len({a, b}) == 1
    assert a != Schedule("Every 5 minute(s), Mon - Fri, all day, GMT+02:00")
    assert a != Schedule("Every 5 minute(s), Mon - Fri, all day, Europe/Berlin")
    assert a != "Every 5 minute(s), Mon - Fri, all day, GMT+01:00"
    # Two records that read back as one text are still two records.
    wrapped = Schedule.from_fields(interval=5, start_day=Day.TUESDAY, end_day=Day.MONDAY,
                                   start_minute=0, end_minute=1440)
    plain = Schedule("Every 5 minute(s), all week, all day")
    assert wrapped.text == plain.text and wrapped != plain


@pytest.mark.parametrize("schedule", [
    Schedule("Every 1:30 hour(s), Sat - Sun, 22:00 - 06:00, GMT-05:30"),
    Schedule("Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Australia/Lord_Howe"),
    Schedule("Every 7 minute(s), all week, all day"),
    Schedule.from_fields(interval=5, start_day=Day.TUESDAY, end_day=Day.MONDAY,
                         start_minute=0, end_minute=1440),
])
def test_pickle_copy_and_repr_keep_the_record(schedule):
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        back = pickle.loads(pickle.dumps(schedule, protocol))
        assert back == schedule and back.fields == schedule.fields
    assert copy.copy(schedule) is schedule and copy.deepcopy(schedule) is schedule
    assert eval(repr(schedule), {"schedconv": schedconv}) == schedule


def test_schedule_is_immutable():
    s = Schedule("Every 5 minute(s), Mon - Fri, all day")
    with pytest.raises(AttributeError):
        s.interval = 10
    with pytest.raises(AttributeError):
        s.anything = 1
    with pytest.raises(AttributeError):
        del s._record


def test_zone_names_are_the_names_a_schedule_takes():
    names = schedconv.zone_names()
    assert names == sorted(names, key=lambda name: name.encode())
    assert {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "UTC"} <= set(names)
    for name in names:
        if name.startswith("GMT"):
            # The text reads a last field that begins so as the GMT field, never as a zone.
            try:
                assert Schedule(f"Every 1 hour(s), all week, all day, {name}").zone is None
            except ScheduleError as error:
                assert error.check is Check.GMT_FIELD
            continue
        s = Schedule(f"Every 1 hour(s), all week, all day, {name}")
        assert s.zone == name and s.tzinfo == ZoneInfo(name)
        assert Schedule.from_fields(**s.fields) == s
    names.append("mutated")
    assert "mutated" not in schedconv.zone_names()


def test_spans_are_the_librarys():
    assert Schedule("Every 1 hour(s), Mon - Fri, 08:00 - 17:00").spans == schedconv.Spans(
        Day.MONDAY, 5, 480, 540, 9, 480)
    assert Schedule("Every 48 hour(s), Mon - Fri, all day").spans == schedconv.Spans(
        Day.MONDAY, 1, 0, 7200, 3, 5760)


def test_help_reads_well():
    # The module's example runs as shown.
    assert doctest.testmod(schedconv).failed == 0
    for thing in (schedconv, Schedule, Schedule.from_fields, Schedule.after, Schedule.export,
                  schedconv.import_rules, schedconv.zone_names, ScheduleError):
        assert thing.__doc__ and len(thing.__doc__.strip()) > 20

"""Rules of cron, systemd and iCalendar: export's results, import's schedules and refusals,
and exported rules imported back."""
import pickle
from datetime import datetime, timedelta

import pytest

from conftest import utc
from schedconv import RulesError, Schedule, ScheduleError, import_rules

START = utc(2027, 1, 4)


@pytest.mark.parametrize("text, format, rules, utc_", [
    ("Every 90 minute(s), Mon - Fri, 08:00 - 17:00, GMT+01:00", "cron",
     ("0 7-13/3 * * 1-5", "30 8-14/3 * * 1-5"), True),
    ("Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin", "cron",
     ("CRON_TZ=Europe/Berlin", "0,30 8-16 * * 1-5"), False),
    # Each systemd value names the zone.
    ("Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin", "systemd", None, False),
    ("Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin", "rrule",
     ("DTSTART;TZID=Europe/Berlin:20270101T163000",  # the last run at or before the start
      "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;BYHOUR=8,9,10,11,12,13,14,15,16;BYMINUTE=0,30;"
      "BYSECOND=0"), False),
])
def test_export_gives_the_librarys_rules(text, format, rules, utc_):
    exported = Schedule(text).export(format, START)
    if rules is None:
        assert exported.rules and all(r.endswith(" Europe/Berlin") for r in exported.rules)
    else:
        assert exported.rules[-len(rules):] == rules
    assert exported.utc is utc_ and exported.exact and exported.note == ""
    assert isinstance(exported.rules, tuple)


@pytest.mark.parametrize("format", ["", "Cron", "ical", None, 1])
def test_export_refuses_an_unknown_format(format):
    with pytest.raises(ValueError, match="cron"):
        Schedule("Every 5 minute(s), all week, all day").export(format, START)


@pytest.mark.parametrize("rules, format, options, text", [
    (["*/20 8-16 * * 1-5"], "cron", {}, "Every 20 minute(s), Mon - Fri, 08:00 - 17:00"),
    ("*/20 8-16 * * 1-5\n", "cron", {}, "Every 20 minute(s), Mon - Fri, 08:00 - 17:00"),
    (["0 7-13/3 * * 1-5", "30 8-14/3 * * 1-5"], "cron", dict(utc=True),
     "Every 1:30 hour(s), Mon - Fri, 07:00 - 16:00, GMT"),
    (("*/20 8-16 * * 1-5",), "cron", dict(gmt_minutes=-330),
     "Every 20 minute(s), Mon - Fri, 08:00 - 17:00, GMT-05:30"),
    ("CRON_TZ=Europe/Berlin\n0,30 8-16 * * 1-5", "cron", {},
     "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin"),
    (["0,30 8-16 * * 1-5"], "cron", dict(zone="Europe/Berlin"),
     "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin"),
    (["Mon..Fri *-*-* 08..16:00/20:00"], "systemd", dict(zone="Australia/Lord_Howe"),
     "Every 20 minute(s), Mon - Fri, 08:00 - 17:00, Australia/Lord_Howe"),
    (["Mon..Fri *-*-* 08..16:00/20:00 UTC"], "systemd", {},
     "Every 20 minute(s), Mon - Fri, 08:00 - 17:00, GMT"),
    (["hourly"], "systemd", {}, "Every 1 hour(s), all week, all day"),
])
def test_import_gives_the_schedule_with_those_runs(rules, format, options, text):
    imported = import_rules(rules, format, **options)
    assert imported.schedule == Schedule(text)
    assert imported.exact and imported.note == ""


@pytest.mark.parametrize("rules, format, start, changes", [
    # The spring change skips 02:30, which the schedule runs at 03:30 and cron leaves out.
    (["CRON_TZ=Europe/Berlin", "30 */2 * * *"], "cron", utc(2027, 1, 4), "2027-03-28T01:00"),
    (["CRON_TZ = Europe/Berlin 30 */2 * * *"], "cron", utc(2027, 4, 1), "2027-10-31T01:00"),
    (["*-*-* *:00/20 Europe/Berlin"], "systemd", utc(2027, 1, 4), "2027-10-31T01:00"),
    (["0,30 8-16 * * 1-5"], "cron", utc(2027, 1, 4), None),
])
def test_import_judges_the_rules_from_the_start(rules, format, start, changes):
    imported = import_rules(rules, format, start=start)
    assert imported.exact is (changes is None)
    if changes is None:
        assert imported.note == ""
    else:
        assert f"changes at {changes}" in imported.note
    # From now, a zone that changes its clock twice a year gives a note too.
    assert import_rules(rules, format).exact is (changes is None)
    with pytest.raises(TypeError):
        import_rules(rules, format, start=datetime(2027, 1, 4))


@pytest.mark.parametrize("rules, format, options, status, rule, part", [
    (["x"], "systemd", {}, "syntax", 0, "x"),
    (["*/20 8-16 * * 1-5", "5 * * *"], "cron", {}, "syntax", 1, ""),
    (["*/20 8-16 * * 1-5", "5 * * *"], "cron", dict(zone="Europe/Berlin"), "syntax", 1, ""),
    (["*/20 8-16 1 * 1-5"], "cron", {}, "inexpressible", 0, "1"),
    (["*/20 8-16 * * 1-5", "5 * * * 6"], "cron", {}, "inexpressible", 0, ""),
    (["*/20 8-16 * * 1-5"], "cron", dict(zone="Mars/Olympus"), None, 0, ""),
    ([], "cron", {}, "inexpressible", 0, ""),
    (["0 9 * * *"], "rrule", {}, "syntax", 0, ""),
    (["*/20 8-16 * * 1-5 # é", "5 * * Jän 1"], "cron", {}, "syntax", None, None),
])
def test_import_refusal_names_the_rule_and_part(rules, format, options, status, rule, part):
    with pytest.raises(RulesError) as caught:
        import_rules(rules, format, **options)
    error = caught.value
    assert isinstance(error, ScheduleError) and error.message
    back = pickle.loads(pickle.dumps(error))
    assert (back.status, back.rule, back.offset, back.length, back.message) == (
        error.status, error.rule, error.offset, error.length, error.message)
    if status is not None:
        assert error.status == status
    if rule is not None:
        assert error.rule == rule
        assert rules[rule][error.offset:error.offset + error.length] == part if rules else True
    else:
        # Offsets count characters of the rule the error names.
        assert 0 <= error.offset <= error.offset + error.length <= len(rules[error.rule])


@pytest.mark.parametrize("options, error", [
    (dict(utc=True, gmt_minutes=60), TypeError),
    (dict(utc=True, zone="UTC"), TypeError),
    (dict(gmt_minutes=60, zone="UTC"), TypeError),
    (dict(zone=1), TypeError),
    (dict(gmt_minutes="60"), TypeError),
])
def test_import_options_exclude_each_other(options, error):
    with pytest.raises(error):
        import_rules(["* * * * *"], "cron", **options)
    with pytest.raises(TypeError):
        import_rules([b"* * * * *"], "cron")


@pytest.mark.parametrize("text", [
    "Every 90 minute(s), Mon - Fri, 08:00 - 17:00, GMT+01:00",
    "Every 25 minute(s), Fri - Mon, 23:10 - 01:20, GMT-12:00",
    "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin",
    "Every 1 hour(s), Sat - Sun, 06:00 - 12:00, Australia/Lord_Howe",
    "Every 15 minute(s), all week, all day, Asia/Kathmandu",
])
@pytest.mark.parametrize("format", ["cron", "systemd"])
def test_exported_rules_import_back_with_the_same_runs(text, format):
    schedule = Schedule(text)
    exported = schedule.export(format, START)
    assert exported.exact
    back = import_rules(exported.rules, format, utc=exported.utc).schedule
    end = START + timedelta(days=15)
    assert list(back.between(START, end)) == list(schedule.between(START, end))

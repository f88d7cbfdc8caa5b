"""Runs across changes of the clock, against a brute force over zoneinfo's wall times: each
window opens at its start's wall time (a skipped time when the skip ends, a repeated one at
its first showing), closes at its end's, and runs every interval of elapsed time between.
The cases are those cron users report: a run in a gap, a repeated hour, a zone that
abolished its summer time, and Lord Howe's half-hour change; then random schedules."""
import random
from datetime import datetime, timedelta
from zoneinfo import ZoneInfo

import pytest

from conftest import UTC, instant, wall_instant
from schedconv import Schedule

DAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]


def brute_runs(zone_name, interval, first_day, last_day, start, end, frm, until):
    """Every run in [frm, until) of a schedule whose window is not the whole day."""
    zone = ZoneInfo(zone_name)
    length = end - start if end - start > 0 else end - start + 1440
    week = [(first_day + n) % 7 for n in range((last_day - first_day) % 7 + 1)]
    runs = set()
    day = frm.astimezone(zone).replace(tzinfo=None, hour=0, minute=0, second=0) \
        - timedelta(days=2)
    while day < until.astimezone(zone).replace(tzinfo=None) + timedelta(days=1):
        if day.isoweekday() % 7 in week:
            opening = day + timedelta(minutes=start)
            o = wall_instant(opening, zone)
            c = wall_instant(opening + timedelta(minutes=length), zone)
            runs.update(range(o, c, interval * 60))
        day += timedelta(days=1)
    return sorted(r for r in runs if instant(frm) <= r < instant(until))


def text_of(interval, first_day, last_day, start, end, zone):
    return "Every %d minute(s), %s - %s, %02d:%02d - %02d:%02d, %s" % (
        interval, DAYS[first_day], DAYS[last_day], start // 60, start % 60, end // 60,
        end % 60, zone)


def library_runs(text, frm, until):
    return [instant(t) for t in Schedule(text).between(frm, until)]


def wall(text, frm, until):
    return [t.strftime("%Y-%m-%d %H:%M %Z") for t in Schedule(text).between(frm, until)]


@pytest.mark.parametrize("text, frm, until, expected", [
    # A window opening in Berlin's spring gap opens when the gap ends.
    ("Every 30 minute(s), Sun, 02:30 - 04:00, Europe/Berlin", "2027-03-28", "2027-03-29",
     ["2027-03-28 03:00 CEST", "2027-03-28 03:30 CEST"]),
    # One closing in the gap closes when it ends: 01:45, then 03:00 (01:45 + 15 elapsed
    # minutes is 02:00 CET, which the clock shows as 03:00 CEST).
    ("Every 15 minute(s), Sun, 01:45 - 02:30, Europe/Berlin", "2027-03-28", "2027-03-29",
     ["2027-03-28 01:45 CET"]),
    # The repeated hour of the autumn: the window opens at the first 02:00 and runs on in
    # elapsed time through both showings of it.
    ("Every 20 minute(s), Sun, 02:00 - 03:00, Europe/Berlin", "2027-10-31", "2027-11-01",
     ["2027-10-31 02:00 CEST", "2027-10-31 02:20 CEST", "2027-10-31 02:40 CEST",
      "2027-10-31 02:00 CET", "2027-10-31 02:20 CET", "2027-10-31 02:40 CET"]),
    # Sao Paulo's clock skipped midnight to 01:00 on 2018-11-04, and never again after 2019.
    ("Every 1 hour(s), Sun, 00:00 - 02:00, America/Sao_Paulo", "2018-11-04", "2018-11-05",
     ["2018-11-04 01:00 -02"]),
    ("Every 1 hour(s), Sun, 00:00 - 02:00, America/Sao_Paulo", "2019-11-03", "2019-11-04",
     ["2019-11-03 00:00 -03", "2019-11-03 01:00 -03"]),
    # Lord Howe moves its clock by half an hour: 02:00 to 02:30 in October.
    ("Every 10 minute(s), Sun, 01:50 - 02:40, Australia/Lord_Howe", "2027-10-03",
     "2027-10-04", ["2027-10-03 01:50 +1030", "2027-10-03 02:30 +11"]),
    # and 02:00 back to 01:30 in April: 01:30 - 02:00 shows twice.
    ("Every 15 minute(s), Sun, 01:30 - 02:00, Australia/Lord_Howe", "2027-04-04",
     "2027-04-05", ["2027-04-04 01:30 +11", "2027-04-04 01:45 +11", "2027-04-04 01:30 +1030",
                    "2027-04-04 01:45 +1030"]),
])
def test_reported_cases(text, frm, until, expected):
    zone = ZoneInfo(text.rsplit(", ", 1)[1])
    start = datetime.fromisoformat(frm).replace(tzinfo=zone)
    end = datetime.fromisoformat(until).replace(tzinfo=zone)
    assert wall(text, start, end) == expected
    s = Schedule(text)
    assert library_runs(text, start, end) == brute_runs(
        zone.key, s.interval, s.start_day - 1, s.end_day - 1, s.start_minute, s.end_minute,
        start, end)


ZONES = ["Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "America/Sao_Paulo",
         "Asia/Tehran", "Europe/Moscow", "Pacific/Apia", "America/Santiago"]
# Weeks around changes of these zones' clocks, abolitions of summer time included.
WEEKS = ["2011-03-24", "2011-10-27", "2014-10-22", "2018-10-30", "2019-02-13", "2021-12-28",
         "2022-03-18", "2022-09-18", "2026-03-25", "2026-10-22", "2027-04-01", "2027-09-30"]


def random_cases(count):
    rng = random.Random(20270328)
    for _ in range(count):
        start = rng.randrange(0, 1440, rng.choice([1, 5, 15, 30]))
        end = rng.randrange(0, 1441, rng.choice([1, 5, 15, 30]))
        if end % 1440 == start or (end + 1) % 1440 == start:
            continue  # whole-day windows join across days; see the engine tests
        yield (rng.choice(ZONES), rng.choice([1, 7, 15, 20, 30, 45, 60, 90, 150, 720, 1500]),
               rng.randrange(7), rng.randrange(7), start, end, rng.choice(WEEKS))


@pytest.mark.parametrize("zone, interval, first, last, start, end, week", list(random_cases(200)))
def test_random_schedules_agree_with_brute_force(zone, interval, first, last, start, end, week):
    text = text_of(interval, first, last, start, end, zone)
    frm = datetime.fromisoformat(week).replace(tzinfo=UTC)
    until = frm + timedelta(days=9)
    assert library_runs(text, frm, until) == brute_runs(zone, interval, first, last, start, end,
                                                        frm, until), text

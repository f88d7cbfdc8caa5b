"""The package's runs against engines that run the rules it exports: croniter over the cron
lines of fixed-offset schedules (written in UTC), dateutil's rrule over the iCalendar rules
of schedules in named zones, and zoneinfo's reading of every zone the library lists."""
import random
import re
from datetime import datetime, timedelta
from zoneinfo import ZoneInfo

import pytest
from croniter import croniter
from dateutil import tz as dateutil_tz
from dateutil.rrule import rrulestr

from conftest import UTC, instant
from schedconv import Schedule, zone_names

SPAN = timedelta(days=10)
DAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]


def cron_runs(lines, frm, until):
    """Each line run by croniter over UTC wall times, in (frm, until]."""
    zones = [line for line in lines if line.startswith("CRON_TZ=")]
    assert zones in ([], ["CRON_TZ=UTC"])
    runs = set()
    for line in lines:
        if line.startswith("CRON_TZ="):
            continue
        it = croniter(line, frm.astimezone(UTC).replace(tzinfo=None))
        while True:
            run = it.get_next(datetime).replace(tzinfo=UTC)
            if run > until:
                break
            runs.add(instant(run))
    return sorted(runs)


def ours(schedule, frm, until):
    """The runs in (frm, until]."""
    return [instant(t) for t in schedule.between(frm + timedelta(seconds=1),
                                                 until + timedelta(seconds=1))]


def fixed_offset_cases(count):
    rng = random.Random(5545)
    named = [
        "Every 90 minute(s), Mon - Fri, 08:00 - 17:00, GMT+01:00",
        "Every 1:30 hour(s), Sat - Sun, 22:00 - 06:00, GMT-05:30",
        "Every 7 minute(s), Mon - Fri, all day, GMT+05:45",
        "Every 48 hour(s), Mon - Fri, all day, GMT+13:00",
        "Every 25 minute(s), Fri - Mon, 23:10 - 01:20, GMT-12:00",
        "Every 24 hour(s), Wed, 00:00 - 00:00, GMT",
    ]
    for text in named:
        yield text
    for _ in range(count):
        days = "all week" if rng.random() < 0.2 else "%s - %s" % (
            rng.choice(DAYS), rng.choice(DAYS))
        start, end = rng.randrange(0, 1440, 5), rng.randrange(0, 1441, 5)
        window = "all day" if rng.random() < 0.2 else "%02d:%02d - %02d:%02d" % (
            start // 60, start % 60, end // 60, end % 60)
        offset = rng.randrange(-720, 781, 15)
        yield "Every %d minute(s), %s, %s, GMT%s%02d:%02d" % (
            rng.choice([1, 5, 7, 10, 15, 20, 30, 45, 60, 90, 120, 180, 360, 1440]), days,
            window, "+" if offset >= 0 else "-", abs(offset) // 60, abs(offset) % 60)


@pytest.mark.parametrize("text", list(fixed_offset_cases(60)))
def test_croniter_runs_the_cron_export_of_fixed_offsets(text):
    schedule = Schedule(text)
    frm = datetime(2027, 3, 25, 13, 7, tzinfo=UTC)
    exported = schedule.export("cron", frm)
    assert exported.utc and exported.exact and exported.note == ""
    until = frm + SPAN
    assert cron_runs(exported.rules, frm, until) == ours(schedule, frm, until)


def rrule_runs(rules, zone, frm, until):
    """dateutil's instances as wall times of the zone, each at its first showing (a skipped
    wall time with the offset before the change, as iCalendar reads it), in (frm, until]."""
    rset = rrulestr("\n".join(rules), forceset=True)
    gettz = dateutil_tz.gettz(zone.key)
    lo = frm.astimezone(zone).replace(tzinfo=gettz) - timedelta(hours=3)
    hi = until.astimezone(zone).replace(tzinfo=gettz) + timedelta(hours=3)
    runs = set()
    for wall in rset.between(lo, hi, inc=True):
        runs.add(int(wall.replace(tzinfo=zone, fold=0).timestamp()))
    return sorted(r for r in runs if instant(frm) < r <= instant(until))


@pytest.mark.parametrize("text, frm", [
    ("Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin", "2027-03-24"),
    ("Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin", "2027-10-27"),
    ("Every 1 hour(s), all week, 04:00 - 23:00, America/New_York", "2027-03-10"),
    ("Every 1 hour(s), all week, 04:00 - 23:00, America/New_York", "2027-11-03"),
    ("Every 45 minute(s), Sat - Sun, 06:00 - 12:00, Australia/Lord_Howe", "2027-09-29"),
    ("Every 2 hour(s), all week, 08:00 - 20:00, Asia/Kathmandu", "2027-01-01"),
    ("Every 15 minute(s), Mon - Fri, 22:00 - 01:00, America/Sao_Paulo", "2027-06-01"),
    ("Every 24 hour(s), Mon, 09:00 - 09:01, Europe/London", "2027-03-22"),
    # Across the changes, where the rules run otherwise: the export says so.
    ("Every 30 minute(s), Sun, 01:00 - 04:00, Europe/Berlin", "2027-03-24"),
    ("Every 20 minute(s), all week, 01:00 - 03:00, America/New_York", "2027-11-03"),
    ("Every 10 minute(s), Sun, 01:00 - 03:00, Australia/Lord_Howe", "2027-04-01"),
])
def test_dateutil_runs_the_rrule_export_in_named_zones(text, frm):
    schedule = Schedule(text)
    start = datetime.fromisoformat(frm).replace(tzinfo=schedule.tzinfo)
    exported = schedule.export("rrule", start)
    assert exported.rules[0].startswith(f"DTSTART;TZID={schedule.zone}:")
    until = start + SPAN
    if exported.exact:
        assert exported.note == ""
        assert rrule_runs(exported.rules, schedule.tzinfo, start, until) == ours(
            schedule, start, until)
    else:
        # The rules hold until the change the note names, and differ from it on.
        found = re.search(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", exported.note)
        assert found, exported.note
        change = datetime.fromisoformat(found.group(0).replace("Z", "+00:00"))
        before = max(start, change - SPAN)
        just_before = change - timedelta(seconds=1)
        assert rrule_runs(exported.rules, schedule.tzinfo, before, just_before) == ours(
            schedule, before, just_before)
        after = change + timedelta(days=1)
        assert rrule_runs(exported.rules, schedule.tzinfo, just_before, after) != ours(
            schedule, just_before, after)


def test_zoneinfo_reads_every_zone_as_the_library_does():
    """A run at noon of the zone's wall clock, in years of different rules, is noon to
    zoneinfo too: both read the same zone database the same way."""
    checked = 0
    for name in zone_names():
        if name.startswith("GMT"):
            continue
        schedule = Schedule(f"Every 24 hour(s), all week, 12:00 - 12:01, {name}")
        for year in (1975, 1996, 2011, 2019, 2027, 2038):
            for month in (1, 7):
                run = schedule.next(datetime(year, month, 15, tzinfo=UTC))
                assert run is not None and run.tzinfo == ZoneInfo(name)
                assert (run.hour, run.minute) == (12, 0), (name, run)
                assert run.astimezone(UTC).astimezone(ZoneInfo(name)) == run
                checked += 1
    assert checked > 5000

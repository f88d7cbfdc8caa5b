"""Runs as aware datetimes: which instants each operation yields, at the edges of its
interval and of the batches the library is asked for, and the zone they are given in."""
import itertools
import os
import subprocess
import sys
from datetime import date, datetime, timedelta, timezone
from zoneinfo import ZoneInfo

import pytest

from conftest import UTC, utc
from schedconv import Schedule

HALF_HOURLY = Schedule("Every 30 minute(s), Mon - Fri, 08:00 - 17:00, GMT+01:00")
MONDAY = utc(2027, 1, 4)  # 2027-01-04 is a Monday


def at(hour, minute=0, second=0, micro=0, day=0):
    return MONDAY + timedelta(days=day, hours=hour, minutes=minute, seconds=second,
                              microseconds=micro)


@pytest.mark.parametrize("start, after, before", [
    (at(7), at(7, 30), at(15, 30, day=-3)),
    (at(7, 30), at(8), at(7)),
    (at(7, 30, micro=1), at(8), at(7, 30)),
    (at(7, 29, 59, 999999), at(7, 30), at(7)),
    (at(15, 30), at(7, day=1), at(15)),
    (at(15, 30, micro=1), at(7, day=1), at(15, 30)),
])
def test_next_and_prev_are_strict(start, after, before):
    assert HALF_HOURLY.next(start) == after
    assert HALF_HOURLY.prev(start) == before
    assert next(HALF_HOURLY.after(start)) == after
    assert next(HALF_HOURLY.before(start)) == before


@pytest.mark.parametrize("start, end, first, last, count", [
    (at(7), at(8), at(7), at(7, 30), 2),
    (at(7, micro=1), at(8, micro=1), at(7, 30), at(8), 2),
    (at(7), at(7), None, None, 0),
    (at(0), at(0, day=7), at(7), at(15, 30, day=4), 90),
])
def test_between_is_half_open(start, end, first, last, count):
    runs = list(HALF_HOURLY.between(start, end))
    assert len(runs) == count
    if count:
        assert (runs[0], runs[-1]) == (first, last)


def test_after_is_endless_and_lazy_across_batches():
    # Thousands of runs: the batches the package fetches join without a gap or a repeat.
    s = Schedule("Every 7 minute(s), Mon - Fri, all day, GMT+05:45")
    runs = list(itertools.islice(s.after(MONDAY), 5000))
    assert len(runs) == len(set(runs)) == 5000
    one_by_one = [MONDAY]
    for _ in range(300):
        one_by_one.append(s.next(one_by_one[-1]))
    assert runs[:300] == one_by_one[1:]
    assert list(s.between(MONDAY, runs[-1] + timedelta(seconds=1))) == runs
    back = list(itertools.islice(s.before(runs[-1]), 4999))
    assert back == runs[-2::-1]
    # The generators start nothing until asked.
    forever = s.after(MONDAY)
    assert next(forever) == runs[0]


def test_runs_end_at_the_ends_of_datetime():
    s = Schedule("Every 1 hour(s), all week, all day, GMT+13:00")
    late = datetime(9999, 12, 31, 0, 0, tzinfo=UTC)
    runs = list(s.after(late - timedelta(days=2)))
    assert 0 < len(runs) <= 48 + 24
    assert s.next(datetime.max.replace(tzinfo=UTC)) is None
    early = datetime(1, 1, 2, tzinfo=UTC)
    assert s.prev(datetime.min.replace(tzinfo=UTC)) is None
    assert list(s.before(early))[-1] >= datetime.min.replace(tzinfo=UTC)
    # Runs that the zone's offset moves out of datetime's years are passed over, not taken
    # for the end: the first day's runs west of GMT, the last day's east of it.
    west = Schedule("Every 1 hour(s), all week, all day, GMT-12:00")
    assert west.next(datetime.min.replace(tzinfo=UTC)) == datetime(
        1, 1, 1, 0, 0, tzinfo=west.tzinfo)
    assert s.prev(datetime.max.replace(tzinfo=UTC)) == datetime(
        9999, 12, 31, 23, 0, tzinfo=s.tzinfo)


@pytest.mark.parametrize("moment, active", [
    (at(6, 59, 59), False), (at(7), True), (at(15, 59, 59, 999999), True), (at(16), False),
    (at(12, day=5), False),
])
def test_is_active_in_the_window(moment, active):
    assert HALF_HOURLY.is_active(moment) is active


@pytest.mark.parametrize("call", [
    lambda s, t: s.after(t), lambda s, t: s.before(t), lambda s, t: s.next(t),
    lambda s, t: s.prev(t), lambda s, t: s.is_active(t), lambda s, t: s.between(t, t),
    lambda s, t: s.between(MONDAY, t), lambda s, t: s.export("cron", t),
])
def test_naive_datetime_is_refused_and_says_why(call):
    with pytest.raises(TypeError, match="naive datetime.*no instant"):
        call(HALF_HOURLY, datetime(2027, 1, 4, 8, 0))
    with pytest.raises(TypeError):
        call(HALF_HOURLY, date(2027, 1, 4))
    with pytest.raises(TypeError):
        call(HALF_HOURLY, 1798966800)


@pytest.mark.parametrize("text, tz", [
    ("Every 30 minute(s), Mon - Fri, 08:00 - 17:00, GMT-05:30", timezone(timedelta(hours=-5.5))),
    ("Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Asia/Kathmandu", ZoneInfo("Asia/Kathmandu")),
])
def test_runs_are_in_the_schedules_zone(text, tz):
    s = Schedule(text)
    start = datetime(2027, 1, 4, 0, 0, tzinfo=ZoneInfo("Pacific/Auckland"))  # any zone
    runs = list(s.between(start, start + timedelta(days=7)))
    assert runs and all(run.tzinfo == tz for run in runs)
    assert {(run.hour, run.minute) for run in runs} == {
        (h, m) for h in range(8, 17) for m in (0, 30)}


def test_machine_zone_runs_are_in_the_machines_zone():
    """A schedule without a zone runs in the machine's zone (TZ honoured), and its runs carry
    the machine's offset at each run."""
    program = (
        "from datetime import datetime, timezone\n"
        "import schedconv\n"
        "s = schedconv.Schedule('Every 1 hour(s), Sun, 01:00 - 04:00')\n"
        "assert s.tzinfo is None\n"
        "start = datetime(2027, 3, 13, tzinfo=timezone.utc)\n"
        "for run in s.between(start, datetime(2027, 3, 15, tzinfo=timezone.utc)):\n"
        "    print(run.isoformat())\n")
    output = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True,
                            check=True, env=dict(os.environ, TZ="America/New_York")).stdout
    # 2027-03-14: the clock skips 02:00 - 03:00, so the window's 02:00 run falls in the gap.
    assert output.split() == ["2027-03-14T01:00:00-05:00", "2027-03-14T03:00:00-04:00"]

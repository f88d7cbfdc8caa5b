#!/usr/bin/python3
"""The Python package against croniter and dateutil, in one process: 100 next runs as aware
datetimes of "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin" beside croniter's
100 get_next of the matching cron expression and dateutil's matching rrule in Europe/Berlin,
and reading the text beside croniter's constructor. Each figure is the best of several
repetitions of a timed loop; the ratios are what the package promises.

Usage: PYTHONPATH=<build>/python /usr/bin/python3 bench/python-bench.py [--quick]
(or with the package installed). Exits 1 when a ratio falls short.
"""
import itertools
import sys
import timeit
from datetime import datetime
from zoneinfo import ZoneInfo

from croniter import croniter
from dateutil import tz as dateutil_tz
from dateutil.rrule import FR, MO, MINUTELY, TH, TU, WE, rrule

import schedconv

TEXT = "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin"
CRON = "*/30 8-16 * * 1-5"
BERLIN = ZoneInfo("Europe/Berlin")
START = datetime(2027, 3, 1, 6, 0, tzinfo=BERLIN)
RUNS = 100
QUICK = "--quick" in sys.argv


def best(function, number):
    repeat = 3 if QUICK else 7
    return min(timeit.repeat(function, number=number, repeat=repeat)) / number


SCHEDULE = schedconv.Schedule(TEXT)


def schedconv_next_runs():
    return list(itertools.islice(SCHEDULE.after(START), RUNS))


def croniter_runs():
    it = croniter(CRON, START)
    return [it.get_next(datetime) for _ in range(RUNS)]


DATEUTIL_BERLIN = dateutil_tz.gettz("Europe/Berlin")
DATEUTIL_START = datetime(2027, 3, 1, 8, 0, tzinfo=DATEUTIL_BERLIN)


def dateutil_runs():
    rule = rrule(MINUTELY, interval=30, byweekday=(MO, TU, WE, TH, FR),
                 byhour=range(8, 17), dtstart=DATEUTIL_START)
    return list(itertools.islice(iter(rule), RUNS))


def main():
    ours = schedconv_next_runs()
    # The three give the same instants (croniter's from a wall-clock start in Berlin).
    theirs = dateutil_runs()
    if [t.timestamp() for t in ours] != [t.timestamp() for t in theirs]:
        sys.exit("the package and dateutil disagree on the runs")
    if [t.replace(tzinfo=None) for t in ours] != [
            t.replace(tzinfo=None) for t in croniter_runs()]:
        sys.exit("the package and croniter disagree on the wall times of the runs")

    number = 200 if QUICK else 1000
    figures = {
        "schedconv 100 runs": best(schedconv_next_runs, number),
        "croniter 100 get_next": best(croniter_runs, number // 10),
        "dateutil 100 rrule runs": best(dateutil_runs, number),
        "schedconv text read": best(lambda: schedconv.Schedule(TEXT), number * 10),
        "croniter constructor": best(lambda: croniter(CRON, START), number * 10),
    }
    for name, seconds in figures.items():
        print(f"{name:28s} {seconds * 1e6:10.2f} us")
    ratios = [
        ("croniter next runs / schedconv", figures["croniter 100 get_next"]
         / figures["schedconv 100 runs"], 10.0),
        ("dateutil rrule runs / schedconv", figures["dateutil 100 rrule runs"]
         / figures["schedconv 100 runs"], 2.0),
        ("croniter constructor / schedconv text", figures["croniter constructor"]
         / figures["schedconv text read"], 5.0),
    ]
    short = False
    for name, ratio, target in ratios:
        verdict = "ok" if ratio >= target else "SHORT"
        short = short or ratio < target
        print(f"{name:40s} {ratio:7.1f}x  (target >= {target:g}x) {verdict}")
    return 1 if short else 0


if __name__ == "__main__":
    sys.exit(main())

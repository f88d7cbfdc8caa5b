#!/usr/bin/python3
"""Runs the rules that `schedconv export` writes through the engines that run them (croniter,
systemd-analyze calendar, dateutil's rrulestr) and compares their runs with `schedconv next`.

Where export says the rules are exact, every engine's runs over the span equal the schedule's.
Where it says they are not, the runs agree up to the instant its note names and differ there.
Schedules in named zones (Europe/Berlin, America/New_York, Australia/Lord_Howe) are exported
with TZ set to an unrelated zone, and their rules must name the zone.

Usage: export_engines.py SCHEDCONV [--format cron|systemd|rrule] [--part PART] [--cases N]

One format (its engine) alone with --format, else all three; one part of the cases alone with
--part: "named" (the named hard cases), "random" (N random schedules, 300 unless given) or
"zones" (schedules in named zones), else all. The default build runs every random case; the
sanitizer and clang builds, whose tool is the same code compiled otherwise and runs slower,
pass 40 (tests/interop/CMakeLists.txt), which runs each format and part as a test of its own.
"""
import calendar
import json
import os
import random
import re
import subprocess
import sys
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

from croniter import croniter
from dateutil import tz as dateutil_tz
from dateutil.rrule import rrulestr



def option(name, default, choices=None):
    if name not in sys.argv:
        return default
    value = sys.argv[sys.argv.index(name) + 1]
    if choices is not None and value not in choices:
        sys.exit(f"{name} takes one of {', '.join(choices)}, not {value!r}")
    return value


TOOL = sys.argv[1]
CASES = int(option("--cases", "300"))
SPAN = 10 * 86400
DAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
ALL_FORMATS = ["cron", "systemd", "rrule"]
FORMATS = [option("--format", None, ALL_FORMATS)] if "--format" in sys.argv else ALL_FORMATS
PARTS = ["named", "random", "zones"]
PART = option("--part", None, PARTS)

# Clock changes of Europe/Berlin in the years sampled.
CHANGES = [calendar.timegm(t) for t in [
    (2026, 3, 29, 1, 0, 0), (2026, 10, 25, 1, 0, 0), (2027, 3, 28, 1, 0, 0),
    (2027, 10, 31, 1, 0, 0)]]
YEAR_START = calendar.timegm((2026, 1, 1, 0, 0, 0))

failures = []
claims = {"exact": 0, "inexact": 0}


def tool(args, tz):
    run = subprocess.run([TOOL] + args, capture_output=True, text=True,
                         env=dict(os.environ, TZ=tz))
    return run


def text_of(freq, days, window, gmt):
    """A schedule text, as an operator would write it."""
    parts = [f"Every {freq} minute(s)"]
    parts.append("all week" if days is None else f"{DAYS[days[0]]} - {DAYS[days[1]]}")
    if window is None:
        parts.append("all day")
    else:
        parts.append("%02d:%02d - %02d:%02d" % (window[0] // 60, window[0] % 60,
                                                window[1] // 60, window[1] % 60))
    if gmt is not None:
        sign = "+" if gmt >= 0 else "-"
        parts.append("GMT%s%02d:%02d" % (sign, abs(gmt) // 60, abs(gmt) % 60))
    return ", ".join(parts)


def schedule_runs(text, tz, after, until):
    """The schedule's runs in (after, until], from `schedconv next`: asked for in batches that
    double, so that a sparse schedule is not listed for decades past the span."""
    runs = []
    count = 64
    while True:
        run = tool(["next", "--json", "-n", str(count), "--from", f"@{after}", text], tz)
        if run.returncode != 0:
            return runs
        epochs = [r["epoch"] for r in json.loads(run.stdout)["runs"]]
        runs += [e for e in epochs if e <= until]
        if epochs[-1] > until or len(epochs) < count:
            return runs
        after = epochs[-1]
        count = min(2 * count, 10000)


def to_instant(wall, zone):
    """A wall time the rules list, as the instant it runs: in UTC, or in the local zone at its
    first occurrence, a skipped time with the offset before the change (RFC 5545)."""
    if zone is None:
        return calendar.timegm(wall.timetuple())
    return int(wall.replace(tzinfo=zone, fold=0).timestamp())


def wall_of(instant, zone):
    moment = datetime.fromtimestamp(instant, timezone.utc)
    return (moment if zone is None else moment.astimezone(zone)).replace(tzinfo=None)


def showings(wall, zone):
    """Every instant at which the zone's clock shows the wall time: none in a gap, two where
    the clock is set back."""
    instants = set()
    for fold in (0, 1):
        instant = int(wall.replace(tzinfo=zone, fold=fold).timestamp())
        if wall_of(instant, zone) == wall:
            instants.add(instant)
    return instants


def cron_runs(rules, zone, after, until):
    """With a CRON_TZ= line, as a daemon that honours it runs: each wall minute the rules
    match, at every instant that shows that zone's clock (croniter over wall times, mapped
    here); CRON_TZ=UTC for rules in UTC."""
    settings = [line[len("CRON_TZ="):] for line in rules if line.startswith("CRON_TZ=")]
    named = bool(settings)
    if named:
        zone = ZoneInfo(settings[0])
    rules = [line for line in rules if not line.startswith("CRON_TZ=")]
    runs = set()
    start = wall_of(after, zone) - timedelta(hours=3)
    end = wall_of(until, zone) + timedelta(hours=3)
    for line in rules:
        it = croniter(line, start)
        while True:
            wall = it.get_next(datetime)
            if wall > end:
                break
            if named:
                runs |= showings(wall, zone)
            else:
                runs.add(to_instant(wall, zone))
    return sorted(r for r in runs if after < r <= until)


def systemd_runs(rules, tz, after, until, iterations):
    run = subprocess.run(["systemd-analyze", "calendar", f"--iterations={iterations}",
                          f"--base-time=@{after}"] + rules,
                         capture_output=True, text=True, env=dict(os.environ, TZ=tz))
    if run.returncode != 0:
        raise RuntimeError(f"systemd-analyze refused {rules}: {run.stderr}")
    runs = set()
    # Each elapse in UTC: on its own line in a zone that is UTC, else on an "(in UTC)" line.
    for m in re.finditer(r": \w+ (\d+)-(\d+)-(\d+) (\d+):(\d+):(\d+) UTC$", run.stdout, re.M):
        runs.add(calendar.timegm(tuple(int(g) for g in m.groups())))
    return sorted(r for r in runs if after < r <= until)


def rrule_runs(rules, zone, after, until):
    rset = rrulestr("\n".join(rules), forceset=True)
    start = wall_of(after, zone) - timedelta(hours=3)
    end = wall_of(until, zone) + timedelta(hours=3)
    named = re.match(r"DTSTART;TZID=([^:]+):", rules[0])
    if zone is None:
        start, end = start.replace(tzinfo=timezone.utc), end.replace(tzinfo=timezone.utc)
    elif named:
        # dateutil reads TZID itself; its instances are taken as wall times of the zone.
        start, end = (t.replace(tzinfo=dateutil_tz.gettz(named.group(1))) for t in (start, end))
    runs = set()
    for wall in rset.between(start, end, inc=True):
        runs.add(to_instant(wall.replace(tzinfo=None), zone))
    return sorted(r for r in runs if after < r <= until)


def engine_runs(fmt, rules, tz, zone, after, until, most):
    if fmt == "cron":
        return cron_runs(rules, zone, after, until)
    if fmt == "systemd":
        return systemd_runs(rules, tz, after, until, most + 1)
    return rrule_runs(rules, zone, after, until)


def stamp(t):
    return datetime.fromtimestamp(t, timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def check(name, text, tz, start, named=None):
    """`named`: the schedule's named zone, the last field of the text; the tool runs with TZ
    set to `tz`, which is then another zone."""
    local = "GMT" not in text
    zone = ZoneInfo(named or tz) if local else None
    expected = schedule_runs(text, tz, start, start + SPAN)
    for fmt in FORMATS:
        run = tool(["export", "--to", fmt, "--json", "--from", f"@{start}", text], tz)
        where = f"{name}: {text} (TZ={tz}, from {stamp(start)}, {fmt})"
        if run.returncode != 0:
            failures.append(f"{where}: export failed: {run.stderr}")
            continue
        out = json.loads(run.stdout)
        if out["zone"] != (named or ("local" if local else "UTC")) or out["format"] != fmt:
            failures.append(f"{where}: wrong zone or format: {out}")
        rules = out["rules"]
        if not local and fmt == "cron" and rules[0] != "CRON_TZ=UTC":
            failures.append(f"{where}: rules in UTC do not say so: {rules}")
        if named and not {"cron": rules[0] == f"CRON_TZ={named}",
                          "systemd": all(r.endswith(" " + named) for r in rules),
                          "rrule": rules[0].startswith(f"DTSTART;TZID={named}:")}[fmt]:
            failures.append(f"{where}: the rules do not name the zone: {rules}")
        claims["exact" if out["exact"] else "inexact"] += 1
        if out["exact"]:
            got = engine_runs(fmt, rules, tz, zone, start, start + SPAN, len(expected))
            if got != expected:
                extra = sorted(set(got) - set(expected))[:3]
                missing = sorted(set(expected) - set(got))[:3]
                failures.append(f"{where}: exact, but the engine runs also at "
                                f"{[stamp(t) for t in extra]} and not at "
                                f"{[stamp(t) for t in missing]}; rules {rules[:4]}")
            continue
        # An inexact claim names the first instant at which the runs differ.
        m = re.search(r"first at (\S+)Z, where the (schedule|rules) run", out["note"])
        if not m or not local:
            failures.append(f"{where}: inexact without a reason: {out}")
            continue
        at = calendar.timegm(datetime.strptime(m.group(1), "%Y-%m-%dT%H:%M:%S").timetuple())
        before = [t for t in expected if t < at]
        got = engine_runs(fmt, rules, tz, zone, start, min(at - 1, start + SPAN), len(expected))
        if got != before[:len(got)] or len(got) != len(before):
            failures.append(f"{where}: inexact at {stamp(at)}, but the runs differ before")
        ours = at in schedule_runs(text, tz, at - 1, at)
        # Listed from the start, as the engine runs them: asked from just before `at`, an
        # engine may give the second showing of a wall time the clock repeats.
        theirs = at in engine_runs(fmt, rules, tz, zone, start, at, len(expected) + 1)
        if ours == theirs or ours != (m.group(2) == "schedule"):
            failures.append(f"{where}: inexact at {stamp(at)}, but there the schedule "
                            f"{'runs' if ours else 'does not run'} and the rules "
                            f"{'do' if theirs else 'do not'}; note: {out['note']}")
    return len(expected)


NAMED = [
    ("7 minutes", text_of(7, None, None, 0)),
    ("45 minutes", text_of(45, (1, 5), (8 * 60, 17 * 60), 60)),
    ("90 minutes", text_of(90, (1, 5), (8 * 60, 17 * 60), 120)),
    ("1440 minutes", text_of(1440, (2, 4), (7 * 60 + 30, 9 * 60), -300)),
    ("10080 minutes", text_of(10080, None, None, 180)),
    ("across midnight", text_of(25, (1, 5), (22 * 60, 2 * 60), 0)),
    ("all day", text_of(13, (6, 6), None, 60)),
    ("Fri - Mon", text_of(35, (5, 1), (20 * 60, 6 * 60), -150)),
    ("GMT+05:45", text_of(50, None, (23 * 60 + 40, 1 * 60 + 10), 345)),
    ("GMT-12:00", text_of(100, (0, 0), (0, 23 * 60), -720)),
    ("GMT+13:00", text_of(59, (6, 1), (12 * 60, 12 * 60 + 1), 780)),
    ("whole day from 08:00", text_of(60, (1, 1), (8 * 60, 8 * 60), 120)),
    ("whole day to 07:59", text_of(45, (0, 2), (8 * 60, 8 * 60 - 1), -330)),
    ("24:00 - 00:00", text_of(35, (2, 2), (24 * 60, 0), 0)),
    ("local office", text_of(15, (1, 5), (8 * 60, 17 * 60), None)),
    ("local whole day to 07:59", text_of(90, (1, 5), (8 * 60, 8 * 60 - 1), None)),
    ("local whole day at the change", text_of(60, (0, 0), (8 * 60, 8 * 60), None)),
    ("local 24:00 - 00:00 at the change", text_of(30, (6, 6), (24 * 60, 0), None)),
    ("local 24:00 - 00:00 after the change", text_of(30, (0, 0), (24 * 60, 0), None)),
    ("local hourly", text_of(60, None, None, None)),
    ("local night", text_of(20, None, (22 * 60, 4 * 60), None)),
    ("local across the change", text_of(45, (0, 0), (1 * 60, 4 * 60), None)),
    ("local at the change", text_of(30, (0, 0), (2 * 60 + 15, 2 * 60 + 45), None)),
    # Whole days of the range run as one span, stepping on through each midnight: intervals
    # that do not divide the day, and one of two days. Fri - Mon and all week hold Berlin's
    # Sunday changes; Mon - Fri does not.
    ("span of 7 minutes", text_of(7, (1, 5), None, None)),
    ("span of 45 minutes", text_of(45, None, None, None)),
    ("span of 100 minutes", text_of(100, (5, 1), None, None)),
    ("span of 48 hours", text_of(2880, (1, 5), None, None)),
    ("span of 48 hours all week", text_of(2880, None, None, None)),
    ("span of 7 minutes at GMT+01:00", text_of(7, (1, 5), None, 60)),
    ("span of 45 minutes at GMT-03:30", text_of(45, (6, 2), None, -210)),
    ("span of 100 minutes at GMT+05:45", text_of(100, None, None, 345)),
    ("span of 48 hours at GMT+13:00", text_of(2880, (0, 4), None, 780)),
]


# Schedules in named zones, run by the tool with TZ elsewhere, from a little before changes of
# each zone's clock (zdump -v): Berlin's, New York's (first Sunday of November, second of
# March) and Lord Howe's half hours (first Sunday of April and of October).
NAMED_ZONES = [
    ("Europe/Berlin", [CHANGES[1] - 5 * 86400, CHANGES[2] - 2 * 3600]),
    ("America/New_York", [calendar.timegm((2026, 11, 1, 6, 0, 0)) - 4 * 86400,
                          calendar.timegm((2027, 3, 14, 7, 0, 0)) - 3600]),
    ("Australia/Lord_Howe", [calendar.timegm((2026, 4, 4, 15, 0, 0)) - 3 * 86400,
                             calendar.timegm((2026, 10, 3, 15, 30, 0)) - 7200]),
]
NAMED_ZONE_TEXTS = [
    ("office", text_of(15, (1, 5), (8 * 60, 17 * 60), None)),
    ("hourly", text_of(60, None, None, None)),
    ("across the change", text_of(45, (0, 0), (1 * 60, 4 * 60), None)),
    ("at the change", text_of(30, (0, 0), (1 * 60 + 45, 2 * 60 + 45), None)),
    ("whole day to 07:59", text_of(90, (0, 6), (8 * 60, 8 * 60 - 1), None)),
    ("night", text_of(20, None, (22 * 60, 4 * 60), None)),
]


def random_case(rng):
    freq = rng.choice([rng.randint(1, 30), rng.randint(5, 240), rng.randint(60, 1500),
                       rng.randint(1, 10080)])
    days = None if rng.random() < 0.25 else (rng.randint(0, 6), rng.randint(0, 6))
    window = None
    kind = rng.random()
    if kind < 0.1:
        # The whole day spelled otherwise than "all day" (it opens at midnight all the same),
        # and 24:00 - 00:00 (the next day from midnight to midnight).
        start = rng.randint(0, 1439)
        window = rng.choice([(start, start), (start, (start - 1) % 1440), (1440, 0)])
    elif kind > 0.3:
        window = (rng.randint(0, 1440), rng.randint(0, 1440))
    if freq < 5 and (window is None or (window[1] - window[0]) % 1440 > 360):
        window = (rng.randint(0, 1380), 0)
        window = (window[0], window[0] + rng.randint(1, 60))
    gmt = rng.randint(-720, 780) if rng.random() < 0.6 else None
    tz = rng.choice(["UTC", "Europe/Berlin"])
    if gmt is None and tz == "Europe/Berlin" and rng.random() < 0.7:
        start_time = rng.choice(CHANGES) - rng.randint(0, 9 * 86400)  # a span with a change
    else:
        start_time = YEAR_START + rng.randint(0, 2 * 365 * 86400)
    return text_of(freq, days, window, gmt), tz, start_time


def check_command_line():
    """The verb's help, a text it cannot read and a format it does not know."""
    for args, status, needle in [
            (["export", "--help"], 0, "--to FORMAT"),
            (["export", "--to", "cron", "Every 5 minute(s), Mon - Fry, all day"], 1,
             'unknown day name "Fry"'),
            (["export", "--to", "xml", "Every 5 minute(s), Mon, all day"], 2,
             "cron, systemd or rrule"),
            (["export", "--to", "cron", "Every 15 minute(s), Mon, 08:00 - 09:00, GMT"], 0,
             "*/15 8 * * 1")]:
        run = tool(args, "UTC")
        if run.returncode != status or needle not in run.stdout + run.stderr:
            failures.append(f"{args}: exit {run.returncode}, {run.stdout!r} {run.stderr!r}")


def main():
    if "systemd" in FORMATS:
        subprocess.run(["systemd-analyze", "--version"], check=True, capture_output=True)
    if PART in (None, "named"):
        check_command_line()
    rng = random.Random(14)
    count = 0
    if PART in (None, "named"):
        for name, text in NAMED:
            for tz in (["UTC", "Europe/Berlin"] if "GMT" not in text else ["Europe/Berlin"]):
                for start in (CHANGES[1] - 5 * 86400, CHANGES[2] - 2 * 3600):
                    check(name, text, tz, start)
                    count += 1
    if PART in (None, "random"):
        for i in range(CASES):
            text, tz, start = random_case(rng)
            check(f"random case {i}", text, tz, start)
            count += 1
    if PART in (None, "zones"):
        for zone, starts in NAMED_ZONES:
            for name, text in NAMED_ZONE_TEXTS:
                for start in starts:
                    check(f"{zone} {name}", f"{text}, {zone}", "Asia/Tokyo", start, zone)
                    count += 1
    for failure in failures[:40]:
        print(failure)
    print(f"{count} schedules; exports claimed exact {claims['exact']}, inexact "
          f"{claims['inexact']}; {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

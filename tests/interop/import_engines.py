#!/usr/bin/python3
"""Import checked against the engines that run the rules.

For each expressible rule set, `schedconv import` gives a schedule text; the runs that
`schedconv next` lists for it over two weeks must be exactly the runs croniter (cron rules) or
`systemd-analyze calendar` (systemd rules) lists for the rules. Inexpressible sets must exit 1
with a reason, malformed rules exit 2 with their position. A missing engine fails the test.
Rules in named zones (a CRON_TZ= line or prefix, a systemd zone name) are imported with TZ set
elsewhere and run by the engines in their zone.

Usage: import_engines.py PATH-TO-SCHEDCONV [--format cron|systemd]

With --format, the rules of that format alone, against its engine; else both.
"""
import datetime
import json
import os
import re
import shutil
import subprocess
import sys
from zoneinfo import ZoneInfo

SPAN = 14 * 86400
# Monday 2026-03-02 00:00 UTC, and a Friday evening, so windows across midnight start inside.
BASES = [1772409600, 1772409600 + 4 * 86400 + 21 * 3600]
MAX_RUNS = 10000

CRON_SETS = [
    # steps inside an hour range
    ["*/20 8-16 * * 1-5"],
    ["*/15 9-17 * * *"],
    ["5-59/10 6-9 * * 1-5"],
    # hourly and daily names
    ["@hourly"],
    ["@daily"],
    ["@midnight"],
    ["@weekly"],
    ["0 */5 * * *"],
    ["0 8-20/4 * * *"],
    # week-day names
    ["*/30 8-11 * * MON-FRI"],
    ["0 9 * * sat,sun"],
    ["0 12 * * Fri"],
    # windows across midnight written as two lines
    ["*/20 22-23 * * 5-6", "*/20 0-5 * * 6,0"],
    ["*/10 23 * * *", "*/10 0 * * *"],
    ["0,30 23 * * 6", "0 0 * * 0"],
    # 90-minute intervals written as two lines
    ["0 0-21/3 * * *", "30 1-22/3 * * *"],
    ["0 9-15/3 * * 1-5", "30 10-16/3 * * 1-5"],
    # Sunday as 0 and as 7
    ["0 9 * * 0"],
    ["0 9 * * 7"],
    ["*/30 20-23 * * 5-7"],
    ["0 9 * * 0,7"],
    # full fields written out
    ["0 9 */1 1-12 1-5"],
    ["*/5 * * * *"],
]

SYSTEMD_SETS = [
    ["Mon..Fri *-*-* 08..16:00/5:00"],
    ["*:0/15"],
    ["*-*-* 09..17:00/30"],
    ["hourly"],
    ["daily"],
    ["weekly"],
    ["Sat,Sun 10:00"],
    ["Mon..Wed,Thu,Fri 12:30"],
    ["Fri,Sat 22,23:00/20", "Sat,Sun 00..05:00/20"],
    ["*-*-* 0/3:00", "1..22/3:30:00"],
    ["Fri *-*-01..31 9:00:00"],
    ["Mon..Fri 9:00 UTC", "Mon..Fri 10:00 UTC"],
]

# Rules in named zones, the tool run with TZ elsewhere; New York's clock changes on
# 2026-03-08, inside the span.
ZONED_SETS = [
    ("cron", ["CRON_TZ=Europe/Berlin", "*/20 8-16 * * 1-5"]),
    ("cron", ["CRON_TZ=America/New_York */30 9-17 * * *"]),
    ("systemd", ["Mon..Fri *-*-* 08..16:00/20:00 Europe/Berlin"]),
    ("systemd", ["*-*-* 09..17:00/30 America/New_York"]),
    ("cron", ["CRON_TZ = Asia/Tokyo", "0 9 * * 1-5"]),
    # Names the schedule text reads as its GMT field: rules in UTC.
    ("cron", ["CRON_TZ=GMT", "0 9 * * *"]),
    ("cron", ["CRON_TZ=GMT0 */20 8-16 * * 1-5"]),
    ("cron", ["CRON_TZ=UTC", "*/15 22-23 * * 5"]),
    ("systemd", ["*-*-* 9:00 GMT"]),
    ("systemd", ["Mon..Fri 08..16:00/20 GMT-0"]),
]

# Offsets the rules are written in, for --gmt.
OFFSETS = [("+02:00", 120), ("-05:30", -330)]

REFUSED = [
    ("cron", ["*/7 * * * *"], "restart every hour"),
    ("cron", ["0 9,12,17 * * *"], "not evenly spaced"),
    ("cron", ["0 9 * * 1,3,5"], "no range of consecutive week days"),
    ("cron", ["*/30 8-9,14-15 * * *"], "separate windows"),
    ("cron", ["0 9 1 * *"], "day-of-month"),
    ("cron", ["0 9 1,15 * 1-5"], "both restricted"),
    ("cron", ["0 9 * 6 *"], "month field"),
    ("cron", ["0 9 * * 1-5", "0 10 * * 6"], "other times on other days"),
]

REFUSED += [
    ("systemd", ["*:0/7"], "restart every hour"),
    ("systemd", ["Mon,Wed 9:00"], "no range of consecutive week days"),
    ("systemd", ["Mon 9:00:30"], "seconds"),
    ("systemd", ["*-*-1 9:00"], "the date"),
    ("systemd", ["monthly"], "first day of each month"),
    ("systemd", ["9:00 Mars/Olympus"], 'unknown time zone "Mars/Olympus"'),
    ("cron", ["CRON_TZ=Mars/Olympus", "0 9 * * *"], 'unknown time zone "Mars/Olympus"'),
]

MALFORMED = [
    ("cron", ["61 * * * *"], "column 1"),
    ("cron", ["0 9 * * 1", "*/5 * * *"], "rule 2, column 10"),
    ("cron", ["0 9 * * Fry"], "column 9"),
    ("systemd", ["Sat..Mon 9:00"], "column 1"),
    ("systemd", ["hourly", "Mon 25:00"], "rule 2, column 5"),
]

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(args, tz="UTC"):
    env = dict(os.environ, TZ=tz)
    return subprocess.run(args, capture_output=True, text=True, env=env)


def engine_runs_cron(rules, base, east):
    from croniter import croniter  # noqa: the engine itself

    zone = datetime.timezone(datetime.timedelta(minutes=east))
    named = None
    plain = []
    for rule in rules:
        m = re.match(r"CRON_TZ\s*=\s*(\S+)\s*(.*)$", rule)
        if m:
            named = ZoneInfo(m.group(1))
            rule = m.group(2)
        if rule:
            plain.append(rule)
    if named is not None:
        # As a daemon honouring CRON_TZ= runs: croniter over the zone's wall times, each at
        # every instant that shows it.
        start = datetime.datetime.fromtimestamp(base, named).replace(tzinfo=None)
        runs = set()
        for rule in plain:
            it = croniter(rule, start)
            while len(runs) <= MAX_RUNS:
                wall = it.get_next(datetime.datetime)
                if wall > start + datetime.timedelta(seconds=SPAN + 2 * 86400):
                    break
                for fold in (0, 1):
                    at = int(wall.replace(tzinfo=named, fold=fold).timestamp())
                    shown = datetime.datetime.fromtimestamp(at, named).replace(tzinfo=None)
                    if shown == wall and base < at <= base + SPAN:
                        runs.add(at)
        return sorted(runs)
    start = datetime.datetime.fromtimestamp(base, zone)
    runs = set()
    for rule in plain:
        it = croniter(rule, start)
        while True:
            at = int(it.get_next(datetime.datetime).timestamp())
            if at > base + SPAN or len(runs) > MAX_RUNS:
                break
            runs.add(at)
    return sorted(runs)


def engine_runs_systemd(rules, base, east, iterations):
    # A POSIX zone of the fixed offset; its sign counts west.
    sign = "-" if east >= 0 else "+"
    tz = "<ZZZ>%s%d:%02d" % (sign, abs(east) // 60, abs(east) % 60)
    runs = set()
    for rule in rules:
        out = run(["systemd-analyze", "calendar", "--iterations=%d" % iterations,
                   "--base-time=@%d" % base, rule], tz="UTC" if east == 0 else tz)
        if out.returncode != 0:
            fail("systemd-analyze refuses %r: %s" % (rule, out.stderr.strip()))
            return []
        for line in out.stdout.splitlines():
            m = re.search(r"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) UTC$", line)
            if m:
                at = datetime.datetime.strptime(m.group(1), "%Y-%m-%d %H:%M:%S")
                at = int(at.replace(tzinfo=datetime.timezone.utc).timestamp())
                if at <= base + SPAN:
                    runs.add(at)
    return sorted(runs)


def schedule_runs(tool, text, base, count, tz="UTC"):
    out = run([tool, "next", text, "-n", str(count), "--from",
               "@%d" % base, "--json"], tz)
    if out.returncode != 0:
        fail("next %r: %s" % (text, out.stderr.strip()))
        return []
    return [r["epoch"] for r in json.loads(out.stdout)["runs"] if r["epoch"] <= base + SPAN]


def run_bound(record):
    """At least the number of runs of the record in the span, and one more."""
    days = (record["endDay"] - record["startDay"]) % 7 + 1
    length = (record["endMin"] - record["startMin"]) % 1440 or 1440
    per_window = (length - 1) // record["freq"] + 1
    return min((2 * days + 1) * per_window + 1, MAX_RUNS)


def check_set(tool, fmt, rules, gmt=None, east=0, tz="UTC"):
    args = [tool, "import", "--from", fmt] + (["--gmt", gmt] if gmt else []) + ["--"] + rules
    out = run(args, tz)
    if out.returncode != 0:
        fail("%s %r: exit %d: %s" % (fmt, rules, out.returncode, out.stderr.strip()))
        return
    text = out.stdout.splitlines()[0]
    shown = json.loads(run(args[:2] + ["--json"] + args[2:], tz).stdout)
    record = shown["record"]
    if record["text"] != text:
        fail("%s %r: --json gives the text %r, plain %r" % (fmt, rules, record["text"], text))
    for base in BASES:
        got = schedule_runs(tool, text, base, run_bound(record), tz)
        # The engine is asked for one run more than the schedule has in the span.
        if fmt == "cron":
            expected = engine_runs_cron(rules, base, east)
        else:
            expected = engine_runs_systemd(rules, base, east, min(len(got) + 1, MAX_RUNS))
        if not expected:
            fail("%s %r: the engine lists no runs from @%d" % (fmt, rules, base))
            continue
        if len(expected) >= MAX_RUNS:
            got = got[:len(expected)]
        if got != expected:
            first = next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b),
                         min(len(got), len(expected)))
            fail("%s %r -> %r from @%d: %d runs against the engine's %d, first difference at "
                 "run %d" % (fmt, rules, text, base, len(got), len(expected), first))


def main():
    tool = sys.argv[1]
    formats = ["cron", "systemd"]
    if "--format" in sys.argv:
        chosen = sys.argv[sys.argv.index("--format") + 1]
        if chosen not in formats:
            sys.exit("--format takes cron or systemd, not %r" % chosen)
        formats = [chosen]
    if "cron" in formats:
        try:
            import croniter  # noqa: F401
        except ImportError:
            fail("croniter is not installed (Debian package python3-croniter)")
    if "systemd" in formats and shutil.which("systemd-analyze") is None:
        fail("systemd-analyze is not installed (Debian package systemd)")
    if failures:
        return 1

    for fmt, sets in (("cron", CRON_SETS), ("systemd", SYSTEMD_SETS)):
        if fmt not in formats:
            continue
        for rules in sets:
            check_set(tool, fmt, rules)
            for gmt, east in OFFSETS:
                check_set(tool, fmt, rules, gmt, east)

    for fmt, rules in ZONED_SETS:
        if fmt in formats:
            check_set(tool, fmt, rules, tz="Asia/Tokyo")

    for fmt, rules, reason in REFUSED:
        if fmt not in formats:
            continue
        out = run([tool, "import", "--from", fmt, "--"] + rules)
        if out.returncode != 1 or reason not in out.stderr:
            fail("%s %r: expected exit 1 with %r, got %d: %s"
                 % (fmt, rules, reason, out.returncode, out.stderr.strip()))
    for fmt, rules, where in MALFORMED:
        if fmt not in formats:
            continue
        out = run([tool, "import", "--from", fmt, "--"] + rules)
        if out.returncode != 2 or where not in out.stderr or "^" not in out.stderr:
            fail("%s %r: expected exit 2 at %r with a caret, got %d: %s"
                 % (fmt, rules, where, out.returncode, out.stderr.strip()))

    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

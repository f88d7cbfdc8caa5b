#!/usr/bin/env python3
"""Writes the performance tables of docs/performance.md from one run of the benchmark suite.

Builds the bench preset (unless --no-build), runs schedconv_bench once with five repetitions
of each benchmark, interleaved at random, and replaces the text between that page's marker
comments "performance-table", "hostile-table" and "runs-table" with tables of the medians.
Ratios are taken within that one run. The libical peer must be built (libical-dev and
pkg-config installed).

Usage: bench/performance-figures.py [--no-build] [--json FILE] [--page FILE]
  --json FILE  read the figures from a run saved before (schedconv_bench --benchmark_out=FILE
               --benchmark_out_format=json) instead of running the suite
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BINARY = os.path.join(ROOT, "build", "bench", "bench", "schedconv_bench")
COMMAND = "python3 bench/performance-figures.py"

# The benchmarks the tables show; the run leaves out the rest of the suite.
FILTER = ("^BM_(SetString|SetStringRefused|SetStringRefusedReported|GetStringFresh|"
          "GetStringWithCapacity|TextConstructor|GetSchedule|Copy|Assign|FloorScan|FloorRender|"
          "LibicalParse|LibicalFormat|Export|ParseHostile|NextRun|NextRun100|PrevRun|IsActive|"
          "NextRunInASpan|NextRunNamedZone|SetStringNamedZone|GetStringNamedZone|FirstZoneLoad)"
          "(/|$)")

UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

HOSTILE_SHAPES = [
    ("no_delimiter", "no delimiter"),
    ("huge_day_token", "one huge day token"),
    ("digit_run", "a run of digits"),
    ("blank_run", "a run of blanks"),
    ("delimiter_run", "a run of delimiters"),
    ("high_bytes", "bytes 0x80 to 0xFF"),
]


def run_suite(out_path):
    subprocess.run(
        [BINARY, "--benchmark_filter=" + FILTER, "--benchmark_repetitions=5",
         "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true",
         "--benchmark_out=" + out_path, "--benchmark_out_format=json"],
        check=True, stdout=subprocess.DEVNULL)


def medians(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    figures = {}
    for b in data["benchmarks"]:
        # A benchmark of one repetition (the first zone loads) has no aggregates: its one run.
        if b.get("aggregate_name") == "median" or b.get("repetitions") == 1:
            b["real_time"] *= UNITS[b.get("time_unit", "ns")]
            figures[b["run_name"].split("/iterations:")[0]] = b
    return figures


def ns(value):
    """Nanoseconds as the page writes them: three figures, thousands separated."""
    if value >= 100:
        return f"{value:,.0f}"
    return f"{value:.1f}"


def ratio(value):
    return f"{value:.0f}" if value >= 10 else f"{value:.1f}"


def allocs(b):
    value = b.get("allocs/op", 0.0)
    return f"{value:.0f}" if abs(value - round(value)) < 0.01 else f"{value:.2f}"


def operation_table(rows):
    lines = ["| operation | benchmark | ns/op | allocs/op | ratio |", "|---|---|---:|---:|---|"]
    lines += [("| " + " | ".join(row) + " |").replace("|  |", "| |") for row in rows]
    return lines


def main_table(m):
    def t(name):
        if name not in m:
            sys.exit(f"{name} is missing from the run (is libical-dev installed?)")
        return m[name]["real_time"]

    def a(name):
        return allocs(m[name])

    def group(prefix, leave_out=()):
        names = [n for n in m if n.startswith(prefix) and n not in leave_out]
        times = [t(n) for n in names]
        return f"{ns(min(times))} to {ns(max(times))}", max(int(round(m[n].get("allocs/op", 0)))
                                                            for n in names)

    parse, floor, peer_parse = t("BM_SetString/example"), t("BM_FloorScan"), t("BM_LibicalParse")
    fresh, room = t("BM_GetStringFresh/example"), t("BM_GetStringWithCapacity/example")
    render_floor, peer_format = t("BM_FloorRender"), t("BM_LibicalFormat")
    shapes, shape_allocs = group("BM_SetString/", ["BM_SetString/example"])
    refused, refused_allocs = group("BM_SetStringRefused/")
    unset, utc = t("BM_TextConstructor/tz_unset"), t("BM_TextConstructor/tz_utc")
    exports = [t(f"BM_Export/{f}") for f in ("cron", "systemd", "rrule")]
    export_allocs = " / ".join(a(f"BM_Export/{f}") for f in ("cron", "systemd", "rrule"))
    lines36, render36 = t("BM_Export/cron_36_lines"), t("BM_GetStringFresh/export_36_lines")
    rows = [
        ("read the example text", "`BM_SetString/example`", ns(parse), a("BM_SetString/example"),
         f"{ratio(parse / floor)} x the floor; libical is {ratio(peer_parse / parse)} x slower"),
        ("floor: hand-written scan", "`BM_FloorScan`", ns(floor), a("BM_FloorScan"), "1"),
        ("libical: read the rule", "`BM_LibicalParse`", ns(peer_parse), a("BM_LibicalParse"),
         f"{ratio(peer_parse / floor)} x the floor"),
        ("write the example into a new string", "`BM_GetStringFresh/example`", ns(fresh),
         a("BM_GetStringFresh/example"), f"{ratio(fresh / render_floor)} x the render floor"),
        ("write it into a string with room", "`BM_GetStringWithCapacity/example`", ns(room),
         a("BM_GetStringWithCapacity/example"), f"{ratio(room / render_floor)} x the render floor"),
        ("render floor: hand-written writer, new string", "`BM_FloorRender`", ns(render_floor),
         a("BM_FloorRender"), "1"),
        ("libical: write the rule", "`BM_LibicalFormat`", ns(peer_format), a("BM_LibicalFormat"),
         f"{ratio(peer_format / render_floor)} x the render floor"),
        ("other shapes of text read", "`BM_SetString/*`", shapes, str(shape_allocs), ""),
        ("texts refused, by check (no log object)", "`BM_SetStringRefused/*`", refused,
         str(refused_allocs), ""),
        ("a refused text reported to a log object", "`BM_SetStringRefusedReported`",
         ns(t("BM_SetStringRefusedReported")), a("BM_SetStringRefusedReported"), ""),
        ("text constructor, `TZ` unset / `TZ=UTC`",
         "`BM_TextConstructor/tz_unset`, `/tz_utc`", f"{ns(unset)} / {ns(utc)}",
         a("BM_TextConstructor/tz_unset"),
         f"{unset / parse:.2f} / {utc / parse:.2f} x `BM_SetString/example`"),
        ("export the example to cron / systemd / rrule", "`BM_Export/*`",
         " / ".join(ns(e) for e in exports), export_allocs,
         " / ".join(f"{e / fresh:.1f}" for e in exports) + " x `BM_GetStringFresh/example`"),
        ("export a schedule of 36 cron lines", "`BM_Export/cron_36_lines`", ns(lines36),
         a("BM_Export/cron_36_lines"),
         f"{ratio(lines36 / render36)} x its own rendering "
         f"(`BM_GetStringFresh/export_36_lines`, {ns(render36)})"),
        ("`GetSchedule`, stored / local time", "`BM_GetSchedule/*`",
         f"{ns(t('BM_GetSchedule/stored'))} / {ns(t('BM_GetSchedule/local_time'))}",
         a("BM_GetSchedule/stored"), ""),
        ("copy / assignment", "`BM_Copy`, `BM_Assign`",
         f"{ns(t('BM_Copy'))} / {ns(t('BM_Assign'))}", a("BM_Copy"), ""),
    ]
    return operation_table(rows)


def hostile_table(m):
    def rate(shape, size):
        name = f"BM_ParseHostile/{shape}/{size}"
        if name not in m:
            sys.exit(f"{name} is missing from the run")
        return m[name]["bytes_per_second"]

    def giga(value):
        value /= 1e9
        return f"{value:.2f} G" if value < 1 else f"{value:.1f} G"

    lines = ["| shape | 1 KiB | 1 MiB | 16 MiB | 16 MiB per byte against 1 MiB |",
             "|---|---:|---:|---:|---:|"]
    for shape, label in HOSTILE_SHAPES:
        small, mid, large = (rate(shape, 1 << s) for s in (10, 20, 24))
        lines.append(f"| {label} | {giga(small)} | {giga(mid)} | {giga(large)} | "
                     f"{mid / large:.1f} x |")
    return lines


def runs_table(m):
    def b(name):
        if name not in m:
            sys.exit(f"{name} is missing from the run")
        return m[name]

    def t(name):
        return b(name)["real_time"]

    def a(names):
        figures = [allocs(b(n)) for n in names]
        return figures[0] if len(set(figures)) == 1 else " / ".join(figures)

    def times(names):
        return " / ".join(ns(t(n)) for n in names)

    def against(names, bases, what):
        return " / ".join(f"{t(n) / t(base):.1f}" for n, base in zip(names, bases)) + f" x {what}"

    def pair(family, zone):
        return [f"{family}/{zone}/0", f"{family}/{zone}/1"]

    def label(family, zone):
        return f"`{family}/{zone}/0`, `/{zone}/1`"

    rows = []
    for family, what in (("BM_NextRun", "next run"), ("BM_PrevRun", "previous run"),
                         ("BM_IsActive", "is a window open"),
                         ("BM_NextRun100", "100 successive next runs")):
        fixed, local = pair(family, 1), pair(family, 0)
        if family == "BM_NextRun100":
            single = pair("BM_NextRun", 1)
            base = " / ".join(f"{t(n) / (100 * t(s)):.1f}" for n, s in zip(fixed, single))
            base += " x 100 single next runs"
        else:
            base = "1"
        rows.append((f"{what}, fixed offset", label(family, 1), times(fixed), a(fixed), base))
        rows.append((f"{what}, local zone", label(family, 0), times(local), a(local),
                     against(local, fixed, "the fixed offset")))
    for zone, what in ((1, "fixed offset"), (0, "local zone")):
        names = [f"BM_NextRunInASpan/{zone}/{where}" for where in range(4)]
        spread = max(t(n) for n in names) / min(t(n) for n in names)
        rows.append((f"next run in a five-day span, {what}", f"`BM_NextRunInASpan/{zone}/*`",
                     times(names), a(names), f"slowest {spread:.2f} x the fastest"))
    offset, named = pair("BM_NextRunNamedZone", 0), pair("BM_NextRunNamedZone", 1)
    rows.append(("next run at GMT+01:00", label("BM_NextRunNamedZone", 0), times(offset),
                 a(offset), "1"))
    rows.append(("next run in Europe/Berlin", label("BM_NextRunNamedZone", 1), times(named),
                 a(named), against(named, offset, "GMT+01:00 (target: at most 2)")))
    for family, what, target in (("BM_SetStringNamedZone", "read", " (target: at most 1.5)"),
                                 ("BM_GetStringNamedZone", "write", "")):
        names = [f"{family}/europe_berlin", f"{family}/gmt_offset"]
        rows.append((f"{what} the text with Europe/Berlin (loaded) / with GMT+01:00",
                     f"`{family}/*`", times(names), a(names),
                     f"{t(names[0]) / t(names[1]):.2f} x with the offset{target}"))
    load = b("BM_FirstZoneLoad")
    per_load = load["us/load"] * 1e3
    rows.append(("first load of a zone (mean over the database's "
                 f"{load['zones']:,.0f} zones and links)", "`BM_FirstZoneLoad` (`us/load`)",
                 ns(per_load), "",
                 f"{ns(load['us/load'])} µs, {per_load / t(named[0]):,.0f} x a next run in "
                 "Europe/Berlin"))
    return operation_table(rows)


def replace_between(text, marker, lines):
    pattern = re.compile(rf"(<!-- {marker}: begin[^\n]*-->\n).*?(<!-- {marker}: end -->)", re.S)
    if not pattern.search(text):
        sys.exit(f"the page has no '{marker}' markers")
    return pattern.sub(lambda match: match.group(1) + "\n".join(lines) + "\n" + match.group(2),
                       text, count=1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--json")
    parser.add_argument("--page", default=os.path.join(ROOT, "docs", "performance.md"))
    args = parser.parse_args()
    if args.json:
        figures = medians(args.json)
    else:
        if not args.no_build:
            subprocess.run(["cmake", "--preset", "bench"], cwd=ROOT, check=True,
                           stdout=subprocess.DEVNULL)
            subprocess.run(["cmake", "--build", "--preset", "bench"], cwd=ROOT, check=True,
                           stdout=subprocess.DEVNULL)
        with tempfile.TemporaryDirectory() as scratch:
            out = os.path.join(scratch, "figures.json")
            run_suite(out)
            figures = medians(out)
    with open(args.page, encoding="utf-8") as f:
        text = f.read()
    text = replace_between(text, "performance-table", main_table(figures))
    text = replace_between(text, "hostile-table", hostile_table(figures))
    text = replace_between(text, "runs-table", runs_table(figures))
    with open(args.page, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"{args.page}: performance tables written")


if __name__ == "__main__":
    main()

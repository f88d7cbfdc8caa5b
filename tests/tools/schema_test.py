#!/usr/bin/env python3
"""Every verb's --json output, run as a user runs it, validates against the schema the package
installs; a schedule is the same record object, first, in every verb's output.

Usage: schema_test.py TOOL SCHEMA
"""
import json
import os
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    sys.exit("python3-jsonschema is not installed: the schema cannot be checked")

TOOL, SCHEMA = os.path.abspath(sys.argv[1]), sys.argv[2]
BERLIN = "Every 30 minute(s), Mon - Fri, 08:00 - 09:00, Europe/Berlin"
OFFSET = "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00"
LOCAL = "Every 1 hour(s), all week, 01:00 - 04:00"
CRONTAB = ("SHELL=/bin/sh\nCRON_TZ=Europe/Berlin\n0,30 8 * * 1-5 job\n"
           "CRON_TZ=Europe/Berln\n*/5 * * *\n0 9 * * *\n")
SCHEDULES = (BERLIN + "\n" + OFFSET + "\nEvery 5 minute(s), Mon, 08:61 - 09:00\n"
             "Every 5 minute(s), Mon - Fry, all day\nEvery 48 hour(s), Mon - Fri, all day\n")

# (the definition each line of output must match, arguments, standard input)
CASES = [
    ("show", ["show", BERLIN, "--at", "2027-07-01T12:00Z"], ""),
    ("show", ["show", OFFSET], ""),
    ("show", ["show", LOCAL, "--utc"], ""),
    ("make", ["make", "--every", "30", "--days", "Mon-Fri", "--window", "08:00-09:00",
              "--zone", "Europe/Berlin"], ""),
    ("make", ["make", "--every", "5", "--days", "Mon", "--window", "all-day"], ""),
    ("check", ["check", "--strict"], SCHEDULES),
    ("format", ["format"], SCHEDULES),
    ("runs", ["next", BERLIN, "-n", "3", "--from", "2026-12-18"], ""),
    ("runs", ["prev", OFFSET, "--from", "2026-12-18", "--until", "2026-12-17T12:00Z"], ""),
    ("runs", ["next", LOCAL, "--from", "2026-03-29", "--until", "2026-03-28", "--local"], ""),
    ("active", ["active", BERLIN, "--at", "2026-12-18T07:10Z"], ""),
    ("active", ["active", OFFSET, "--at", "2026-12-19"], ""),
    ("export", ["export", "--to", "cron", BERLIN], ""),
    ("export", ["export", "--to", "systemd", OFFSET], ""),
    ("export", ["export", "--to", "rrule", LOCAL, "--from", "2026-03-20"], ""),
    ("import", ["import", "--from", "cron", "CRON_TZ=Europe/Berlin", "0,30 8 * * 1-5 job"], ""),
    ("import", ["import", "--from", "systemd", "--gmt", "+02:00", "Mon..Fri 08..16:0/5"], ""),
    ("import", ["import", "--from", "cron", "--at", "2027-01-01", "CRON_TZ=Europe/Berlin",
                "30 */2 * * *"], ""),
    ("importLine", ["import", "--from", "cron", "--rules", "-"], CRONTAB),
    ("zones", ["zones", "Europe/B"], ""),
    ("error", ["show", "Every 5 minute(s), Mon - Fry, all day"], ""),
    ("error", ["next", OFFSET, "-n", "0"], ""),
    ("error", ["make", "--every", "0", "--days", "Mon", "--window", "all-day"], ""),
    ("error", ["import", "--from", "cron", "0 9 * * *", "--zone", "Europe/Berln"], ""),
    ("error", ["export", "--to", "cron", "bad"], ""),
    ("error", ["zones", "--tz", "Nowhere/City"], ""),
]

with open(SCHEMA, encoding="utf-8") as stream:
    schema = json.load(stream)
validator_class = jsonschema.validators.validator_for(schema)
validator_class.check_schema(schema)
whole = validator_class(schema)
failures = []
records = {}
with tempfile.TemporaryDirectory() as scratch:
    environment = dict(os.environ, TZ="America/New_York")
    for name, arguments, stdin in CASES:
        shown = " ".join(arguments)
        done = subprocess.run([TOOL] + arguments + ["--json"], input=stdin, capture_output=True,
                              text=True, env=environment, cwd=scratch, check=False)
        lines = done.stdout.splitlines()
        if not lines:
            failures.append(f"{shown}: no output (status {done.returncode}): {done.stderr}")
            continue
        if name != "error" and done.stderr:
            failures.append(f"{shown}: standard error holds {done.stderr!r}")
        part = validator_class({"$defs": schema["$defs"], "$ref": "#/$defs/" + name})
        for line in lines:
            value = json.loads(line)
            for error in part.iter_errors(value):
                failures.append(f"{shown}: not a {name} object: {error.message} in {line}")
            if not whole.is_valid(value):
                failures.append(f"{shown}: not valid against the schema: {line}")
            if "record" in value:
                if next(iter(value)) != "record":
                    failures.append(f"{shown}: the record is not the first key: {line}")
                record = value["record"]
                if record is not None:
                    seen = records.setdefault(record["text"], record)
                    if list(seen.items()) != list(record.items()):
                        failures.append(f"{shown}: another record for {record['text']}: {line}")

for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)

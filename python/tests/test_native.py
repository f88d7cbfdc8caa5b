"""The package against the native library: for random schedules and instants, the runs after
and before, activity, the canonical text and the exported rules of every format equal what a
C++ host of the shared library gets (tests/native/NativeRuns.cpp, named by SCHEDCONV_NATIVE)."""
import itertools
import os
import random
import subprocess
import time
from datetime import datetime

import pytest

from conftest import UTC, instant
from schedconv import Schedule

DAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
ZONES = ["Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kathmandu",
         "Pacific/Chatham", "America/Sao_Paulo", "Europe/Moscow", "UTC"]
COUNT = 150


@pytest.fixture()
def machine_zone(monkeypatch):
    """The machine's zone set to one with changes of the clock, for this process (the
    library reads TZ, datetime's local time after tzset) and the native host alike."""
    monkeypatch.setenv("TZ", "America/New_York")
    time.tzset()
    yield
    monkeypatch.undo()
    time.tzset()


def random_texts(count):
    rng = random.Random(1033)
    for _ in range(count):
        interval = rng.choice([1, 5, 7, 15, 20, 30, 45, 60, 90, 150, 360, 1440, 2880, 10080])
        unit = "%d minute(s)" % interval
        if interval % 60 == 0 and rng.random() < 0.5:
            unit = "%d hour(s)" % (interval // 60)
        days = "all week" if rng.random() < 0.15 else (
            DAYS[rng.randrange(7)] if rng.random() < 0.2 else
            "%s - %s" % (DAYS[rng.randrange(7)], DAYS[rng.randrange(7)]))
        start, end = rng.randrange(0, 1440, 5), rng.randrange(0, 1441, 5)
        window = "all day" if rng.random() < 0.2 else "%02d:%02d - %02d:%02d" % (
            start // 60, start % 60, end // 60, end % 60)
        kind = rng.random()
        if kind < 0.5:
            zone = ", " + rng.choice(ZONES)
        elif kind < 0.8:
            offset = rng.randrange(-720, 781, 15)
            zone = ", GMT%s%02d:%02d" % ("+" if offset >= 0 else "-", abs(offset) // 60,
                                         abs(offset) % 60)
        else:
            zone = ""  # the machine's zone
        yield f"Every {unit}, {days}, {window}{zone}"


def native(cases):
    program = os.environ.get("SCHEDCONV_NATIVE")
    assert program, "SCHEDCONV_NATIVE names no native host (build schedconv_python_native)"
    request = "".join(f"{at}\t{COUNT}\t{text}\n" for at, text in cases)
    output = subprocess.run([program], input=request, capture_output=True, text=True,
                            check=True).stdout.splitlines()
    assert len(output) == 7 * len(cases)
    for index in range(len(cases)):
        block = dict(line.split("\t", 1) for line in output[7 * index:7 * index + 7])
        yield block


def test_package_answers_as_the_native_library(machine_zone):
    rng = random.Random(29)
    cases = []
    for text in random_texts(250):
        at = rng.randrange(instant(datetime(1990, 1, 1, tzinfo=UTC)),
                           instant(datetime(2040, 1, 1, tzinfo=UTC)))
        if rng.random() < 0.3:
            # At a run itself, where "after" and "before" must leave it out.
            at = instant(Schedule(text).next(datetime.fromtimestamp(at, UTC)))
        cases.append((at, text))
    for (at, text), theirs in zip(cases, native(cases)):
        s = Schedule(text)
        start = datetime.fromtimestamp(at, UTC)
        assert s.text == theirs["text"]
        assert " ".join(str(instant(t)) for t in itertools.islice(s.after(start), COUNT)) \
            == theirs["next"], text
        assert " ".join(str(instant(t)) for t in itertools.islice(s.before(start), COUNT)) \
            == theirs["prev"], text
        assert str(int(s.is_active(start))) == theirs["active"], text
        for format in ("cron", "systemd", "rrule"):
            done, exact, utc_, rules = theirs[format].split("\t")
            exported = s.export(format, start)
            assert (done, exact, utc_) == ("1", str(int(exported.exact)),
                                           str(int(exported.utc))), (text, format)
            assert "\x1f".join(exported.rules) == rules, (text, format)

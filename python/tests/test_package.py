"""The package as users get it: a wheel built offline from the repository, installed into a
fresh virtual environment and used there, typed for mypy --strict, and carrying no shared
library of its own."""
import os
import subprocess
import sys
import textwrap
import zipfile
from pathlib import Path

import pytest

PYTHON_DIR = Path(__file__).resolve().parents[1]

CONSUMER = '''
from datetime import datetime, timezone
from itertools import islice
from typing import List, Optional

import schedconv


def upcoming(text: str, count: int) -> List[datetime]:
    schedule = schedconv.Schedule(text)
    return list(islice(schedule.after(datetime.now(timezone.utc)), count))


def first(text: str) -> Optional[datetime]:
    try:
        return schedconv.Schedule(text).next(datetime(2027, 1, 4, tzinfo=timezone.utc))
    except schedconv.ScheduleError as error:
        where: Optional[int] = error.offset
        check: Optional[schedconv.Check] = error.check
        print(error.message, where, check)
        return None


s = schedconv.Schedule.from_fields(interval=30, start_day=schedconv.Day.MONDAY,
                                   end_day=schedconv.Day.FRIDAY, start_minute=480,
                                   end_minute=1020, zone="Europe/Berlin")
exported: schedconv.Export = s.export("cron", datetime(2027, 1, 4, tzinfo=timezone.utc))
rules: tuple[str, ...] = exported.rules
back: schedconv.Schedule = schedconv.import_rules(list(rules), "cron").schedule
names: List[str] = schedconv.zone_names()
print(upcoming(s.text, 2), first("Every 5 minute(s)"), back == s, len(names), s.spans.runs)
'''

# The same uses, wrong: mypy must find each fault.
WRONG = '''
from datetime import datetime, timezone
import schedconv

s = schedconv.Schedule("Every 5 minute(s), all week, all day")
late: datetime = s.next(datetime.now(timezone.utc))
count: int = s.text
schedconv.Schedule.from_fields(interval="5", start_day=1, end_day=7, start_minute=0,
                               end_minute=1440)
schedconv.import_rules(["* * * * *"], "cron", utc=1.5)
'''


def run(command, **options):
    environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    environment.update(options.pop("env", {}))
    result = subprocess.run([str(c) for c in command], capture_output=True, text=True,
                            env=environment, **options)
    assert result.returncode == 0, f"{command}:\n{result.stdout}\n{result.stderr}"
    return result.stdout


@pytest.fixture(scope="module")
def wheel(tmp_path_factory):
    out = tmp_path_factory.mktemp("wheels")
    run([sys.executable, "-m", "pip", "wheel", "--no-build-isolation", "--no-index",
         "--no-deps", "-w", out, PYTHON_DIR])
    wheels = list(out.glob("schedconv-*.whl"))
    assert len(wheels) == 1
    return wheels[0]


def test_wheel_holds_the_package_and_no_shared_library_of_its_own(wheel, tmp_path):
    with zipfile.ZipFile(wheel) as archive:
        names = archive.namelist()
        modules = [n for n in names if n.endswith(".so") or ".so." in n]
        assert len(modules) == 1 and modules[0].startswith("schedconv/_schedconv.")
        assert {"schedconv/__init__.py", "schedconv/_schedconv.pyi",
                "schedconv/py.typed"} <= set(names)
        archive.extract(modules[0], tmp_path)
    needed = run(["readelf", "-d", tmp_path / modules[0]])
    libraries = [line.split("[")[1].rstrip("]") for line in needed.splitlines()
                 if "(NEEDED)" in line]
    assert libraries and not [n for n in libraries if "schedconv" in n or "quarnlog" in n]
    exported = run(["nm", "-D", "--defined-only", tmp_path / modules[0]]).split()
    assert [name for name in exported if len(name) > 1 and name[0].isalpha()
            and not name.isupper()] == ["PyInit__schedconv"]


def test_wheel_installs_into_a_fresh_venv_and_works_there(wheel, tmp_path):
    venv = tmp_path / "venv"
    run([sys.executable, "-m", "venv", "--system-site-packages", venv])
    python = venv / "bin" / "python"
    run([python, "-m", "pip", "install", "--no-index", "--no-deps", wheel])
    program = textwrap.dedent('''
        from datetime import datetime, timezone
        import schedconv
        s = schedconv.Schedule("Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin")
        print(schedconv.__file__)
        print(s.next(datetime(2027, 7, 5, 5, 0, tzinfo=timezone.utc)).isoformat())
    ''')
    where, run_at = run([python, "-c", program], cwd=tmp_path).split()
    assert Path(where).resolve().is_relative_to(venv.resolve())
    assert run_at == "2027-07-05T08:00:00+02:00"
    # The types come with the package: mypy --strict takes a consumer and finds the faults
    # of a wrong one.
    consumer = tmp_path / "consumer.py"
    consumer.write_text(CONSUMER)
    mypy = [sys.executable, "-m", "mypy", "--strict", "--no-incremental",
            "--python-executable", python]
    run(mypy + [consumer], cwd=tmp_path)
    run([python, consumer], cwd=tmp_path)
    wrong = tmp_path / "wrong.py"
    wrong.write_text(WRONG)
    result = subprocess.run([str(c) for c in mypy + [wrong]], capture_output=True, text=True,
                            cwd=tmp_path)
    assert result.returncode == 1
    faults = [line for line in result.stdout.splitlines() if ": error:" in line]
    assert [int(line.split(":")[1]) for line in faults] == [6, 7, 8, 10], result.stdout


def test_pip_installs_from_the_source_folder(tmp_path):
    venv = tmp_path / "venv"
    run([sys.executable, "-m", "venv", "--system-site-packages", venv])
    python = venv / "bin" / "python"
    run([python, "-m", "pip", "install", "--no-build-isolation", "--no-index", PYTHON_DIR])
    print_names = "import schedconv; print(len(schedconv.zone_names()) > 300)"
    assert run([python, "-c", print_names], cwd=tmp_path).strip() == "True"


def test_package_itself_passes_mypy_strict(tmp_path):
    # Against the stub of its extension: the annotations users see are the ones checked.
    run([sys.executable, "-m", "mypy", "--strict", "--no-incremental",
         PYTHON_DIR / "schedconv"], cwd=tmp_path)


def test_extension_stub_matches_the_module(tmp_path):
    """Every name of the stub is the module's, of the same kind (pybind11's functions carry
    no signature that stubtest could compare; mypy --strict on the package checks the uses)."""
    import schedconv._schedconv  # the module of this test run

    environment = dict(os.environ)
    environment["PYTHONPATH"] = str(Path(schedconv._schedconv.__file__).parents[1])
    result = subprocess.run(
        [sys.executable, "-m", "mypy.stubtest", "schedconv._schedconv", "--allowlist",
         Path(__file__).with_name("stubtest-allowlist.txt")],
        capture_output=True, text=True, cwd=tmp_path, env=environment)
    assert result.returncode == 0, result.stdout + result.stderr

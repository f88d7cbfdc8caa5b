"""Recurring schedules: every N minutes, on these week days, in this daily window, in the
machine's zone, a fixed GMT offset or a named zone.

A schedule is read from its one-line text or made from its fields, and answers with aware
datetimes::

    >>> from datetime import datetime, timezone
    >>> import schedconv
    >>> s = schedconv.Schedule("Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin")
    >>> s.next(datetime(2027, 1, 4, 7, 0, tzinfo=timezone.utc))
    datetime.datetime(2027, 1, 4, 8, 30, tzinfo=zoneinfo.ZoneInfo(key='Europe/Berlin'))

Every answer (which texts read, the runs, the rules of cron, systemd and iCalendar) comes
from the SchedConv library compiled into the extension, so a text means the same instants
here as in any other host of the library. Times are instants: a naive datetime is refused.
Schedules are immutable and may be shared between threads; the library works on batches of
runs with the interpreter's lock released.
"""

from __future__ import annotations

import enum
import functools
import time
from dataclasses import dataclass
from datetime import datetime, timedelta, timezone, tzinfo
from typing import Any, Callable, Dict, Iterable, Iterator, List, NoReturn, Optional, Tuple, Union
from zoneinfo import ZoneInfo, ZoneInfoNotFoundError

from . import _schedconv

__all__ = [
    "Check",
    "Day",
    "Export",
    "Import",
    "RulesError",
    "Schedule",
    "ScheduleError",
    "Spans",
    "import_rules",
    "zone_names",
]

__version__ = "%d.%d.%d" % tuple(_schedconv.VERSION)

_EPOCH = datetime(1970, 1, 1, tzinfo=timezone.utc)
_SECOND = timedelta(seconds=1)
# Instants whose datetime is representable in every zone (datetime's years 1 to 9999 with two
# days to spare for the zone's offset): batches within them are converted without a check.
_SAFE_MIN = int((datetime.min.replace(tzinfo=timezone.utc) - _EPOCH) / _SECOND) + 2 * 86400
_SAFE_MAX = int((datetime.max.replace(tzinfo=timezone.utc) - _EPOCH) / _SECOND) - 2 * 86400
_NO_END = (1 << 63) - 1
# Runs fetched by the first call into the library; each further batch is twice as large, up
# to the last size.
_FIRST_BATCH = 16
_LAST_BATCH = 4096


class Day(enum.IntEnum):
    """A week day, numbered as the library and the record number them (Sunday = 1)."""

    SUNDAY = 1
    MONDAY = 2
    TUESDAY = 3
    WEDNESDAY = 4
    THURSDAY = 5
    FRIDAY = 6
    SATURDAY = 7


class Check(enum.Enum):
    """Which check refused a schedule text (in the order the checks run), or which field of
    Schedule.from_fields was refused (INTERVAL, START_DAY, END_DAY, WINDOW, GMT_FIELD,
    TIME_ZONE). The values are the library's names of its checks, in snake case."""

    INVALID_TEXT = "invalid_text"
    FIRST_DELIMITER = "first_delimiter"
    INTERVAL = "interval"
    SECOND_DELIMITER = "second_delimiter"
    DAY_FIELD = "day_field"
    DAY_NAME_WIDTH = "day_name_width"
    START_DAY = "start_day"
    END_DAY = "end_day"
    WINDOW = "window"
    GMT_FIELD = "gmt_field"
    TIME_ZONE = "time_zone"
    OTHER = "other"


class ScheduleError(ValueError):
    """A schedule text or a set of fields that makes no schedule.

    ``check`` names the check that refused it, ``offset`` and ``length`` the refused part of
    the text (in characters of the str; None for fields), ``message`` the library's sentence,
    with a hint for a near miss.
    """

    check: Optional[Check]
    offset: Optional[int]
    length: Optional[int]
    message: str

    def __init__(self, message: str, check: Optional[Check] = None,
                 offset: Optional[int] = None, length: Optional[int] = None) -> None:
        super().__init__(message, check, offset, length)
        self.message = message
        self.check = check
        self.offset = offset
        self.length = length

    def __str__(self) -> str:
        return self.message


class RulesError(ScheduleError):
    """Rules that import_rules could not import.

    ``status`` is ``"syntax"`` (a rule does not parse) or ``"inexpressible"`` (no single
    schedule has exactly their runs); ``rule`` is the index of the rule at fault, ``offset``
    and ``length`` the part of it (characters; rule 0, offset 0, length 0 when the set as a
    whole is refused); ``message`` the library's reason.
    """

    status: str
    rule: int

    def __init__(self, message: str, status: str, rule: int, offset: int, length: int) -> None:
        ScheduleError.__init__(self, message, None, offset, length)
        self.args = (message, status, rule, offset, length)
        self.status = status
        self.rule = rule


@dataclass(frozen=True)
class Spans:
    """The shape of a schedule's spans in its own zone, changes of the clock aside: spans
    open on ``opening_days`` consecutive days from ``first_day`` at ``open_minute`` after
    midnight (1440: the next midnight), last ``length_minutes`` of the clock and hold ``runs``
    runs, the last ``last_run_minute`` minutes after the opening."""

    first_day: Day
    opening_days: int
    open_minute: int
    length_minutes: int
    runs: int
    last_run_minute: int


@dataclass(frozen=True)
class Export:
    """A schedule written as rules of a format.

    ``rules``: one crontab line, OnCalendar= value or iCalendar line each; ``exact``: whether
    they run exactly at the schedule's runs after the start; ``note``: the library's words on
    what differs and from when (empty when exact); ``utc``: whether they are written in UTC.
    """

    rules: Tuple[str, ...]
    exact: bool
    note: str
    utc: bool


@dataclass(frozen=True)
class Import:
    """Rules read back as a schedule.

    ``schedule``: the one schedule with exactly the rules' runs; ``exact``: whether the rules
    run exactly at the schedule's runs after the start, through the changes of its zone's
    clock; ``note``: the library's words on what differs and from when (empty when exact).
    """

    schedule: Schedule
    exact: bool
    note: str


def _seconds(moment: datetime, name: str) -> Tuple[int, bool]:
    """The whole seconds since the epoch at or before an aware datetime, and whether it has a
    fraction of a second."""
    if not isinstance(moment, datetime):
        raise TypeError(f"{name} must be an aware datetime, not {type(moment).__name__}")
    if moment.utcoffset() is None:
        raise TypeError(
            f"{name} is a naive datetime: it names no instant, since the same wall time falls "
            "at different instants in different zones (and twice or never where a clock is "
            "changed); give it a tzinfo, e.g. datetime.now(timezone.utc) or "
            "moment.replace(tzinfo=ZoneInfo('Europe/Berlin'))")
    delta = moment - _EPOCH
    return delta.days * 86400 + delta.seconds, delta.microseconds != 0


def _floor(moment: datetime, name: str) -> int:
    return _seconds(moment, name)[0]


def _ceil(moment: datetime, name: str) -> int:
    whole, fraction = _seconds(moment, name)
    return whole + 1 if fraction else whole


def _characters(data: bytes, offset: int, length: int) -> Tuple[int, int]:
    """A part given in bytes of the UTF-8 text as characters of the str."""
    start = len(data[:offset].decode("utf-8", "ignore"))
    end = len(data[:offset + length].decode("utf-8", "replace"))
    return start, max(0, end - start)


def _check(name: str) -> Check:
    """The Check of the library's name of a check ("start-day")."""
    try:
        return Check(name.replace("-", "_"))
    except ValueError:
        return Check.OTHER


@functools.lru_cache(maxsize=None)
def _zone_info(name: str) -> tzinfo:
    return ZoneInfo(name)


@functools.lru_cache(maxsize=None)
def _fixed_offset(minutes: int) -> tzinfo:
    return timezone(timedelta(minutes=minutes))


def _machine_datetime(instant: int) -> datetime:
    return datetime.fromtimestamp(instant, timezone.utc).astimezone()


def _refuse(record: _schedconv.Record, zone: Optional[str],
            interval_part: Optional[Tuple[int, int]] = None) -> NoReturn:
    """Raises the ScheduleError for an invalid record, in the library's words, with the check
    of the first field at fault (and the interval's part of the text when it is that one)."""
    name, message = record.range_problems()
    check = _check(name)
    part = interval_part if check is Check.INTERVAL and interval_part else (None, None)
    if check is Check.TIME_ZONE and zone is not None:
        message = f"zone {zone!r}: {message}"
    raise ScheduleError(message, check, *part)


def _int_field(name: str, value: Any) -> int:
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} must be an int, not {type(value).__name__}")
    # Values beyond 32 bits are out of every range; they are stored saturated, as the
    # library stores numbers of a text that do not fit.
    return max(-(1 << 31), min((1 << 31) - 1, int(value)))


class Schedule:
    """One recurring schedule, read from its text or made with from_fields.

    ``Schedule("Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00")`` reads a text
    (raising ScheduleError with the refused part when it cannot be read). A schedule is
    immutable, compares and hashes by its record (its fields and zone), pickles, and may be
    used from several threads at once.

    Runs are aware datetimes in the schedule's tzinfo (a ZoneInfo for a named zone, a
    datetime.timezone for a fixed offset) or, for a schedule in the machine's zone, in the
    machine's local zone. Starts must be aware datetimes: a naive one raises TypeError.
    """

    __slots__ = ("_record", "_key", "_tzinfo", "_make")

    _record: _schedconv.Record
    _key: Tuple[Any, ...]
    _tzinfo: Optional[tzinfo]
    _make: Callable[[int], datetime]

    def __init__(self, text: str) -> None:
        if not isinstance(text, str):
            raise TypeError(f"a schedule text must be a str, not {type(text).__name__}")
        nul = text.find("\0")
        if nul >= 0:
            raise ScheduleError(
                f"a schedule text holds no NUL character; found one at offset {nul}",
                None, nul, 1)
        data = text.encode("utf-8")
        record = _schedconv.Record.read(data)
        if record is None:
            check, offset, length, message = _schedconv.Record.refusal(data)
            start, count = _characters(data, offset, length)
            raise ScheduleError(message.decode("utf-8", "replace"), _check(check), start, count)
        if not record.valid:
            # The text reads, but a number in it is out of its range.
            located = _schedconv.find_interval(data)
            _refuse(record, None, _characters(data, *located) if located else None)
        self._adopt(record)

    def _adopt(self, record: _schedconv.Record) -> None:
        zone = record.zone
        tz: Optional[tzinfo] = None
        if zone is not None:
            try:
                tz = _zone_info(zone)
            except (ZoneInfoNotFoundError, ValueError) as error:
                raise ScheduleError(
                    f"zone {zone!r} is in the library's zone database but zoneinfo cannot "
                    f"load it ({error})", Check.TIME_ZONE) from None
        elif record.gmt:
            tz = _fixed_offset(record.gmt_minutes)
        object.__setattr__(self, "_record", record)
        object.__setattr__(self, "_tzinfo", tz)
        object.__setattr__(self, "_key", (
            record.interval, record.start_day, record.end_day, record.start_minute,
            record.end_minute, record.gmt_minutes if record.gmt else None, zone))
        if tz is None:
            make = _machine_datetime
        else:
            make = functools.partial(datetime.fromtimestamp, tz=tz)
        object.__setattr__(self, "_make", make)

    @classmethod
    def from_fields(cls, *, interval: int, start_day: Union[Day, int], end_day: Union[Day, int],
                    start_minute: int, end_minute: int, gmt_minutes: Optional[int] = None,
                    zone: Optional[str] = None) -> Schedule:
        """A schedule from its fields: an interval in minutes (1 to 10080), the first and
        last day of the range (Day, or Sunday = 1 to Saturday = 7; a range may wrap past
        Saturday), the daily window in minutes after midnight (0 to 1440; start == end, or
        0 and 1440, is the whole day), and at most one of a fixed offset ``gmt_minutes``
        east of GMT (-720 to 780) or a named ``zone``; with neither, the machine's zone.
        Raises ScheduleError naming the first field the library refuses.
        """
        if gmt_minutes is not None and zone is not None:
            raise TypeError("give gmt_minutes or zone, not both")
        values = {
            "interval": _int_field("interval", interval),
            "start_day": _int_field("start_day", start_day),
            "end_day": _int_field("end_day", end_day),
            "start_minute": _int_field("start_minute", start_minute),
            "end_minute": _int_field("end_minute", end_minute),
        }
        gmt = gmt_minutes is not None
        offset = _int_field("gmt_minutes", gmt_minutes) if gmt_minutes is not None else 0
        zone_bytes: Optional[bytes] = None
        if zone is not None:
            if not isinstance(zone, str):
                raise TypeError(f"zone must be a str, not {type(zone).__name__}")
            if not zone or "\0" in zone:
                # The library takes an empty name for none; here none is None.
                raise ScheduleError(f"zone {zone!r} is no zone's name", Check.TIME_ZONE)
            zone_bytes = zone.encode("utf-8")
        record = _schedconv.Record.from_fields(
            values["interval"], values["start_day"], values["end_day"],
            values["start_minute"], values["end_minute"], gmt, offset, zone_bytes)
        if not record.valid:
            _refuse(record, zone)
        schedule = cls.__new__(cls)
        schedule._adopt(record)
        return schedule

    # The record.

    @property
    def text(self) -> str:
        """The schedule's text, as the library writes it."""
        return str(self._record.text)

    @property
    def interval(self) -> int:
        """Minutes between runs within a span."""
        return int(self._record.interval)

    @property
    def start_day(self) -> Day:
        """The first day of the range."""
        return Day(self._record.start_day)

    @property
    def end_day(self) -> Day:
        """The last day of the range."""
        return Day(self._record.end_day)

    @property
    def start_minute(self) -> int:
        """The window's start in minutes after midnight."""
        return int(self._record.start_minute)

    @property
    def end_minute(self) -> int:
        """The window's end in minutes after midnight."""
        return int(self._record.end_minute)

    @property
    def gmt_minutes(self) -> Optional[int]:
        """The fixed offset east of GMT in minutes, or None when the zone is not one."""
        return int(self._record.gmt_minutes) if self._record.gmt else None

    @property
    def zone(self) -> Optional[str]:
        """The named zone, or None."""
        zone = self._record.zone
        return None if zone is None else str(zone)

    @property
    def tzinfo(self) -> Optional[tzinfo]:
        """The schedule's zone: a ZoneInfo for a named zone, a datetime.timezone for a fixed
        offset, None for the machine's zone."""
        return self._tzinfo

    @property
    def fields(self) -> Dict[str, Any]:
        """The fields as keyword arguments of from_fields."""
        return {
            "interval": self.interval,
            "start_day": self.start_day,
            "end_day": self.end_day,
            "start_minute": self.start_minute,
            "end_minute": self.end_minute,
            "gmt_minutes": self.gmt_minutes,
            "zone": self.zone,
        }

    @property
    def spans(self) -> Spans:
        """The shape of the schedule's spans."""
        spans = self._record.spans()
        if spans is None:
            raise ValueError(f"the library gives no spans for {self.text!r}")
        first, days, opening, length, runs, last = spans
        return Spans(Day(first), days, opening, length, runs, last)

    def __str__(self) -> str:
        return self.text

    def __repr__(self) -> str:
        text = self.text
        try:
            if Schedule(text) == self:
                return f"schedconv.Schedule({text!r})"
        except ScheduleError:
            pass
        arguments = ", ".join(
            f"{name}=schedconv.Day.{value.name}" if isinstance(value, Day) else f"{name}={value!r}"
            for name, value in self.fields.items() if value is not None)
        return f"schedconv.Schedule.from_fields({arguments})"

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, Schedule):
            return NotImplemented
        return self._key == other._key

    def __hash__(self) -> int:
        return hash(self._key)

    def __setattr__(self, name: str, value: object) -> None:
        raise AttributeError(f"a Schedule is immutable; {name} cannot be set")

    def __delattr__(self, name: str) -> None:
        raise AttributeError(f"a Schedule is immutable; {name} cannot be deleted")

    def __reduce__(self) -> Tuple[Any, Tuple[Any, ...]]:
        return (_restore, self._key)

    def __copy__(self) -> Schedule:
        return self

    def __deepcopy__(self, memo: Dict[int, Any]) -> Schedule:
        return self

    # Runs.

    def _forward(self, after: int, until: int) -> Iterator[datetime]:
        record, make, size = self._record, self._make, _FIRST_BATCH
        while True:
            runs = record.next_runs(after, until, size)
            if not runs:
                return
            if _SAFE_MIN <= runs[0] and runs[-1] <= _SAFE_MAX:
                yield from map(make, runs)
            else:
                for run in runs:
                    try:
                        moment = make(run)
                    except (OverflowError, ValueError, OSError):
                        if run > _SAFE_MAX:
                            return  # past datetime's last year, as every later run is
                        continue  # before datetime's first year in the schedule's zone
                    yield moment
            if len(runs) < size:
                return
            after = runs[-1]
            size = min(size * 2, _LAST_BATCH)

    def _backward(self, before: int) -> Iterator[datetime]:
        record, make, size = self._record, self._make, _FIRST_BATCH
        while True:
            runs = record.prev_runs(before, size)
            if not runs:
                return
            if runs[0] <= _SAFE_MAX and _SAFE_MIN <= runs[-1]:
                yield from map(make, runs)
            else:
                for run in runs:
                    try:
                        moment = make(run)
                    except (OverflowError, ValueError, OSError):
                        if run < _SAFE_MIN:
                            return  # before datetime's first year, as every earlier run is
                        continue  # past datetime's last year in the schedule's zone
                    yield moment
            if len(runs) < size:
                return
            before = runs[-1]
            size = min(size * 2, _LAST_BATCH)

    def after(self, start: datetime) -> Iterator[datetime]:
        """The runs strictly after ``start``, ascending, lazily and without end (but for
        datetime's range)."""
        return self._forward(_floor(start, "start"), _NO_END)

    def before(self, start: datetime) -> Iterator[datetime]:
        """The runs strictly before ``start``, descending, lazily."""
        return self._backward(_ceil(start, "start"))

    def between(self, start: datetime, end: datetime) -> Iterator[datetime]:
        """The runs at or after ``start`` and before ``end``, ascending."""
        first = _ceil(start, "start") - 1
        return self._forward(first, _ceil(end, "end"))

    def next(self, start: datetime) -> Optional[datetime]:
        """The first run strictly after ``start``; None when none lies within datetime's
        range."""
        return next(self._forward(_floor(start, "start"), _NO_END), None)

    def prev(self, start: datetime) -> Optional[datetime]:
        """The last run strictly before ``start``; None when none lies within datetime's
        range."""
        return next(self._backward(_ceil(start, "start")), None)

    def is_active(self, at: datetime) -> bool:
        """Whether a span of the schedule is open at the instant."""
        return bool(self._record.is_active(_floor(at, "at")))

    # Rules.

    def export(self, format: str, start: datetime) -> Export:
        """The schedule's runs after ``start`` as rules of ``format``: ``"cron"`` (crontab
        lines), ``"systemd"`` (OnCalendar= values) or ``"rrule"`` (an iCalendar rule set).
        A fixed offset is written in UTC and always exact; the machine's zone or a named
        zone in its wall time, exact unless a change of the clock within the coming years
        makes the rules run otherwise (then ``note`` says where)."""
        code = _format_code(format)
        answer = self._record.export(code, _floor(start, "start"))
        if answer is None:
            raise ValueError(f"the library writes no {format} rules for {self.text!r}")
        rules, utc, exact, note = answer
        return Export(tuple(rules), bool(exact), str(note), bool(utc))


def _restore(interval: int, start_day: int, end_day: int, start_minute: int, end_minute: int,
             gmt_minutes: Optional[int], zone: Optional[str]) -> Schedule:
    return Schedule.from_fields(interval=interval, start_day=start_day, end_day=end_day,
                                start_minute=start_minute, end_minute=end_minute,
                                gmt_minutes=gmt_minutes, zone=zone)


def _format_code(format: str) -> int:
    try:
        return int(_schedconv.FORMATS[format])
    except (KeyError, TypeError):
        raise ValueError(f"format must be one of 'cron', 'systemd', 'rrule', not {format!r}") \
            from None


def import_rules(rules: Union[str, Iterable[str]], format: str, *, utc: bool = False,
                 gmt_minutes: Optional[int] = None, zone: Optional[str] = None,
                 start: Optional[datetime] = None) -> Import:
    """Reads rules of ``format`` (``"cron"`` or ``"systemd"``; a str is split into lines) as
    one set, the union of their runs, and returns the one schedule with exactly those runs,
    as an Import with the verdict on its own rules of that format.

    The rules are read in the machine's wall time; with ``utc``, in UTC (the schedule gets
    GMT+00:00); with ``gmt_minutes``, in that fixed offset; with ``zone``, in that named
    zone's wall time (given to the library as a ``CRON_TZ=`` line before cron rules, or as
    the last word of each systemd event). Rules may also name their zone themselves.
    ``exact`` and ``note`` judge the rules against the schedule from ``start`` (an aware
    datetime; default now). Raises RulesError with the rule and the part at fault and the library's reason.
    """
    if isinstance(rules, str):
        lines = rules.splitlines()
    else:
        lines = list(rules)
        for line in lines:
            if not isinstance(line, str):
                raise TypeError(f"rules must be str, not {type(line).__name__}")
    code = _format_code(format)
    chosen = sum([bool(utc), gmt_minutes is not None, zone is not None])
    if chosen > 1:
        raise TypeError("give at most one of utc, gmt_minutes and zone")
    if zone is not None:
        if not isinstance(zone, str):
            raise TypeError(f"zone must be a str, not {type(zone).__name__}")
        if format == "cron":
            lines = [f"CRON_TZ={zone}"] + lines
        elif format == "systemd":
            lines = [f"{line} {zone}" for line in lines]
    gmt = bool(utc) or gmt_minutes is not None
    offset = _int_field("gmt_minutes", gmt_minutes) if gmt_minutes is not None else 0
    since = _floor(start, "start") if start is not None else int(time.time())
    data = [line.encode("utf-8") for line in lines]
    record, status, rule, offset_bytes, length, reason, exact, note = _schedconv.import_rules(
        data, code, gmt, offset, since)
    if record is None:
        begin, count = (_characters(data[rule], offset_bytes, length) if rule < len(data)
                        else (offset_bytes, length))
        if zone is not None and format == "cron":
            # The CRON_TZ= line is this call's own: a fault in it is the set's as a whole,
            # and the caller's rules are counted from the next line.
            rule, begin, count = (rule - 1, begin, count) if rule > 0 else (0, 0, 0)
        elif zone is not None and rule < len(data):
            # The zone's name appended to the caller's event is not part of it.
            own = len(lines[rule]) - len(zone) - 1
            begin = min(begin, own)
            count = max(0, min(begin + count, own) - begin)
        raise RulesError(reason.decode("utf-8", "replace"), str(status), rule, begin, count)
    schedule = Schedule.__new__(Schedule)
    schedule._adopt(record)
    return Import(schedule, bool(exact), str(note))


@functools.lru_cache(maxsize=1)
def _zone_names() -> Tuple[str, ...]:
    return tuple(_schedconv.zone_names())


def zone_names() -> List[str]:
    """The zone and link names of the time-zone database the library reads, in byte order;
    exactly the names a schedule's zone may take."""
    return list(_zone_names())

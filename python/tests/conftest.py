"""Shared helpers of the package's tests: instants and wall times by zoneinfo alone."""
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

UTC = timezone.utc


def utc(*fields: int) -> datetime:
    return datetime(*fields, tzinfo=UTC)


def instant(moment: datetime) -> int:
    return int(moment.timestamp())


def wall_of(seconds: int, zone: ZoneInfo) -> datetime:
    return datetime.fromtimestamp(seconds, UTC).astimezone(zone).replace(tzinfo=None)


def wall_instant(wall: datetime, zone: ZoneInfo) -> int:
    """The instant at which the zone's clock shows `wall`: its first showing, or for a time
    the clock skips, the instant the skip ends (found by stepping back over the gap)."""
    showings = [int(wall.replace(tzinfo=zone, fold=fold).timestamp()) for fold in (0, 1)]
    shown = sorted(t for t in showings if wall_of(t, zone) == wall)
    if shown:
        return shown[0]
    t = int(wall.replace(tzinfo=zone, fold=0).timestamp())
    while wall_of(t - 60, zone) > wall:
        t -= 60
    while wall_of(t - 1, zone) > wall:
        t -= 1
    return t


def days(first: datetime, count: int):
    return [first + timedelta(days=n) for n in range(count)]

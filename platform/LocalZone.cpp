// Offsets read from the system's zone data, remembered per thread as one span of instants over
// which every change of the offset is known. The span grows by readings at most kChangeGap
// apart: two such readings of the same offset prove it constant between them, since it cannot
// change twice in that time, and two of different offsets hold exactly one change, found by
// bisection. So every answer is exact, and a call reads the zone data a bounded number of times.
#include <cstring>
#include <ctime>
#include <limits>

#include <schedconv/Calendar.h>

#include "platform/LocalZone.h"
#include "platform/TimeZone.h"
#include "platform/ZoneMemo.h"

namespace schedconv::platform {
namespace {

using calendar::kSecondsPerDay;
using calendar::kSecondsPerHour;

// The zone data's offset changes are at least this far apart.
constexpr std::int64_t kChangeGap = kSecondsPerHour;
// A span is extended towards a query at most this far; a query beyond starts a new span.
constexpr std::int64_t kStretch = 8 * kSecondsPerDay;

// More than the changes within twice the reach, so that growing the span for one conversion
// never drops a change that the conversion needs.
static_assert(kSegmentCount > 2 * kOffsetReach / kChangeGap + 2, "too few segments");

// The thread's span, in its memo of the machine's zone as the last LocalZone found it.
thread_local LocalSpan* t_current;

bool Read(std::int64_t instant, std::int64_t& east) {
    if (instant < std::numeric_limits<std::time_t>::min() ||
        instant > std::numeric_limits<std::time_t>::max()) {
        return false;
    }
    if (!LocalOffsetAt(static_cast<std::time_t>(instant), east)) {
        return false;
    }
    return east >= -kOffsetReach && east <= kOffsetReach;  // beyond what conversions allow for
}

bool StartSpan(std::int64_t instant) {
    t_current->count = 0;
    std::int64_t east = 0;
    if (!Read(instant, east)) {
        return false;
    }
    t_current->segments[0] = {instant, east};
    t_current->count = 1;
    t_current->last = instant;
    return true;
}

// The first instant in (before, after] that does not read `eastBefore`, where `after` does not
// and the two are at most kChangeGap apart: the moment of the one change between them.
bool FindChange(std::int64_t before, std::int64_t after, std::int64_t eastBefore,
                std::int64_t& change) {
    while (after - before > 1) {
        const std::int64_t middle = before + (after - before) / 2;
        std::int64_t east = 0;
        if (!Read(middle, east)) {
            return false;
        }
        if (east == eastBefore) {
            before = middle;
        } else {
            after = middle;
        }
    }
    change = after;
    return true;
}

bool GrowForward(std::int64_t to) {
    while (t_current->last < to) {
        const std::int64_t step =
            to - t_current->last > kChangeGap ? t_current->last + kChangeGap : to;
        const std::int64_t eastBefore = t_current->segments[t_current->count - 1].east;
        std::int64_t east = 0;
        std::int64_t change = 0;
        if (!Read(step, east)) {
            return false;
        }
        if (east != eastBefore) {
            if (!FindChange(t_current->last, step, eastBefore, change)) {
                return false;
            }
            if (t_current->count == kSegmentCount) {  // the earliest change is forgotten
                std::memmove(&t_current->segments[0], &t_current->segments[1],
                             sizeof(Segment) * (kSegmentCount - 1));
                --t_current->count;
            }
            t_current->segments[t_current->count++] = {change, east};
        }
        t_current->last = step;
    }
    return true;
}

bool GrowBackward(std::int64_t to) {
    while (t_current->segments[0].begin > to) {
        const std::int64_t first = t_current->segments[0].begin;
        const std::int64_t step = first - to > kChangeGap ? first - kChangeGap : to;
        std::int64_t east = 0;
        std::int64_t change = 0;
        if (!Read(step, east)) {
            return false;
        }
        if (east == t_current->segments[0].east) {
            t_current->segments[0].begin = step;
            continue;
        }
        if (!FindChange(step, first, east, change)) {
            return false;
        }
        if (t_current->count == kSegmentCount) {  // the latest change is forgotten
            --t_current->count;
            t_current->last = t_current->segments[t_current->count].begin - 1;
        }
        std::memmove(&t_current->segments[1], &t_current->segments[0],
                     sizeof(Segment) * t_current->count);
        ++t_current->count;
        t_current->segments[1].begin = change;
        t_current->segments[0] = {step, east};
    }
    return true;
}

// Makes the span hold [first, last], of at most twice the reach.
bool Cover(std::int64_t first, std::int64_t last) {
    if (t_current->count > 0 && first >= t_current->segments[0].begin && last <= t_current->last) {
        return true;
    }
    if (t_current->count == 0 || first > t_current->last + kStretch ||
        last < t_current->segments[0].begin - kStretch) {
        if (!StartSpan(first)) {
            return false;
        }
    }
    return GrowBackward(first) && GrowForward(last);
}

// The segment in force at an instant of the span.
int SegmentAt(std::int64_t instant) {
    int low = 0;
    int high = t_current->count - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (t_current->segments[middle].begin <= instant) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

std::int64_t SegmentEnd(int i) {
    return i + 1 < t_current->count ? t_current->segments[i + 1].begin : t_current->last + 1;
}

}  // namespace

LocalZone::LocalZone() {
    t_current = &CurrentZoneMemo(std::time(nullptr)).offsets;
}

bool LocalZone::OffsetAt(std::int64_t instant, std::int64_t& eastSeconds) {
    if (!Cover(instant, instant)) {
        return false;
    }
    eastSeconds = t_current->segments[SegmentAt(instant)].east;
    return true;
}

bool LocalZone::ToWall(std::int64_t instant, std::int64_t& wall) {
    std::int64_t east = 0;
    if (!OffsetAt(instant, east)) {
        return false;
    }
    wall = instant + east;
    return true;
}

bool LocalZone::HighestWallUpTo(std::int64_t instant, std::int64_t& wall) {
    // Earlier instants show less than the clock shows at the instant.
    const std::int64_t first = instant - 2 * kOffsetReach;
    if (!Cover(first, instant)) {
        return false;
    }
    const int lastSegment = SegmentAt(instant);
    wall = instant + t_current->segments[lastSegment].east;
    for (int i = SegmentAt(first); i < lastSegment; ++i) {
        const std::int64_t shown = SegmentEnd(i) - 1 + t_current->segments[i].east;
        wall = shown > wall ? shown : wall;
    }
    return true;
}

bool LocalZone::FromWall(std::int64_t wall, std::int64_t& instant) {
    // Every instant that shows the wall time lies within the reach of it: before that the
    // clock shows less, and at its end more. The span grows forward only until an instant
    // shows it.
    const std::int64_t first = wall - kOffsetReach;
    const std::int64_t last = wall + kOffsetReach;
    if (!Cover(first, first)) {
        return false;
    }
    std::int64_t from = first;
    for (;;) {
        for (int i = SegmentAt(from); i < t_current->count; ++i) {
            // The first instant of the segment, from `from` on, whose offset shows the wall time.
            const std::int64_t begin =
                t_current->segments[i].begin > from ? t_current->segments[i].begin : from;
            const std::int64_t showing = wall - t_current->segments[i].east;
            const std::int64_t candidate = showing > begin ? showing : begin;
            if (candidate < SegmentEnd(i)) {
                instant = candidate;
                return true;
            }
        }
        if (t_current->last >= last) {
            instant = last;
            return true;
        }
        from = t_current->last + 1;
        const std::int64_t step =
            last - t_current->last > kChangeGap ? t_current->last + kChangeGap : last;
        if (!GrowForward(step)) {
            return false;
        }
    }
}

bool LocalZone::LookUpWall(std::int64_t wall, WallLookup& found) {
    std::int64_t first = 0;
    std::int64_t shown = 0;
    if (!FromWall(wall, first) || !ToWall(first, shown)) {
        return false;
    }
    if (shown != wall) {  // the clock was set forward over the wall time at `first`
        std::int64_t eastBefore = 0;
        std::int64_t eastAfter = 0;
        if (!OffsetAt(first - 1, eastBefore) || !OffsetAt(first, eastAfter)) {
            return false;
        }
        found = {WallKind::kSkipped, wall - eastBefore, first, wall - eastAfter};
        return true;
    }
    // A second instant that shows it comes under a later, lower offset, within the reach.
    const std::int64_t last = first + 2 * kOffsetReach;
    if (!Cover(first, last)) {
        return false;
    }
    for (int i = SegmentAt(first) + 1; i < t_current->count && t_current->segments[i].begin <= last;
         ++i) {
        const std::int64_t again = wall - t_current->segments[i].east;
        if (again >= t_current->segments[i].begin && again < SegmentEnd(i)) {
            found = {WallKind::kRepeated, first, t_current->segments[i].begin, again};
            return true;
        }
    }
    found = {WallKind::kUnique, first, first, first};
    return true;
}

bool LocalZone::NextChange(std::int64_t after, std::int64_t until, std::int64_t& change) {
    if (!Cover(after, after)) {
        return false;
    }
    // The span grows one reading at a time, so the segment of `after` is never forgotten.
    for (;;) {
        const int i = SegmentAt(after);
        if (i + 1 < t_current->count) {
            const std::int64_t begin = t_current->segments[i + 1].begin;
            change = begin <= until ? begin : until + 1;
            return true;
        }
        if (t_current->last >= until) {
            change = until + 1;
            return true;
        }
        const std::int64_t step =
            until - t_current->last > kChangeGap ? t_current->last + kChangeGap : until;
        if (!GrowForward(step)) {
            return false;
        }
    }
}

}  // namespace schedconv::platform

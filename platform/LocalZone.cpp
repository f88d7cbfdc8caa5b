// Offsets read from the system's zone data, remembered per thread as spans of instants over which
// the offset is known not to change. Two readings of the same offset less than kChangeGap apart
// prove it constant between them, since the offset cannot change twice in that time; a span is
// only ever the hull of such readings.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "platform/LocalZone.h"
#include "platform/TimeZone.h"

namespace schedconv::platform {
namespace {

constexpr std::int64_t kSecondsPerHour = 3600;
// The zone data's offset changes are at least this far apart.
constexpr std::int64_t kChangeGap = 72 * kSecondsPerHour;
// Any offset lies within this reach of UTC; twice the reach stays below kChangeGap, so an
// interval of that length holds one change at most.
constexpr std::int64_t kOffsetReach = 26 * kSecondsPerHour;

constexpr int kSpanCount = 16;
constexpr std::size_t kKeySize = 256;

struct OffsetSpan {
    std::int64_t first;  // inclusive
    std::int64_t last;   // inclusive
    std::int64_t east;
};

// What one thread knows of one zone. Trivial, so that it needs no construction per thread.
struct ZoneMemo {
    bool keyed;         // the key below names the zone the spans belong to
    bool unsetTZ;       // the key is "TZ not set"
    char tz[kKeySize];  // the value of TZ
    int count;
    int nextVictim;
    OffsetSpan spans[kSpanCount];
};

thread_local ZoneMemo t_memo;

bool MemoMatches(const char* tz) {
    if (!t_memo.keyed) {
        return false;
    }
    if (tz == nullptr) {
        return t_memo.unsetTZ;
    }
    return !t_memo.unsetTZ && std::strcmp(t_memo.tz, tz) == 0;
}

void ResetMemo(const char* tz) {
    t_memo.count = 0;
    t_memo.nextVictim = 0;
    t_memo.unsetTZ = tz == nullptr;
    // A zone named by a longer TZ than the key holds is not remembered: keyed stays false and
    // every query reads the C library.
    t_memo.keyed = tz == nullptr || std::strlen(tz) < kKeySize;
    if (t_memo.keyed && tz != nullptr) {
        std::strcpy(t_memo.tz, tz);
    }
}

bool Recall(std::int64_t instant, std::int64_t& east) {
    for (int i = 0; i < t_memo.count; ++i) {
        const OffsetSpan& span = t_memo.spans[i];
        if (instant >= span.first && instant <= span.last) {
            east = span.east;
            return true;
        }
    }
    return false;
}

// Adds a reading, merged with every span of the same offset that lies less than kChangeGap
// away from it.
void Remember(std::int64_t instant, std::int64_t east) {
    if (!t_memo.keyed) {
        return;
    }
    OffsetSpan merged{instant, instant, east};
    for (int i = 0; i < t_memo.count;) {
        const OffsetSpan& span = t_memo.spans[i];
        const bool near =
            span.first - merged.last < kChangeGap && merged.first - span.last < kChangeGap;
        if (span.east == east && near) {
            merged.first = span.first < merged.first ? span.first : merged.first;
            merged.last = span.last > merged.last ? span.last : merged.last;
            t_memo.spans[i] = t_memo.spans[--t_memo.count];
            i = 0;  // the wider span may now reach others
        } else {
            ++i;
        }
    }
    if (t_memo.count < kSpanCount) {
        t_memo.spans[t_memo.count++] = merged;
    } else {
        t_memo.spans[t_memo.nextVictim] = merged;
        t_memo.nextVictim = (t_memo.nextVictim + 1) % kSpanCount;
    }
}

// The first instant in (before, last] with the offset found at `last`, where `before` has
// another offset: the moment of the one change between them.
bool FindChange(LocalZone& zone, std::int64_t before, std::int64_t last, std::int64_t eastBefore,
                std::int64_t& change) {
    while (last - before > 1) {
        const std::int64_t middle = before + (last - before) / 2;
        std::int64_t east = 0;
        if (!zone.OffsetAt(middle, east)) {
            return false;
        }
        if (east == eastBefore) {
            before = middle;
        } else {
            last = middle;
        }
    }
    change = last;
    return true;
}

}  // namespace

LocalZone::LocalZone() {
    RefreshLocalZone();
    const char* tz = std::getenv("TZ");
    if (!MemoMatches(tz)) {
        ResetMemo(tz);
    }
}

bool LocalZone::OffsetAt(std::int64_t instant, std::int64_t& eastSeconds) {
    if (Recall(instant, eastSeconds)) {
        return true;
    }
    if (instant < std::numeric_limits<std::time_t>::min() ||
        instant > std::numeric_limits<std::time_t>::max()) {
        return false;
    }
    if (!LocalOffsetAt(static_cast<std::time_t>(instant), eastSeconds)) {
        return false;
    }
    if (eastSeconds < -kOffsetReach || eastSeconds > kOffsetReach) {
        return false;  // beyond what the conversions below allow for
    }
    Remember(instant, eastSeconds);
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

bool LocalZone::FromWall(std::int64_t wall, std::int64_t& instant) {
    // Every instant that shows the wall time lies within the reach of it, and the clock
    // changes at most once in that interval.
    const std::int64_t first = wall - kOffsetReach;
    const std::int64_t last = wall + kOffsetReach;
    std::int64_t eastFirst = 0;
    std::int64_t eastLast = 0;
    if (!OffsetAt(first, eastFirst) || !OffsetAt(last, eastLast)) {
        return false;
    }
    if (eastFirst == eastLast) {
        instant = wall - eastFirst;
        return true;
    }
    std::int64_t change = 0;
    if (!FindChange(*this, first, last, eastFirst, change)) {
        return false;
    }
    const std::int64_t before = wall - eastFirst;  // shows the wall time if before the change
    const std::int64_t after = wall - eastLast;    // shows it if from the change on
    if (before < change) {
        instant = before;
    } else if (after >= change) {
        instant = after;
    } else {
        instant = change;  // skipped: the clock jumped past the wall time at the change
    }
    return true;
}

}  // namespace schedconv::platform

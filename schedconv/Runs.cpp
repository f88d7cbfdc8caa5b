// Runs of a schedule: its windows found by day in the schedule's zone, the runs inside a
// window by arithmetic. Each call converts a bounded number of days, however far the answer.
#include <cstdint>
#include <ctime>

#include "platform/LocalZone.h"
#include "platform/NamedZone.h"
#include "schedconv/FloorDivision.h"
#include "schedconv/RecordRules.h"
#include "schedconv/SchedConv.h"

namespace rules = schedconv::rules;
using schedconv::FloorDiv;
using schedconv::FloorMod;

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerDay = 86400;
// Instants farther from the epoch get no answer, so that no sum below can overflow.
constexpr std::int64_t kTimeLimit = std::int64_t{1} << 50;
// 1970-01-01 was a Thursday: day 0 has the C library's week day 4 (Sunday = 0).
constexpr std::int64_t kEpochWeekDay = 4;
// Days searched from the day of the given instant: a run day comes within a week, and its
// window may be empty (skipped by a change of the clock), so two weeks.
constexpr std::int64_t kDaysSearched = 2 * rules::kDaysPerWeek + 1;
// Days the clock can be set back, rounded up: at most from the highest offset to the lowest.
constexpr std::int64_t kDaysOfSetBack =
    (2 * schedconv::platform::kOffsetReach + kSecondsPerDay - 1) / kSecondsPerDay;

// The schedule's days and daily window in seconds, from a valid record.
struct Windows {
    std::int64_t start;   // opening wall time after midnight; one day is the next midnight
    std::int64_t length;  // wall-clock length, up to one day
    std::int64_t freq;
    int firstDay;  // 0 = Sunday
    int dayCount;  // 1 to 7

    bool IsRunDay(std::int64_t day) const {
        const std::int64_t weekDay = FloorMod(day + kEpochWeekDay, rules::kDaysPerWeek);
        return FloorMod(weekDay - firstDay, rules::kDaysPerWeek) < dayCount;
    }
};

// The window as the record's text reads back, in seconds.
Windows WindowsOf(int freq, int startDay, int endDay, int startMin, int endMin) {
    const rules::DailyWindow window = rules::DailyWindowOf(startMin, endMin);
    Windows w{};
    w.start = window.open * kSecondsPerMinute;
    w.length = window.length * kSecondsPerMinute;
    w.freq = freq * kSecondsPerMinute;
    w.firstDay = startDay - 1;
    w.dayCount = rules::DaysInRange(startDay, endDay);
    return w;
}

// A zone of one fixed offset: conversions are sums.
struct FixedZone {
    std::int64_t east;

    bool ToWall(std::int64_t instant, std::int64_t& wall) const {
        wall = instant + east;
        return true;
    }
    bool HighestWallUpTo(std::int64_t instant, std::int64_t& wall) const {
        return ToWall(instant, wall);
    }
    bool FromWall(std::int64_t wall, std::int64_t& instant) const {
        instant = wall - east;
        return true;
    }
};

// The window of a day as instants; false when the zone cannot convert.
template <class Zone>
bool WindowOf(const Windows& w, Zone& zone, std::int64_t day, std::int64_t& open,
              std::int64_t& close) {
    const std::int64_t opening = day * kSecondsPerDay + w.start;
    return zone.FromWall(opening, open) && zone.FromWall(opening + w.length, close);
}

// Windows never overlap and follow each other in the order of their days (a window lasts a
// day at most and the conversion keeps the order of wall times), so the first run found in
// day order is the answer; the search still stops only at a window that cannot do better.
template <class Zone>
bool FindNext(const Windows& w, Zone& zone, std::int64_t after, std::int64_t& next) {
    std::int64_t wall = 0;
    if (!zone.ToWall(after, wall)) {
        return false;
    }
    // A window of two days before closes by the midnight that starts the day of `after`.
    const std::int64_t today = FloorDiv(wall, kSecondsPerDay);
    bool found = false;
    std::int64_t best = 0;
    for (std::int64_t day = today - 1; day <= today + kDaysSearched; ++day) {
        if (!w.IsRunDay(day)) {
            continue;
        }
        std::int64_t open = 0;
        std::int64_t close = 0;
        if (!WindowOf(w, zone, day, open, close)) {
            return false;
        }
        if (found && open >= best) {
            break;
        }
        if (close <= after || close <= open) {
            continue;
        }
        const std::int64_t run =
            open > after ? open : open + (FloorDiv(after - open, w.freq) + 1) * w.freq;
        if (run < close && (!found || run < best)) {
            best = run;
            found = true;
        }
    }
    if (found) {
        next = best;
    }
    return found;
}

template <class Zone>
bool FindPrev(const Windows& w, Zone& zone, std::int64_t before, std::int64_t& prev) {
    // A window opens before `before` when the clock has shown its opening by then: where the
    // clock was set back, the opening of a later day than the one it shows then.
    std::int64_t wall = 0;
    if (!zone.HighestWallUpTo(before - 1, wall)) {
        return false;
    }
    const std::int64_t latest = FloorDiv(wall, kSecondsPerDay);
    bool found = false;
    std::int64_t best = 0;
    for (std::int64_t day = latest; day >= latest - kDaysSearched; --day) {
        if (!w.IsRunDay(day)) {
            continue;
        }
        std::int64_t open = 0;
        std::int64_t close = 0;
        if (!WindowOf(w, zone, day, open, close)) {
            return false;
        }
        if (found && close <= best) {
            break;
        }
        if (open >= before || close <= open) {
            continue;
        }
        const std::int64_t last = (close < before ? close : before) - 1;
        const std::int64_t run = open + FloorDiv(last - open, w.freq) * w.freq;
        if (!found || run > best) {
            best = run;
            found = true;
        }
    }
    if (found) {
        prev = best;
    }
    return found;
}

template <class Zone>
bool FindActive(const Windows& w, Zone& zone, std::int64_t at) {
    std::int64_t wall = 0;
    if (!zone.ToWall(at, wall)) {
        return false;
    }
    // Windows that close after `at` are those of the day before the clock's day on; the first
    // that opens after `at` ends the search, as later ones open later still. Where the clock
    // was set back, a later day's window may have opened already, up to the reach of a change.
    const std::int64_t today = FloorDiv(wall, kSecondsPerDay);
    for (std::int64_t day = today - 1; day <= today + kDaysOfSetBack; ++day) {
        std::int64_t open = 0;
        std::int64_t close = 0;
        if (!w.IsRunDay(day)) {
            continue;
        }
        if (!WindowOf(w, zone, day, open, close)) {
            return false;
        }
        if (open > at) {
            return false;
        }
        if (at < close) {
            return true;
        }
    }
    return false;
}

bool WithinLimit(std::int64_t instant) {
    return instant >= -kTimeLimit && instant <= kTimeLimit;
}

// Runs the search in the schedule's zone.
template <class Search>
bool InZone(bool gmtTime, int gmtMin, std::uint16_t timeZone, Search search) {
    if (gmtTime) {
        FixedZone zone{gmtMin * kSecondsPerMinute};
        return search(zone);
    }
    if (const schedconv::platform::NamedZone* named =
            timeZone != 0 ? schedconv::platform::NamedZoneOf(timeZone) : nullptr) {
        schedconv::platform::NamedZoneCursor zone(*named);
        return search(zone);
    }
    schedconv::platform::LocalZone zone;
    return search(zone);
}

}  // namespace

bool CSchedConv::GetNextRun(std::time_t after, std::time_t& next) const {
    if (!IsValid() || !WithinLimit(after)) {
        return false;
    }
    const Windows w = WindowsOf(m_Freq, m_StartDay, m_EndDay, m_StartMin, m_EndMin);
    std::int64_t run = 0;
    // A run is one only where the instant after it can be asked about too.
    if (!InZone(m_GMT_Time, m_GMT_Min, m_TimeZone,
                [&](auto& zone) { return FindNext(w, zone, after, run); }) ||
        !WithinLimit(run + 1)) {
        return false;
    }
    next = static_cast<std::time_t>(run);
    return true;
}

bool CSchedConv::GetPrevRun(std::time_t before, std::time_t& prev) const {
    if (!IsValid() || !WithinLimit(before)) {
        return false;
    }
    const Windows w = WindowsOf(m_Freq, m_StartDay, m_EndDay, m_StartMin, m_EndMin);
    std::int64_t run = 0;
    // A run is one only where the instant before it can be asked about too.
    if (!InZone(m_GMT_Time, m_GMT_Min, m_TimeZone,
                [&](auto& zone) { return FindPrev(w, zone, before, run); }) ||
        !WithinLimit(run - 1)) {
        return false;
    }
    prev = static_cast<std::time_t>(run);
    return true;
}

bool CSchedConv::IsActive(std::time_t at) const {
    if (!IsValid() || !WithinLimit(at)) {
        return false;
    }
    const Windows w = WindowsOf(m_Freq, m_StartDay, m_EndDay, m_StartMin, m_EndMin);
    return InZone(m_GMT_Time, m_GMT_Min, m_TimeZone,
                  [&](auto& zone) { return FindActive(w, zone, at); });
}

// Runs of a schedule: its spans found by day in the schedule's zone, the runs inside a span by
// arithmetic. Each call converts a bounded number of days, however far the answer.
#include <cstdint>
#include <ctime>

#include <schedconv/Calendar.h>
#include <schedconv/WeekDay.h>

#include "platform/FixedZone.h"
#include "platform/LocalZone.h"
#include "platform/NamedZone.h"
#include "schedconv/RecordRules.h"
#include "schedconv/SchedConv.h"

namespace calendar = schedconv::calendar;
namespace rules = schedconv::rules;
using calendar::FloorDiv;
using calendar::kSecondsPerDay;
using calendar::kSecondsPerMinute;

namespace {

// Instants farther from the epoch get no answer, so that no sum below can overflow.
constexpr std::int64_t kTimeLimit = std::int64_t{1} << 50;
// Days searched from the day of the given instant: a span opens within a week, and it may be
// empty (skipped by a change of the clock), so two weeks.
constexpr std::int64_t kDaysSearched = 2 * rules::kDaysPerWeek + 1;
// Days the clock can be set back, rounded up: at most from the highest offset to the lowest.
constexpr std::int64_t kDaysOfSetBack =
    (2 * schedconv::platform::kOffsetReach + kSecondsPerDay - 1) / kSecondsPerDay;

// The schedule's spans in seconds, from a valid record.
struct Spans {
    rules::SpanShape shape;
    std::int64_t open;    // opening wall time after the midnight of its day
    std::int64_t length;  // wall-clock length, up to a week
    std::int64_t freq;
};

Spans SpansOf(int freq, int startDay, int endDay, int startMin, int endMin) {
    const rules::SpanShape shape = rules::SpanShapeOf(startDay, endDay, startMin, endMin);
    return {shape, shape.open * kSecondsPerMinute, shape.length * kSecondsPerMinute,
            freq * kSecondsPerMinute};
}

// The order in which a search visits the days.
enum class Direction { kForward, kBackward };

// Hands the spans that open on `count` days from `first`, in the direction's order, to
// `look.Take(open, close)` until it returns false. False where the zone cannot convert.
template <Direction kDirection, class Zone, class Look>
bool SearchDays(const Spans& s, Zone& zone, std::int64_t first, std::int64_t count, Look& look) {
    calendar::WeekDay weekDay = calendar::WeekDay::OfDay(first);
    std::int64_t day = first;
    for (std::int64_t i = 0; i < count; ++i) {
        if (s.shape.OpensOn(weekDay)) {
            std::int64_t open = 0;
            std::int64_t close = 0;
            if (!calendar::SpanInstants(zone, day, s.open, s.length, open, close)) {
                return false;
            }
            if (!look.Take(open, close)) {
                break;
            }
        }
        if constexpr (kDirection == Direction::kForward) {
            ++day;
            ++weekDay;
        } else {
            --day;
            --weekDay;
        }
    }
    return true;
}

// Spans never overlap and follow each other in the order of their days (a span closes by the
// next one's opening wall time and the conversion keeps the order of wall times), so the first
// run found in day order is the answer; each search still stops only at a span that cannot do
// better.

// The first run after `after`, from the spans in day order.
struct NextRunLook {
    std::int64_t after;
    std::int64_t freq;
    bool found = false;
    std::int64_t best = 0;

    bool Take(std::int64_t open, std::int64_t close) {
        if (found && open >= best) {
            return false;
        }
        if (close <= after || close <= open) {
            return true;
        }
        const std::int64_t run =
            open > after ? open : open + (FloorDiv(after - open, freq) + 1) * freq;
        if (run < close && (!found || run < best)) {
            best = run;
            found = true;
        }
        return true;
    }
};

// The last run before `before`, from the spans in reverse day order.
struct PrevRunLook {
    std::int64_t before;
    std::int64_t freq;
    bool found = false;
    std::int64_t best = 0;

    bool Take(std::int64_t open, std::int64_t close) {
        if (found && close <= best) {
            return false;
        }
        if (open >= before || close <= open) {
            return true;
        }
        const std::int64_t last = (close < before ? close : before) - 1;
        const std::int64_t run = open + FloorDiv(last - open, freq) * freq;
        if (!found || run > best) {
            best = run;
            found = true;
        }
        return true;
    }
};

// Whether a span holds `at`, from the spans in day order: the first that opens after `at`
// ends the search, as later ones open later still.
struct ActiveLook {
    std::int64_t at;
    bool found = false;

    bool Take(std::int64_t open, std::int64_t close) {
        if (open > at) {
            return false;
        }
        found = at < close;
        return !found;
    }
};

template <class Zone>
bool FindNext(const Spans& s, Zone& zone, std::int64_t after, std::int64_t& next) {
    std::int64_t wall = 0;
    if (!zone.ToWall(after, wall)) {
        return false;
    }
    // A span of an earlier day than its reach has closed: the clock has shown its close.
    const std::int64_t today = calendar::DayOf(wall);
    const std::int64_t reach = s.shape.ReachDays();
    NextRunLook look{after, s.freq};
    if (!SearchDays<Direction::kForward>(s, zone, today - reach, reach + kDaysSearched + 1, look) ||
        !look.found) {
        return false;
    }
    next = look.best;
    return true;
}

template <class Zone>
bool FindPrev(const Spans& s, Zone& zone, std::int64_t before, std::int64_t& prev) {
    // A span opens before `before` when the clock has shown its opening by then: where the
    // clock was set back, the opening of a later day than the one it shows then.
    std::int64_t wall = 0;
    if (!zone.HighestWallUpTo(before - 1, wall)) {
        return false;
    }
    const std::int64_t latest = calendar::DayOf(wall);
    PrevRunLook look{before, s.freq};
    if (!SearchDays<Direction::kBackward>(s, zone, latest, kDaysSearched + 1, look) ||
        !look.found) {
        return false;
    }
    prev = look.best;
    return true;
}

template <class Zone>
bool FindActive(const Spans& s, Zone& zone, std::int64_t at) {
    std::int64_t wall = 0;
    if (!zone.ToWall(at, wall)) {
        return false;
    }
    // Spans that close after `at` are those of the span's reach before the clock's day on.
    // Where the clock was set back, a later day's span may have opened already, up to the
    // reach of a change.
    const std::int64_t today = calendar::DayOf(wall);
    const std::int64_t reach = s.shape.ReachDays();
    ActiveLook look{at};
    return SearchDays<Direction::kForward>(s, zone, today - reach, reach + kDaysOfSetBack + 1,
                                           look) &&
           look.found;
}

bool WithinLimit(std::int64_t instant) {
    return instant >= -kTimeLimit && instant <= kTimeLimit;
}

// Runs the search in the schedule's zone.
template <class Search>
bool InZone(bool gmtTime, int gmtMin, std::uint16_t timeZone, Search search) {
    if (gmtTime) {
        schedconv::platform::FixedZone zone{gmtMin * kSecondsPerMinute};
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
    const Spans s = SpansOf(m_Freq, m_StartDay, m_EndDay, m_StartMin, m_EndMin);
    std::int64_t run = 0;
    // A run is one only where the instant after it can be asked about too.
    if (!InZone(m_GMT_Time, m_GMT_Min, m_TimeZone,
                [&](auto& zone) { return FindNext(s, zone, after, run); }) ||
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
    const Spans s = SpansOf(m_Freq, m_StartDay, m_EndDay, m_StartMin, m_EndMin);
    std::int64_t run = 0;
    // A run is one only where the instant before it can be asked about too.
    if (!InZone(m_GMT_Time, m_GMT_Min, m_TimeZone,
                [&](auto& zone) { return FindPrev(s, zone, before, run); }) ||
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
    const Spans s = SpansOf(m_Freq, m_StartDay, m_EndDay, m_StartMin, m_EndMin);
    return InZone(m_GMT_Time, m_GMT_Min, m_TimeZone,
                  [&](auto& zone) { return FindActive(s, zone, at); });
}

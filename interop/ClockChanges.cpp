// The zone names its changes over the horizon. Only the spans that reach the change's reach
// of time, [change - shift, change + shift], can run otherwise: elsewhere wall times and
// instants correspond one to one and the span holds no change. Around such a change both runs
// are compared minute by minute: the schedule's from GetNextRun, the rules' from their wall
// times.
#include "interop/ClockChanges.h"

#include <cstring>
#include <ctime>
#include <limits>

#include <schedconv/Calendar.h>
#include <schedconv/SchedConv.h>
#include <schedconv/WeekDay.h>

#include "interop/InstantText.h"
#include "interop/LowestBit.h"
#include "platform/LocalZone.h"
#include "platform/NamedZone.h"
#include "schedconv/RecordRules.h"

namespace schedconv::interop {
namespace {

using calendar::FloorDiv;
using calendar::FloorMod;
using calendar::kSecondsPerDay;
using calendar::kSecondsPerMinute;

constexpr std::int64_t kHorizon = kClockHorizonYears * 36525 / 100 * kSecondsPerDay;
// Minutes compared around one change: the spans that reach it last a week at most, and
// begin within a day and the shift of each side of it.
constexpr int kCompared = 16384;
constexpr int kWords = kCompared / 64;
// The last change compared: its stretch, which begins at most a day and a shift (under a day)
// before it, ends within kCompared minutes of that beginning.
constexpr std::int64_t kLastComparable =
    static_cast<std::int64_t>(std::numeric_limits<std::time_t>::max()) -
    std::int64_t{kCompared} * kSecondsPerMinute;
// Week minute of 1970-01-01 00:00 (Sunday = 0).
constexpr std::int64_t kEpochWeekMinute = std::int64_t{calendar::WeekDayOfDay(0)} * kMinutesPerDay;

// a + b held within the 64-bit range.
std::int64_t SaturatedAdd(std::int64_t a, std::int64_t b) {
    if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (b < 0 && a < std::numeric_limits<std::int64_t>::min() - b) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return a + b;
}

// The zone whose clock the rules run in: the schedule's named zone, else the machine's.
class RuleZone {
public:
    explicit RuleZone(const CSchedConv& schedule) {
        const char* name = schedule.GetTimeZone();
        if (name != nullptr) {
            m_Named = platform::NamedZoneOf(platform::FindNamedZone(name, std::strlen(name)));
        }
    }

    bool OffsetAt(std::int64_t instant, std::int64_t& east) {
        return m_Named != nullptr ? m_Named->OffsetAt(instant, east)
                                  : m_Local.OffsetAt(instant, east);
    }
    bool ToWall(std::int64_t instant, std::int64_t& wall) {
        return m_Named != nullptr ? m_Named->ToWall(instant, wall) : m_Local.ToWall(instant, wall);
    }
    bool FromWall(std::int64_t wall, std::int64_t& instant) {
        return m_Named != nullptr ? m_Named->FromWall(wall, instant)
                                  : m_Local.FromWall(wall, instant);
    }
    bool LookUpWall(std::int64_t wall, platform::WallLookup& found) {
        return m_Named != nullptr ? m_Named->LookUpWall(wall, found)
                                  : m_Local.LookUpWall(wall, found);
    }
    bool NextChange(std::int64_t after, std::int64_t until, std::int64_t& change) {
        return m_Named != nullptr ? m_Named->NextChange(after, until, change)
                                  : m_Local.NextChange(after, until, change);
    }

private:
    const platform::NamedZone* m_Named = nullptr;
    platform::LocalZone m_Local;
};

struct MinuteSet {
    std::uint64_t words[kWords];

    void Add(int index) { words[index / 64] |= std::uint64_t{1} << (index % 64); }
};

class ChangeCheck {
public:
    ChangeCheck(const CSchedConv& schedule, const WeekRuns& wall, SkippedTime skipped,
                std::int64_t from)
        : m_Schedule(schedule),
          m_Wall(wall),
          m_Shape(rules::SpanShapeOf(schedule.GetStartDay(false), schedule.GetEndDay(false),
                                     schedule.GetStartMin(false), schedule.GetEndMin(false))),
          m_Skipped(skipped),
          m_From(from),
          m_Zone(schedule) {}

    ClockCheck Run(ClockDifference& difference) {
        // Held below the largest value, which the zone's search leaves for "no change".
        const std::int64_t first = SaturatedAdd(m_From, -3 * kSecondsPerDay);
        std::int64_t last = SaturatedAdd(SaturatedAdd(m_From, kHorizon), -1);
        // The schedule's runs are instants of the C library's time_t, which may be 32 bits
        // wide: the changes compared end where every stretch around them still fits in it.
        if (last > kLastComparable) {
            last = kLastComparable;
        }
        std::int64_t east = 0;
        if (!m_Zone.OffsetAt(first, east)) {
            return ClockCheck::kUnreadable;
        }
        for (std::int64_t at = first;;) {
            std::int64_t change = 0;
            std::int64_t next = 0;
            if (!m_Zone.NextChange(at, last, change)) {
                return ClockCheck::kUnreadable;
            }
            if (change > last) {
                return ClockCheck::kSame;
            }
            if (!m_Zone.OffsetAt(change, next)) {
                return ClockCheck::kUnreadable;
            }
            const ClockCheck check = Compare(change, east, next, difference);
            if (check != ClockCheck::kSame) {
                return check;
            }
            east = next;
            at = change;
        }
    }

private:
    bool OpensOn(std::int64_t day) const { return m_Shape.OpensOn(calendar::WeekDay::OfDay(day)); }

    ClockCheck Compare(std::int64_t change, std::int64_t eastBefore, std::int64_t eastAfter,
                       ClockDifference& difference) {
        const std::int64_t shift =
            eastAfter > eastBefore ? eastAfter - eastBefore : eastBefore - eastAfter;
        const std::int64_t lowEast = eastAfter < eastBefore ? eastAfter : eastBefore;
        const std::int64_t highEast = eastAfter < eastBefore ? eastBefore : eastAfter;
        // The spans that reach the change, as one stretch of instants.
        bool reached = false;
        std::int64_t low = 0;
        std::int64_t high = 0;
        const std::int64_t firstDay =
            calendar::DayOf(change + lowEast - shift) - 2 - m_Shape.ReachDays();
        const std::int64_t lastDay = calendar::DayOf(change + highEast + shift) + 1;
        for (std::int64_t day = firstDay; day <= lastDay; ++day) {
            if (!OpensOn(day)) {
                continue;
            }
            std::int64_t open = 0;
            std::int64_t close = 0;
            if (!calendar::SpanInstants(m_Zone, day, m_Shape.open * kSecondsPerMinute,
                                        m_Shape.length * kSecondsPerMinute, open, close)) {
                return ClockCheck::kUnreadable;
            }
            if (close < change - shift || open > change + shift) {
                continue;
            }
            low = reached && low < open ? low : open;
            high = reached && high > close ? high : close;
            reached = true;
        }
        // Before the change the two agree where they agreed after the one before (compared
        // then up to the close of its spans), so the comparison starts a day ahead of it, as
        // far back as a window of a day reaches. Skipped times that an engine moves later land
        // in [change, change + shift).
        const std::int64_t earliest = change - shift - kSecondsPerDay;
        low = low > earliest ? low : earliest;
        low = low < change - shift ? low : change - shift;
        high = high > change + shift + 1 ? high : change + shift + 1;
        if (low <= m_From) {
            low = m_From + 1;
        }
        if (!reached || low >= high) {
            return ClockCheck::kSame;
        }
        const std::int64_t base = FloorDiv(low, kSecondsPerMinute) * kSecondsPerMinute;
        if (high - base > (kCompared - 1) * kSecondsPerMinute) {
            high = base + (kCompared - 1) * kSecondsPerMinute;
        }
        MinuteSet schedule{};
        std::time_t after = static_cast<std::time_t>(low - 1);
        std::time_t run = 0;
        while (m_Schedule.GetNextRun(after, run) && run < high) {
            schedule.Add(static_cast<int>((run - base) / kSecondsPerMinute));
            after = run;
        }
        MinuteSet rules{};
        const std::int64_t wallFirst = FloorDiv(low + lowEast, kSecondsPerMinute);
        const std::int64_t wallLast = FloorDiv(high + highEast, kSecondsPerMinute);
        for (std::int64_t minute = wallFirst; minute <= wallLast; ++minute) {
            if (!m_Wall.Has(
                    static_cast<int>(FloorMod(minute + kEpochWeekMinute, kMinutesPerWeek)))) {
                continue;
            }
            std::int64_t at = 0;
            if (!RuleInstant(minute * kSecondsPerMinute, at)) {
                return ClockCheck::kUnreadable;
            }
            if (at >= low && at < high) {
                rules.Add(static_cast<int>((at - base) / kSecondsPerMinute));
            }
            // The second showing of a repeated time, read with the offset after the change.
            const std::int64_t again = minute * kSecondsPerMinute - eastAfter;
            std::int64_t shown = 0;
            if (m_Skipped == SkippedTime::kDroppedRepeatedTwice && again != at && again >= low &&
                again < high && m_Zone.ToWall(again, shown) &&
                shown == minute * kSecondsPerMinute) {
                rules.Add(static_cast<int>((again - base) / kSecondsPerMinute));
            }
        }
        for (int i = 0; i < kWords; ++i) {
            const std::uint64_t differ = schedule.words[i] ^ rules.words[i];
            if (differ == 0) {
                continue;
            }
            const int bit = LowestBit(differ);
            difference.change = change;
            difference.eastBefore = eastBefore;
            difference.eastAfter = eastAfter;
            difference.at = base + (i * 64 + bit) * kSecondsPerMinute;
            difference.scheduleRuns = (schedule.words[i] >> bit & 1U) != 0;
            return ClockCheck::kDiffers;
        }
        return ClockCheck::kSame;
    }

    // The instant at which an engine runs a wall time of the rules; a skipped time that the
    // engine drops is given as an instant outside every stretch compared.
    bool RuleInstant(std::int64_t wall, std::int64_t& at) {
        platform::WallLookup found{};
        if (!m_Zone.LookUpWall(wall, found)) {
            return false;
        }
        at = found.kind == platform::WallKind::kSkipped && m_Skipped != SkippedTime::kMovedLater
                 ? m_From
                 : found.before;
        return true;
    }

    const CSchedConv& m_Schedule;
    const WeekRuns& m_Wall;
    const rules::SpanShape m_Shape;
    const SkippedTime m_Skipped;
    const std::int64_t m_From;
    RuleZone m_Zone;
};

}  // namespace

ClockCheck CheckClockChanges(const CSchedConv& schedule, const WeekRuns& wall, SkippedTime skipped,
                             std::int64_t from, ClockDifference& difference) {
    ChangeCheck check(schedule, wall, skipped, from);
    return check.Run(difference);
}

bool RunsAlikeThroughChanges(const CSchedConv& schedule, const WeekRuns& wall, SkippedTime skipped,
                             std::int64_t from, std::string& note) {
    ClockDifference d{};
    const ClockCheck check = CheckClockChanges(schedule, wall, skipped, from, d);
    if (check == ClockCheck::kSame) {
        return true;
    }
    if (check == ClockCheck::kUnreadable) {
        note =
            "The local zone's offsets cannot be read over the coming years, so whether its "
            "clock changes alter the runs is unknown.";
        return false;
    }
    const char* zone = schedule.GetTimeZone();
    note = zone != nullptr ? std::string("The clock of ") + zone + " changes at "
                           : std::string("The local clock changes at ");
    AppendIsoInstant(note, d.change);
    note += " (UTC offset ";
    AppendOffset(note, d.eastBefore);
    note += " to ";
    AppendOffset(note, d.eastAfter);
    note += "); there the rules' runs differ from the schedule's, first at ";
    AppendIsoInstant(note, d.at);
    note += d.scheduleRuns ? ", where the schedule runs and the rules do not"
                           : ", where the rules run and the schedule does not";
    note +=
        ". The rules run at wall-clock times; the schedule steps by elapsed time within a "
        "span. They agree before that change; later changes may differ too.";
    return false;
}

}  // namespace schedconv::interop

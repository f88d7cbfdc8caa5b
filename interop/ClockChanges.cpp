// The zone is read once a day over the horizon (a change and its return within one day go
// unseen) and each change is found to the second by bisection. Only the windows that reach
// the change's reach of time, [change - shift, change + shift], can run otherwise: elsewhere
// wall times and instants correspond one to one and the window holds no change. Around such a
// change both runs are compared minute by minute: the schedule's from GetNextRun, the rules'
// from their wall times.
#include "interop/ClockChanges.h"

#include <cstring>
#include <ctime>
#include <limits>

#include <schedconv/SchedConv.h>

#include "interop/LowestBit.h"
#include "interop/ScheduleWeek.h"
#include "platform/LocalZone.h"
#include "platform/NamedZone.h"
#include "schedconv/FloorDivision.h"

namespace schedconv::interop {
namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kHorizon = kClockHorizonYears * 36525 / 100 * kSecondsPerDay;
// Minutes compared around one change: the windows that reach it lie within a day and the
// shift of each side of it.
constexpr int kCompared = 8192;
constexpr int kWords = kCompared / 64;
// 1970-01-01 was a Thursday.
constexpr std::int64_t kEpochWeekMinute = std::int64_t{4} * kMinutesPerDay;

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
          m_Windows(WindowsOf(schedule)),
          m_Skipped(skipped),
          m_From(from),
          m_Zone(schedule) {}

    ClockCheck Run(ClockDifference& difference) {
        // The zone cannot be read where the span read runs past the instants time_t holds.
        if (m_From < std::numeric_limits<std::time_t>::min() + 3 * kSecondsPerDay ||
            m_From > std::numeric_limits<std::time_t>::max() - kHorizon - kSecondsPerDay) {
            return ClockCheck::kUnreadable;
        }
        const std::int64_t first = m_From - 3 * kSecondsPerDay;
        const std::int64_t last = m_From + kHorizon;
        std::int64_t east = 0;
        if (!m_Zone.OffsetAt(first, east)) {
            return ClockCheck::kUnreadable;
        }
        for (std::int64_t t = first + kSecondsPerDay; t <= last; t += kSecondsPerDay) {
            std::int64_t next = 0;
            if (!m_Zone.OffsetAt(t, next)) {
                return ClockCheck::kUnreadable;
            }
            if (next == east) {
                continue;
            }
            std::int64_t change = 0;
            if (!FindChange(t - kSecondsPerDay, t, east, change)) {
                return ClockCheck::kUnreadable;
            }
            const ClockCheck check = Compare(change, east, next, difference);
            if (check != ClockCheck::kSame) {
                return check;
            }
            east = next;
        }
        return ClockCheck::kSame;
    }

private:
    // The first instant in (before, last] with another offset than eastBefore.
    bool FindChange(std::int64_t before, std::int64_t last, std::int64_t eastBefore,
                    std::int64_t& change) {
        while (last - before > 1) {
            const std::int64_t middle = before + (last - before) / 2;
            std::int64_t east = 0;
            if (!m_Zone.OffsetAt(middle, east)) {
                return false;
            }
            (east == eastBefore ? before : last) = middle;
        }
        change = last;
        return true;
    }

    bool IsRunDay(std::int64_t day) const {
        const std::int64_t weekDay = FloorMod(day + 4, kDaysPerWeek);
        return (m_Windows.days >> weekDay & 1U) != 0;
    }

    ClockCheck Compare(std::int64_t change, std::int64_t eastBefore, std::int64_t eastAfter,
                       ClockDifference& difference) {
        const std::int64_t shift =
            eastAfter > eastBefore ? eastAfter - eastBefore : eastBefore - eastAfter;
        const std::int64_t lowEast = eastAfter < eastBefore ? eastAfter : eastBefore;
        const std::int64_t highEast = eastAfter < eastBefore ? eastBefore : eastAfter;
        // The windows that reach the change, as one span of instants.
        bool reached = false;
        std::int64_t low = 0;
        std::int64_t high = 0;
        const std::int64_t firstDay = FloorDiv(change + lowEast - shift, kSecondsPerDay) - 2;
        const std::int64_t lastDay = FloorDiv(change + highEast + shift, kSecondsPerDay) + 1;
        for (std::int64_t day = firstDay; day <= lastDay; ++day) {
            if (!IsRunDay(day)) {
                continue;
            }
            const std::int64_t openWall = day * kSecondsPerDay + m_Windows.open * kSecondsPerMinute;
            std::int64_t open = 0;
            std::int64_t close = 0;
            if (!m_Zone.FromWall(openWall, open) ||
                !m_Zone.FromWall(openWall + m_Windows.length * kSecondsPerMinute, close)) {
                return ClockCheck::kUnreadable;
            }
            if (close < change - shift || open > change + shift) {
                continue;
            }
            low = reached && low < open ? low : open;
            high = reached && high > close ? high : close;
            reached = true;
        }
        // Skipped times that an engine moves later land in [change, change + shift).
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
    // engine drops is given as an instant outside every span compared.
    bool RuleInstant(std::int64_t wall, std::int64_t& at) {
        std::int64_t instant = 0;
        std::int64_t shown = 0;
        if (!m_Zone.FromWall(wall, instant) || !m_Zone.ToWall(instant, shown)) {
            return false;
        }
        if (shown == wall) {
            at = instant;
            return true;
        }
        if (m_Skipped != SkippedTime::kMovedLater) {
            at = m_From;
            return true;
        }
        std::int64_t eastBefore = 0;
        if (!m_Zone.OffsetAt(instant - 1, eastBefore)) {
            return false;
        }
        at = wall - eastBefore;
        return true;
    }

    const CSchedConv& m_Schedule;
    const WeekRuns& m_Wall;
    const DailyWindows m_Windows;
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

}  // namespace schedconv::interop

// Where the changes of the local clock make wall-time rules run otherwise than a local-time
// schedule: the schedule steps by elapsed time inside a window, the rules run at wall times.
#ifndef SCHEDCONV_INTEROP_CLOCKCHANGES_H
#define SCHEDCONV_INTEROP_CLOCKCHANGES_H

#include <cstdint>
#include <string>

#include "interop/WeekRuns.h"

class CSchedConv;

namespace schedconv::interop {

// How far ahead the zone's changes are read: a whole cycle of week days and leap years, so a
// rule of the zone that recurs each year is seen on every week day.
constexpr int kClockHorizonYears = 28;

// What an engine does with a wall time of its rules that the clock skips, and with one that
// occurs twice: run once, at its first occurrence, but where said otherwise.
enum class SkippedTime {
    kDropped,              // not run (systemd)
    kMovedLater,           // run at the wall time read with the offset before the change (RFC 5545)
    kDroppedRepeatedTwice  // not run; a repeated time runs at both (cron with CRON_TZ=)
};

enum class ClockCheck {
    kSame,       // no change within the horizon makes a difference
    kDiffers,    // `difference` says where
    kUnreadable  // the C library could not give the zone's offset at some instant
};

struct ClockDifference {
    std::int64_t change;      // the instant the clock changed
    std::int64_t eastBefore;  // the offsets before and after it, seconds east of UTC
    std::int64_t eastAfter;
    std::int64_t at;    // the first instant after `from` at which the runs differ
    bool scheduleRuns;  // at `at` the schedule runs and the rules do not, or the reverse
};

// Reads the schedule's zone (its named zone, else the machine's) from a little before `from`
// to the horizon; `wall` is the schedule's week in that zone's wall time (the rules' runs,
// read as wall times).
ClockCheck CheckClockChanges(const CSchedConv& schedule, const WeekRuns& wall, SkippedTime skipped,
                             std::int64_t from, ClockDifference& difference);

// Whether wall-time rules run exactly at the schedule's runs after `from`, through the changes
// of its zone's clock; false with a note for an operator naming the first change that makes a
// difference and the first instant at which the runs differ (or saying the zone is unreadable).
bool RunsAlikeThroughChanges(const CSchedConv& schedule, const WeekRuns& wall, SkippedTime skipped,
                             std::int64_t from, std::string& note);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_CLOCKCHANGES_H

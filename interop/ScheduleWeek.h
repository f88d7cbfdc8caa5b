// A schedule's windows, and its runs over one week by arithmetic, in a frame of wall time: UTC
// for a fixed-offset schedule, the local clock for a local-time one.
#ifndef SCHEDCONV_INTEROP_SCHEDULEWEEK_H
#define SCHEDCONV_INTEROP_SCHEDULEWEEK_H

#include <cstdint>

#include "interop/WeekRuns.h"

class CSchedConv;

namespace schedconv::interop {

// The windows of a valid record in its zone: each run day's window opens `open` minutes after
// its midnight (1440: the next midnight) and lasts `length` minutes; runs every `freq`.
struct DailyWindows {
    int open;
    int length;
    int freq;
    std::uint32_t days;  // bit d: a window opens on day d, 0 = Sunday
};
DailyWindows WindowsOf(const CSchedConv& schedule);

// Adds the week of a valid record to `runs`, its windows moved `shiftEast` minutes west: the
// frame is the schedule's zone minus shiftEast (its offset for UTC, 0 for the local clock).
void FillScheduleWeek(const CSchedConv& schedule, int shiftEast, WeekRuns& runs);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_SCHEDULEWEEK_H

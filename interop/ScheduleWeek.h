// A schedule's runs over one week by arithmetic, in a frame of wall time: UTC for a fixed-offset
// schedule, the local clock for a local-time one.
#ifndef SCHEDCONV_INTEROP_SCHEDULEWEEK_H
#define SCHEDCONV_INTEROP_SCHEDULEWEEK_H

#include "interop/WeekRuns.h"

class CSchedConv;

namespace schedconv::interop {

// Adds the week of a valid record to `runs`, its spans moved `shiftEast` minutes west: the
// frame is the schedule's zone minus shiftEast (its offset for UTC, 0 for the local clock).
void FillScheduleWeek(const CSchedConv& schedule, int shiftEast, WeekRuns& runs);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_SCHEDULEWEEK_H

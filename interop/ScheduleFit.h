// The one schedule whose runs in a week are exactly a given set of week minutes, or the
// reason why no schedule has them.
#ifndef SCHEDCONV_INTEROP_SCHEDULEFIT_H
#define SCHEDCONV_INTEROP_SCHEDULEFIT_H

#include <string>

#include "interop/WeekRuns.h"

namespace schedconv::interop {

// Record values in the frame of the set: days 1 = Sunday to 7, minutes of the day.
struct FittedSchedule {
    int freq = 0;
    int startDay = 0;
    int endDay = 0;
    int startMin = 0;
    int endMin = 0;
};

// The runs of a schedule over one week, read from the library's own run search.
WeekRuns RunsOf(const FittedSchedule& schedule);

// Finds the schedule, among those with exactly these runs, written most plainly: the whole
// week and the whole day where they fit, an interval of 1440 when each window holds one run,
// a window that closes one interval after its last run (or one minute after it where that
// would not hold). False with a reason for an operator when no schedule has these runs.
bool FitSchedule(const WeekRuns& runs, FittedSchedule& fit, std::string& reason);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_SCHEDULEFIT_H

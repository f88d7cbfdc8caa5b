// systemd calendar events (the values of OnCalendar=) read into the runs of a week: week
// days with lists and ranges, dates, times with lists, ranges and repetitions, a zone, and
// the names minutely, hourly, daily and weekly.
#ifndef SCHEDCONV_INTEROP_SYSTEMDREADER_H
#define SCHEDCONV_INTEROP_SYSTEMDREADER_H

#include <string_view>

#include "interop/RuleReading.h"
#include "interop/WeekRuns.h"

namespace schedconv::interop {

// Adds the event's runs to `runs`, in UTC when the event ends in "UTC" (then `inUtc` is set),
// else in the wall-clock time the rules are written in. False with the fault when it does not
// parse, or when it runs on what a schedule has not: some dates, months or years, seconds
// other than 0, or another zone (the event is given with a zone a schedule takes taken off,
// so another zone is refused as unknown). Blanks around the value are ignored, as in a unit
// file.
bool ReadSystemdRule(std::string_view rule, WeekRuns& runs, bool& inUtc, RuleFault& fault);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_SYSTEMDREADER_H

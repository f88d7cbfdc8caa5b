// Five-field cron rules (minute hour day-of-month month day-of-week) read into the runs of
// a week: lists, ranges, steps, month and day names, 0 and 7 for Sunday, and @hourly,
// @daily, @midnight, @weekly.
#ifndef SCHEDCONV_INTEROP_CRONRULES_H
#define SCHEDCONV_INTEROP_CRONRULES_H

#include <string_view>

#include "interop/WeekRuns.h"

namespace schedconv::interop {

// Adds the rule's runs to `runs`. False with the fault when the rule does not parse, or
// when it runs on what a schedule has not: some months, some days of the month (cron joins
// a restricted day of the month and a restricted week day by "or"), or at boot.
bool ReadCronRule(std::string_view rule, WeekRuns& runs, RuleFault& fault);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_CRONRULES_H

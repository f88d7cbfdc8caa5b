// A week of runs as a union of products: days x hours x minutes. Each is one rule line of the
// formats that have fields for them (cron, systemd, RRULE).
#ifndef SCHEDCONV_INTEROP_WEEKPRODUCTS_H
#define SCHEDCONV_INTEROP_WEEKPRODUCTS_H

#include <cstdint>

#include "interop/WeekRuns.h"

namespace schedconv::interop {

struct RunProduct {
    std::uint32_t days;     // bit d: day d, 0 = Sunday
    std::uint32_t hours;    // bit h: hour h
    std::uint64_t minutes;  // bit m: minute m
};

// Every (day, hour) belongs to at most one product, so there are never more than 7 x 24.
struct WeekProducts {
    RunProduct items[kDaysPerWeek * kHoursPerDay];
    int count;
};

// Groups the hours of a day that run at the same minutes, then the days that run the same
// (hours, minutes): the products' union is the week's runs, in order of their first run.
void GroupWeekRuns(const WeekRuns& runs, WeekProducts& products);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_WEEKPRODUCTS_H

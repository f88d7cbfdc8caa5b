// Products found by comparing hours within a day, then (hours, minutes) pairs across days.
#include "interop/WeekProducts.h"

namespace schedconv::interop {

void GroupWeekRuns(const WeekRuns& runs, WeekProducts& products) {
    products.count = 0;
    for (int day = 0; day < kDaysPerWeek; ++day) {
        const std::uint64_t* hours = runs.hours[day];
        std::uint32_t grouped = 0;
        for (int hour = 0; hour < kHoursPerDay; ++hour) {
            if (hours[hour] == 0 || (grouped >> hour & 1U) != 0) {
                continue;
            }
            std::uint32_t same = 0;
            for (int other = hour; other < kHoursPerDay; ++other) {
                if (hours[other] == hours[hour]) {
                    same |= std::uint32_t{1} << other;
                }
            }
            grouped |= same;
            int i = 0;
            while (i < products.count &&
                   (products.items[i].hours != same || products.items[i].minutes != hours[hour])) {
                ++i;
            }
            if (i == products.count) {
                products.items[products.count++] = RunProduct{0, same, hours[hour]};
            }
            products.items[i].days |= std::uint32_t{1} << day;
        }
    }
}

}  // namespace schedconv::interop

// Products found by comparing hours within a day, then (hours, minutes) pairs across days.
#include "interop/WeekProducts.h"

#include "interop/LowestBit.h"

namespace schedconv::interop {

void GroupWeekRuns(const WeekRuns& runs, WeekProducts& products) {
    products.count = 0;
    for (int day = 0; day < kDaysPerWeek; ++day) {
        const std::uint64_t* hours = runs.hours[day];
        std::uint32_t pending = 0;  // the hours with runs not yet in a product
        for (int hour = 0; hour < kHoursPerDay; ++hour) {
            pending |= static_cast<std::uint32_t>(hours[hour] != 0) << hour;
        }
        while (pending != 0) {
            const std::uint64_t minutes = hours[LowestBit(pending)];
            std::uint32_t same = 0;
            for (std::uint32_t rest = pending; rest != 0; rest &= rest - 1) {
                const int other = LowestBit(rest);
                same |= static_cast<std::uint32_t>(hours[other] == minutes) << other;
            }
            pending &= ~same;
            int i = 0;
            while (i < products.count &&
                   (products.items[i].hours != same || products.items[i].minutes != minutes)) {
                ++i;
            }
            if (i == products.count) {
                products.items[products.count++] = RunProduct{0, same, minutes};
            }
            products.items[i].days |= std::uint32_t{1} << day;
        }
    }
}

}  // namespace schedconv::interop

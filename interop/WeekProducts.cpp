// Products found by comparing hours within a day, then (hours, minutes) pairs across days.
#include "interop/WeekProducts.h"

#include "interop/LowestBit.h"

namespace schedconv::interop {

namespace {

// An open-addressed index of the products by (hours, minutes), twice as large as they can be.
constexpr int kSlots = 512;

unsigned SlotOf(std::uint32_t hours, std::uint64_t minutes) {
    const std::uint64_t key = (minutes ^ (std::uint64_t{hours} << 40)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<unsigned>(key >> 55);
}

}  // namespace

void GroupWeekRuns(const WeekRuns& runs, WeekProducts& products) {
    products.count = 0;
    std::int16_t slots[kSlots];
    for (std::int16_t& slot : slots) {
        slot = -1;
    }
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
            unsigned slot = SlotOf(same, minutes);
            while (slots[slot] >= 0 && (products.items[slots[slot]].hours != same ||
                                        products.items[slots[slot]].minutes != minutes)) {
                slot = (slot + 1) % kSlots;
            }
            if (slots[slot] < 0) {
                slots[slot] = static_cast<std::int16_t>(products.count);
                products.items[products.count++] = RunProduct{0, same, minutes};
            }
            const int i = slots[slot];
            products.items[i].days |= std::uint32_t{1} << day;
        }
    }
}

}  // namespace schedconv::interop

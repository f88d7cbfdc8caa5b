#include "interop/WeekRuns.h"

namespace schedconv::interop {
namespace {

constexpr int kHoursPerWeek = kDaysPerWeek * kHoursPerDay;
constexpr std::uint64_t kHourBits = (std::uint64_t{1} << kMinutesPerHour) - 1;

}  // namespace

void WeekRuns::Add(std::uint32_t days, std::uint32_t dayHours, std::uint64_t minutes) {
    minutes &= kHourBits;
    for (int day = 0; day < kDaysPerWeek; ++day) {
        if ((days >> day & 1U) == 0) {
            continue;
        }
        for (int hour = 0; hour < kHoursPerDay; ++hour) {
            if ((dayHours >> hour & 1U) != 0) {
                hours[day][hour] |= minutes;
            }
        }
    }
}

bool WeekRuns::None() const {
    std::uint64_t any = 0;
    for (const auto& day : hours) {
        for (const std::uint64_t hour : day) {
            any |= hour;
        }
    }
    return any == 0;
}

WeekRuns& WeekRuns::operator|=(const WeekRuns& other) {
    for (int day = 0; day < kDaysPerWeek; ++day) {
        for (int hour = 0; hour < kHoursPerDay; ++hour) {
            hours[day][hour] |= other.hours[day][hour];
        }
    }
    return *this;
}

bool operator==(const WeekRuns& a, const WeekRuns& b) {
    for (int day = 0; day < kDaysPerWeek; ++day) {
        for (int hour = 0; hour < kHoursPerDay; ++hour) {
            if (a.hours[day][hour] != b.hours[day][hour]) {
                return false;
            }
        }
    }
    return true;
}

// Each hour's minutes move `by / 60` hours on, and those pushed past its 60th minute into the
// hour after.
WeekRuns Shifted(const WeekRuns& runs, int minutes) {
    const int by = WeekMinute(0, minutes);
    const int wholeHours = by / kMinutesPerHour;
    const int rest = by % kMinutesPerHour;
    const std::uint64_t* const from = &runs.hours[0][0];
    WeekRuns shifted;
    std::uint64_t* const to = &shifted.hours[0][0];
    for (int hour = 0; hour < kHoursPerWeek; ++hour) {
        const std::uint64_t bits = from[hour];
        if (bits == 0) {
            continue;
        }
        const int target = (hour + wholeHours) % kHoursPerWeek;
        to[target] |= (bits << rest) & kHourBits;
        if (rest != 0) {
            to[(target + 1) % kHoursPerWeek] |= bits >> (kMinutesPerHour - rest);
        }
    }
    return shifted;
}

}  // namespace schedconv::interop

// Runs over one week, minute by minute, in a frame of wall time: UTC for a fixed-offset
// schedule or rules written in UTC, else the clock the rules are written in. Minute 0 is
// Sunday 00:00. Schedules and the rules of every format here run on whole minutes and repeat
// every week where the frame's clock never changes, so this set is all of their runs.
#ifndef SCHEDCONV_INTEROP_WEEKRUNS_H
#define SCHEDCONV_INTEROP_WEEKRUNS_H

#include <cstdint>

#include <schedconv/Calendar.h>

namespace schedconv::interop {

using calendar::kDaysPerWeek;
using calendar::kHoursPerDay;
using calendar::kMinutesPerDay;
using calendar::kMinutesPerHour;
using calendar::kMinutesPerWeek;

// The week minute of a day (0 = Sunday) and a minute of that day, reduced to the week.
inline int WeekMinute(std::int64_t day, std::int64_t minute) {
    return static_cast<int>(calendar::FloorMod(day * kMinutesPerDay + minute, kMinutesPerWeek));
}

// Bit m of hours[d][h] is a run at day d (0 = Sunday), h:m: a week's hours as 60-bit words,
// so that rules with fields of days, hours and minutes are written and read a word at a time.
struct WeekRuns {
    std::uint64_t hours[kDaysPerWeek][kHoursPerDay] = {};

    bool Has(int weekMinute) const {
        const int hour = weekMinute / kMinutesPerHour;
        return (hours[hour / kHoursPerDay][hour % kHoursPerDay] >> (weekMinute % kMinutesPerHour) &
                1U) != 0;
    }
    void Set(int weekMinute) {
        const int hour = weekMinute / kMinutesPerHour;
        hours[hour / kHoursPerDay][hour % kHoursPerDay] |= std::uint64_t{1}
                                                           << (weekMinute % kMinutesPerHour);
    }
    // Every minute of `minutes` (bit m: minute m) in every hour of `dayHours` (bit h: hour h)
    // of every day of `days` (bit d: day d).
    void Add(std::uint32_t days, std::uint32_t dayHours, std::uint64_t minutes);
    bool None() const;

    WeekRuns& operator|=(const WeekRuns& other);
    friend bool operator==(const WeekRuns& a, const WeekRuns& b);
    friend bool operator!=(const WeekRuns& a, const WeekRuns& b) { return !(a == b); }
};

// The runs moved later by `minutes` (earlier when negative), around the week.
WeekRuns Shifted(const WeekRuns& runs, int minutes);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_WEEKRUNS_H

// The calendar every part of the library reckons with: units of time, days since 1970-01-01
// as proleptic Gregorian dates and back, and week days. Pure arithmetic, no C-library
// conversion, no state: usable by hosts, from any thread.
//
// Example:
//   using namespace schedconv::calendar;
//   CivilFromDays(19723);           // {2024, 1, 1}
//   DaysFromCivil(2024, 1, 1);      // 19723
//   WeekDayOfDay(19723);            // 1 (Monday; 0 = Sunday, the C library's numbering)
//   DayOf(-1);                      // -1 (1969-12-31)
#ifndef SCHEDCONV_CALENDAR_H
#define SCHEDCONV_CALENDAR_H

#include <cstdint>

namespace schedconv::calendar {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerDay = 1440;
constexpr int kDaysPerWeek = 7;
constexpr int kMinutesPerWeek = 10080;

// Division rounded towards minus infinity, and its remainder (of the divisor's sign), for
// times before the epoch as after it. The divisor is positive.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
constexpr std::int64_t FloorMod(std::int64_t a, std::int64_t b) {
    const std::int64_t r = a % b;
    return r < 0 ? r + b : r;
}

// The day (days since 1970-01-01) that a count of seconds of the same scale falls on.
constexpr std::int64_t DayOf(std::int64_t seconds) {
    return FloorDiv(seconds, kSecondsPerDay);
}

// The week day of a day: 0 = Sunday to 6 = Saturday. 1970-01-01 was a Thursday.
constexpr int WeekDayOfDay(std::int64_t day) {
    const int shifted = static_cast<int>(day % kDaysPerWeek) + 4;  // -2 to 10, without overflow
    return shifted < 0               ? shifted + kDaysPerWeek
           : shifted >= kDaysPerWeek ? shifted - kDaysPerWeek
                                     : shifted;
}

struct CivilDate {
    std::int64_t year;
    int month;  // 1 to 12
    int day;    // 1 to 31
};

// The date of a day, by the 400-year cycle of the Gregorian calendar (years before 1 count
// down through 0, -1, ...).
constexpr CivilDate CivilFromDays(std::int64_t days) {
    // Days since 0000-03-01 in 400-year eras, split before the shift so that no day overflows.
    const std::int64_t shifted = FloorMod(days, 146097) + 719468;
    const std::int64_t era = FloorDiv(days, 146097) + shifted / 146097;
    const std::int64_t dayOfEra = shifted % 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthsSinceMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthsSinceMarch + 2) / 5 + 1);
    const int month =
        static_cast<int>(monthsSinceMarch < 10 ? monthsSinceMarch + 3 : monthsSinceMarch - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The day of a date; the inverse of CivilFromDays for valid dates within 10^16 years of the
// epoch (far beyond, the day does not fit 64 bits).
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace schedconv::calendar

#endif  // SCHEDCONV_CALENDAR_H

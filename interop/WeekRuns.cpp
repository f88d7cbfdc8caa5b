/*
 * Turns days, minutes of the day and lengths into short English text, and reduces a move of a
 * week's runs to less than one week; no state is shared.
 */
#include "interop/WeekRuns.h"

namespace schedconv::interop {

WeekRuns Shifted(const WeekRuns& runs, int minutes) {
    // A move earlier becomes one later within the week: -60 gives 10020, and whole weeks give 0.
    const int by = WeekMinute(0, minutes);
    if (by == 0) {
        return runs;
    }
    return (runs << static_cast<std::size_t>(by)) |
           (runs >> static_cast<std::size_t>(kMinutesPerWeek - by));
}

const char* DayAbbreviation(int day) {
    static const char* const kNames[kDaysPerWeek] = {"Sun", "Mon", "Tue", "Wed",
                                                     "Thu", "Fri", "Sat"};
    // The second remainder lifts negative days into the table: -1 becomes 6, Sat.
    return kNames[((day % kDaysPerWeek) + kDaysPerWeek) % kDaysPerWeek];
}

std::string ClockText(int minute) {
    // Wraps into one day, so -30 becomes 1410, written 23:30.
    const int m = ((minute % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    const int hours = m / kMinutesPerHour;
    const int minutes = m % kMinutesPerHour;
    std::string text;
    text += static_cast<char>('0' + hours / 10);
    text += static_cast<char>('0' + hours % 10);
    text += ':';
    text += static_cast<char>('0' + minutes / 10);
    text += static_cast<char>('0' + minutes % 10);
    return text;
}

std::string LengthText(int minutes) {
    // 120 gives 2 hours but 90 stays 90 minutes; the first test keeps 0 in minutes.
    if (minutes >= kMinutesPerHour && minutes % kMinutesPerHour == 0) {
        const int hours = minutes / kMinutesPerHour;
        return std::to_string(hours) + (hours == 1 ? " hour" : " hours");
    }
    return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

}  // namespace schedconv::interop

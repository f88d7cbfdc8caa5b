// The tool's own words for what it prints and reads on the command line: week-day names
// (English, Sunday = 1) and clock times. Schedule texts themselves always come from the
// library.
#ifndef SCHEDCONV_TOOLS_WORDS_H
#define SCHEDCONV_TOOLS_WORDS_H

#include <string>
#include <string_view>

namespace schedconv::tool {

// "Sunday" to "Saturday" for 1 to 7; "day N" for any other value.
std::string DayName(int day);
// "Sun" to "Sat" for 1 to 7, else empty.
std::string_view ShortDayName(int day);
// The day 1 to 7 for a full or three-letter name in any case ("mon", "Monday"), else 0.
int DayFromName(std::string_view name);

// "HH:MM" for a minute of the day, 1440 as "24:00"; negative minutes get a leading "-".
std::string ClockTime(int minute);
// "+HH:MM" or "-HH:MM" for an offset in minutes east of GMT.
std::string SignedClock(long long minutes);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_WORDS_H

// The values of `make` in the forms a person types: "90", "Mon-Fri" or "2-6", "08:00-17:00"
// or "all-day", "+02:00". A value in none of these forms is a usage error; a value in
// form but out of range comes back as read and is judged by the record's ranges.
#ifndef SCHEDCONV_TOOLS_VALUEPARSING_H
#define SCHEDCONV_TOOLS_VALUEPARSING_H

#include <string_view>

namespace schedconv::tool {

// Each throws UsageError naming the option and the value when the form is wrong. Numbers
// too large for 32 bits are stored saturated.
int ParseInterval(std::string_view value);
// Sets the first and last day (1 = Sunday); one day gives a range of one day.
void ParseDays(std::string_view value, int& startDay, int& endDay);
void ParseWindow(std::string_view value, int& startMin, int& endMin);
int ParseOffset(std::string_view value);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_VALUEPARSING_H

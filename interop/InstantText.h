// Instants, wall times and times of day written as iCalendar, ISO 8601 and clock texts, by the
// proleptic Gregorian calendar (no C-library conversion).
#ifndef SCHEDCONV_INTEROP_INSTANTTEXT_H
#define SCHEDCONV_INTEROP_INSTANTTEXT_H

#include <cstdint>
#include <string>

namespace schedconv::interop {

// Seconds since 1970-01-01 00:00 whose year is 1 to 9999, the years the texts can hold.
bool IsWritableYear(std::int64_t seconds);

// 20261218T073000, the iCalendar form.
void AppendCompactDateTime(std::string& out, std::int64_t seconds);
// 2026-12-18T07:30:00Z, an instant in UTC.
void AppendIsoInstant(std::string& out, std::int64_t instant);
// +02:00 for 7200 seconds east.
void AppendOffset(std::string& out, std::int64_t eastSeconds);
// 09:05 for minute 545 of a day (reduced to the day).
std::string ClockText(int minute);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_INSTANTTEXT_H

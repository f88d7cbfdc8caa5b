// Instants and wall times written as iCalendar and ISO 8601 texts, by the proleptic Gregorian
// calendar (no C-library conversion).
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

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_INSTANTTEXT_H

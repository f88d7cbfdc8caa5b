// The machine's time zone as the schedule record needs it: the current bias and which case
// holds, in the form the Windows zone query gives them.
#ifndef SCHEDCONV_PLATFORM_TIMEZONE_H
#define SCHEDCONV_PLATFORM_TIMEZONE_H

#include <cstdint>
#include <ctime>

namespace schedconv::platform {

enum ZoneState : int {
    kZoneNoDaylightSaving = 0,  // the zone observes no daylight saving: bias alone
    kZoneStandard = 1,          // standard time in force: bias + standardBias
    kZoneDaylight = 2,          // daylight time in force: bias + daylightBias
    kZoneFailed = -1            // the query failed; any other value counts as failure too
};

// Minute counts with UTC = local time + bias.
struct ZoneInformation {
    int state;
    int bias;
    int standardBias;
    int daylightBias;
};

// The zone now, as a fresh QuerySystemTimeZone would give it: each thread asks again when
// the clock's second or the zone setting (TZ) changes, so a changed zone file is seen within
// a second.
ZoneInformation QueryTimeZone();

// Asks the operating system now (on Windows GetTimeZoneInformation; on POSIX the C library's
// zone data, honouring TZ).
ZoneInformation QuerySystemTimeZone();

// The local zone with its rules at every date, for the run calculation: takes up a changed
// zone (TZ), and gives the offset east of UTC in seconds in force at an instant.
void RefreshLocalZone();
bool LocalOffsetAt(std::time_t instant, std::int64_t& eastSeconds);

// Tests replace the query; nullptr restores the system's. Returns the previous replacement.
// QueryTimeZone asks a replacement as it asks the system's: again after each replacement, and
// when the second or TZ changes.
using TimeZoneQuery = ZoneInformation (*)();
TimeZoneQuery ReplaceTimeZoneQuery(TimeZoneQuery query);

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_TIMEZONE_H

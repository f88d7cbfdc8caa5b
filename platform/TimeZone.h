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

// The zone now, as a fresh QuerySystemTimeZone would give it, remembered per thread (see
// ZoneMemo.h) for as long as it surely holds.
ZoneInformation QueryTimeZone();

// Asks the operating system now (on Windows GetTimeZoneInformation; on POSIX the C library's
// zone data, honouring TZ).
ZoneInformation QuerySystemTimeZone();
// The same for the instant `now`, with the zone data as last taken up, and an instant after
// it up to which the answer surely stays the same.
ZoneInformation QuerySystemTimeZoneAt(std::time_t now, std::time_t& until);

// What identifies the zone data the system reads: on POSIX the zone file's device, inode, size
// and times (for TZ unset, /etc/localtime; for TZ naming a file, that file), on Windows the
// system's zone settings. Equal sources give equal zones.
struct ZoneSource {
    std::uint64_t words[24];

    friend bool operator==(const ZoneSource& a, const ZoneSource& b) {
        for (int i = 0; i < 24; ++i) {
            if (a.words[i] != b.words[i]) {
                return false;
            }
        }
        return true;
    }
};
void ReadZoneSource(const char* tz, ZoneSource& source);

// The local zone with its rules at every date, for the run calculation: takes up a changed
// zone (TZ or its file), and gives the offset east of UTC in seconds in force at an instant.
void RefreshLocalZone();
bool LocalOffsetAt(std::time_t instant, std::int64_t& eastSeconds);

// Tests replace the query; nullptr restores the system's. Returns the previous replacement.
// QueryTimeZone asks a replacement at every call.
using TimeZoneQuery = ZoneInformation (*)();
TimeZoneQuery ReplaceTimeZoneQuery(TimeZoneQuery query);

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_TIMEZONE_H

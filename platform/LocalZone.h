// The machine's local zone with its full daylight-saving rules at every date, from the C
// library's zone data (honouring TZ), as the run calculation needs it.
//
// Two scales of seconds: an instant counts seconds since the epoch; a wall time counts seconds
// since 1970-01-01 00:00 of the local clock, as if that clock had never been changed.
//
// The zone's offsets are remembered in the thread's memo of the machine's zone (ZoneMemo.h),
// so that a caller that asks again near the same dates costs no further conversions. Both rest on
// one property of the zone data: its offset changes at least an hour apart (as in every zone of the
// tz database, and in any POSIX rule whose summer lasts an hour or more), each offset within 26
// hours of UTC. Changes may be a day apart, several in a week, at any second, by any amount.
#ifndef SCHEDCONV_PLATFORM_LOCALZONE_H
#define SCHEDCONV_PLATFORM_LOCALZONE_H

#include <cstdint>

namespace schedconv::platform {

// Seconds from UTC within which every offset lies; the zone data's offsets beyond it are
// treated as unreadable.
constexpr std::int64_t kOffsetReach = std::int64_t{26} * 3600;

class LocalZone {
public:
    // Takes up a changed zone: forgets the thread's offsets when TZ or the zone file changed.
    LocalZone();

    // The offset east of UTC in force at the instant; false where the C library cannot say.
    bool OffsetAt(std::int64_t instant, std::int64_t& eastSeconds);
    // The wall time that the clock shows at the instant.
    bool ToWall(std::int64_t instant, std::int64_t& wall);
    // The highest wall time the clock has shown up to the instant, the instant included: more
    // than it shows then where the clock was set back.
    bool HighestWallUpTo(std::int64_t instant, std::int64_t& wall);
    // The first instant at which the clock shows the wall time or a later one: the only
    // instant that shows it; the first of two where the clock was set back; the end of the
    // skipped hour where it was set forward.
    bool FromWall(std::int64_t wall, std::int64_t& instant);
};

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_LOCALZONE_H

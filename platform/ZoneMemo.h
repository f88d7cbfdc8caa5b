// What a thread remembers of the machine's zone: the zone query's answer and the generation of
// the offsets it has read (LocalZone.cpp keeps them), kept under a key of what can change them, the
// value of TZ (through getenv) and the identity of the zone data the system reads (the zone file,
// for TZ unset or naming one), looked at again at most once a second. When the key changes the memo
// is emptied, the generation moves on, and the C library takes up the zone again.
#ifndef SCHEDCONV_PLATFORM_ZONEMEMO_H
#define SCHEDCONV_PLATFORM_ZONEMEMO_H

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "platform/TimeZone.h"

namespace schedconv::platform {

// The zone query's answer, which holds at the instants in [from, until).
struct RememberedAnswer {
    bool known;
    std::time_t from;
    std::time_t until;
    ZoneInformation answer;
};

constexpr std::size_t kZoneKeySize = 256;

// Trivial, so that a thread_local one needs no construction: its zero state knows nothing.
struct ZoneMemo {
    bool keyed;                // the key below holds; a longer TZ than it keeps is never keyed
    bool tzSet;                // TZ is set, to tz
    char tz[kZoneKeySize];     // the value of TZ
    ZoneSource source;         // the zone data's identity
    std::time_t sourceSecond;  // the second in which the identity was last looked at

    // Moves on whenever the key changes, so that offsets read under another key are dropped.
    std::uint64_t generation;
    RememberedAnswer answer;
};

// The calling thread's memo, for the zone as it is at `now`.
ZoneMemo& CurrentZoneMemo(std::time_t now);

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_ZONEMEMO_H

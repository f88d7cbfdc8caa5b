// Named zones of the IANA time-zone database ("Europe/Berlin"), read through cctz from the
// directory that ZoneDirectory() names.
//
// A zone is loaded once per process, on first use, and never changes or goes away afterwards:
// every thread shares it, and a schedule refers to it by a small handle that copies freely.
// Loading is thread-safe.
//
// The same two scales of seconds as the machine's zone (LocalZone): an instant counts seconds
// since the epoch; a wall time counts seconds since 1970-01-01 00:00 of the zone's clock.
#ifndef SCHEDCONV_PLATFORM_NAMEDZONE_H
#define SCHEDCONV_PLATFORM_NAMEDZONE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <cctz/time_zone.h>

namespace schedconv::platform {

// How often a wall time occurs on a zone's clock.
enum class WallKind {
    kUnique,    // once
    kSkipped,   // never: the clock was set forward over it
    kRepeated,  // twice: the clock was set back over it
};

class NamedZone {
public:
    // The zone's identifier as the database spells it.
    const char* Name() const;

    // The offset east of UTC, in seconds, in force at the instant.
    bool OffsetAt(std::int64_t instant, std::int64_t& eastSeconds) const;
    // The wall time that the clock shows at the instant.
    bool ToWall(std::int64_t instant, std::int64_t& wall) const;
    // The highest wall time the clock has shown up to the instant, the instant included: more
    // than it shows then where the clock was set back.
    bool HighestWallUpTo(std::int64_t instant, std::int64_t& wall) const;
    // The first instant at which the clock shows the wall time or a later one: the only
    // instant that shows it; the first of two where the clock was set back; the end of the
    // gap where it was set forward.
    bool FromWall(std::int64_t wall, std::int64_t& instant) const;
    // The first instant after `after` at which the offset changes; false when it never does.
    bool NextChange(std::int64_t after, std::int64_t& change) const;
    // Whether the clock shows the wall time once, never or twice.
    WallKind KindOf(std::int64_t wall) const;

    // Reads the zone's changes of the clock from cctz's zone; FindNamedZone makes them.
    NamedZone(std::string name, const cctz::time_zone& zone);
    NamedZone(const NamedZone&) = delete;
    NamedZone& operator=(const NamedZone&) = delete;

private:
    // Whether the table answers for instants up to and including `last`.
    bool Tabled(std::int64_t last) const { return m_Complete || last < m_TableEnd; }

    std::string m_Name;
    cctz::time_zone m_Zone;
    // The changes up to m_TableEnd, ascending, and the offsets: m_Offsets[k] is in force from
    // m_Changes[k - 1] (from the beginning for k = 0) until m_Changes[k]. Beyond the table
    // cctz answers; m_Complete when the zone has no change beyond it.
    std::vector<std::int64_t> m_Changes;
    std::vector<std::int64_t> m_Offsets;
    std::int64_t m_TableEnd;
    bool m_Complete;
};

// A loaded zone's handle, 1 and up; kNoZone for none.
using ZoneHandle = std::uint16_t;
constexpr ZoneHandle kNoZone = 0;

// Whether a name may name a zone: components of letters, digits, '.', '_', '+' and '-', each
// of 1 to 14 characters, none "." or "..", joined by '/', at most kMaxZoneName characters in
// all. Only such a name is ever looked for, so no name reaches a file outside the database.
constexpr std::size_t kMaxZoneName = 64;
bool IsZoneName(const char* name, std::size_t length);

// The zone of that name, loaded on first use; kNoZone when the name is not a zone name or the
// database has no such zone (the answer is kept: a later call does not look again).
ZoneHandle FindNamedZone(const char* name, std::size_t length);
// The zone of a handle that FindNamedZone gave; nullptr for kNoZone or any other value.
const NamedZone* NamedZoneOf(ZoneHandle handle);

// The database's zone and link names in byte order, from its tzdata.zi; empty when the
// directory has none.
std::vector<std::string> ZoneNames();

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_NAMEDZONE_H

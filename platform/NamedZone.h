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
#include <memory>
#include <string>
#include <vector>

#include "platform/CctzApi.h"
#include "platform/OffsetTable.h"
#include "platform/Zone.h"
#include "platform/ZoneName.h"

namespace schedconv::platform {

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
    // The first change in (after, until], or until + 1 when there is none (platform/Zone.h).
    bool NextChange(std::int64_t after, std::int64_t until, std::int64_t& change) const;
    // Whether the clock shows the wall time once, never or twice.
    WallKind KindOf(std::int64_t wall) const;
    // Which case the wall time is, with its instants (platform/Zone.h).
    bool LookUpWall(std::int64_t wall, WallLookup& found) const;
    // The span of one offset that holds the instant; an empty one (begin == end) beyond the
    // years the zone keeps in a table.
    OffsetSpan SpanAt(std::int64_t instant) const;
    // cctz's own reading of the zone, whose answers these are.
    const cctz::time_zone& Cctz() const { return m_Zone; }

    // The zone of cctz's reading, its changes of the clock up to a far date in a table; nullptr
    // where cctz's reading is not one of a zone (changes less than an hour apart or out of
    // order, offsets beyond a day and two hours, changes it cannot list), so that every answer
    // is the same as cctz's.
    static std::unique_ptr<NamedZone> Make(std::string name, const cctz::time_zone& zone);
    NamedZone(const NamedZone&) = delete;
    NamedZone& operator=(const NamedZone&) = delete;

private:
    NamedZone(std::string name, const cctz::time_zone& zone);
    bool Read();
    // Whether the table answers for instants up to and including `last`.
    bool Tabled(std::int64_t last) const { return last < m_TableEnd; }

    std::string m_Name;
    cctz::time_zone m_Zone;
    // The changes up to m_TableEnd; beyond it cctz answers, even where the file has no change
    // there, since cctz's rule for the years beyond may change the clock without its listing
    // of changes saying so.
    OffsetTable m_Table;
    std::int64_t m_TableEnd;
};

// One search's way through a zone: it remembers the span of one offset it last met, so that
// the conversions near it are sums, and asks the zone for any other. The same answers as the
// zone's.
class NamedZoneCursor {
public:
    explicit NamedZoneCursor(const NamedZone& zone) : m_Zone(zone) {}

    bool ToWall(std::int64_t instant, std::int64_t& wall) {
        if (!Holds(instant)) {
            m_Span = m_Zone.SpanAt(instant);
            if (!Holds(instant)) {
                return m_Zone.ToWall(instant, wall);
            }
        }
        wall = instant + m_Span.east;
        return true;
    }
    bool HighestWallUpTo(std::int64_t instant, std::int64_t& wall) {
        if (!ToWall(instant, wall)) {
            return false;
        }
        if (!Holds(instant)) {
            return m_Zone.HighestWallUpTo(instant, wall);
        }
        wall = wall > m_Span.highestBefore ? wall : m_Span.highestBefore;
        return true;
    }
    // In the span, the first instant showing a wall time it shows is wall - east, unless an
    // earlier span showed it already.
    bool FromWall(std::int64_t wall, std::int64_t& instant) {
        if (m_Span.begin < m_Span.end && wall > m_Span.highestBefore &&
            wall >= m_Span.begin + m_Span.east && wall < m_Span.end + m_Span.east) {
            instant = wall - m_Span.east;
            return true;
        }
        if (!m_Zone.FromWall(wall, instant)) {
            return false;
        }
        m_Span = m_Zone.SpanAt(instant);
        return true;
    }

private:
    bool Holds(std::int64_t instant) const {
        return instant >= m_Span.begin && instant < m_Span.end;
    }

    const NamedZone& m_Zone;
    OffsetSpan m_Span{0, 0, 0, 0};
};

// A loaded zone's handle, 1 and up; kNoZone for none.
using ZoneHandle = std::uint16_t;
constexpr ZoneHandle kNoZone = 0;

// The zone of that name, loaded on first use; kNoZone when the name is not one the library
// takes (IsAcceptedZoneName), the database's list (tzdata.zi, read once, when it has one)
// lacks it, or its zone file is refused (platform/ZoneFile.h) or does not load. Only found
// zones are kept; a name that is none is looked for again. No file is read while another
// thread waits.
ZoneHandle FindNamedZone(const char* name, std::size_t length);
// The zone of a handle that FindNamedZone gave; nullptr for kNoZone or any other value.
const NamedZone* NamedZoneOf(ZoneHandle handle);

// The names FindNamedZone takes, in byte order: those of the database's list (its tzdata.zi)
// that IsAcceptedZoneName takes and whose zone file is in the directory; empty when the
// directory has no list.
std::vector<std::string> ZoneNames();

// Loads the zone file at `path`, read once and checked (platform/ZoneFile.h) with symbolic
// links followed only within `directory`; nullptr when it is refused or cctz cannot read it.
// Not kept: each call loads anew.
std::unique_ptr<NamedZone> LoadNamedZone(std::string name, const std::string& path,
                                         const std::string& directory);

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_NAMEDZONE_H

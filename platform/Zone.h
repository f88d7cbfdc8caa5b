// What the run search and export ask of a zone, in one interface that every zone class meets
// (FixedZone, LocalZone, and any other zone that plugs into the same searches). The searches
// are templates over the zone, so a zone is any class with these members:
//
//   bool ToWall(std::int64_t instant, std::int64_t& wall);
//       The wall time the clock shows at the instant.
//   bool HighestWallUpTo(std::int64_t instant, std::int64_t& wall);
//       The highest wall time shown up to the instant, the instant included: more than it
//       shows then where the clock was set back.
//   bool FromWall(std::int64_t wall, std::int64_t& instant);
//       The first instant at which the clock shows the wall time or a later one: the only
//       instant that shows it; the first of two where the clock was set back; the end of the
//       skipped time where it was set forward.
//   bool LookUpWall(std::int64_t wall, WallLookup& found);
//       Which case the wall time is, with its instants (below).
//   bool NextChange(std::int64_t after, std::int64_t until, std::int64_t& change);
//       The first instant in (after, until] whose offset differs from the one at `after`, or
//       until + 1 when there is none; `until` is below the largest 64-bit value.
//
// Instants count seconds since the epoch; wall times count seconds since 1970-01-01 00:00 of
// the zone's clock, as if it had never been changed. Each member returns false where the zone
// cannot answer (its data unreadable at some instant), and its outputs are then unspecified.
#ifndef SCHEDCONV_PLATFORM_ZONE_H
#define SCHEDCONV_PLATFORM_ZONE_H

#include <cstdint>

namespace schedconv::platform {

// Seconds from UTC within which every offset lies; a zone's offsets beyond it are treated as
// unreadable.
constexpr std::int64_t kOffsetReach = std::int64_t{26} * 3600;

enum class WallKind {
    kUnique,    // the clock shows the wall time at one instant
    kSkipped,   // the clock was set forward over it
    kRepeated,  // the clock was set back over it and shows it twice
};

// A wall time's instants. Unique: all three are its instant. Skipped: `change` is the instant
// the clock was set forward, `before` the wall time read with the offset before the change
// (after `change`), `after` read with the offset after it (before `change`). Repeated:
// `before` the first instant that shows it, `after` the second, `change` the instant the
// clock was set back.
struct WallLookup {
    WallKind kind;
    std::int64_t before;
    std::int64_t change;
    std::int64_t after;
};

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_ZONE_H

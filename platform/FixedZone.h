// A zone of one fixed offset: conversions are sums, and the clock never changes.
#ifndef SCHEDCONV_PLATFORM_FIXEDZONE_H
#define SCHEDCONV_PLATFORM_FIXEDZONE_H

#include <cstdint>

#include "platform/Zone.h"

namespace schedconv::platform {

struct FixedZone {
    std::int64_t east;  // seconds east of UTC

    bool ToWall(std::int64_t instant, std::int64_t& wall) const {
        wall = instant + east;
        return true;
    }
    bool HighestWallUpTo(std::int64_t instant, std::int64_t& wall) const {
        return ToWall(instant, wall);
    }
    bool FromWall(std::int64_t wall, std::int64_t& instant) const {
        instant = wall - east;
        return true;
    }
    bool LookUpWall(std::int64_t wall, WallLookup& found) const {
        const std::int64_t instant = wall - east;
        found = {WallKind::kUnique, instant, instant, instant};
        return true;
    }
    bool NextChange(std::int64_t /*after*/, std::int64_t until, std::int64_t& change) const {
        change = until + 1;
        return true;
    }
};

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_FIXEDZONE_H

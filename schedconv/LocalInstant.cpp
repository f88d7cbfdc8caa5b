// A wall time of the machine's clock as its instant, read in the same zone as the runs of a
// schedule in local time.
#include <ctime>
#include <limits>

#include <schedconv/SchedConv.h>

#include "platform/LocalZone.h"

namespace {

// As far from the epoch as the runs reach.
constexpr std::int64_t kWallLimit = std::int64_t{1} << 50;

}  // namespace

bool GetSchedConvLocalInstant(std::int64_t wall, std::time_t& instant) {
    if (wall < -kWallLimit || wall > kWallLimit) {
        return false;
    }
    schedconv::platform::LocalZone zone;
    std::int64_t found = 0;
    if (!zone.FromWall(wall, found) || found < std::numeric_limits<std::time_t>::min() ||
        found > std::numeric_limits<std::time_t>::max()) {
        return false;
    }
    instant = static_cast<std::time_t>(found);
    return true;
}

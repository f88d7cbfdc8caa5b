// POSIX: the C library's zone data for the current time. tzset runs at every query so that a
// host that changes TZ sees the new zone on its next query.
#include <ctime>

#include <schedconv/Calendar.h>

#include "platform/TimeZone.h"

namespace schedconv::platform {
namespace {

using calendar::kSecondsPerMinute;

// Offset east of UTC in minutes at `when`, and whether daylight time is in force then.
bool LocalOffset(std::time_t when, int& eastMinutes, bool& daylight) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) {
        return false;
    }
    eastMinutes = static_cast<int>(local.tm_gmtoff / kSecondsPerMinute);
    daylight = local.tm_isdst > 0;
    return true;
}

}  // namespace

ZoneInformation QuerySystemTimeZone() {
    ZoneInformation info{kZoneFailed, 0, 0, 0};
    tzset();
    const std::time_t now = std::time(nullptr);
    int nowEast = 0;
    bool nowDaylight = false;
    if (now == static_cast<std::time_t>(-1) || !LocalOffset(now, nowEast, nowDaylight)) {
        return info;
    }
    info.bias = -nowEast;
    // Whether the zone has daylight saving at all, and its standard offset, from the two
    // halves of the year: one of them is standard time in either hemisphere.
    constexpr std::time_t kHalfYear = 182L * 24 * 60 * 60;
    int otherEast = 0;
    bool otherDaylight = false;
    const std::time_t other = now > kHalfYear ? now - kHalfYear : now + kHalfYear;
    if (!LocalOffset(other, otherEast, otherDaylight)) {
        return info;
    }
    if (nowDaylight) {
        const int standardEast = otherDaylight ? nowEast : otherEast;
        info.state = kZoneDaylight;
        info.bias = -standardEast;
        info.daylightBias = standardEast - nowEast;
    } else if (otherDaylight) {
        info.state = kZoneStandard;
    } else {
        info.state = kZoneNoDaylightSaving;
    }
    return info;
}

void RefreshLocalZone() {
    tzset();
}

bool LocalOffsetAt(std::time_t instant, std::int64_t& eastSeconds) {
    std::tm local{};
    if (localtime_r(&instant, &local) == nullptr) {
        return false;
    }
    eastSeconds = local.tm_gmtoff;
    return true;
}

}  // namespace schedconv::platform

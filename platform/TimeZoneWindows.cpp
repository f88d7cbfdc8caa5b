// Windows: the operating system's zone query itself. Its three results that name a case are
// passed on with the three biases; every other result, TIME_ZONE_ID_INVALID included, is a
// failed query.
#include <windows.h>

#include "platform/TimeZone.h"

namespace schedconv::platform {

ZoneInformation QuerySystemTimeZone() {
    TIME_ZONE_INFORMATION zone{};
    const DWORD result = GetTimeZoneInformation(&zone);
    int state = kZoneFailed;
    switch (result) {
        case TIME_ZONE_ID_UNKNOWN:
            state = kZoneNoDaylightSaving;
            break;
        case TIME_ZONE_ID_STANDARD:
            state = kZoneStandard;
            break;
        case TIME_ZONE_ID_DAYLIGHT:
            state = kZoneDaylight;
            break;
        default:
            return {kZoneFailed, 0, 0, 0};
    }
    return {state, static_cast<int>(zone.Bias), static_cast<int>(zone.StandardBias),
            static_cast<int>(zone.DaylightBias)};
}

}  // namespace schedconv::platform

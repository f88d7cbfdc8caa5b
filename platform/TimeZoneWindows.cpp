// Windows: the operating system's zone query itself. Its three results that name a case are
// passed on with the three biases; every other result, TIME_ZONE_ID_INVALID included, is a
// failed query.
#include <windows.h>

#include <cstring>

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

// The system's answer is for the present only: it is given for the second it was asked in.
ZoneInformation QuerySystemTimeZoneAt(std::time_t now, std::time_t& until) {
    until = now + 1;
    return QuerySystemTimeZone();
}

// The system reads no TZ; its zone settings are their own identity.
void ReadZoneSource(const char*, ZoneSource& source) {
    source = ZoneSource{};
    TIME_ZONE_INFORMATION zone{};
    static_assert(sizeof zone <= sizeof source.words, "the settings do not fit");
    if (GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID) {
        std::memcpy(source.words, &zone, sizeof zone);
    }
}

// The zone's own rules at every date: the system converts the instant to local time, and the
// offset is the difference between the two clock readings.
void RefreshLocalZone() {}

bool LocalOffsetAt(std::time_t instant, std::int64_t& eastSeconds) {
    // FILETIME counts 100 ns ticks since 1601-01-01; the system's clocks end in the year 30827.
    constexpr std::int64_t kEpochSeconds = 11644473600;  // 1601-01-01 to 1970-01-01
    constexpr std::int64_t kTicksPerSecond = 10000000;
    constexpr std::int64_t kLastSecond = 910692730085;  // well inside that range
    const std::int64_t since1601 = static_cast<std::int64_t>(instant) + kEpochSeconds;
    if (since1601 < 0 || since1601 > kLastSecond) {
        return false;
    }
    const std::uint64_t ticks = static_cast<std::uint64_t>(since1601) * kTicksPerSecond;
    FILETIME utcFile{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    FILETIME localFile{};
    if (!FileTimeToSystemTime(&utcFile, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) ||
        !SystemTimeToFileTime(&local, &localFile)) {
        return false;
    }
    const std::uint64_t localTicks =
        (static_cast<std::uint64_t>(localFile.dwHighDateTime) << 32) | localFile.dwLowDateTime;
    eastSeconds = (static_cast<std::int64_t>(localTicks / kTicksPerSecond)) - since1601;
    return true;
}

}  // namespace schedconv::platform

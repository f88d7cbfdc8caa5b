// POSIX: the C library's zone data for the current time. tzset runs at every fresh query so
// that a host that changes TZ sees the new zone on its next query.
#include <sys/stat.h>

#include <ctime>
#include <limits>
#include <string>

#include <schedconv/Calendar.h>

#include "platform/TimeZone.h"
#include "platform/ZoneFile.h"

namespace schedconv::platform {
namespace {

constexpr std::time_t kHalfYear = 182L * 24 * 60 * 60;
// The zone data's readings at two instants this far apart are equal only if they are equal
// between them: no zone changes its clock twice within a minute.
constexpr std::time_t kSureStretch = 60;

struct Reading {
    long east;  // seconds east of UTC
    bool daylight;

    bool operator==(const Reading& other) const {
        return east == other.east && daylight == other.daylight;
    }
};

// The one reading of the C library's zone data: the offset and whether it is summer time.
bool ReadLocal(std::time_t when, std::int64_t& east, bool& daylight) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) {
        return false;
    }
    east = local.tm_gmtoff;
    daylight = local.tm_isdst > 0;
    return true;
}

bool Read(std::time_t when, Reading& reading) {
    std::int64_t east = 0;
    if (!ReadLocal(when, east, reading.daylight)) {
        return false;
    }
    reading.east = static_cast<long>(east);
    return true;
}

}  // namespace

ZoneInformation QuerySystemTimeZoneAt(std::time_t now, std::time_t& until) {
    until = now + 1;
    ZoneInformation info{kZoneFailed, 0, 0, 0};
    // Whether the zone has daylight saving at all, and its standard offset, from the two
    // halves of the year: one of them is standard time in either hemisphere.
    const std::time_t other = now > kHalfYear ? now - kHalfYear : now + kHalfYear;
    Reading current{};
    Reading half{};
    if (!Read(now, current) || !Read(other, half)) {
        return info;
    }
    const int nowEast = static_cast<int>(current.east / calendar::kSecondsPerMinute);
    const int otherEast = static_cast<int>(half.east / calendar::kSecondsPerMinute);
    info.bias = -nowEast;
    if (current.daylight) {
        const int standardEast = half.daylight ? nowEast : otherEast;
        info.state = kZoneDaylight;
        info.bias = -standardEast;
        info.daylightBias = standardEast - nowEast;
    } else if (half.daylight) {
        info.state = kZoneStandard;
    } else {
        info.state = kZoneNoDaylightSaving;
    }
    // Both readings unchanged a stretch later: the answer holds through it. Else it is given
    // for this second only, so that a change is seen at its second.
    Reading currentLater{};
    Reading halfLater{};
    if (now <= kHalfYear || now > std::numeric_limits<std::time_t>::max() - kSureStretch) {
        return info;
    }
    if (Read(now + kSureStretch, currentLater) && Read(other + kSureStretch, halfLater) &&
        currentLater == current && halfLater == half) {
        until = now + kSureStretch;
    }
    return info;
}

ZoneInformation QuerySystemTimeZone() {
    tzset();
    const std::time_t now = std::time(nullptr);
    if (now == static_cast<std::time_t>(-1)) {
        return ZoneInformation{kZoneFailed, 0, 0, 0};
    }
    std::time_t until = 0;
    return QuerySystemTimeZoneAt(now, until);
}

// The file the C library reads for the setting: /etc/localtime without TZ, else TZ's value
// without a leading colon, under the zone database (TZDIR) unless it is a path. A setting of
// rules names no file; looking it up finds none, which is an identity too.
void ReadZoneSource(const char* tz, ZoneSource& source) {
    source = ZoneSource{};
    const std::string path = ZoneFileOfSetting(tz);
    if (path.empty()) {
        return;  // UTC
    }
    struct stat file {};
    if (stat(path.c_str(), &file) != 0) {
        return;
    }
    std::uint64_t* const w = source.words;
    w[0] = 1;
    w[1] = static_cast<std::uint64_t>(file.st_dev);
    w[2] = static_cast<std::uint64_t>(file.st_ino);
    w[3] = static_cast<std::uint64_t>(file.st_size);
    w[4] = static_cast<std::uint64_t>(file.st_mtim.tv_sec);
    w[5] = static_cast<std::uint64_t>(file.st_mtim.tv_nsec);
    w[6] = static_cast<std::uint64_t>(file.st_ctim.tv_sec);
    w[7] = static_cast<std::uint64_t>(file.st_ctim.tv_nsec);
}

void RefreshLocalZone() {
    tzset();
}

bool LocalOffsetAt(std::time_t instant, std::int64_t& eastSeconds) {
    bool daylight = false;
    return ReadLocal(instant, eastSeconds, daylight);
}

}  // namespace schedconv::platform

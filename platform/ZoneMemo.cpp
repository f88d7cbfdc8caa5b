#include "platform/ZoneMemo.h"

#include <cstdlib>
#include <cstring>

namespace schedconv::platform {
namespace {

thread_local ZoneMemo t_memo;

bool SameSetting(const ZoneMemo& memo, const char* tz) {
    return tz == nullptr ? !memo.tzSet : memo.tzSet && std::strcmp(memo.tz, tz) == 0;
}

// The identity is taken before the C library reads the zone, so that a change while it reads
// is seen at the next look.
void Rekey(ZoneMemo& memo, const char* tz, std::time_t now) {
    ReadZoneSource(tz, memo.source);
    memo.sourceSecond = now;
    RefreshLocalZone();
    memo.tzSet = tz != nullptr;
    memo.keyed = tz == nullptr || std::strlen(tz) < kZoneKeySize;
    if (memo.keyed && tz != nullptr) {
        std::strcpy(memo.tz, tz);
    }
    memo.offsets.count = 0;
    memo.answer.known = false;
}

}  // namespace

ZoneMemo& CurrentZoneMemo(std::time_t now) {
    ZoneMemo& memo = t_memo;
    const char* const tz = std::getenv("TZ");
    if (!memo.keyed || !SameSetting(memo, tz)) {
        Rekey(memo, tz, now);
    } else if (now != memo.sourceSecond) {
        ZoneSource source;
        ReadZoneSource(tz, source);
        if (source == memo.source) {
            memo.sourceSecond = now;
        } else {
            Rekey(memo, tz, now);
        }
    }
    return memo;
}

}  // namespace schedconv::platform

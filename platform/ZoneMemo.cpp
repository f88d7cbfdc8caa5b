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
    ++memo.generation;
    memo.answer.known = false;
}

// A new second, or a changed or unkeyed setting: apart from the common case, which so costs
// one look-up of the thread's memo and one of TZ.
__attribute__((noinline)) void Update(ZoneMemo& memo, const char* tz, std::time_t now) {
    if (memo.keyed && SameSetting(memo, tz)) {
        ZoneSource source;
        ReadZoneSource(tz, source);
        if (source == memo.source) {
            memo.sourceSecond = now;
            return;
        }
    }
    Rekey(memo, tz, now);
}

}  // namespace

ZoneMemo& CurrentZoneMemo(std::time_t now) {
    ZoneMemo* memo = &t_memo;
    // Opaque to the compiler, so that it keeps the address rather than looking it up again.
    asm("" : "+r"(memo));
    const char* const tz = std::getenv("TZ");
    if (!memo->keyed || now != memo->sourceSecond || !SameSetting(*memo, tz)) {
        Update(*memo, tz, now);
    }
    return *memo;
}

}  // namespace schedconv::platform

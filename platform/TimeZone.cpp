/*
 * Gives the zone now: from a replacement query if one is set, else from the memo's answer, asking
 * the system only when that does not cover the present second.
 */
#include "platform/TimeZone.h"

#include <atomic>

#include "platform/ZoneMemo.h"

namespace schedconv::platform {

namespace {

std::atomic<TimeZoneQuery> g_replacement{nullptr};

}  // namespace

ZoneInformation QueryTimeZone() {
    // Loaded once, so that the pointer tested is the one called even if another thread exchanges
    // it in between.
    const TimeZoneQuery replacement = g_replacement.load(std::memory_order_relaxed);
    if (replacement != nullptr) {
        return replacement();
    }
    const std::time_t now = std::time(nullptr);
    if (now == static_cast<std::time_t>(-1)) {
        return ZoneInformation{kZoneFailed, 0, 0, 0};
    }
    RememberedAnswer& remembered = CurrentZoneMemo(now).answer;
    // An answer taken at 1000 with until 1060 serves 1000 to 1059; a clock set back to 999 asks
    // anew.
    if (!remembered.known || now < remembered.from || now >= remembered.until) {
        remembered.answer = QuerySystemTimeZoneAt(now, remembered.until);
        remembered.from = now;
        remembered.known = true;
    }
    return remembered.answer;
}

TimeZoneQuery ReplaceTimeZoneQuery(TimeZoneQuery query) {
    return g_replacement.exchange(query);
}

}  // namespace schedconv::platform

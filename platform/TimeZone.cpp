#include "platform/TimeZone.h"

#include <atomic>

namespace schedconv::platform {

ZoneInformation QuerySystemTimeZone();  // one per operating system

namespace {
std::atomic<TimeZoneQuery> g_replacement{nullptr};
}  // namespace

ZoneInformation QueryTimeZone() {
    const TimeZoneQuery replacement = g_replacement.load();
    return replacement != nullptr ? replacement() : QuerySystemTimeZone();
}

TimeZoneQuery ReplaceTimeZoneQuery(TimeZoneQuery query) { return g_replacement.exchange(query); }

}  // namespace schedconv::platform

#include "platform/TimeZone.h"

#include <atomic>

#include "platform/TZWatch.h"

namespace schedconv::platform {

namespace {

std::atomic<TimeZoneQuery> g_replacement{nullptr};
// Counts replacements, so that an answer remembered from an earlier query is not reused.
std::atomic<unsigned> g_generation{0};

// The last answer on this thread and what it depends on: the query, the second it was given
// for and the zone setting. Kept per thread, so no thread waits for or sees another's.
struct RememberedZone {
    bool valid;
    unsigned generation;
    std::time_t second;
    TZWatch setting;
    ZoneInformation answer;
};

thread_local RememberedZone t_remembered{};

// Asks the query, with the setting taken up before it, so that a change while it runs is
// seen at the next call.
__attribute__((noinline)) ZoneInformation Requery(RememberedZone& remembered, unsigned generation,
                                                  std::time_t now) {
    remembered.setting.Changed();
    const TimeZoneQuery replacement = g_replacement.load();
    const ZoneInformation answer = replacement != nullptr ? replacement() : QuerySystemTimeZone();
    // An answer is kept only for the second in which it was surely given.
    remembered.valid = std::time(nullptr) == now;
    remembered.generation = generation;
    remembered.second = now;
    remembered.answer = answer;
    return answer;
}

// The query's answer depends only on the clock's second, the zone setting and the zone data
// it reads itself: within one second and one setting it is asked once. The zone data is thus
// read at most a second later than a fresh query would read it (a changed zone file included).
// Apart from QueryTimeZone, so that the thread's record is looked up once per call.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((noipa))
#else
__attribute__((noinline))
#endif
ZoneInformation
Query(RememberedZone& remembered) {
    const unsigned generation = g_generation.load();
    const std::time_t now = std::time(nullptr);
    if (remembered.valid && remembered.generation == generation && remembered.second == now &&
        remembered.setting.Holds()) {
        return remembered.answer;
    }
    return Requery(remembered, generation, now);
}

}  // namespace

ZoneInformation QueryTimeZone() {
    return Query(t_remembered);
}

TimeZoneQuery ReplaceTimeZoneQuery(TimeZoneQuery query) {
    const TimeZoneQuery previous = g_replacement.exchange(query);
    g_generation.fetch_add(1);
    return previous;
}

}  // namespace schedconv::platform

// Fuzz target: any record, at any instant, at a fixed offset, in one of several local zones
// (clock changes by an hour, by half an hour, a skipped day, a zone of quarter hours) or in a
// named zone of the database. The
// three run operations agree with each other: the next run after t is active and is the
// previous run before it plus one, no run lies between t and it; the same backwards; an open
// window has a run at or before the instant. These hold whatever the runs' rules are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include <schedconv/SchedConv.h>

#include "FuzzSupport.h"

namespace {

constexpr std::int64_t kLimit = std::int64_t{1} << 50;

const char* const kZones[] = {
    "UTC0",
    "Europe/Berlin",
    "Australia/Lord_Howe",         // summer time of half an hour
    "Pacific/Apia",                // a day skipped
    "America/St_Johns",            // half-hour offsets
    "<+0545>-5:45",                // quarter hours, no changes
    "<-03>3<-02>,M3.2.0,M11.1.0",  // a POSIX rule of the southern summer's offsets
    "AAA-10BBB-11,J100/0,J101/0",  // summer of one day
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    schedconv::fuzz::InstalledLog();
    schedconv::fuzz::InputBytes in(data, size);
    const auto freq = in.Take<std::int32_t>();
    const auto startDay = in.Take<std::uint8_t>();
    const auto endDay = in.Take<std::uint8_t>();
    const auto startMin = in.Take<std::int16_t>();
    const auto endMin = in.Take<std::int16_t>();
    const auto zone = in.Take<std::uint8_t>();
    const auto gmtMin = in.Take<std::int16_t>();
    const auto t = static_cast<std::time_t>(in.Take<std::int64_t>());

    const bool gmtTime = (zone & 0x80U) != 0;
    const std::size_t zoneIndex = zone % (sizeof kZones / sizeof kZones[0]);
    FUZZ_CHECK(setenv("TZ", kZones[zoneIndex], 1) == 0);
    // Small values, mostly in range: the record is mostly valid.
    CSchedConv s(freq, static_cast<scWeekDay>(startDay % 9), static_cast<scWeekDay>(endDay % 9),
                 startMin, endMin, gmtTime, gmtMin, 0);
    // Now and then in a named zone of the database, whatever TZ says.
    if ((zone & 0x40U) != 0 && zoneIndex >= 1 && zoneIndex <= 4) {
        s.SetTimeZone(kZones[(zoneIndex % 4) + 1]);
    }

    std::time_t next = 0;
    std::time_t prev = 0;
    std::time_t other = 0;
    const bool hasNext = s.GetNextRun(t, next);
    const bool hasPrev = s.GetPrevRun(t, prev);
    const bool active = s.IsActive(t);
    if (!s.IsValid()) {
        FUZZ_CHECK(!hasNext && !hasPrev && !active);
        return 0;
    }
    if (hasNext) {
        FUZZ_CHECK(next > t);
        FUZZ_CHECK(next > -kLimit && next < kLimit);
        FUZZ_CHECK(s.IsActive(next));
        FUZZ_CHECK(s.GetPrevRun(next + 1, other) && other == next);
        FUZZ_CHECK(!s.GetPrevRun(next, other) || other <= t);
        FUZZ_CHECK(s.GetNextRun(next - 1, other) && other == next);
    }
    if (hasPrev) {
        FUZZ_CHECK(prev < t);
        FUZZ_CHECK(prev > -kLimit && prev < kLimit);
        FUZZ_CHECK(s.IsActive(prev));
        FUZZ_CHECK(s.GetNextRun(prev - 1, other) && other == prev);
        FUZZ_CHECK(!s.GetNextRun(prev, other) || other >= t);
        FUZZ_CHECK(s.GetPrevRun(prev + 1, other) && other == prev);
    }
    // A window opens with a run; far enough inside the range that run is within it too.
    if (active && t > -kLimit + 8 * 86400 && t < kLimit - 8 * 86400) {
        FUZZ_CHECK(s.GetPrevRun(t + 1, other) && other <= t);
    }
    return 0;
}

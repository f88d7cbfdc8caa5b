// Fuzz target: any eight 32-bit integers as the fields of a record, stored through the
// eight-argument constructor and through the setters, then read through every getter, in
// both readings, and as text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <schedconv/SchedConv.h>

#include "FuzzSupport.h"

namespace {

using schedconv::fuzz::InstalledLog;

struct Input {
    std::int32_t freq, startDay, endDay, startMin, endMin, gmtTime, gmtMin, localBias;
};

// The bounds the setters check, each a check of its own; the offset counts only with the
// GMT flag set.
int BoundsBroken(const Input& in) {
    const bool gmt = in.gmtTime != 0;
    return (in.freq < 1) + (in.freq > 10080) + (in.startDay < 1) + (in.startDay > 7) +
           (in.endDay < 1) + (in.endDay > 7) + (in.startMin < 0) + (in.startMin > 1440) +
           (in.endMin < 0) + (in.endMin > 1440) + (gmt && in.gmtMin < -720) +
           (gmt && in.gmtMin > 780);
}

void CheckSameFields(const CSchedConv& a, const CSchedConv& b) {
    FUZZ_CHECK(a.GetFreq() == b.GetFreq());
    FUZZ_CHECK(a.GetStartDay(false) == b.GetStartDay(false));
    FUZZ_CHECK(a.GetEndDay(false) == b.GetEndDay(false));
    FUZZ_CHECK(a.GetStartMin(false) == b.GetStartMin(false));
    FUZZ_CHECK(a.GetEndMin(false) == b.GetEndMin(false));
    FUZZ_CHECK(a.IsGMT_Time() == b.IsGMT_Time());
    FUZZ_CHECK(a.GetGMT_Min() == b.GetGMT_Min());
    FUZZ_CHECK(a.GetLocalBias() == b.GetLocalBias());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{};
    std::memcpy(&in, data, size < sizeof in ? size : sizeof in);
    const bool gmt = in.gmtTime != 0;
    const int broken = BoundsBroken(in);
    const auto day = [](std::int32_t value) { return static_cast<scWeekDay>(value); };
    schedconv::fuzz::CountingLog& log = InstalledLog();

    long before = log.Reports();
    const CSchedConv built(in.freq, day(in.startDay), day(in.endDay), in.startMin, in.endMin, gmt,
                           in.gmtMin, in.localBias);
    FUZZ_CHECK(log.Reports() - before == broken);

    // Stored as given, whatever the range; only a clear flag replaces the offset, and only
    // the system's bias replaces its request.
    FUZZ_CHECK(built.GetFreq() == in.freq);
    FUZZ_CHECK(built.GetStartDay(false) == in.startDay);
    FUZZ_CHECK(built.GetEndDay(false) == in.endDay);
    FUZZ_CHECK(built.GetStartMin(false) == in.startMin);
    FUZZ_CHECK(built.GetEndMin(false) == in.endMin);
    FUZZ_CHECK(built.IsGMT_Time() == gmt);
    FUZZ_CHECK(built.GetGMT_Min() == (gmt ? in.gmtMin : scNoOffset));
    if (in.localBias != scSystemBias) {
        FUZZ_CHECK(built.GetLocalBias() == in.localBias);
    }

    before = log.Reports();
    CSchedConv set;
    set.SetGMT(gmt, in.gmtMin);
    set.SetLocalBias(in.localBias);
    set.SetFreq(in.freq);
    set.SetStartDay(day(in.startDay));
    set.SetEndDay(day(in.endDay));
    set.SetStartMin(in.startMin);
    set.SetEndMin(in.endMin);
    FUZZ_CHECK(log.Reports() - before == broken);
    CheckSameFields(built, set);
    CSchedConv copy(built);
    CheckSameFields(built, copy);
    copy = set;
    CheckSameFields(built, copy);

    before = log.Reports();
    const std::int64_t bias = built.GetLocalBias();
    const bool inRange = broken == 0 && bias >= -1440 && bias <= 1440;
    for (const bool local : {false, true}) {
        const scWeekDay startDay = built.GetStartDay(local);
        const scWeekDay endDay = built.GetEndDay(local);
        const int startMin = built.GetStartMin(local);
        const int endMin = built.GetEndMin(local);
        int f = 0;
        scWeekDay sd{};
        scWeekDay ed{};
        int sm = 0;
        int em = 0;
        built.GetSchedule(f, sd, ed, sm, em, local);
        FUZZ_CHECK(f == in.freq && built.GetFreq() == in.freq);
        FUZZ_CHECK(sd == startDay && ed == endDay && sm == startMin && em == endMin);
        if (local && gmt) {
            FUZZ_CHECK(startMin >= 0 && startMin <= 1439);
            FUZZ_CHECK(endMin >= 0 && endMin <= 1439);
            // The week reduction keeps the remainder's sign, so a far-off day stays below 1.
            FUZZ_CHECK(startDay >= -5 && startDay <= 7 && endDay >= -5 && endDay <= 7);
            if (inRange) {
                FUZZ_CHECK(startDay >= 1 && startDay <= 7 && endDay >= 1 && endDay <= 7);
            }
        } else {
            FUZZ_CHECK(startDay == in.startDay && endDay == in.endDay);
            FUZZ_CHECK(startMin == in.startMin && endMin == in.endMin);
        }
    }

    std::string text;
    built.GetString(text);
    std::string invalid;
    CSchedConv().GetString(invalid);
    FUZZ_CHECK(log.Reports() == before);
    // A record renders as a schedule exactly when no bound was broken.
    FUZZ_CHECK((text == invalid) == (broken != 0));
    if (broken == 0) {
        CSchedConv back;
        FUZZ_CHECK(back.SetString(text.c_str()) == 0);
        std::string again;
        back.GetString(again);
        FUZZ_CHECK(again == text);
        FUZZ_CHECK(log.Reports() == before);
    }
    return 0;
}

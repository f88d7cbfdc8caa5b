// The record: constructors, copies, setters and the reports they raise.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>

#include "support/RecordingLog.h"

namespace {

// The cast checks nothing, so the tests can hand the record days outside 1 to 7, such as 0, 8 or
// -3.
scWeekDay Day(int day) {
    return static_cast<scWeekDay>(day);
}

// The tests fill this by position, and the offset comes before the flag here, while the
// constructor takes the flag first. CSchedConv(90, scMonday, scFriday, 480, 1020, true, 120, -60)
// is therefore expected as {90, 2, 6, 480, 1020, 120, true, -60}.
struct Fields {
    int freq, startDay, endDay, startMin, endMin, gmtMin;
    bool gmtTime;
    int localBias;
};

// The getters that take a flag are called with false, for which the tests expect the value exactly
// as it was stored, even one out of range such as minute 1441.
Fields Read(const CSchedConv& s) {
    return {s.GetFreq(),        s.GetStartDay(false), s.GetEndDay(false), s.GetStartMin(false),
            s.GetEndMin(false), s.GetGMT_Min(),       s.IsGMT_Time(),     s.GetLocalBias()};
}

// The checks are EXPECT, not ASSERT, so one run shows each field that differs.
void ExpectFields(const CSchedConv& s, const Fields& expected) {
    const Fields got = Read(s);
    EXPECT_EQ(got.freq, expected.freq);
    EXPECT_EQ(got.startDay, expected.startDay);
    EXPECT_EQ(got.endDay, expected.endDay);
    EXPECT_EQ(got.startMin, expected.startMin);
    EXPECT_EQ(got.endMin, expected.endMin);
    EXPECT_EQ(got.gmtMin, expected.gmtMin);
    EXPECT_EQ(got.gmtTime, expected.gmtTime);
    EXPECT_EQ(got.localBias, expected.localBias);
}

// The log exists before the record, so a report raised during construction would be counted. The
// -1 values would each raise a report if they went through the setters, so the default constructor
// has to store them without those checks.
TEST(Record, DefaultConstructorLeavesEveryFieldUnsetAndReportsNothing) {
    RecordingLog log;
    const CSchedConv s;
    ExpectFields(s, {-1, -1, -1, -1, -1, scNoOffset, false, 0});  // TZ=UTC0: bias 0
    EXPECT_EQ(log.Count(), 0u);
    // The text starts non-empty to show that GetString replaces what it is given and does not
    // append to it.
    std::string text = "previous";
    s.GetString(text);
    EXPECT_EQ(text, "Invalid schedule data");
}

TEST(Record, EightArgumentConstructorStoresEveryField) {
    RecordingLog log;
    const CSchedConv s(90, scMonday, scFriday, 480, 1020, true, 120, -60);
    ExpectFields(s, {90, 2, 6, 480, 1020, 120, true, -60});
    EXPECT_EQ(log.Count(), 0u);
}

// Each setter, with the values at and just past each bound: how many reports, what is stored.
TEST(Record, SettersStoreEveryValueAndReportEachBrokenBoundOnce) {
    struct Case {
        const char* name;
        // These are plain function pointers, so the lambdas below must capture nothing; with a
        // capture they would no longer convert.
        void (*set)(CSchedConv&, int);
        int (*get)(const CSchedConv&);
        int value;
        std::size_t reports;
    };
    const auto setFreq = [](CSchedConv& s, int v) { s.SetFreq(v); };
    const auto getFreq = [](const CSchedConv& s) { return s.GetFreq(); };
    const auto setStartDay = [](CSchedConv& s, int v) { s.SetStartDay(Day(v)); };
    // The braces make the lambda return int, which has to match the return type of get exactly for
    // the conversion to a function pointer.
    const auto getStartDay = [](const CSchedConv& s) { return int{s.GetStartDay(false)}; };
    const auto setEndDay = [](CSchedConv& s, int v) { s.SetEndDay(Day(v)); };
    const auto getEndDay = [](const CSchedConv& s) { return int{s.GetEndDay(false)}; };
    const auto setStartMin = [](CSchedConv& s, int v) { s.SetStartMin(v); };
    const auto getStartMin = [](const CSchedConv& s) { return s.GetStartMin(false); };
    const auto setEndMin = [](CSchedConv& s, int v) { s.SetEndMin(v); };
    const auto getEndMin = [](const CSchedConv& s) { return s.GetEndMin(false); };
    // The flag is always set here, because with it clear SetGMT drops the offset and there would
    // be nothing to read back.
    const auto setGMT = [](CSchedConv& s, int v) { s.SetGMT(true, v); };
    const auto getGMT = [](const CSchedConv& s) { return s.GetGMT_Min(); };
    // Each bound appears twice, once on the last accepted value with no report and once a step
    // beyond with one report. The value read back is the same in both cases: a report never stops
    // the store.
    const Case cases[] = {
        {"freq 0", setFreq, getFreq, 0, 1},
        {"freq 1", setFreq, getFreq, 1, 0},
        {"freq 10080", setFreq, getFreq, 10080, 0},
        {"freq 10081", setFreq, getFreq, 10081, 1},
        {"freq INT_MIN", setFreq, getFreq, INT_MIN, 1},
        {"start day 0", setStartDay, getStartDay, 0, 1},
        {"start day 1", setStartDay, getStartDay, 1, 0},
        {"start day 7", setStartDay, getStartDay, 7, 0},
        {"start day 8", setStartDay, getStartDay, 8, 1},
        {"end day 0", setEndDay, getEndDay, 0, 1},
        {"end day 1", setEndDay, getEndDay, 1, 0},
        {"end day 7", setEndDay, getEndDay, 7, 0},
        {"end day 8", setEndDay, getEndDay, 8, 1},
        {"start min -1", setStartMin, getStartMin, -1, 1},
        {"start min 0", setStartMin, getStartMin, 0, 0},
        {"start min 1440", setStartMin, getStartMin, 1440, 0},
        {"start min 1441", setStartMin, getStartMin, 1441, 1},
        {"end min -1", setEndMin, getEndMin, -1, 1},
        {"end min 0", setEndMin, getEndMin, 0, 0},
        {"end min 1440", setEndMin, getEndMin, 1440, 0},
        {"end min 1441", setEndMin, getEndMin, 1441, 1},
        {"gmt -721", setGMT, getGMT, -721, 1},
        {"gmt -720", setGMT, getGMT, -720, 0},
        {"gmt 780", setGMT, getGMT, 780, 0},
        {"gmt 781", setGMT, getGMT, 781, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log and record for each case keep the counts apart. The default constructor raises
        // nothing, so the count comes from the setter alone.
        RecordingLog log;
        CSchedConv s;
        c.set(s, c.value);
        EXPECT_EQ(c.get(s), c.value);
        EXPECT_EQ(log.Count(), c.reports);
    }
}

TEST(Record, EachBoundIsACheckOfItsOwn) {
    RecordingLog log;
    CSchedConv s;
    s.SetFreq(0);
    s.SetFreq(10081);
    s.SetStartDay(Day(0));
    s.SetStartDay(Day(8));
    s.SetEndDay(Day(0));
    s.SetEndDay(Day(8));
    s.SetStartMin(-1);
    s.SetStartMin(1441);
    s.SetEndMin(-1);
    s.SetEndMin(1441);
    s.SetGMT(true, -721);
    s.SetGMT(true, 781);
    // Sorting puts equal line numbers side by side, so adjacent_find() reaches the end only if all
    // twelve differ. A lower and an upper bound tested in one statement would report the same line
    // twice and fail here.
    std::vector<int> lines = log.Lines();
    ASSERT_EQ(lines.size(), 12u);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end());
}

TEST(Record, SetGMTWithTheFlagClearStoresNoOffsetUnchecked) {
    RecordingLog log;
    CSchedConv s;
    // An offset of 120 is stored first, so the next call shows that clearing the flag also
    // discards an earlier offset. 100000 is far out of range and still raises no report, because
    // the offset is not checked while the flag is clear.
    s.SetGMT(true, 120);
    s.SetGMT(false, 300);
    EXPECT_FALSE(s.IsGMT_Time());
    EXPECT_EQ(s.GetGMT_Min(), scNoOffset);
    s.SetGMT(false, 100000);
    EXPECT_EQ(s.GetGMT_Min(), scNoOffset);
    EXPECT_EQ(log.Count(), 0u);
}

// The setter table expects -721 to be read back unchanged, so scNoOffset is -721 itself, one below
// the lowest accepted offset. The flag is what tells the two cases apart: set here, clear when the
// record has no offset.
TEST(Record, SetGMTBelowTheRangeStoresNoOffsetWithTheFlagSet) {
    RecordingLog log;
    CSchedConv s;
    s.SetGMT(true, -721);
    EXPECT_TRUE(s.IsGMT_Time());
    EXPECT_EQ(s.GetGMT_Min(), scNoOffset);
    EXPECT_EQ(log.Count(), 1u);
}

// The bias has no range and raises no report. scSystemBias is the one value not kept: it is
// replaced by the system's bias, so none of the ordinary numbers tried here may equal it.
TEST(Record, SetLocalBiasStoresAnyNumberButTheSystemRequest) {
    RecordingLog log;
    CSchedConv s;
    s.SetLocalBias(-721);
    EXPECT_EQ(s.GetLocalBias(), -721);
    s.SetLocalBias(5000);
    EXPECT_EQ(s.GetLocalBias(), 5000);
    s.SetLocalBias(INT_MIN);
    EXPECT_EQ(s.GetLocalBias(), INT_MIN);
    s.SetLocalBias(scSystemBias);
    EXPECT_EQ(s.GetLocalBias(), 0);  // TZ=UTC0
    EXPECT_EQ(log.Count(), 0u);
}

TEST(Record, EightArgumentConstructorReportsInSetterOrder) {
    RecordingLog log;
    // Each out-of-range value alone gives the line of its own check.
    const auto lineOf = [&log](auto construct) {
        log.Clear();
        construct();
        const std::vector<int> lines = log.Lines();
        return lines.size() == 1 ? lines[0] : -1;
    };
    // Each of these six constructions breaks one bound and keeps the other values in range, so the
    // line found can be tied to that value.
    const int gmt = lineOf([] { CSchedConv(5, scMonday, scMonday, 0, 0, true, 900, 0); });
    const int freq = lineOf([] { CSchedConv(0, scMonday, scMonday, 0, 0, true, 0, 0); });
    const int start = lineOf([] { CSchedConv(5, Day(8), scMonday, 0, 0, true, 0, 0); });
    const int end = lineOf([] { CSchedConv(5, scMonday, Day(8), 0, 0, true, 0, 0); });
    const int startMin = lineOf([] { CSchedConv(5, scMonday, scMonday, -1, 0, true, 0, 0); });
    const int endMin = lineOf([] { CSchedConv(5, scMonday, scMonday, 0, 1441, true, 0, 0); });

    log.Clear();
    const CSchedConv all(0, Day(8), Day(8), -1, 1441, true, 900, scSystemBias);
    // Vector comparison is sensitive to order, so this fixes the sequence: the GMT offset is
    // reported first, ahead of the interval, although it comes later in the argument list.
    EXPECT_EQ(log.Lines(), (std::vector<int>{gmt, freq, start, end, startMin, endMin}));
    ExpectFields(all, {0, 8, 8, -1, 1441, 900, true, 0});

    log.Clear();
    // With only two values out of range their order stays the same, and the values in range add
    // nothing between them.
    const CSchedConv two(0, scMonday, scMonday, 0, 0, true, 900, 0);
    EXPECT_EQ(log.Lines(), (std::vector<int>{gmt, freq}));
}

TEST(Record, CopiesTakeAllEightFieldsAndNoReport) {
    RecordingLog log;
    const CSchedConv source(0, Day(9), Day(-3), 2000, -5, true, 900, 4321);
    // Building the source raises reports of its own, since six of its values are out of range.
    // They are cleared so that the final count covers only the copies.
    log.Clear();
    const CSchedConv copy(source);
    ExpectFields(copy, Read(source));
    CSchedConv assigned;
    assigned = source;
    ExpectFields(assigned, Read(source));
    // The reference names the same object, so the next line assigns the record to itself, and its
    // fields must survive that.
    CSchedConv& self = assigned;
    assigned = self;
    ExpectFields(assigned, Read(source));
    EXPECT_EQ(log.Count(), 0u);
}

// The bias of -120 differs from the 0 that a new record works out under TZ=UTC0, so a copy that
// asked the system again would be noticed.
TEST(Record, CopyKeepsItsBiasAfterTheZoneChanges) {
    CSchedConv source;
    source.SetLocalBias(-120);
    const CSchedConv copy(source);
    EXPECT_EQ(copy.GetLocalBias(), -120);
}

// No RecordingLog is created here. Both values would raise a report if there were one, and they
// must be stored all the same.
TEST(Record, WithoutALogObjectOutOfRangeValuesAreStoredSilently) {
    CSchedConv s;
    s.SetFreq(-7);
    s.SetEndMin(99999);
    EXPECT_EQ(s.GetFreq(), -7);
    EXPECT_EQ(s.GetEndMin(false), 99999);
}

}  // namespace

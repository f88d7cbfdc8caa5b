// Reading the days and the window of a GMT-zone schedule in local time.
#include <climits>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>

#include "support/RecordingLog.h"

namespace {

scWeekDay Day(int day) {
    return static_cast<scWeekDay>(day);
}

// Offsets as the cases name them: a schedule at GMT+02:00 has offset 120, a machine at
// GMT+02:00 has bias -120.
CSchedConv Make(int startDay, int endDay, int startMin, int endMin, int gmtMin, int bias) {
    return CSchedConv(5, Day(startDay), Day(endDay), startMin, endMin, true, gmtMin, bias);
}

// Exposes the protected translation.
class Translator : public CSchedConv {
public:
    Translator(int gmtMin, int bias) : CSchedConv() {
        m_GMT_Time = true;
        m_GMT_Min = gmtMin;
        m_LocalBias = bias;
    }
    std::pair<int, int> Translate(int day, int minute) const {
        scWeekDay localDay;
        int localMin;
        TranslateTime(Day(day), minute, localDay, localMin);
        return {localDay, localMin};
    }
};

struct Local {
    int startDay, endDay, startMin, endMin;
};

Local ReadLocal(const CSchedConv& s) {
    int freq = 0;
    scWeekDay startDay;
    scWeekDay endDay;
    int startMin = 0;
    int endMin = 0;
    s.GetSchedule(freq, startDay, endDay, startMin, endMin, true);
    EXPECT_EQ(freq, s.GetFreq());
    // GetSchedule agrees with the single getters.
    EXPECT_EQ(startDay, s.GetStartDay(true));
    EXPECT_EQ(endDay, s.GetEndDay(true));
    EXPECT_EQ(startMin, s.GetStartMin(true));
    EXPECT_EQ(endMin, s.GetEndMin(true));
    return {startDay, endDay, startMin, endMin};
}

TEST(LocalTime, TranslatesAcrossMidnightAndTheWeek) {
    struct Case {
        const char* name;
        int startDay, endDay, startMin, endMin, gmtMin, bias;
        Local expected;
    };
    const Case cases[] = {
        {"Mon 08:00 at +2 on a +1 machine", 2, 2, 480, 480, 120, -60, {2, 2, 420, 420}},
        {"Sun 00:30 at +1 on a GMT machine", 1, 1, 30, 30, 60, 0, {7, 7, 1410, 1410}},
        {"Sat 23:30 at GMT on a +1 machine", 7, 7, 1410, 1410, 0, -60, {1, 1, 30, 30}},
        // The end day moves with the start minute: Saturday, not the Friday of the end minute.
        {"Mon-Fri 23:00-01:00 at GMT on a +2 machine", 2, 6, 1380, 60, 0, -120, {3, 7, 60, 180}},
        {"all week from 23:00 at GMT on a +2 machine", 1, 7, 1380, 1380, 0, -120, {2, 1, 60, 60}},
        {"offsets cancel, 24:00 reads 00:00", 2, 6, 0, 1440, 120, -120, {2, 6, 0, 0}},
        {"GMT on GMT", 1, 7, 1439, 1440, 0, 0, {1, 7, 1439, 0}},
        {"whole day at GMT on a +2 machine", 2, 2, 0, 1440, 0, -120, {2, 2, 120, 120}},
        {"no offsets at all: a day and two minutes later",
         2,
         2,
         600,
         600,
         scNoOffset,
         scNoOffset,
         {3, 3, 602, 602}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Local got =
            ReadLocal(Make(c.startDay, c.endDay, c.startMin, c.endMin, c.gmtMin, c.bias));
        EXPECT_EQ(got.startDay, c.expected.startDay);
        EXPECT_EQ(got.endDay, c.expected.endDay);
        EXPECT_EQ(got.startMin, c.expected.startMin);
        EXPECT_EQ(got.endMin, c.expected.endMin);
    }
}

TEST(LocalTime, StoredValuesWhenNotAskedOrWithoutAnOffset) {
    RecordingLog log;
    CSchedConv gmt = Make(2, 6, 1380, 60, 120, -60);
    CSchedConv local(5, scMonday, scFriday, 1380, 60, false, 0, 300);
    for (const CSchedConv* s : {&gmt, &local}) {
        int freq = 0;
        scWeekDay startDay;
        scWeekDay endDay;
        int startMin = 0;
        int endMin = 0;
        s->GetSchedule(freq, startDay, endDay, startMin, endMin, false);
        EXPECT_EQ(freq, 5);
        EXPECT_EQ(startDay, scMonday);
        EXPECT_EQ(endDay, scFriday);
        EXPECT_EQ(startMin, 1380);
        EXPECT_EQ(endMin, 60);
        EXPECT_EQ(s->GetStartDay(false), scMonday);
        EXPECT_EQ(s->GetEndMin(false), 60);
    }
    // No offset: local time is the stored time, whatever the bias.
    EXPECT_EQ(ReadLocal(local).startMin, 1380);
    EXPECT_EQ(local.GetEndDay(true), scFriday);
    EXPECT_EQ(log.Count(), 0u);
}

TEST(LocalTime, UnsetFieldsGoThroughTheSameArithmetic) {
    CSchedConv s;
    s.SetGMT(true, 0);
    s.SetLocalBias(0);
    EXPECT_EQ(s.GetStartDay(true), scThursday);
    EXPECT_EQ(s.GetStartMin(true), 1439);
}

TEST(LocalTime, DaysOutsideTheWeekAreReducedByTheTruncatingRemainder) {
    const Translator t(0, 0);
    EXPECT_EQ(t.Translate(9, 0), std::make_pair(2, 0));
    EXPECT_EQ(t.Translate(-1, 0), std::make_pair(6, 0));
    EXPECT_EQ(t.Translate(0, 0), std::make_pair(7, 0));
    EXPECT_EQ(t.Translate(8, 0), std::make_pair(1, 0));
    // A count below -6 before the reduction stays below 1, as the remainder's sign says.
    EXPECT_EQ(t.Translate(-7, 0), std::make_pair(0, 0));
    EXPECT_EQ(t.Translate(1, -1440 * 8), std::make_pair(0, 0));
}

// Values whose sum leaves 32 bits give what exact arithmetic gives, with no overflow. The
// expected values were worked out by hand: INT_MAX - 2 * INT_MIN = 6442450943 minutes, which is
// 4473924 days and 383 minutes; INT_MIN - 2 * INT_MAX = -6442450942 minutes, which is -4473925
// days and 1058 minutes, and INT_MIN - 4473925 + 6 = -2151957567 leaves -4 by 7.
TEST(LocalTime, ExtremeValuesGiveTheExactResult) {
    struct Case {
        int gmtMin, bias, day, minute;
        int localDay, localMin;
    };
    const Case cases[] = {
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 383},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN, -3, 1058},
    };
    for (const Case& c : cases) {
        const Translator t(c.gmtMin, c.bias);
        EXPECT_EQ(t.Translate(c.day, c.minute), std::make_pair(c.localDay, c.localMin))
            << "gmtMin " << c.gmtMin << ", bias " << c.bias;
    }
}

}  // namespace

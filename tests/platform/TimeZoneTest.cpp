// The local bias: each result of the zone query, and the real query under several zones.
#include <cstdlib>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>

#include "platform/TimeZone.h"

namespace {

using schedconv::platform::ReplaceTimeZoneQuery;
using schedconv::platform::ZoneInformation;

class SystemBias : public ::testing::Test {
protected:
    void TearDown() override { ReplaceTimeZoneQuery(nullptr); }

    static int BiasFor(ZoneInformation (*query)()) {
        ReplaceTimeZoneQuery(query);
        const CSchedConv s;
        return s.GetLocalBias();
    }
};

TEST_F(SystemBias, DaylightTimeAddsTheDaylightBias) {
    EXPECT_EQ(BiasFor([] { return ZoneInformation{2, -60, 0, -60}; }), -120);
}

TEST_F(SystemBias, StandardTimeAddsTheStandardBias) {
    EXPECT_EQ(BiasFor([] { return ZoneInformation{1, -60, 0, -60}; }), -60);
    EXPECT_EQ(BiasFor([] { return ZoneInformation{1, 300, 15, -60}; }), 315);
}

TEST_F(SystemBias, AZoneWithoutDaylightSavingGivesTheBiasAlone) {
    EXPECT_EQ(BiasFor([] { return ZoneInformation{0, -330, 99, 77}; }), -330);
}

TEST_F(SystemBias, AFailedQueryGivesNoOffset) {
    EXPECT_EQ(BiasFor([] { return ZoneInformation{-1, -60, 0, -60}; }), scNoOffset);
    EXPECT_EQ(BiasFor([] { return ZoneInformation{3, -60, 0, -60}; }), scNoOffset);
}

TEST_F(SystemBias, AskedAgainOnlyWhenTheHostAsks) {
    ReplaceTimeZoneQuery([] { return ZoneInformation{0, -120, 0, 0}; });
    CSchedConv s;
    CSchedConv text("Every 5 minute(s), Mon, all day");
    EXPECT_EQ(text.GetLocalBias(), -120);
    ReplaceTimeZoneQuery([] { return ZoneInformation{0, 60, 0, 0}; });
    EXPECT_EQ(s.GetLocalBias(), -120);
    s.SetLocalBias(scSystemBias);
    EXPECT_EQ(s.GetLocalBias(), 60);
    // The eight-argument constructor asks only for scSystemBias.
    EXPECT_EQ(CSchedConv(5, scMonday, scMonday, 0, 0, false, 0, scSystemBias).GetLocalBias(), 60);
    EXPECT_EQ(CSchedConv(5, scMonday, scMonday, 0, 0, false, 0, 7).GetLocalBias(), 7);
}

void SetZone(const char* tz) { ASSERT_EQ(setenv("TZ", tz, 1), 0); }

// POSIX zone strings, so the results do not depend on the machine's zone database.
TEST(RealTimeZone, FollowsTZAtEveryQuery) {
    SetZone("UTC0");
    EXPECT_EQ(CSchedConv().GetLocalBias(), 0);
    SetZone("<+02>-2");
    EXPECT_EQ(CSchedConv().GetLocalBias(), -120);
    SetZone("<-0530>5:30");
    EXPECT_EQ(CSchedConv().GetLocalBias(), 330);
    CSchedConv s;
    SetZone("<+0545>-5:45");
    s.SetLocalBias(scSystemBias);
    EXPECT_EQ(s.GetLocalBias(), -345);
    SetZone("UTC0");
}

TEST(RealTimeZone, TellsStandardFromDaylightTime) {
    // Daylight saving all year round, and a zone whose daylight saving never begins in practice
    // (from the last second of the year): either way one case holds whatever today's date.
    SetZone("CST-1CDT,J1/0,J365/25");
    ZoneInformation zone = schedconv::platform::QueryTimeZone();
    EXPECT_EQ(zone.state, 2);
    EXPECT_EQ(zone.bias + zone.daylightBias, -120);
    EXPECT_EQ(CSchedConv().GetLocalBias(), -120);

    SetZone("UTC0");
    zone = schedconv::platform::QueryTimeZone();
    EXPECT_EQ(zone.state, 0);
    EXPECT_EQ(zone.bias, 0);
}

}  // namespace

// POSIX: the real zone query follows TZ, read again at every query.
#include <cstdlib>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>

#include "platform/TimeZone.h"

namespace {

using schedconv::platform::ZoneInformation;

void SetZone(const char* tz) {
    ASSERT_EQ(setenv("TZ", tz, 1), 0);
}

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

// The local bias from each result of the zone query.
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

}  // namespace

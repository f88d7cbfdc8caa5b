// The real zone query in a named zone, given in TZ before the program starts (Wine maps it to
// the matching Windows zone). The same expectations hold for every operating system's query.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>

#include "platform/TimeZone.h"

namespace {

struct NamedZone {
    const char* name;
    int standardBias;  // the bias in standard time
    int daylightBias;  // the bias in daylight time; equal to the standard one without daylight
                       // saving
};

// Which case holds depends on today's date, so either is accepted, each with its own bias.
const NamedZone kZones[] = {
    {"UTC", 0, 0},
    {"Asia/Kolkata", -330, -330},
    {"Asia/Kathmandu", -345, -345},
    {"America/New_York", 300, 240},
    {"Europe/Berlin", -60, -120},
    {"Australia/Sydney", -600, -660},
};

const NamedZone* ZoneFromTZ() {
    const char* tz = std::getenv("TZ");
    for (const NamedZone& zone : kZones) {
        if (tz != nullptr && std::string(tz) == zone.name) {
            return &zone;
        }
    }
    return nullptr;
}

TEST(NamedZone, TheQueryGivesTheZonesCaseAndBiases) {
    const NamedZone* expected = ZoneFromTZ();
    ASSERT_NE(expected, nullptr) << "TZ names no zone of the table";
    const schedconv::platform::ZoneInformation zone = schedconv::platform::QueryTimeZone();
    if (expected->standardBias == expected->daylightBias) {
        EXPECT_EQ(zone.state, schedconv::platform::kZoneNoDaylightSaving);
        EXPECT_EQ(zone.bias, expected->standardBias);
    } else if (zone.state == schedconv::platform::kZoneStandard) {
        EXPECT_EQ(zone.bias + zone.standardBias, expected->standardBias);
    } else {
        EXPECT_EQ(zone.state, schedconv::platform::kZoneDaylight);
        EXPECT_EQ(zone.bias + zone.daylightBias, expected->daylightBias);
    }
}

TEST(NamedZone, TheSystemBiasIsTheZonesBiasNow) {
    const NamedZone* expected = ZoneFromTZ();
    ASSERT_NE(expected, nullptr) << "TZ names no zone of the table";
    const bool daylight =
        schedconv::platform::QueryTimeZone().state == schedconv::platform::kZoneDaylight;
    const int now = daylight ? expected->daylightBias : expected->standardBias;
    EXPECT_EQ(CSchedConv().GetLocalBias(), now);
    CSchedConv s(5, scMonday, scFriday, 0, 1440, false, 0, 1234);
    s.SetLocalBias(scSystemBias);
    EXPECT_EQ(s.GetLocalBias(), now);
    EXPECT_EQ(CSchedConv("Every 5 minute(s), Mon, all day").GetLocalBias(), now);
}

}  // namespace

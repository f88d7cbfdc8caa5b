// POSIX: the real zone query follows TZ, read again at every query, and the remembered
// answer follows every change of TZ, of the rule in force and of the zone file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>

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

bool Same(const ZoneInformation& a, const ZoneInformation& b) {
    return a.state == b.state && a.bias == b.bias && a.standardBias == b.standardBias &&
           a.daylightBias == b.daylightBias;
}

// The remembered answer against a fresh query, when both were given in the same second.
void ExpectFresh(const char* where) {
    const std::time_t before = std::time(nullptr);
    const ZoneInformation remembered = schedconv::platform::QueryTimeZone();
    const ZoneInformation fresh = schedconv::platform::QuerySystemTimeZone();
    if (std::time(nullptr) == before) {
        EXPECT_TRUE(Same(remembered, fresh)) << where;
    }
}

class ZoneSettingChange : public ::testing::Test {
protected:
    void TearDown() override { SetZone("UTC0"); }
};

// The bias and the next hourly run after 00:10 UTC, from the machine's zone now.
void ExpectZone(int bias, std::time_t nextRun, const char* where) {
    EXPECT_EQ(CSchedConv().GetLocalBias(), bias) << where;
    const CSchedConv hourly(60, scSunday, scSaturday, 0, 1440, false, 0, 0);
    std::time_t next = 0;
    ASSERT_TRUE(hourly.GetNextRun(600, next)) << where;
    EXPECT_EQ(next, nextRun) << where;
}

// Sets or removes variables enough to move the environment's array.
constexpr int kManyVariables = 300;
void SetManyVariables(bool set) {
    for (int i = 0; i < kManyVariables; ++i) {
        const std::string name = "SCHEDCONV_TEST_" + std::to_string(i);
        ASSERT_EQ(set ? setenv(name.c_str(), "1", 1) : unsetenv(name.c_str()), 0) << name;
    }
}

// Every way a host changes TZ, each seen at the next call however soon, by the bias and the
// runs alike.
TEST_F(ZoneSettingChange, IsSeenAtTheNextCall) {
    SetZone("<+02>-2");
    ExpectZone(-120, 3600, "set");
    SetZone("<+0530>-5:30");
    ExpectZone(-330, 1800, "changed");
    SetZone("");
    ExpectZone(0, 3600, "empty: UTC");

    // A string given to putenv stays the environment's and may change in place.
    static char entry[] = "TZ=<+03>-3";
    ASSERT_EQ(putenv(entry), 0);
    ExpectZone(-180, 3600, "putenv");
    entry[9] = '7';
    ExpectZone(-420, 3600, "changed in place");
    ASSERT_EQ(unsetenv("TZ"), 0);
    ExpectFresh("unset");

    // The environment grown and shrunk around a new TZ.
    ASSERT_NO_FATAL_FAILURE(SetManyVariables(true));
    SetZone("<-0345>3:45");
    ExpectZone(225, 2700, "in a large environment");
    ASSERT_NO_FATAL_FAILURE(SetManyVariables(false));
    SetZone("<+01>-1");
    ExpectZone(-60, 3600, "after it shrank");
}

// A daylight-saving rule whose change falls two seconds from now: the bias changes at that
// second, and at every second the answer is a fresh query's.
TEST_F(ZoneSettingChange, ADaylightSavingChangeIsSeenAtItsInstant) {
    const std::time_t change = std::time(nullptr) + 2;
    std::tm utc{};
    ASSERT_NE(gmtime_r(&change, &utc), nullptr);
    const long secondOfDay = static_cast<long>(change % 86400);
    char rule[96];
    std::snprintf(rule, sizeof rule, "AAA0BBB,%d/%02ld:%02ld:%02ld,%d/0", utc.tm_yday,
                  secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60,
                  (utc.tm_yday + 100) % 365);
    SetZone(rule);
    std::set<int> before;
    std::set<int> after;
    while (std::time(nullptr) <= change + 1) {
        const std::time_t second = std::time(nullptr);
        const int bias = CSchedConv().GetLocalBias();
        if (std::time(nullptr) == second) {
            (second < change ? before : after).insert(bias);
        }
        ExpectFresh(rule);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(before, std::set<int>{0}) << rule;
    EXPECT_EQ(after, std::set<int>{-60}) << rule;
}

std::string CopyZone(const char* zone, const std::string& to) {
    std::ifstream in(std::string("/usr/share/zoneinfo/") + zone, std::ios::binary);
    std::ofstream out(to + ".new", std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    out.close();
    return std::rename((to + ".new").c_str(), to.c_str()) == 0 && in && out ? to : "";
}

// A zone file named in TZ, replaced: the C library reads such a file again only when TZ
// changes, and the answer is at every moment what a fresh query gives.
TEST_F(ZoneSettingChange, AReplacedZoneFileIsReadAsAFreshQueryReadsIt) {
    const std::string path =
        ::testing::TempDir() + "schedconv_zone_" + std::to_string(std::random_device{}());
    ASSERT_EQ(CopyZone("Asia/Kolkata", path), path);
    SetZone((":" + path).c_str());
    EXPECT_EQ(CSchedConv().GetLocalBias(), -330);
    ASSERT_EQ(CopyZone("Asia/Tokyo", path), path);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ExpectFresh("after the file changed");
    SetZone("UTC0");
    EXPECT_EQ(CSchedConv().GetLocalBias(), 0);
    SetZone((":" + path).c_str());
    EXPECT_EQ(CSchedConv().GetLocalBias(), -540);
    ExpectFresh("after TZ changed");
    std::remove(path.c_str());
}

}  // namespace

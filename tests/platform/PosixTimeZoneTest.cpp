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

int g_nameQueries = 0;

// The length of TZ's value as the bias, -1 without TZ: any change of TZ shows.
ZoneInformation ZoneNameQuery() {
    ++g_nameQueries;
    const char* tz = std::getenv("TZ");
    return ZoneInformation{0, tz == nullptr ? -1 : static_cast<int>(std::strlen(tz)), 0, 0};
}

// Sets or removes the variables that make the environment larger than is compared by address.
constexpr int kManyVariables = 300;
void SetManyVariables(bool set) {
    for (int i = 0; i < kManyVariables; ++i) {
        const std::string name = "SCHEDCONV_TEST_" + std::to_string(i);
        ASSERT_EQ(set ? setenv(name.c_str(), "1", 1) : unsetenv(name.c_str()), 0) << name;
    }
}

class ZoneSettingChange : public ::testing::Test {
protected:
    void TearDown() override {
        schedconv::platform::ReplaceTimeZoneQuery(nullptr);
        SetZone("UTC0");
    }
};

// Every way a host changes the environment, each seen at the next call however soon.
TEST_F(ZoneSettingChange, IsSeenAtTheNextCall) {
    schedconv::platform::ReplaceTimeZoneQuery(ZoneNameQuery);
    SetZone("AB");
    EXPECT_EQ(CSchedConv().GetLocalBias(), 2);
    SetZone("ABCD");
    EXPECT_EQ(CSchedConv().GetLocalBias(), 4);
    ASSERT_EQ(unsetenv("TZ"), 0);
    EXPECT_EQ(CSchedConv().GetLocalBias(), -1);
    SetZone("");
    EXPECT_EQ(CSchedConv().GetLocalBias(), 0);

    // A string given to putenv stays the environment's and may change in place.
    static char entry[] = "TZ=XYZ";
    ASSERT_EQ(putenv(entry), 0);
    EXPECT_EQ(CSchedConv().GetLocalBias(), 3);
    entry[5] = '\0';
    EXPECT_EQ(CSchedConv().GetLocalBias(), 2);
    ASSERT_EQ(unsetenv("TZ"), 0);
    EXPECT_EQ(CSchedConv().GetLocalBias(), -1);

    // Other variables removed and put back around a new TZ: the environment has its old
    // length and its old last entry again.
    ASSERT_EQ(setenv("SCHEDCONV_TEST_A", "1", 1), 0);
    ASSERT_EQ(setenv("SCHEDCONV_TEST_B", "2", 1), 0);
    EXPECT_EQ(CSchedConv().GetLocalBias(), -1);
    ASSERT_EQ(unsetenv("SCHEDCONV_TEST_A"), 0);
    ASSERT_EQ(unsetenv("SCHEDCONV_TEST_B"), 0);
    SetZone("ABCDE");
    ASSERT_EQ(setenv("SCHEDCONV_TEST_B", "2", 1), 0);
    EXPECT_EQ(CSchedConv().GetLocalBias(), 5);
    ASSERT_EQ(unsetenv("SCHEDCONV_TEST_B"), 0);
}

// An environment of more variables than are compared by address: TZ is searched for, its
// changes are seen at the next call, and the answer is still given once a second.
TEST_F(ZoneSettingChange, IsSeenInALargeEnvironment) {
    ASSERT_NO_FATAL_FAILURE(SetManyVariables(true));
    schedconv::platform::ReplaceTimeZoneQuery(ZoneNameQuery);
    SetZone("AB");
    EXPECT_EQ(CSchedConv().GetLocalBias(), 2);
    static char entry[] = "TZ=XYZ";
    ASSERT_EQ(putenv(entry), 0);
    EXPECT_EQ(CSchedConv().GetLocalBias(), 3);
    entry[4] = '\0';
    EXPECT_EQ(CSchedConv().GetLocalBias(), 1);
    ASSERT_EQ(unsetenv("TZ"), 0);
    EXPECT_EQ(CSchedConv().GetLocalBias(), -1);

    std::time_t second = 0;
    do {
        second = std::time(nullptr);
        schedconv::platform::ReplaceTimeZoneQuery(ZoneNameQuery);
        g_nameQueries = 0;
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(CSchedConv().GetLocalBias(), -1);
        }
    } while (std::time(nullptr) != second);  // retried if the second ended meanwhile
    EXPECT_EQ(g_nameQueries, 1);

    // The runs follow TZ alike: the next hourly run after 00:10 UTC.
    const CSchedConv hourly(60, scSunday, scSaturday, 0, 1440, false, 0, 0);
    std::time_t next = 0;
    SetZone("UTC0");
    ASSERT_TRUE(hourly.GetNextRun(600, next));
    EXPECT_EQ(next, 3600);
    SetZone("<+0530>-5:30");
    ASSERT_TRUE(hourly.GetNextRun(600, next));
    EXPECT_EQ(next, 1800);
    ASSERT_NO_FATAL_FAILURE(SetManyVariables(false));
}

// TZ ahead of more variables than are compared by address: only the entries up to TZ's are,
// so its changes and a variable removed before it are each seen at the next call.
TEST_F(ZoneSettingChange, IsSeenAheadOfALargeEnvironment) {
    ASSERT_EQ(unsetenv("TZ"), 0);
    ASSERT_EQ(setenv("SCHEDCONV_TEST_BEFORE", "1", 1), 0);
    schedconv::platform::ReplaceTimeZoneQuery(ZoneNameQuery);
    SetZone("AB");
    ASSERT_NO_FATAL_FAILURE(SetManyVariables(true));
    EXPECT_EQ(CSchedConv().GetLocalBias(), 2);
    SetZone("ABC");
    EXPECT_EQ(CSchedConv().GetLocalBias(), 3);
    static char entry[] = "TZ=WXYZ";
    ASSERT_EQ(putenv(entry), 0);
    EXPECT_EQ(CSchedConv().GetLocalBias(), 4);
    entry[4] = '\0';
    EXPECT_EQ(CSchedConv().GetLocalBias(), 1);
    ASSERT_EQ(unsetenv("SCHEDCONV_TEST_BEFORE"), 0);
    SetZone("ABCDE");
    EXPECT_EQ(CSchedConv().GetLocalBias(), 5);
    ASSERT_EQ(unsetenv("TZ"), 0);
    EXPECT_EQ(CSchedConv().GetLocalBias(), -1);
    ASSERT_NO_FATAL_FAILURE(SetManyVariables(false));
}

// A daylight-saving rule whose change falls two seconds from now: the bias changes at that
// second, and at every second the answer is a fresh query's.
TEST_F(ZoneSettingChange, ADaylightSavingChangeIsSeenAtItsInstant) {
    std::time_t now = std::time(nullptr);
    if (now % 86400 > 86400 - 10) {  // the rule's day must not end before the change
        std::this_thread::sleep_for(std::chrono::seconds(11));
        now = std::time(nullptr);
    }
    std::tm utc{};
    ASSERT_NE(gmtime_r(&now, &utc), nullptr);
    const std::time_t change = now + 2;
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

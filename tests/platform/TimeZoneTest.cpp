// The local bias from each result of the zone query, and the query remembered for a second.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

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

// The query is remembered per thread for the second it was given in; the replacements below
// answer from the clock or from a file, so a stale answer shows.
std::atomic<int> g_queries{0};

ZoneInformation CountedQuery() {
    ++g_queries;
    return ZoneInformation{0, -60, 0, 0};
}

// Standard and daylight time in turn, second by second: a change at every second.
ZoneInformation AnswerForSecond(std::time_t second) {
    return second % 2 == 0 ? ZoneInformation{1, -60, 0, -60} : ZoneInformation{2, -60, 0, -60};
}

ZoneInformation ClockQuery() {
    return AnswerForSecond(std::time(nullptr));
}

std::string g_zoneFile;

// The bias written in a file, as the system's query reads the zone file.
ZoneInformation FileQuery() {
    int bias = 0;
    std::ifstream(g_zoneFile) >> bias;
    return ZoneInformation{0, bias, 0, 0};
}

void WriteZoneFile(int bias) {
    std::ofstream(g_zoneFile, std::ios::trunc) << bias << '\n';
}

class RememberedZone : public ::testing::Test {
protected:
    void TearDown() override { ReplaceTimeZoneQuery(nullptr); }
};

TEST_F(RememberedZone, TheQueryIsAskedOnceASecondAndAgainAfterAReplacement) {
    std::time_t second = 0;
    do {
        second = std::time(nullptr);
        ReplaceTimeZoneQuery(CountedQuery);
        g_queries = 0;
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(CSchedConv().GetLocalBias(), -60);
        }
    } while (std::time(nullptr) != second);  // retried if the second ended meanwhile
    EXPECT_EQ(g_queries, 1);
    ReplaceTimeZoneQuery(CountedQuery);
    CSchedConv();
    EXPECT_EQ(g_queries, 2);
}

TEST_F(RememberedZone, AChangeIsSeenAtTheFirstCallOfItsSecond) {
    ReplaceTimeZoneQuery(ClockQuery);
    std::set<int> biases;
    const std::time_t end = std::time(nullptr) + 3;
    while (std::time(nullptr) < end) {
        const std::time_t before = std::time(nullptr);
        const int bias = CSchedConv().GetLocalBias();
        if (std::time(nullptr) == before) {
            const ZoneInformation expected = AnswerForSecond(before);
            EXPECT_EQ(bias, expected.bias + (expected.state == 2 ? expected.daylightBias : 0));
            biases.insert(bias);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(biases, (std::set<int>{-60, -120}));
}

TEST_F(RememberedZone, AChangedZoneFileIsSeenWithinASecond) {
    // A name of its own, so that test runs at the same time do not share the file.
    g_zoneFile =
        ::testing::TempDir() + "remembered_zone_bias_" + std::to_string(std::random_device{}());
    WriteZoneFile(-330);
    ReplaceTimeZoneQuery(FileQuery);
    EXPECT_EQ(CSchedConv().GetLocalBias(), -330);
    WriteZoneFile(345);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(CSchedConv().GetLocalBias(), 345);
    std::remove(g_zoneFile.c_str());
}

ZoneInformation EastQuery() {
    return ZoneInformation{0, -120, 0, 0};
}

ZoneInformation WestQuery() {
    return ZoneInformation{0, 300, 0, 0};
}

// Threads asking while the query is replaced: every answer is one of the two queries', and
// after the last replacement every thread gets its answer.
TEST_F(RememberedZone, ThreadsKeepTheirOwnAnswers) {
    ReplaceTimeZoneQuery(WestQuery);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            while (!stop) {
                const int bias = CSchedConv().GetLocalBias();
                if (bias != -120 && bias != 300) {
                    ++wrong;
                }
            }
            if (CSchedConv().GetLocalBias() != 300) {
                ++wrong;
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        ReplaceTimeZoneQuery(i % 2 == 0 ? EastQuery : WestQuery);
        std::this_thread::yield();
    }
    ReplaceTimeZoneQuery(WestQuery);
    stop = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace

// The local bias from each result of the zone query, and threads asking while it is replaced.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>

#include "platform/TimeZone.h"

namespace {

using schedconv::platform::ReplaceTimeZoneQuery;
using schedconv::platform::ZoneInformation;

// Each test swaps in a query with a fixed answer and reads the bias through a CSchedConv. TearDown
// passes nullptr so that a test's query does not outlive it.
class SystemBias : public ::testing::Test {
protected:
    void TearDown() override { ReplaceTimeZoneQuery(nullptr); }

    // The replacement has to come before the construction: the default constructor takes its bias
    // from the query in force at that moment and keeps it. The parameter is a plain function
    // pointer, so a lambda passed here cannot capture.
    static int BiasFor(ZoneInformation (*query)()) {
        ReplaceTimeZoneQuery(query);
        const CSchedConv s;
        return s.GetLocalBias();
    }
};

TEST_F(SystemBias, DaylightTimeAddsTheDaylightBias) {
    // State 2 picks the last field: -60 + -60 = -120.
    EXPECT_EQ(BiasFor([] { return ZoneInformation{2, -60, 0, -60}; }), -120);
}

TEST_F(SystemBias, StandardTimeAddsTheStandardBias) {
    EXPECT_EQ(BiasFor([] { return ZoneInformation{1, -60, 0, -60}; }), -60);
    // A nonzero standard bias shows that it is really added: 300 + 15 = 315, where the 0 above
    // would hide its omission.
    EXPECT_EQ(BiasFor([] { return ZoneInformation{1, 300, 15, -60}; }), 315);
}

TEST_F(SystemBias, AZoneWithoutDaylightSavingGivesTheBiasAlone) {
    // 99 and 77 are there to show up if state 0 added either one: -330 + 99 would give -231.
    EXPECT_EQ(BiasFor([] { return ZoneInformation{0, -330, 99, 77}; }), -330);
}

TEST_F(SystemBias, AFailedQueryGivesNoOffset) {
    // -1 and 3 lie on either side of the states 0 to 2, and the biases beside them must be
    // ignored.
    EXPECT_EQ(BiasFor([] { return ZoneInformation{-1, -60, 0, -60}; }), scNoOffset);
    EXPECT_EQ(BiasFor([] { return ZoneInformation{3, -60, 0, -60}; }), scNoOffset);
}

TEST_F(SystemBias, AskedAgainOnlyWhenTheHostAsks) {
    ReplaceTimeZoneQuery([] { return ZoneInformation{0, -120, 0, 0}; });
    CSchedConv s;
    CSchedConv text("Every 5 minute(s), Mon, all day");
    EXPECT_EQ(text.GetLocalBias(), -120);
    // Both objects were built under the first query, so s holds -120 until scSystemBias makes it
    // ask again.
    ReplaceTimeZoneQuery([] { return ZoneInformation{0, 60, 0, 0}; });
    EXPECT_EQ(s.GetLocalBias(), -120);
    s.SetLocalBias(scSystemBias);
    EXPECT_EQ(s.GetLocalBias(), 60);
    // The eight-argument constructor asks only for scSystemBias.
    EXPECT_EQ(CSchedConv(5, scMonday, scMonday, 0, 0, false, 0, scSystemBias).GetLocalBias(), 60);
    // An explicit bias is kept as given, although the query would answer 60.
    EXPECT_EQ(CSchedConv(5, scMonday, scMonday, 0, 0, false, 0, 7).GetLocalBias(), 7);
}

class RememberedZone : public ::testing::Test {
protected:
    void TearDown() override { ReplaceTimeZoneQuery(nullptr); }
};

ZoneInformation EastQuery() {
    return ZoneInformation{0, -120, 0, 0};
}

ZoneInformation WestQuery() {
    return ZoneInformation{0, 300, 0, 0};
}

// Threads asking while the query is replaced: every answer is one of the two queries', and
// after the last replacement every thread gets its answer.
TEST_F(RememberedZone, ThreadsKeepTheirOwnAnswers) {
    // Installed before any thread starts, so that no thread can get the machine's own bias and
    // count it as wrong.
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
            // The flag is raised only after the final replacement, so a thread that has left the
            // loop must get 300; -120 would be a stale answer.
            if (CSchedConv().GetLocalBias() != 300) {
                ++wrong;
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        ReplaceTimeZoneQuery(i % 2 == 0 ? EastQuery : WestQuery);
        std::this_thread::yield();
    }
    // The loop already ends on WestQuery (i = 199 is odd); this call keeps 300 the final answer
    // whatever the number of rounds.
    ReplaceTimeZoneQuery(WestQuery);
    stop = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace

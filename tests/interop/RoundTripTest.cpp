// Export and import through the public header: cron lines and systemd calendar events that
// export says are exact import back to a schedule with the same runs.
#include <cstdio>
#include <ctime>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <schedconv/Interop.h>
#include <schedconv/SchedConv.h>

#include "support/AllDay.h"

namespace {

constexpr std::time_t kDay = 86400;
// 2026-01-01 00:00 UTC; the runs are compared from a random instant of the two years after.
constexpr std::time_t kYearStart = 1767225600;

// The runs in (from, from + 15 days], or the first difference.
::testing::AssertionResult SameRuns(const CSchedConv& a, const CSchedConv& b, std::time_t from) {
    const std::time_t until = from + 15 * kDay;
    std::time_t at = from;
    while (true) {
        std::time_t runA = 0;
        std::time_t runB = 0;
        const bool hasA = a.GetNextRun(at, runA) && runA <= until;
        const bool hasB = b.GetNextRun(at, runB) && runB <= until;
        if (!hasA && !hasB) {
            return ::testing::AssertionSuccess();
        }
        if (hasA != hasB || runA != runB) {
            return ::testing::AssertionFailure()
                   << "after " << at << " the export runs at " << (hasA ? runA : -1)
                   << " and the import at " << (hasB ? runB : -1);
        }
        at = runA;
    }
}

// Whole-day windows of every spelling and 24:00 - 00:00 come up often enough to be met.
void RandomWindow(std::mt19937& random, int& startMin, int& endMin) {
    const int start = static_cast<int>(random() % 1440);
    switch (random() % 8) {
        case 0:
            startMin = start;
            endMin = start;
            break;
        case 1:
            startMin = start;
            endMin = (start + 1439) % 1440;
            break;
        case 2:
            startMin = 1440;
            endMin = 0;
            break;
        default:
            startMin = static_cast<int>(random() % 1441);
            endMin = static_cast<int>(random() % 1441);
    }
}

TEST(RoundTripTest, ExactExportsImportBackWithTheSameRuns) {
    std::mt19937 random(20261222);
    // Divisors of the day and not, of a day and more, of a span of several days and longer.
    const int intervals[] = {1,   5,    7,    15,   20,   45,   60,   90,   100,  719,
                             720, 1439, 1440, 1441, 2000, 2880, 4320, 7200, 7201, 10080};
    int refused = 0;
    for (int i = 0; i < 1500; ++i) {
        const int freq = i % 3 == 0 ? intervals[random() % std::size(intervals)]
                                    : static_cast<int>(random() % 10080) + 1;
        int startMin = 0;
        int endMin = 0;
        RandomWindow(random, startMin, endMin);
        // Fixed offsets, exported in UTC; and local time, in the tests' zone (UTC).
        const bool gmtTime = random() % 5 != 0;
        const int gmtMin = gmtTime ? static_cast<int>(random() % 1501) - 720 : 0;
        const CSchedConv schedule(freq, static_cast<scWeekDay>(random() % 7 + 1),
                                  static_cast<scWeekDay>(random() % 7 + 1), startMin, endMin,
                                  gmtTime, gmtMin, scSystemBias);
        ASSERT_TRUE(schedule.IsValid());
        std::string text;
        schedule.GetString(text);
        const std::time_t from = kYearStart + static_cast<std::time_t>(random() % (730 * kDay));
        for (const scRuleFormat format : {scCronRules, scSystemdRules}) {
            CSchedConvRules rules;
            ASSERT_TRUE(ExportSchedConv(schedule, format, from, rules)) << text;
            // In UTC, and in a local zone without clock changes, every export is exact.
            ASSERT_TRUE(rules.m_Exact) << text << ": " << rules.m_Note;
            EXPECT_EQ(rules.m_UTC, gmtTime) << text;
            CSchedConv imported;
            CSchedConvImportResult result;
            if (gmtTime) {
                // Rules in UTC read at the schedule's own offset give its runs too.
                CSchedConv atOffset;
                ASSERT_EQ(ImportSchedConv(rules.m_Rules, format, true, gmtMin, atOffset, result), 0)
                    << text << ": " << result.m_Reason;
                EXPECT_TRUE(SameRuns(schedule, atOffset, from)) << text;
                // And they say they are in UTC: read without an offset, as a daemon reads
                // them, they give a schedule at GMT+00:00, never one in local time.
                CSchedConv asWritten;
                if (ImportSchedConv(rules.m_Rules, format, false, 0, asWritten, result) == 0) {
                    EXPECT_TRUE(asWritten.IsGMT_Time()) << text << " (format " << format << ")";
                    EXPECT_EQ(asWritten.GetGMT_Min(), 0) << text;
                    EXPECT_TRUE(SameRuns(schedule, asWritten, from)) << text;
                }
            }
            if (ImportSchedConv(rules.m_Rules, format, rules.m_UTC, 0, imported, result) != 0) {
                // Refused only where a span opening at midnight holds runs 1438 minutes or more
                // after it, moved off midnight by the offset: no GMT+00:00 schedule has those
                // runs, as a whole-day span opens at midnight. Those that step on across a
                // midnight of several days are refused for their days or times, and others for
                // lacking a window.
                const bool wholeDay = ShownAsAllDay(startMin, endMin);
                const int days =
                    (schedule.GetEndDay(false) - schedule.GetStartDay(false) + 7) % 7 + 1;
                const int length = wholeDay ? 1440 * days : endMin == 0 ? 1440 : endMin;
                const int lastRun = (length - 1) - (length - 1) % freq;
                const bool acrossMidnight = wholeDay && days > 1 && 1440 % freq != 0;
                EXPECT_TRUE(gmtTime && gmtMin != 0 && (wholeDay || startMin == 1440) &&
                            lastRun >= 1438)
                    << text << " as " << rules.m_Rules.front() << ": " << result.m_Reason;
                if (!acrossMidnight) {
                    EXPECT_NE(result.m_Reason.find("a window of a whole day opens at 00:00"),
                              std::string::npos)
                        << text << ": " << result.m_Reason;
                }
                ++refused;
                continue;
            }
            std::string importedText;
            imported.GetString(importedText);
            EXPECT_EQ(imported.IsGMT_Time(), gmtTime) << importedText;
            EXPECT_TRUE(SameRuns(schedule, imported, from))
                << text << " (format " << format << ") imported as " << importedText;
        }
    }
    std::printf("%d of 3000 refused\n", refused);
}

}  // namespace

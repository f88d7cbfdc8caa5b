// Several threads, each with records of its own, parse, render and translate while they share
// the host's stock log, and the host keeps swapping its log object. Every report must land
// whole in exactly one of the two logs.
#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <quarnlog/QuarnLog.h>
#include <schedconv/SchedConv.h>

#include "support/CountingLog.h"
#include "support/RecordingLog.h"

namespace {

const char* const kRefusedText = "Every 5 minute(s), Mon - fri, all day";

// Each round raises exactly two reports: one refused text, one interval out of range.
void Round(int thread, int round) {
    const char* const texts[] = {
        "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00",
        "Every 1:30 hour(s), all week, all day",
        "Every 2 hour(s), Sat, 22:00 - 06:00, GMT-05:30",
    };
    const char* const text = texts[(thread + round) % 3];
    CSchedConv record(text);
    std::string rendered;
    record.GetString(rendered);
    CSchedConv back;
    back.SetLocalBias(-60 * (thread % 5));
    EXPECT_EQ(back.SetString(rendered.c_str()), 0);
    int freq, startMin, endMin;
    scWeekDay startDay, endDay;
    back.GetSchedule(freq, startDay, endDay, startMin, endMin, true);
    if (back.IsGMT_Time()) {
        EXPECT_TRUE(startMin >= 0 && startMin <= 1439 && endMin >= 0 && endMin <= 1439);
    }
    EXPECT_EQ(back.SetString(kRefusedText), 1);
    back.SetFreq(0);
}

TEST(ConcurrentUse, ReportsFromManyThreadsLandWholeInOneLogWhileTheHostSwapsIt) {
    // The two lines every report names, taken from a single-threaded run first.
    std::set<std::string> expectedLines;
    {
        RecordingLog recording;
        CSchedConv record;
        record.SetString(kRefusedText);
        record.SetFreq(0);
        for (const LogRecord& r : recording.Records()) {
            expectedLines.insert(r.file + ":" + std::to_string(r.line) +
                                 ": error: ** QUARN ASSRETION FAILED **");
        }
        ASSERT_EQ(recording.Count(), 2u);
    }
    ASSERT_EQ(expectedLines.size(), 2u);

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    CQuarnStreamLog stream(file);
    CountingLog counting;
    CQuarnLogIfs* const previous = SetQuarnLogInstance(&stream);

    constexpr int kThreads = 6;
    constexpr int kRounds = 1000;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([t, &running] {
            for (int round = 0; round < kRounds; ++round) {
                Round(t, round);
            }
            --running;
        });
    }
    // The host alternates between its two objects while the workers report; the log in
    // place is never null, so no report can be lost.
    long swaps = 0;
    while (running.load() > 0) {
        SetQuarnLogInstance(swaps % 2 == 0 ? static_cast<CQuarnLogIfs*>(&counting) : &stream);
        ++swaps;
        std::this_thread::yield();
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    SetQuarnLogInstance(previous);

    stream.Flush();
    const std::string text = ReadAll(file);
    std::fclose(file);
    long lines = 0;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        const std::string line = text.substr(start, end - start);
        ASSERT_EQ(expectedLines.count(line), 1u) << "torn or foreign record: " << line;
        ++lines;
    }
    EXPECT_EQ(start, text.size()) << "the output does not end with a whole record";
    EXPECT_EQ(lines + counting.Records(), 2L * kThreads * kRounds);
    std::printf("%ld swaps; %ld reports in the stream log, %ld in the counting log\n", swaps, lines,
                counting.Records());
}

}  // namespace

// The log service: acquisitions, replacing the object while it is in use, and the stock log.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <quarnlog/QuarnLog.h>

#include "support/CountingLog.h"

namespace {

// Runs a scenario on a thread of its own. One that has not finished in time is deadlocked; its
// threads can never be joined, so the whole program stops with a message rather than hang.
void WithinDeadline(const char* scenario, std::function<void()> steps) {
    std::packaged_task<void()> task(std::move(steps));
    std::future<void> finished = task.get_future();
    std::thread runner(std::move(task));
    if (finished.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        std::fprintf(stderr, "%s: still blocked after 30 s: deadlock\n", scenario);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    runner.join();
    finished.get();
}

TEST(QuarnLog, NoObjectUntilTheHostInstallsOne) {
    EXPECT_EQ(GetQuarnLogInstance(), nullptr);
    DeleteQuarnLogInstance();  // holding nothing: no effect
    CountingLog log;
    EXPECT_EQ(SetQuarnLogInstance(&log), nullptr);
    CQuarnLogIfs* got = GetQuarnLogInstance();
    EXPECT_EQ(got, &log);
    DeleteQuarnLogInstance();
    EXPECT_EQ(SetQuarnLogInstance(&log), nullptr);  // still installed: nothing to destroy
    EXPECT_EQ(SetQuarnLogInstance(nullptr), &log);
    EXPECT_EQ(GetQuarnLogInstance(), nullptr);
}

TEST(QuarnLog, ReplacingWaitsForOtherThreadsThatHoldTheOldObject) {
    CountingLog first;
    CountingLog second;
    SetQuarnLogInstance(&first);
    std::atomic<bool> acquired{false};
    std::atomic<bool> released{false};
    std::thread reporter([&] {
        CQuarnLogIfs* log = GetQuarnLogInstance();
        acquired = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        log->Log(__FILE__, __LINE__, 3, "late");
        released = true;
        DeleteQuarnLogInstance();
    });
    while (!acquired) {
        std::this_thread::yield();
    }
    // Only once the reporter is done with `first` may the host destroy it.
    EXPECT_EQ(SetQuarnLogInstance(&second), &first);
    EXPECT_TRUE(released);
    EXPECT_EQ(first.Records(), 1);
    reporter.join();
    EXPECT_EQ(GetQuarnLogInstance(), &second);
    DeleteQuarnLogInstance();
    SetQuarnLogInstance(nullptr);
}

TEST(QuarnLog, AReleaseEndsTheAcquisitionOfTheObjectThatThreadGot) {
    CountingLog first;
    CountingLog second;
    SetQuarnLogInstance(&first);
    ASSERT_EQ(GetQuarnLogInstance(), &first);
    // The holder itself replaces the object: it is not kept waiting for its own acquisition.
    EXPECT_EQ(SetQuarnLogInstance(&second), &first);
    DeleteQuarnLogInstance();  // ends the hold on `first`
    std::thread other([] { EXPECT_EQ(SetQuarnLogInstance(nullptr) != nullptr, true); });
    other.join();
}

// Two threads hold p. One replaces it by q, the host puts p back, the other replaces it by r:
// neither may wait for the other's acquisition, and neither may be handed p to destroy.
TEST(QuarnLog, SettersThatHoldAnAcquisitionNeverWaitForEachOther) {
    CountingLog p;
    CountingLog q;
    CountingLog r;
    SetQuarnLogInstance(&p);
    CQuarnLogIfs* fromA = &p;
    CQuarnLogIfs* fromHost = nullptr;
    CQuarnLogIfs* fromB = &p;
    WithinDeadline("two holders replacing the object", [&] {
        std::promise<void> bHolds, aReplaced, reinstalled, bReplaced;
        std::thread b([&] {
            EXPECT_EQ(GetQuarnLogInstance(), &p);
            bHolds.set_value();
            reinstalled.get_future().wait();
            fromB = SetQuarnLogInstance(&r);  // a still holds p
            bReplaced.set_value();
            DeleteQuarnLogInstance();
        });
        std::thread a([&] {
            bHolds.get_future().wait();
            EXPECT_EQ(GetQuarnLogInstance(), &p);
            fromA = SetQuarnLogInstance(&q);  // b holds p
            aReplaced.set_value();
            bReplaced.get_future().wait();
            DeleteQuarnLogInstance();
        });
        aReplaced.get_future().wait();
        fromHost = SetQuarnLogInstance(&p);
        reinstalled.set_value();
        a.join();
        b.join();
    });
    EXPECT_EQ(fromA, nullptr);
    EXPECT_EQ(fromHost, &q);
    EXPECT_EQ(fromB, nullptr);
    EXPECT_EQ(SetQuarnLogInstance(nullptr), &r);
}

// Setters that hold nothing wait for a reporter's acquisition of p while the host puts p back
// in between; whatever the order, every object comes back exactly once, and p only after the
// reporter has let go of it.
TEST(QuarnLog, EveryReplacedObjectComesBackOnceHoweverSwapsInterleave) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        CountingLog p;
        CountingLog q;
        CountingLog r;
        SetQuarnLogInstance(&p);
        std::vector<CQuarnLogIfs*> handedBack;
        WithinDeadline("setters waiting across a reinstall", [&] {
            std::promise<void> holds, release;
            std::atomic<bool> released{false};
            std::thread reporter([&] {
                EXPECT_EQ(GetQuarnLogInstance(), &p);
                holds.set_value();
                release.get_future().wait();
                released = true;
                DeleteQuarnLogInstance();
            });
            holds.get_future().wait();
            CQuarnLogIfs* fromFirst = nullptr;
            CQuarnLogIfs* fromSecond = nullptr;
            std::thread first([&] { fromFirst = SetQuarnLogInstance(&q); });
            std::this_thread::sleep_for(std::chrono::milliseconds(attempt % 3));
            CQuarnLogIfs* const fromHost = SetQuarnLogInstance(&p);
            std::thread second([&] { fromSecond = SetQuarnLogInstance(&r); });
            std::this_thread::sleep_for(std::chrono::milliseconds(attempt % 2));
            release.set_value();
            first.join();
            second.join();
            reporter.join();
            EXPECT_TRUE(released);
            handedBack = {fromFirst, fromHost, fromSecond, SetQuarnLogInstance(nullptr)};
        });
        handedBack.erase(std::remove(handedBack.begin(), handedBack.end(), nullptr),
                         handedBack.end());
        std::sort(handedBack.begin(), handedBack.end());
        std::vector<CQuarnLogIfs*> all = {&p, &q, &r};
        std::sort(all.begin(), all.end());
        ASSERT_EQ(handedBack, all) << "attempt " << attempt;
    }
}

TEST(QuarnLog, AcquisitionsAcrossTooManyChangesAreRefused) {
    CountingLog logs[2];
    SetQuarnLogInstance(&logs[0]);
    int taken = 0;
    for (int i = 0; i < 20; ++i) {
        if (GetQuarnLogInstance() == nullptr) {
            break;
        }
        ++taken;
        // Only this thread holds it: handed back at once.
        EXPECT_EQ(SetQuarnLogInstance(&logs[(i + 1) % 2]), &logs[i % 2]);
    }
    EXPECT_EQ(taken, 16);
    for (int i = 0; i < taken; ++i) {
        DeleteQuarnLogInstance();
    }
    EXPECT_EQ(GetQuarnLogInstance(), &logs[taken % 2]);  // all ended: acquisitions work again
    DeleteQuarnLogInstance();
    SetQuarnLogInstance(nullptr);
}

TEST(QuarnLog, SwappingWhileManyThreadsReportNeverUsesAFreedObject) {
    constexpr int kThreads = 8;
    constexpr int kReports = 2000;
    std::atomic<bool> stop{false};
    std::vector<std::thread> reporters;
    for (int t = 0; t < kThreads; ++t) {
        reporters.emplace_back([&] {
            for (int i = 0; i < kReports; ++i) {
                if (CQuarnLogIfs* log = GetQuarnLogInstance()) {
                    log->Log(__FILE__, __LINE__, 3, "report %d", i);
                    DeleteQuarnLogInstance();
                }
            }
        });
    }
    std::thread host([&] {
        while (!stop) {
            auto* log = new CountingLog;  // destroyed as soon as it is handed back
            delete static_cast<CountingLog*>(SetQuarnLogInstance(log));
        }
        delete static_cast<CountingLog*>(SetQuarnLogInstance(nullptr));
    });
    for (std::thread& reporter : reporters) {
        reporter.join();
    }
    stop = true;
    host.join();
    EXPECT_EQ(GetQuarnLogInstance(), nullptr);
}

TEST(StreamLog, WritesEachRecordAsOneLine) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    CQuarnStreamLog log(file);
    log.Log("/src/a.cpp", 12, 3, "** %s **\n", "FAILED");
    log.Log("/src/b.cpp", 7, 1, "two\nlines");
    log.Flush();
    EXPECT_EQ(ReadAll(file), "/src/a.cpp:12: error: ** FAILED **\n/src/b.cpp:7: info: two lines\n");
    std::fclose(file);
}

TEST(StreamLog, DropsRecordsBelowTheThreshold) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    CQuarnStreamLog log(file);
    log.SetThreshold(2);
    EXPECT_EQ(log.GetThreshold(), 2);
    log.Log("f", 1, 1, "dropped");
    log.Log("f", 2, 2, "kept");
    log.Flush();
    EXPECT_EQ(ReadAll(file), "f:2: warning: kept\n");
    std::fclose(file);
}

TEST(StreamLog, RecordsFromManyThreadsStayWhole) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    CQuarnStreamLog log(file);
    constexpr int kThreads = 8;
    constexpr int kRecords = 500;
    const std::string payload(200, 'x');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRecords; ++i) {
                log.Log("file", t, 3, "%s", payload.c_str());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    log.Flush();
    const std::string text = ReadAll(file);
    std::fclose(file);
    std::size_t lines = 0;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        const std::string line = text.substr(start, end - start);
        ASSERT_EQ(line.substr(line.size() - payload.size()), payload);
        ASSERT_EQ(line.rfind("file:", 0), 0u) << line;
        ++lines;
    }
    EXPECT_EQ(start, text.size());
    EXPECT_EQ(lines, static_cast<std::size_t>(kThreads * kRecords));
}

}  // namespace

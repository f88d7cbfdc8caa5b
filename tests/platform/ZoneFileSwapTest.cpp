// The machine's zone changed under a running host: with TZ unset, the file /etc/localtime
// names is replaced while threads that have asked before keep asking. Each sees the new zone,
// bias and runs alike, within about a second. The file is replaced by bind mounts in a mount
// namespace of the test's own, so the machine's zone is never touched: that needs root, and
// without it the test fails (CI runs it as root).
#include <sched.h>
#include <sys/mount.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>

namespace {

// 2024-01-01 00:10 UTC; the next hourly run is at 00:30 UTC in Asia/Kolkata (+05:30), at
// 01:00 UTC in Asia/Tokyo (+09:00).
constexpr std::time_t kAfter = 1704067800;
constexpr std::time_t kKolkataRun = 1704069000;
constexpr std::time_t kTokyoRun = 1704070800;

std::string g_zoneFile;  // the file /etc/localtime names
std::string g_setUpFault;

struct Answer {
    int bias;
    std::time_t next;
};

Answer Ask() {
    const CSchedConv hourly(60, scSunday, scSaturday, 0, 1440, false, 0, 0);
    std::time_t next = 0;
    if (!hourly.GetNextRun(kAfter, next)) {
        next = -1;
    }
    return {CSchedConv().GetLocalBias(), next};
}

// Mounts a copy of the zone over the machine's zone file, on top of any earlier one.
bool ShowZone(const char* zone) {
    const std::string copy = ::testing::TempDir() + "schedconv_swap_" + zone[0] + zone[5];
    {
        std::ifstream in(std::string("/usr/share/zoneinfo/") + zone, std::ios::binary);
        std::ofstream out(copy, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
        if (!in || !out) {
            return false;
        }
    }
    return mount(copy.c_str(), g_zoneFile.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

TEST(ZoneFileSwap, EveryThreadSeesTheNewZoneWithinASecond) {
    ASSERT_EQ(g_setUpFault, "");
    ASSERT_TRUE(ShowZone("Asia/Kolkata"));
    ASSERT_EQ(unsetenv("TZ"), 0);

    // A thread that asked before the change keeps asking; another asks only after it.
    std::atomic<bool> asked{false};
    std::atomic<bool> swapped{false};
    std::atomic<bool> stop{false};
    std::atomic<long> millisecondsToSee{-1};
    Answer before{};
    std::thread host([&] {
        before = Ask();
        asked = true;
        while (!swapped) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const auto start = std::chrono::steady_clock::now();
        while (!stop) {
            const Answer now = Ask();
            if (now.bias == -540 && now.next == kTokyoRun) {
                millisecondsToSee = std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start)
                                        .count();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    while (!asked) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const Answer mainBefore = Ask();
    EXPECT_EQ(mainBefore.bias, -330);
    EXPECT_EQ(mainBefore.next, kKolkataRun);

    ASSERT_TRUE(ShowZone("Asia/Tokyo"));
    swapped = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    stop = true;
    host.join();
    EXPECT_EQ(before.bias, -330);
    EXPECT_EQ(before.next, kKolkataRun);
    EXPECT_GE(millisecondsToSee, 0) << "the thread kept the old zone";
    EXPECT_LE(millisecondsToSee, 1500) << "until the thread saw the new zone";

    const Answer mainAfter = Ask();
    EXPECT_EQ(mainAfter.bias, -540);
    EXPECT_EQ(mainAfter.next, kTokyoRun);
    Answer fresh{};
    std::thread([&] { fresh = Ask(); }).join();
    EXPECT_EQ(fresh.bias, -540);
    EXPECT_EQ(fresh.next, kTokyoRun);
}

}  // namespace

// A mount namespace of the process's own, whose mounts do not propagate to the machine's, set
// up before any thread starts.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    char target[PATH_MAX];
    if (unshare(CLONE_NEWNS) != 0) {
        g_setUpFault =
            std::string("no mount namespace of its own (needs root): ") + std::strerror(errno);
    } else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        g_setUpFault = std::string("mounts not made private: ") + std::strerror(errno);
    } else if (realpath("/etc/localtime", target) == nullptr) {
        g_setUpFault = std::string("/etc/localtime names no file: ") + std::strerror(errno);
    } else {
        g_zoneFile = target;
    }
    return RUN_ALL_TESTS();
}

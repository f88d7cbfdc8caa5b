// A host whose thread_local objects report as their threads end, while another thread keeps
// swapping the log object, and the main thread's own as the process ends. Every report must
// reach one of the two stock logs, which write to standard error.
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <quarnlog/QuarnLog.h>
#include <schedconv/SchedConv.h>

namespace {

void Report() {
    CSchedConv schedule;
    schedule.SetFreq(0);  // out of range: one report
}

struct ReportsAtThreadExit {
    ~ReportsAtThreadExit() { Report(); }
};

void ReportAtThreadExit() {
    thread_local ReportsAtThreadExit reporter;
    static_cast<void>(reporter);
}

CQuarnStreamLog g_first;
CQuarnStreamLog g_second;

}  // namespace

int main() {
    SetQuarnLogInstance(&g_first);
    constexpr int kThreads = 8;
    std::atomic<bool> done{false};
    std::thread swapper([&done] {
        for (long swap = 0; !done.load(); ++swap) {
            SetQuarnLogInstance(swap % 2 == 0 ? &g_second : &g_first);
        }
        SetQuarnLogInstance(&g_first);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            ReportAtThreadExit();
            // Half the threads use the log service first in their thread_local destructor.
            if (t % 2 == 0) {
                Report();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    done = true;
    swapper.join();
    ReportAtThreadExit();  // the main thread's, after main returns
    std::fprintf(stderr, "main returns\n");
    return 0;
}

// A host whose global objects report while the process starts and while it ends, before and
// after the log service's own state came to be, and after the stock log that the host never
// uninstalls has been destroyed. Each line of standard error names the phase of the report
// that follows it, if any reaches the log.
#include <cstdio>

#include <quarnlog/QuarnLog.h>
#include <schedconv/SchedConv.h>

namespace {

void Report(const char* phase) {
    std::fprintf(stderr, "%s\n", phase);
    CSchedConv schedule;
    schedule.SetFreq(0);  // out of range: one report
}

// Constructed before the log, so destroyed after it: the log has removed itself by then.
struct DestroyedAfterTheLog {
    ~DestroyedAfterTheLog() { Report("destroyed after the log"); }
} g_destroyedAfterTheLog;

CQuarnStreamLog g_log;  // standard error

// Constructed before anything uses the log service, so destroyed after whatever state the
// service builds on first use.
struct DestroyedAfterTheServiceState {
    ~DestroyedAfterTheServiceState() { Report("destroyed after the service's first use"); }
} g_destroyedAfterTheServiceState;

struct Installer {
    Installer() { SetQuarnLogInstance(&g_log); }
} g_installer;

struct ReportsInBothPhases {
    ReportsInBothPhases() { Report("static initialisation"); }
    ~ReportsInBothPhases() { Report("static destruction"); }
} g_reportsInBothPhases;

}  // namespace

int main() {
    Report("main");
    return 0;  // the log stays installed
}

// Import of rule sets as operators write them, into a fresh schedule each time: office hours in
// the machine's zone (UTC here, no clock changes), the same in a named zone whose changes of the
// clock are read for exactness, and events in UTC.
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <schedconv/Interop.h>
#include <schedconv/SchedConv.h>

#include "AllocationCounter.h"

namespace {

using schedconv::bench::AllocationReport;

void BM_Import(benchmark::State& state, scRuleFormat format, std::vector<std::string> rules) {
    setenv("TZ", "UTC0", 1);
    tzset();
    const AllocationReport report(state);
    for (auto _ : state) {
        CSchedConv schedule;
        CSchedConvImportResult result;
        benchmark::DoNotOptimize(ImportSchedConv(rules, format, false, 0, schedule, result));
        benchmark::DoNotOptimize(schedule);
    }
}

BENCHMARK_CAPTURE(BM_Import, cron_office, scCronRules,
                  std::vector<std::string>{"*/20 8-16 * * 1-5"});
BENCHMARK_CAPTURE(BM_Import, cron_berlin, scCronRules,
                  std::vector<std::string>{"CRON_TZ=Europe/Berlin", "*/20 8-16 * * 1-5"});
BENCHMARK_CAPTURE(BM_Import, systemd_utc, scSystemdRules,
                  std::vector<std::string>{"Mon..Fri *-*-* 08..16:00/20:00 UTC"});

}  // namespace

// Export of a fixed-offset schedule to each format, into fresh rules each time, beside
// BM_GetStringFresh (the rendering of the same record): the example, and a schedule that
// needs many lines.
#include <ctime>

#include <benchmark/benchmark.h>
#include <schedconv/Interop.h>
#include <schedconv/SchedConv.h>

#include "AllocationCounter.h"

namespace {

using schedconv::bench::AllocationReport;

// 2026-12-18 07:15 UTC.
constexpr std::time_t kFrom = 1797578100;

void BM_Export(benchmark::State& state, scRuleFormat format, CSchedConv record) {
    const AllocationReport report(state);
    for (auto _ : state) {
        CSchedConvRules rules;
        benchmark::DoNotOptimize(ExportSchedConv(record, format, kFrom, rules));
        benchmark::DoNotOptimize(rules);
    }
}

// "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00": one line.
CSchedConv Example() {
    return CSchedConv(5, scMonday, scFriday, 480, 1020, true, 120, 0);
}
// "Every 39 minute(s), Wed - Thu, 20:21 - 19:49, GMT+06:43": 36 cron lines, the most found.
CSchedConv ManyLines() {
    return CSchedConv(39, scWednesday, scThursday, 1221, 1189, true, 403, 0);
}

BENCHMARK_CAPTURE(BM_Export, cron, scCronRules, Example());
BENCHMARK_CAPTURE(BM_Export, systemd, scSystemdRules, Example());
BENCHMARK_CAPTURE(BM_Export, rrule, scRRuleRules, Example());
BENCHMARK_CAPTURE(BM_Export, cron_36_lines, scCronRules, ManyLines());

}  // namespace

// Export of a fixed-offset schedule to each format, into fresh rules each time, beside
// BM_GetStringFresh (the rendering of the same record): the example, and schedules that need
// many lines; and a local-time span checked against the clock changes of 28 years.
#include <cstdlib>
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
// "Every 39 minute(s), Wed - Thu, 20:21 - 19:49, GMT+06:43": 36 cron lines, the most found
// for windows of at most a day.
CSchedConv ManyLines() {
    return CSchedConv(39, scWednesday, scThursday, 1221, 1189, true, 403, 0);
}
// "Every 29 minute(s), all week, all day, GMT": a span of the week, 168 cron lines.
CSchedConv WeekSpan() {
    return CSchedConv(29, scMonday, scSunday, 0, 1440, true, 0, 0);
}

// "Every 7 minute(s), Mon - Fri, all day" in Europe/Berlin: exact, its span meets no change.
void BM_ExportLocalSpan(benchmark::State& state) {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    const CSchedConv record(7, scMonday, scFriday, 0, 1440, false, 0, 0);
    const AllocationReport report(state);
    for (auto _ : state) {
        CSchedConvRules rules;
        benchmark::DoNotOptimize(ExportSchedConv(record, scCronRules, kFrom, rules));
        benchmark::DoNotOptimize(rules);
    }
}
BENCHMARK(BM_ExportLocalSpan);

BENCHMARK_CAPTURE(BM_Export, cron, scCronRules, Example());
BENCHMARK_CAPTURE(BM_Export, systemd, scSystemdRules, Example());
BENCHMARK_CAPTURE(BM_Export, rrule, scRRuleRules, Example());
BENCHMARK_CAPTURE(BM_Export, cron_36_lines, scCronRules, ManyLines());
BENCHMARK_CAPTURE(BM_Export, cron_week_span, scCronRules, WeekSpan());

}  // namespace

// The peer: libical reading and writing the recurrence rule equivalent to the example
// schedule, every 5 minutes, Monday to Friday, from 08:00 until 17:00.
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <libical/ical.h>

#include "AllocationCounter.h"

namespace {

using schedconv::bench::AllocationReport;

// The hours stop at 16 because each one covers all its minutes: the last run of a day is 16:55,
// and 17:00 is left out.
constexpr const char kRule[] =
    "FREQ=MINUTELY;INTERVAL=5;BYDAY=MO,TU,WE,TH,FR;BYHOUR=8,9,10,11,12,13,14,15,16";

void BM_LibicalParse(benchmark::State& state) {
    const char* text = kRule;
    if (icalrecurrencetype_from_string(text).freq != ICAL_MINUTELY_RECURRENCE) {
        state.SkipWithError("libical does not read the rule");
        return;
    }
    const AllocationReport report(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        struct icalrecurrencetype rule = icalrecurrencetype_from_string(text);
        benchmark::DoNotOptimize(rule);
    }
}
BENCHMARK(BM_LibicalParse);

void BM_LibicalFormat(benchmark::State& state) {
    // Parsed once before the report starts, so that only the formatting is counted.
    struct icalrecurrencetype rule = icalrecurrencetype_from_string(kRule);
    const AllocationReport report(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rule);
        char* text = icalrecurrencetype_as_string_r(&rule);
        benchmark::DoNotOptimize(text);
        // The _r variant hands its buffer to the caller, so each iteration must free it or the
        // loop would leak. The time measured therefore includes the release as well as the
        // writing.
        icalmemory_free_buffer(text);
    }
}
BENCHMARK(BM_LibicalFormat);

}  // namespace

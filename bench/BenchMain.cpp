// The suite's entry point: proves that allocations inside the shared library are counted,
// then runs the benchmarks, five repetitions each unless the command line says otherwise.
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <schedconv/SchedConv.h>

#include "AllocationCounter.h"

namespace {

// Rendering into an empty string makes exactly one allocation inside libschedconv: if it is
// not seen, every allocs/op figure of the suite would be too low.
bool LibraryAllocationsAreCounted() {
    const CSchedConv record(5, scMonday, scFriday, 480, 1020, true, 120, 0);
    const std::uint64_t before = schedconv::bench::AllocationCount();
    {
        std::string text;
        record.GetString(text);
        benchmark::DoNotOptimize(text);
    }
    return schedconv::bench::AllocationCount() - before == 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (!LibraryAllocationsAreCounted()) {
        std::fprintf(stderr, "allocations inside libschedconv are not counted\n");
        return 1;
    }
    // Defaults first, so that the same flags given on the command line win.
    std::vector<char*> arguments{argv[0]};
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    // Each benchmark first runs unmeasured for a while, so that the first of a run is not
    // measured while the processor is still waking up.
    char warmUp[] = "--benchmark_min_warmup_time=0.2";
    arguments.push_back(repetitions);
    arguments.push_back(aggregatesOnly);
    arguments.push_back(warmUp);
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    benchmark::AddCustomContext("malloc counted",
                                schedconv::bench::CountsMalloc() ? "yes" : "operator new only");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

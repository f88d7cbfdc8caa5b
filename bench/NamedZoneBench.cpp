// Named zones beside fixed offsets: the next run of one schedule in Europe/Berlin and at
// GMT+01:00, reading and writing its text with the zone (already loaded) and with the offset,
// and the first load of each zone of the database. Each reports its heap
// allocations per iteration ("allocs/op").
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <schedconv/SchedConv.h>

#include "AllocationCounter.h"

namespace {

using schedconv::bench::AllocationReport;

// 2024-01-01 was a Monday.
constexpr std::time_t kMondayMorning = 1704096000 + 8 * 3600 + 150;     // 08:02:30
constexpr std::time_t kFridayAfternoon = 1704441600 + 15 * 3600 + 150;  // 15:02:30

constexpr const char kOffsetText[] = "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+01:00";
constexpr const char kZoneText[] = "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin";

// The first argument: 0 a fixed offset, 1 the named zone; the second: 0 Monday morning, 1
// Friday afternoon (the weekend to cross).
void BM_NextRunNamedZone(benchmark::State& state) {
    const bool named = state.range(0) != 0;
    const CSchedConv schedule(named ? kZoneText : kOffsetText);
    const std::time_t from = state.range(1) == 0 ? kMondayMorning : kFridayAfternoon;
    state.SetLabel(std::string(named ? "Europe/Berlin" : "GMT+01:00") + ", " +
                   (state.range(1) == 0 ? "Monday morning" : "Friday afternoon"));
    const AllocationReport report(state);
    for (auto _ : state) {
        std::time_t next = 0;
        benchmark::DoNotOptimize(schedule.GetNextRun(from, next));
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_NextRunNamedZone)->ArgsProduct({{0, 1}, {0, 1}});

void BM_SetStringNamedZone(benchmark::State& state, const char* text) {
    CSchedConv record;
    if (record.SetString(text) != 0) {  // loads the zone before the timing
        state.SkipWithError("the text is not read");
        return;
    }
    const AllocationReport report(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(record.SetString(text));
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_SetStringNamedZone, gmt_offset, kOffsetText);
BENCHMARK_CAPTURE(BM_SetStringNamedZone, europe_berlin, kZoneText);

void BM_GetStringNamedZone(benchmark::State& state, const char* text) {
    const CSchedConv record(text);
    std::string out;
    record.GetString(out);
    const AllocationReport report(state);
    for (auto _ : state) {
        record.GetString(out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_GetStringNamedZone, gmt_offset, kOffsetText);
BENCHMARK_CAPTURE(BM_GetStringNamedZone, europe_berlin, kZoneText);

// The database's zone and link names, for first loads: each load reads the file with cctz
// and tables its changes up to 2200.
std::vector<std::string> DatabaseNames() {
    std::vector<std::string> names;
    std::ifstream source("/usr/share/zoneinfo/tzdata.zi");
    std::string kind, first, second;
    for (std::string line; std::getline(source, line);) {
        std::istringstream fields(line);
        fields >> kind >> first >> second;
        if (kind == "Z" || kind == "L") {
            names.push_back(kind == "Z" ? first : second);
        }
    }
    return names;
}

// Every zone loads once per process, so the loads are timed the first time this runs (a
// warm-up included) and reported by every run as the counter "us/load".
void BM_FirstZoneLoad(benchmark::State& state) {
    static const std::vector<std::string> names = DatabaseNames();
    static const double microsecondsPerLoad = [] {
        CSchedConv record(5, scMonday, scFriday, 480, 1020, false, 0, 0);
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& name : names) {
            record.SetTimeZone(name.c_str());
            benchmark::DoNotOptimize(record.GetTimeZone());
        }
        const std::chrono::duration<double, std::micro> spent =
            std::chrono::steady_clock::now() - start;
        return names.empty() ? 0.0 : spent.count() / static_cast<double>(names.size());
    }();
    if (names.empty()) {
        state.SkipWithError("no zone list: /usr/share/zoneinfo/tzdata.zi is missing");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(microsecondsPerLoad);
    }
    state.counters["us/load"] = microsecondsPerLoad;
    state.counters["zones"] = static_cast<double>(names.size());
}
BENCHMARK(BM_FirstZoneLoad)->Repetitions(1)->Iterations(1);

}  // namespace

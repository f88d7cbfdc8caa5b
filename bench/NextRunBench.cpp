// Next runs: one and 100 successive, in a fixed offset and in the local zone, from a Monday
// morning and from a Friday afternoon (the weekend to cross), beside libical's iterator for
// the same rule; the first call after a change of zone; the previous run and whether a window
// is open, alike; next runs in a zone of a POSIX rule whose clock changes a day apart; next runs
// near and far inside a span of five whole days. Each
// reports its heap allocations per iteration ("allocs/op").
#include <cstdlib>
#include <ctime>
#include <string>

#include <benchmark/benchmark.h>
#include <schedconv/SchedConv.h>

#include "AllocationCounter.h"

#if SCHEDCONV_HAVE_LIBICAL
#include <libical/ical.h>
#endif

namespace {

using schedconv::bench::AllocationReport;

// 2024-01-01 was a Monday.
constexpr std::time_t kMondayMorning = 1704096000 + 8 * 3600 + 150;     // 08:02:30
constexpr std::time_t kFridayAfternoon = 1704441600 + 15 * 3600 + 150;  // 15:02:30
constexpr int kRuns = 100;

// Local zone benchmarks run in a zone with summer time.
void UseLocalZone() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
}

// Every 5 minutes, Monday to Friday, 08:00 - 17:00: in GMT, or in the local zone.
CSchedConv Schedule(bool fixed) {
    return CSchedConv(5, scMonday, scFriday, 480, 1020, fixed, 0, 0);
}

// The schedule of a benchmark whose first argument says fixed offset (1) or local zone (0).
CSchedConv ScheduleFor(const benchmark::State& state) {
    const bool fixed = state.range(0) != 0;
    if (!fixed) {
        UseLocalZone();
    }
    return Schedule(fixed);
}

std::time_t Start(const benchmark::State& state) {
    return state.range(1) == 0 ? kMondayMorning : kFridayAfternoon;
}

void Label(benchmark::State& state) {
    state.SetLabel(std::string(state.range(0) != 0 ? "fixed offset" : "local zone") + ", " +
                   (state.range(1) == 0 ? "Monday morning" : "Friday afternoon"));
}

void BM_NextRun(benchmark::State& state) {
    const CSchedConv schedule = ScheduleFor(state);
    const std::time_t from = Start(state);
    Label(state);  // before the count: the label is allocated
    const AllocationReport report(state);
    for (auto _ : state) {
        std::time_t next = 0;
        benchmark::DoNotOptimize(schedule.GetNextRun(from, next));
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_NextRun)->ArgsProduct({{1, 0}, {0, 1}});

// The first call after a change of zone, which reads the zone data again (every call here).
void BM_NextRunAfterZoneChange(benchmark::State& state) {
    const CSchedConv schedule = Schedule(false);
    const char* zones[] = {"Europe/Berlin", "Europe/Paris"};
    int i = 0;
    for (auto _ : state) {
        setenv("TZ", zones[i ^= 1], 1);
        std::time_t next = 0;
        benchmark::DoNotOptimize(schedule.GetNextRun(kMondayMorning, next));
        benchmark::DoNotOptimize(next);
    }
    UseLocalZone();
}
BENCHMARK(BM_NextRunAfterZoneChange);

// The first call in a zone the thread has not used lately: eight zones in turn (a thread
// remembers one).
void BM_NextRunInANewZone(benchmark::State& state) {
    const CSchedConv schedule = Schedule(false);
    const char* zones[] = {"Europe/Berlin", "Europe/Paris",  "Europe/Rome", "Europe/Madrid",
                           "Europe/Vienna", "Europe/Prague", "Europe/Oslo", "Europe/Warsaw"};
    unsigned i = 0;
    for (auto _ : state) {
        setenv("TZ", zones[i++ % 8], 1);
        std::time_t next = 0;
        benchmark::DoNotOptimize(schedule.GetNextRun(kMondayMorning, next));
        benchmark::DoNotOptimize(next);
    }
    UseLocalZone();
}
BENCHMARK(BM_NextRunInANewZone);

void BM_NextRun100(benchmark::State& state) {
    const CSchedConv schedule = ScheduleFor(state);
    const std::time_t from = Start(state);
    Label(state);  // before the count: the label is allocated
    {
        const AllocationReport report(state);
        for (auto _ : state) {
            std::time_t t = from;
            for (int i = 0; i < kRuns; ++i) {
                schedule.GetNextRun(t, t);
            }
            benchmark::DoNotOptimize(t);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(BM_NextRun100)->ArgsProduct({{1, 0}, {0, 1}});

void BM_PrevRun(benchmark::State& state) {
    const CSchedConv schedule = ScheduleFor(state);
    const std::time_t from = Start(state);
    Label(state);
    const AllocationReport report(state);
    for (auto _ : state) {
        std::time_t prev = 0;
        benchmark::DoNotOptimize(schedule.GetPrevRun(from, prev));
        benchmark::DoNotOptimize(prev);
    }
}
BENCHMARK(BM_PrevRun)->ArgsProduct({{1, 0}, {0, 1}});

void BM_IsActive(benchmark::State& state) {
    const CSchedConv schedule = ScheduleFor(state);
    const std::time_t at = Start(state);
    Label(state);
    const AllocationReport report(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(schedule.IsActive(at));
    }
}
BENCHMARK(BM_IsActive)->ArgsProduct({{1, 0}, {0, 1}});

// 100 successive runs of a whole-day schedule in a zone whose summer lasts one day (days 100
// and 101 of 2024 are 9 and 10 April), from the Monday before.
void BM_NextRun100PosixRule(benchmark::State& state) {
    setenv("TZ", "AAA0BBB,J100/0,J101/0", 1);
    tzset();
    const CSchedConv schedule(60, scMonday, scSunday, 0, 1440, false, 0, 0);
    const std::time_t from = 1712534400;  // 2024-04-08 00:00 UTC
    {
        const AllocationReport report(state);
        for (auto _ : state) {
            std::time_t t = from;
            for (int i = 0; i < kRuns; ++i) {
                schedule.GetNextRun(t, t);
            }
            benchmark::DoNotOptimize(t);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRuns);
    UseLocalZone();
}
BENCHMARK(BM_NextRun100PosixRule);

// A next run inside a span of five whole days ("Every 7 minute(s), Mon - Fri, all day"), near
// its opening, in its middle and near its close, and past its close to the next Monday: each
// call converts the same few days, however far the answer.
void BM_NextRunInASpan(benchmark::State& state) {
    const bool fixed = state.range(0) != 0;
    if (!fixed) {
        UseLocalZone();
    }
    const CSchedConv schedule(7, scMonday, scFriday, 0, 1440, fixed, 0, 0);
    // 2024-01-01 00:00:30, 2024-01-03 12:00:30, 2024-01-05 23:50 and 23:57 UTC.
    const std::time_t starts[] = {1704067230, 1704283230, 1704498600, 1704499020};
    const std::time_t from = starts[state.range(1)];
    static const char* const kWhere[] = {"near the opening", "in the middle", "near the close",
                                         "past the last run"};
    state.SetLabel(std::string(fixed ? "fixed offset" : "local zone") + ", " +
                   kWhere[state.range(1)]);
    const AllocationReport report(state);
    for (auto _ : state) {
        std::time_t next = 0;
        benchmark::DoNotOptimize(schedule.GetNextRun(from, next));
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_NextRunInASpan)->ArgsProduct({{1, 0}, {0, 1, 2, 3}});

#if SCHEDCONV_HAVE_LIBICAL
// The same rule for libical, from the same starts (floating times: no zone).
constexpr const char* kRule =
    "FREQ=MINUTELY;INTERVAL=5;BYDAY=MO,TU,WE,TH,FR;BYHOUR=8,9,10,11,12,13,14,15,16";

void BM_LibicalNext100(benchmark::State& state) {
    const icalrecurrencetype rule = icalrecurrencetype_from_string(kRule);
    const icaltimetype start =
        icaltime_from_string(state.range(1) == 0 ? "20240101T080500" : "20240105T150500");
    state.SetLabel(state.range(1) == 0 ? "Monday morning" : "Friday afternoon");
    {
        const AllocationReport report(state);
        for (auto _ : state) {
            icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
            icaltimetype t{};
            for (int i = 0; i < kRuns; ++i) {
                t = icalrecur_iterator_next(it);
            }
            benchmark::DoNotOptimize(t);
            icalrecur_iterator_free(it);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(BM_LibicalNext100)->ArgsProduct({{0}, {0, 1}});
#endif

}  // namespace

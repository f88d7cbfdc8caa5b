// Heap allocations counted in the benchmark binary. The binary replaces the global operator
// new and, on glibc, interposes malloc, so allocations made inside the shared libraries it
// links (libschedconv, libstdc++, C peers) are counted as well as its own.
//
// Example:
//   static void BM_Thing(benchmark::State& state) {
//       const schedconv::bench::AllocationReport report(state);  // "allocs/op" counter
//       for (auto _ : state) { ... }
//   }
#ifndef SCHEDCONV_BENCH_ALLOCATIONCOUNTER_H
#define SCHEDCONV_BENCH_ALLOCATIONCOUNTER_H

#include <cstdint>

#include <benchmark/benchmark.h>

namespace schedconv::bench {

// Heap allocations made by the calling thread so far (operator new, malloc, calloc, realloc).
std::uint64_t AllocationCount() noexcept;

// Whether malloc itself is counted here, so that C libraries' allocations show too.
bool CountsMalloc() noexcept;

// Sets the counter "allocs/op" of a benchmark to the allocations its thread made between
// construction and destruction, divided by the iterations run. Construct it before the timed
// loop and let it end after.
class AllocationReport {
public:
    explicit AllocationReport(benchmark::State& state)
        : m_State(state), m_Start(AllocationCount()) {}
    AllocationReport(const AllocationReport&) = delete;
    AllocationReport& operator=(const AllocationReport&) = delete;
    ~AllocationReport() {
        const double made = static_cast<double>(AllocationCount() - m_Start);
        m_State.counters["allocs/op"] =
            benchmark::Counter(made, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_State;
    std::uint64_t m_Start;
};

}  // namespace schedconv::bench

#endif  // SCHEDCONV_BENCH_ALLOCATIONCOUNTER_H

/*
 * Collects runs by stepping the record from one run to the next, each run found becoming the next
 * search's start.
 */
#include "Batches.h"

#include <ctime>

namespace schedconv::python {

namespace {
// A batch larger than this grows as it fills.
constexpr std::size_t kReserved = 4096;
}  // namespace

std::vector<std::int64_t> NextRuns(const CSchedConv& record, std::int64_t after, std::int64_t until,
                                   std::size_t count) {
    std::vector<std::int64_t> runs;
    runs.reserve(count < kReserved ? count : kReserved);
    std::time_t from = static_cast<std::time_t>(after);
    std::time_t next = 0;
    // The size is tested first, so a count of 0 never searches; a run equal to until ends the
    // batch and is dropped.
    while (runs.size() < count && record.GetNextRun(from, next) && next < until) {
        runs.push_back(next);
        from = next;
    }
    return runs;
}

std::vector<std::int64_t> PrevRuns(const CSchedConv& record, std::int64_t before,
                                   std::size_t count) {
    std::vector<std::int64_t> runs;
    runs.reserve(count < kReserved ? count : kReserved);
    std::time_t from = static_cast<std::time_t>(before);
    std::time_t prev = 0;
    // With no lower bound, only count or a failed search ends this loop.
    while (runs.size() < count && record.GetPrevRun(from, prev)) {
        runs.push_back(prev);
        from = prev;
    }
    return runs;
}

}  // namespace schedconv::python

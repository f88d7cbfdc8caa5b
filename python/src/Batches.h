// Runs of a record in batches: one call into the library for many runs, so that the module
// crosses into Python once a batch and can release the interpreter's lock while it works.
#ifndef SCHEDCONV_PYTHON_BATCHES_H
#define SCHEDCONV_PYTHON_BATCHES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include <schedconv/SchedConv.h>

namespace schedconv::python {

// Up to `count` runs strictly after `after` and strictly before `until`, ascending; fewer
// when the library has no more.
std::vector<std::int64_t> NextRuns(const CSchedConv& record, std::int64_t after, std::int64_t until,
                                   std::size_t count);

// Up to `count` runs strictly before `before`, descending; fewer when the library has no more.
std::vector<std::int64_t> PrevRuns(const CSchedConv& record, std::int64_t before,
                                   std::size_t count);

}  // namespace schedconv::python

#endif  // SCHEDCONV_PYTHON_BATCHES_H

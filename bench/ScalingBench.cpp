// Parse cost against text size for hostile texts: each shape at 1 KiB, 1 MiB and 16 MiB.
// The bytes/s figure is the one to compare across sizes; it stays level when the cost grows
// linearly with the text.
#include <cstddef>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <schedconv/SchedConv.h>

#include "AllocationCounter.h"

namespace {

using schedconv::bench::AllocationReport;

enum class Shape {
    kNoDelimiter,   // one field and no comma
    kHugeDayToken,  // a day token far beyond any name's width and the token bound
    kDigitRun,      // an interval number of that many digits
    kBlankRun,      // white space where a pattern has a blank
    kDelimiterRun,  // a valid text followed by nothing but commas
    kHighBytes,     // bytes 0x80 to 0xFF as the day field
};

// The hostile run of `size` bytes is most of the text; the frame around it is a few bytes.
std::string HostileText(Shape shape, std::size_t size) {
    switch (shape) {
        case Shape::kNoDelimiter:
            return std::string(size, 'a');
        case Shape::kHugeDayToken:
            return "Every 5 minute(s), " + std::string(size, 'M') + ", all day";
        case Shape::kDigitRun:
            return "Every " + std::string(size, '9') + " minute(s), Mon, all day";
        case Shape::kBlankRun:
            return "Every" + std::string(size, ' ') + "5 minute(s), Mon, all day";
        case Shape::kDelimiterRun:
            return "Every 5 minute(s), Mon, all day" + std::string(size, ',');
        case Shape::kHighBytes: {
            std::string run(size, '\0');
            for (std::size_t i = 0; i < size; ++i) {
                run[i] = static_cast<char>(0x80 + i % 0x80);
            }
            return "Every 5 minute(s), " + run + ", all day";
        }
    }
    return {};
}

// Each size parses copies of its text in turn, 64 MiB of them in all, more than the last-level
// cache holds: every parse then reads its text from memory, and the per-byte figures of the
// sizes compare the parser's growth rather than which text happens to stay in cache.
constexpr std::size_t kPoolBytes = std::size_t{64} << 20;

void BM_ParseHostile(benchmark::State& state, Shape shape) {
    const std::string text = HostileText(shape, static_cast<std::size_t>(state.range(0)));
    const std::size_t copies = (kPoolBytes + text.size() - 1) / text.size();
    const std::vector<std::string> pool(copies, text);
    CSchedConv record;
    {
        const AllocationReport report(state);
        std::size_t next = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(record.SetString(pool[next].c_str()));
            benchmark::ClobberMemory();
            next = next + 1 == copies ? 0 : next + 1;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

#define SCHEDCONV_HOSTILE(name, shape)              \
    BENCHMARK_CAPTURE(BM_ParseHostile, name, shape) \
        ->Arg(1 << 10)                              \
        ->Arg(1 << 20)                              \
        ->Arg(1 << 24)                              \
        ->Unit(benchmark::kMicrosecond)

SCHEDCONV_HOSTILE(no_delimiter, Shape::kNoDelimiter);
SCHEDCONV_HOSTILE(huge_day_token, Shape::kHugeDayToken);
SCHEDCONV_HOSTILE(digit_run, Shape::kDigitRun);
SCHEDCONV_HOSTILE(blank_run, Shape::kBlankRun);
SCHEDCONV_HOSTILE(delimiter_run, Shape::kDelimiterRun);
SCHEDCONV_HOSTILE(high_bytes, Shape::kHighBytes);

}  // namespace

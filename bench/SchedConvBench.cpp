// The library's operations on fixed inputs: reading texts of each shape the renderer writes
// and texts refused at each check, rendering, the text constructor, the local-time readout
// and copying. Each reports its heap allocations per operation.
#include <cstdlib>
#include <ctime>
#include <string>

#include <benchmark/benchmark.h>
#include <quarnlog/QuarnLog.h>
#include <schedconv/SchedConv.h>

#include "AllocationCounter.h"

namespace {

using schedconv::bench::AllocationReport;

// The text of the schedule that ExampleRecord builds from numbers: 08:00 is minute 480, 17:00 is
// minute 1020 and GMT+02:00 is 120 minutes. Change both together, or reading and rendering are no
// longer measured on the same schedule.
constexpr const char kExample[] = "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00";

CSchedConv ExampleRecord() {
    return CSchedConv(5, scMonday, scFriday, 480, 1020, true, 120, 0);
}

// The timed reading of one text, again and again, with its allocations counted.
void MeasureSetString(benchmark::State& state, CSchedConv& record, const char* text) {
    // Callers do their set-up and trial reading before this object exists, so those allocations
    // stay out of the count.
    const AllocationReport report(state);
    for (auto _ : state) {
        // Makes the compiler treat the pointer as possibly changed, so the parse cannot be worked
        // out ahead or moved out of the loop.
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(record.SetString(text));
        benchmark::ClobberMemory();
    }
}

void BM_SetString(benchmark::State& state, const char* text) {
    CSchedConv record;
    // An untimed trial reading: without it, a text that stopped being readable would silently time
    // the refusal path. SkipWithError does not leave the function, hence the return.
    if (record.SetString(text) != 0) {
        state.SkipWithError("the text is not read");
        return;
    }
    MeasureSetString(state, record, text);
}
// The renderer's shapes: each interval form, each day form, each window form, GMT or not.
BENCHMARK_CAPTURE(BM_SetString, example, kExample);
BENCHMARK_CAPTURE(BM_SetString, minutes_range_window,
                  "Every 5 minute(s), Mon - Fri, 08:00 - 17:00");
BENCHMARK_CAPTURE(BM_SetString, hours_single_day_all_day, "Every 2 hour(s), Sat, all day");
BENCHMARK_CAPTURE(BM_SetString, hours_minutes_all_week_all_day,
                  "Every 1:30 hour(s), all week, all day");
// Both ranges wrap: Saturday (7) comes after Sunday (1) in the day numbering, and 22:00 to 06:00
// runs past midnight.
BENCHMARK_CAPTURE(BM_SetString, hours_minutes_wrapping_range_gmt_west,
                  "Every 1:30 hour(s), Sat - Sun, 22:00 - 06:00, GMT-05:30");
// The window covers the whole day but is written as times, with 24:00 as its end, and GMT stands
// without an offset.
BENCHMARK_CAPTURE(BM_SetString, minutes_all_week_window_gmt_zero,
                  "Every 15 minute(s), all week, 00:00 - 24:00, GMT");

// A refused text raises one report; with no log object installed that is one look-up.
void BM_SetStringRefused(benchmark::State& state, const char* text, scParseCheck check) {
    CSchedConv record;
    CSchedConvParseResult result;
    record.SetString(text, result);
    // Ties each text to the check it is named for. If a parser change made an earlier or later
    // check refuse it, the timing would belong to another path, so the run is reported as an error
    // instead.
    if (result.m_Check != check) {
        state.SkipWithError("the text is not refused by the check named");
        return;
    }
    MeasureSetString(state, record, text);
}
BENCHMARK_CAPTURE(BM_SetStringRefused, invalid_text, "Invalid schedule data", scInvalidTextCheck);
BENCHMARK_CAPTURE(BM_SetStringRefused, first_delimiter, "Every 5 minute(s)", scFirstDelimiterCheck);
BENCHMARK_CAPTURE(BM_SetStringRefused, interval, "Every 5 minutes, Mon - Fri, 08:00 - 17:00",
                  scIntervalCheck);
BENCHMARK_CAPTURE(BM_SetStringRefused, second_delimiter, "Every 5 minute(s), Mon - Fri",
                  scSecondDelimiterCheck);
// Differs from the next text by a single blank: "Mon- Fri" here, "Mon-Fri" there, and a different
// check refuses each.
BENCHMARK_CAPTURE(BM_SetStringRefused, day_field, "Every 5 minute(s), Mon- Fri, 08:00 - 17:00",
                  scDayFieldCheck);
BENCHMARK_CAPTURE(BM_SetStringRefused, day_name_width, "Every 5 minute(s), Mon-Fri, 08:00 - 17:00",
                  scDayNameWidthCheck);
BENCHMARK_CAPTURE(BM_SetStringRefused, start_day, "Every 5 minute(s), mon - Fri, 08:00 - 17:00",
                  scStartDayCheck);
BENCHMARK_CAPTURE(BM_SetStringRefused, end_day, "Every 5 minute(s), Mon - fri, 08:00 - 17:00",
                  scEndDayCheck);
BENCHMARK_CAPTURE(BM_SetStringRefused, window, "Every 5 minute(s), Mon - Fri, 08 :00 - 17:00",
                  scWindowCheck);
// Every field before the last is well formed, so this refusal comes after nearly the whole text
// has been read.
BENCHMARK_CAPTURE(BM_SetStringRefused, gmt_field,
                  "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+2", scGMTFieldCheck);

// A log object that only counts, for the cost of a report that reaches the host.
class CountingLog final : public CQuarnLogIfs {
public:
    void SetThreshold(int) override {}
    int GetThreshold() const override { return 0; }
    void Flush() override {}
    // The arguments are dropped unformatted, so the measured cost is that of raising and
    // delivering the report, not of writing it.
    void Log(const char*, int, int, const char*, ...) override { ++m_Records; }
    long Records() const { return m_Records; }

private:
    long m_Records = 0;
};

void BM_SetStringRefusedReported(benchmark::State& state) {
    CountingLog log;
    // The log lives on this function's stack, so the previous instance must be put back before the
    // function returns, or the library would keep a pointer to a dead object.
    CQuarnLogIfs* const previous = SetQuarnLogInstance(&log);
    CSchedConv record;
    const char* text = "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+2";
    // No trial reading comes first here, unlike in the other refusal benchmark: its report would
    // make the count one more than the iterations compared below.
    MeasureSetString(state, record, text);
    SetQuarnLogInstance(previous);
    if (log.Records() != static_cast<long>(state.iterations())) {
        state.SkipWithError("not one report per refused text");
    }
}
BENCHMARK(BM_SetStringRefusedReported);

void BM_GetStringFresh(benchmark::State& state, CSchedConv record) {
    const AllocationReport report(state);
    for (auto _ : state) {
        // A new string in each pass makes every rendering pay for its own buffer. The example text
        // has 54 characters, more than the usual in-object string storage holds.
        std::string text;
        record.GetString(text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK_CAPTURE(BM_GetStringFresh, example, ExampleRecord());
BENCHMARK_CAPTURE(BM_GetStringFresh, hours_minutes_all_week_all_day,
                  CSchedConv(90, scSunday, scSaturday, 0, 1440, false, 0, 0));
BENCHMARK_CAPTURE(BM_GetStringFresh, invalid_record, CSchedConv());

void BM_GetStringWithCapacity(benchmark::State& state, CSchedConv record) {
    std::string text;
    // Reserved before counting starts, so the buffer's own allocation is not charged to the
    // rendering; 256 bytes leave ample room for the 54 characters of the example.
    text.reserve(256);
    const AllocationReport report(state);
    for (auto _ : state) {
        record.GetString(text);
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_GetStringWithCapacity, example, ExampleRecord());
BENCHMARK_CAPTURE(BM_GetStringWithCapacity, invalid_record, CSchedConv());

// The constructor takes the system's bias, so the zone is fixed for the run: TZ unset (the
// machine's zone file) or a zone named in TZ. The zone in force before is put back after.
class ZoneForRun {
public:
    explicit ZoneForRun(const char* tz) {
        if (const char* before = std::getenv("TZ")) {
            // Copied into a string because the pointer from getenv may stop being valid once
            // setenv or unsetenv changes the variable.
            m_Before = before;
            m_HadZone = true;
        }
        Set(tz);
    }
    ~ZoneForRun() { Set(m_HadZone ? m_Before.c_str() : nullptr); }
    // A copy would restore the zone a second time, at the end of its own life.
    ZoneForRun(const ZoneForRun&) = delete;
    ZoneForRun& operator=(const ZoneForRun&) = delete;

private:
    // A null tz removes the variable, which is not the same as setting it to an empty text;
    // m_HadZone keeps the two apart when the zone is restored.
    static void Set(const char* tz) {
        if (tz != nullptr) {
            setenv("TZ", tz, 1);
        } else {
            unsetenv("TZ");
        }
        // Makes the C library take up the changed variable at once; not every conversion function
        // is required to look at TZ again.
        tzset();
    }
    std::string m_Before;
    bool m_HadZone = false;
};

void BM_TextConstructor(benchmark::State& state, const char* tz) {
    // Declared before the report, so it is destroyed after it: neither setting nor restoring the
    // zone falls within the counted span.
    const ZoneForRun zone(tz);
    const char* text = kExample;
    const AllocationReport report(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        // The record is built and destroyed in each pass, so the figure includes the destructor.
        CSchedConv record(text);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK_CAPTURE(BM_TextConstructor, tz_unset, nullptr);
BENCHMARK_CAPTURE(BM_TextConstructor, tz_utc, "UTC");

void BM_GetSchedule(benchmark::State& state, bool localTime) {
    CSchedConv record = ExampleRecord();
    // A fixed bias set before the loop, so both readouts work on the same record whatever the
    // machine's zone is.
    record.SetLocalBias(-60);
    const AllocationReport report(state);
    for (auto _ : state) {
        int frequency, startMin, endMin;
        scWeekDay startDay, endDay;
        // The record never changes in the loop; this keeps the compiler from reusing the first
        // readout for later passes.
        benchmark::DoNotOptimize(record);
        record.GetSchedule(frequency, startDay, endDay, startMin, endMin, localTime);
        benchmark::DoNotOptimize(frequency);
        benchmark::DoNotOptimize(startDay);
        benchmark::DoNotOptimize(endDay);
        benchmark::DoNotOptimize(startMin);
        benchmark::DoNotOptimize(endMin);
    }
}
BENCHMARK_CAPTURE(BM_GetSchedule, stored, false);
BENCHMARK_CAPTURE(BM_GetSchedule, local_time, true);

void BM_Copy(benchmark::State& state) {
    const CSchedConv source = ExampleRecord();
    const AllocationReport report(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(source);
        CSchedConv copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_Copy);

void BM_Assign(benchmark::State& state) {
    const CSchedConv source = ExampleRecord();
    // Made once, outside the count: from the second pass on, the assignment overwrites a record
    // that already holds the same values, whereas BM_Copy constructs a new one each time.
    CSchedConv target;
    const AllocationReport report(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(source);
        target = source;
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_Assign);

}  // namespace

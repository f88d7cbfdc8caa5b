// The week's runs by arithmetic, an hour of a span at a time: at most 25 hours per day of its
// spans, whatever the interval.
#include "interop/ScheduleWeek.h"

#include <schedconv/SchedConv.h>

#include "schedconv/RecordRules.h"

namespace schedconv::interop {
namespace {

constexpr std::uint64_t kHourBits = (std::uint64_t{1} << kMinutesPerHour) - 1;

// Bits 0, freq, 2 freq, ... of one hour.
std::uint64_t StepBits(int freq) {
    std::uint64_t bits = 0;
    for (int m = 0; m < kMinutesPerHour; m += freq) {
        bits |= std::uint64_t{1} << m;
    }
    return bits;
}

// Runs at first, first + freq, ... before end, all within [0, kMinutesPerWeek). Divisions by
// the interval are kept out of the loops: an hour's first run follows from the previous one's.
void FillSpan(WeekRuns& runs, std::uint64_t step, int freq, int first, int end) {
    std::uint64_t* const cells = &runs.hours[0][0];
    if (freq >= kMinutesPerHour) {
        for (int run = first; run < end; run += freq) {
            cells[run / kMinutesPerHour] |= std::uint64_t{1} << (run % kMinutesPerHour);
        }
        return;
    }
    const int hourShift = kMinutesPerHour % freq;  // how much earlier the phase is each hour
    int hour = first / kMinutesPerHour;
    int offset = first % kMinutesPerHour;  // the hour's first run, minutes after its start
    int phase = offset % freq;
    for (; hour * kMinutesPerHour < end; ++hour) {
        const int left = end - hour * kMinutesPerHour;
        const std::uint64_t below =
            left >= kMinutesPerHour ? kHourBits : (std::uint64_t{1} << left) - 1;
        if (offset < kMinutesPerHour) {
            cells[hour] |= (step << offset) & below;
        }
        phase -= hourShift;
        if (phase < 0) {
            phase += freq;
        }
        offset = phase;
    }
}

}  // namespace

void FillScheduleWeek(const CSchedConv& schedule, int shiftEast, WeekRuns& runs) {
    const rules::SpanShape shape =
        rules::SpanShapeOf(schedule.GetStartDay(false), schedule.GetEndDay(false),
                           schedule.GetStartMin(false), schedule.GetEndMin(false));
    const int freq = schedule.GetFreq();
    const std::uint64_t step = StepBits(freq);
    for (int i = 0; i < shape.openingDays; ++i) {
        const int day = (shape.firstDay + i).Index();
        const int first = WeekMinute(day, shape.open - shiftEast);
        const int end = first + shape.length;
        if (end <= kMinutesPerWeek) {
            FillSpan(runs, step, freq, first, end);
            continue;
        }
        // The span runs past the end of the week: its tail continues at the week's start.
        FillSpan(runs, step, freq, first, kMinutesPerWeek);
        const int wrapped = first + (kMinutesPerWeek - first + freq - 1) / freq * freq;
        if (wrapped < end) {
            FillSpan(runs, step, freq, wrapped - kMinutesPerWeek, end - kMinutesPerWeek);
        }
    }
}

}  // namespace schedconv::interop

// A schedule's windows open on each of its days at the same minute s, last at most a day and
// hold runs s, s + f, ... So a start minute s fixes everything: the days are those with a run
// at s, each day's runs are those of the day from s to the next day's s, and these must be
// the same progression on every day. Every start minute is tried; each candidate is then
// checked against the library's own runs, so a fit is never an approximation.
#include "interop/ScheduleFit.h"

#include <ctime>
#include <vector>

#include <schedconv/SchedConv.h>
#include <schedconv/WeekDay.h>

#include "interop/FitRefusal.h"
#include "schedconv/RecordRules.h"

namespace schedconv::interop {

namespace {

using calendar::WeekDay;

// 1970-01-04 00:00 UTC, a Sunday: week minute 0 of a schedule at GMT+00:00.
constexpr std::time_t kReferenceSunday = 3 * calendar::kSecondsPerDay;
constexpr std::time_t kSecondsPerMinute = calendar::kSecondsPerMinute;

bool HasRun(const WeekRuns& runs, int day, int minute) {
    return runs.Has(WeekMinute(day, minute));
}

StartAnalysis Analyse(const WeekRuns& runs, int start) {
    StartAnalysis a;
    for (int day = 0; day < kDaysPerWeek; ++day) {
        if (HasRun(runs, day, start)) {
            a.days |= 1U << day;
        }
    }
    bool first = true;
    for (int day = 0; day < kDaysPerWeek; ++day) {
        const bool open = (a.days >> day & 1U) != 0;
        if (!open) {
            for (int r = 0; r < kMinutesPerDay; ++r) {
                if (HasRun(runs, day, start + r)) {
                    return a;
                }
            }
            continue;
        }
        if (first) {
            for (int r = 0; r < kMinutesPerDay; ++r) {
                if (HasRun(runs, day, start + r)) {
                    a.offsets.push_back(r);
                }
            }
            first = false;
            continue;
        }
        std::size_t next = 0;
        for (int r = 0; r < kMinutesPerDay; ++r) {
            if (!HasRun(runs, day, start + r)) {
                continue;
            }
            if (next >= a.offsets.size() || a.offsets[next] != r) {
                return a;
            }
            ++next;
        }
        if (next != a.offsets.size()) {
            return a;
        }
    }
    a.shape = Shape::kUneven;
    for (std::size_t i = 2; i < a.offsets.size(); ++i) {
        if (a.offsets[i] - a.offsets[i - 1] != a.offsets[1]) {
            return a;
        }
    }
    a.shape = Shape::kDaysNoRange;
    int starts = 0;
    for (int day = 0; day < kDaysPerWeek; ++day) {
        const bool open = (a.days >> day & 1U) != 0;
        const bool before = (a.days & (WeekDay::FromIndex(day) - 1).Bit()) != 0;
        starts += open && !before ? 1 : 0;
    }
    if (starts > 1) {
        return a;
    }
    a.shape = Shape::kNoWindow;
    return a;
}

// The candidate schedules of a start minute that passed every test of shape, plainest first.
std::vector<FittedSchedule> Candidates(const StartAnalysis& a, int start) {
    const int count = static_cast<int>(a.offsets.size());
    const int freq = count >= 2 ? a.offsets[1] : kMinutesPerDay;
    const int last = a.offsets.back();

    FittedSchedule base;
    base.freq = freq;
    const unsigned allDays = (1U << kDaysPerWeek) - 1;
    if (a.days == allDays) {
        base.startDay = 2;  // Mon - Sun, as "all week" reads
        base.endDay = 1;
    } else {
        WeekDay first;
        while (!((a.days & first.Bit()) != 0 && (a.days & (first - 1).Bit()) == 0)) {
            ++first;
        }
        WeekDay last = first;
        while ((a.days & (last + 1).Bit()) != 0) {
            ++last;
        }
        base.startDay = first.Record();
        base.endDay = last.Record();
    }
    base.startMin = start;

    // A window end is written as minutes of the day, 24:00 for midnight at the end of the
    // opening day. Ends that would make the window read as a whole day are left out unless
    // the window opens at midnight: a whole-day window opens at 00:00, whatever its start.
    std::vector<FittedSchedule> out;
    auto add = [&](int length) {
        const int end =
            start + length <= kMinutesPerDay ? start + length : start + length - kMinutesPerDay;
        const bool wholeDay = rules::IsWholeDay(start, end);
        if (length < 1 || length > kMinutesPerDay || (wholeDay && start != 0)) {
            return;
        }
        FittedSchedule c = base;
        c.endMin = end;
        out.push_back(c);
    };
    if (start == 0) {
        add(kMinutesPerDay);  // all day
    }
    if (static_cast<long long>(count) * freq <= kMinutesPerDay) {
        add(count * freq);  // one interval after the last run
    }
    if (count >= 2 && last < kMinutesPerDay - start) {
        add(kMinutesPerDay - start);  // midnight
    }
    add(last + 1);
    if (start == 0) {
        // A window of the whole day that does not join the next day's: 24:00 - 00:00 of the
        // day before, as "all day" steps on through midnight.
        FittedSchedule c = base;
        c.startDay = (WeekDay::FromRecord(base.startDay) - 1).Record();
        c.endDay = (WeekDay::FromRecord(base.endDay) - 1).Record();
        c.startMin = kMinutesPerDay;
        c.endMin = 0;
        out.push_back(c);
    }
    return out;
}

// A whole-day span of several days opens at 00:00 of its first day and runs at one interval
// until the midnight after its last, through the midnights between: its first day and first
// two runs fix it, and its days are the fewest that hold its last run (the whole week where
// that fits, as it reads plainest). Sets of one run a span fit windows of a day already.
bool FitSpan(const WeekRuns& runs, FittedSchedule& fit) {
    constexpr int kMonday = 1;
    for (int first = 0; first < kDaysPerWeek; ++first) {
        const int open = first * kMinutesPerDay;
        if (!runs.Has(open)) {
            continue;
        }
        int freq = 1;
        while (freq < kMinutesPerWeek && !runs.Has(WeekMinute(first, freq))) {
            ++freq;
        }
        if (freq == kMinutesPerWeek) {
            continue;
        }
        int last = 0;
        while (last + freq < kMinutesPerWeek && runs.Has(WeekMinute(first, last + freq))) {
            last += freq;
        }
        // The span closes after its last run and no later than one interval after it.
        const int fewest = last / kMinutesPerDay + 1;
        const bool wholeWeek = first == kMonday && kMinutesPerWeek <= last + freq;
        FittedSchedule c;
        c.freq = freq;
        c.startDay = wholeWeek ? 2 : WeekDay::FromIndex(first).Record();  // Mon - Sun: "all week"
        c.endDay = wholeWeek ? 1 : (WeekDay::FromIndex(first) + (fewest - 1)).Record();
        c.startMin = 0;
        c.endMin = kMinutesPerDay;
        if (fewest * kMinutesPerDay <= last + freq && RunsOf(c) == runs) {
            fit = c;
            return true;
        }
    }
    return false;
}

}  // namespace

WeekRuns RunsOf(const FittedSchedule& s) {
    const CSchedConv record(s.freq, static_cast<scWeekDay>(s.startDay),
                            static_cast<scWeekDay>(s.endDay), s.startMin, s.endMin, true, 0, 0);
    WeekRuns runs;
    const std::time_t end = kReferenceSunday + kMinutesPerWeek * kSecondsPerMinute;
    std::time_t at = kReferenceSunday - 1;
    std::time_t next = 0;
    while (record.GetNextRun(at, next) && next < end) {
        runs.Set(static_cast<int>((next - kReferenceSunday) / kSecondsPerMinute));
        at = next;
    }
    return runs;
}

bool FitSchedule(const WeekRuns& runs, FittedSchedule& fit, std::string& reason) {
    if (runs.None()) {
        reason = "the rules never run";
        return false;
    }
    StartAnalysis best;
    int bestStart = -1;
    for (int start = 0; start < kMinutesPerDay; ++start) {
        bool opens = false;
        for (int day = 0; day < kDaysPerWeek && !opens; ++day) {
            opens = HasRun(runs, day, start);
        }
        if (!opens) {
            continue;
        }
        StartAnalysis a = Analyse(runs, start);
        if (a.shape == Shape::kNoWindow) {
            for (const FittedSchedule& c : Candidates(a, start)) {
                if (c.freq <= rules::kMaxFreq && RunsOf(c) == runs) {
                    fit = c;
                    return true;
                }
            }
        }
        if (bestStart < 0 || a.shape > best.shape) {
            best = std::move(a);
            bestStart = start;
        }
    }
    if (FitSpan(runs, fit)) {
        return true;
    }
    reason = NoFitReason(runs, best, bestStart);
    return false;
}

}  // namespace schedconv::interop

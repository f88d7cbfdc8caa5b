// A schedule's windows open on each of its days at the same minute s, last at most a day and
// hold runs s, s + f, ... So a start minute s fixes everything: the days are those with a run
// at s, each day's runs are those of the day from s to the next day's s, and these must be
// the same progression on every day. Every start minute is tried; each candidate is then
// checked against the library's own runs, so a fit is never an approximation.
#include "interop/ScheduleFit.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include <schedconv/SchedConv.h>
#include <schedconv/WeekDay.h>

#include "interop/DayNames.h"
#include "interop/InstantText.h"
#include "schedconv/RecordRules.h"

namespace schedconv::interop {

namespace {

using calendar::WeekDay;

// 1970-01-04 00:00 UTC, a Sunday: week minute 0 of a schedule at GMT+00:00.
constexpr std::time_t kReferenceSunday = 3 * calendar::kSecondsPerDay;
constexpr std::time_t kSecondsPerMinute = calendar::kSecondsPerMinute;
// Longest list of run times a reason spells out.
constexpr std::size_t kTimesShown = 5;

// How far a start minute got towards a schedule.
enum class Shape {
    kDaysDiffer,   // the days do not repeat one pattern from this minute
    kUneven,       // one pattern, but its runs are not one progression
    kDaysNoRange,  // one progression, on days that are no range of the week
    kNoWindow,     // all that, yet no window end gives exactly these runs
};

struct StartAnalysis {
    Shape shape = Shape::kDaysDiffer;
    unsigned days = 0;         // bit d set for day d (0 = Sunday) with a window
    std::vector<int> offsets;  // the runs of one window, minutes after its opening
};

bool HasRun(const WeekRuns& runs, int day, int minute) {
    return runs.Has(WeekMinute(day, minute));
}

// "7 minutes" or "3 hours".
std::string LengthText(int minutes) {
    if (minutes >= kMinutesPerHour && minutes % kMinutesPerHour == 0) {
        const int hours = minutes / kMinutesPerHour;
        return std::to_string(hours) + (hours == 1 ? " hour" : " hours");
    }
    return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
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

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            text += i + 1 == parts.size() ? " and " : ", ";
        }
        text += parts[i];
    }
    return text;
}

// "09:00, 12:00 and 17:00", or the first few and how many there are.
std::string TimesText(const std::vector<int>& minutes) {
    if (minutes.size() > kTimesShown) {
        std::string text;
        for (std::size_t i = 0; i < kTimesShown; ++i) {
            text += ClockText(minutes[i]) + ", ";
        }
        return text + "... (" + std::to_string(minutes.size()) + " runs)";
    }
    std::vector<std::string> parts;
    parts.reserve(minutes.size());
    for (const int m : minutes) {
        parts.push_back(ClockText(m));
    }
    return Joined(parts);
}

// Whether the minutes follow each other at one interval.
bool Even(const std::vector<int>& minutes) {
    for (std::size_t i = 2; i < minutes.size(); ++i) {
        if (minutes[i] - minutes[i - 1] != minutes[1] - minutes[0]) {
            return false;
        }
    }
    return true;
}

// What a day runs, for telling days apart: "at 09:00" or "every 20 minutes from 08:00 to
// 16:40".
std::string DayRunsText(const std::vector<int>& minutes) {
    if (minutes.size() > 2) {
        if (Even(minutes)) {
            return "every " + LengthText(minutes[1] - minutes[0]) + " from " +
                   ClockText(minutes.front()) + " to " + ClockText(minutes.back());
        }
    }
    return "at " + TimesText(minutes);
}

std::vector<int> CalendarDay(const WeekRuns& runs, int day) {
    std::vector<int> minutes;
    for (int m = 0; m < kMinutesPerDay; ++m) {
        if (HasRun(runs, day, m)) {
            minutes.push_back(m);
        }
    }
    return minutes;
}

// Days listed from Monday, as people read a week.
constexpr int kWeekOrder[kDaysPerWeek] = {1, 2, 3, 4, 5, 6, 0};

std::string DaysDifferReason(const WeekRuns& runs) {
    int firstDay = -1;
    std::vector<int> firstRuns;
    for (const int day : kWeekOrder) {
        std::vector<int> minutes = CalendarDay(runs, day);
        if (minutes.empty()) {
            continue;
        }
        if (firstDay < 0) {
            firstDay = day;
            firstRuns = std::move(minutes);
        } else if (minutes != firstRuns) {
            return std::string("the rules run at other times on other days (") +
                   kDayNames[firstDay] + " " + DayRunsText(firstRuns) + ", " + kDayNames[day] +
                   " " + DayRunsText(minutes) +
                   "); a schedule runs at the same times on each of its days";
        }
    }
    return "the rules run at other times on other days; a schedule runs at the same times on "
           "each of its days";
}

// The runs of one window as minutes from the opening day's midnight, split where the gap
// exceeds `limit`.
std::vector<std::vector<int>> Blocks(const std::vector<int>& minutes, int limit) {
    std::vector<std::vector<int>> blocks;
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        if (i == 0 || minutes[i] - minutes[i - 1] > limit) {
            blocks.emplace_back();
        }
        blocks.back().push_back(minutes[i]);
    }
    return blocks;
}

std::string MinuteOfHour(int minute) {
    return ":" + ClockText(minute).substr(3);
}

// Runs that repeat the same minutes in every hour of a stretch, yet are no progression:
// the pattern restarts at each full hour. Each run has its hour's twin an hour before and an
// hour after within the stretch, so the first hour holds at least two runs.
bool RestartsHourly(const std::vector<int>& block, std::string& reason) {
    if (block.size() < 3 || block.back() - block.front() < kMinutesPerHour || Even(block)) {
        return false;
    }
    std::vector<int> hour;
    for (const int m : block) {
        const auto inBlock = [&](int x) {
            for (const int b : block) {
                if (b == x) {
                    return true;
                }
            }
            return false;
        };
        if (m + kMinutesPerHour <= block.back() && !inBlock(m + kMinutesPerHour)) {
            return false;
        }
        if (m - kMinutesPerHour >= block.front() && !inBlock(m - kMinutesPerHour)) {
            return false;
        }
        if (m < block.front() + kMinutesPerHour) {
            hour.push_back(m);
        }
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < hour.size() && i < kTimesShown; ++i) {
        names.push_back(MinuteOfHour(hour[i]));
    }
    std::string minutes = Joined(names);
    if (hour.size() > kTimesShown) {
        minutes = names.front() + ", " + names[1] + ", ..., " + MinuteOfHour(hour.back());
    }
    reason = "the runs restart every hour: each hour from " + ClockText(block.front()) + " to " +
             ClockText(block.back()) + " runs at minutes " + minutes;
    if (hour.size() >= 2 && Even(hour)) {
        reason += ", " + LengthText(hour[1] - hour[0]) + " apart, but from " +
                  MinuteOfHour(hour.back()) + " to the next hour's " + MinuteOfHour(hour.front()) +
                  " it is " + LengthText(kMinutesPerHour - (hour.back() - hour.front()));
    }
    reason += "; a schedule keeps one interval";
    return true;
}

std::string UnevenReason(const StartAnalysis& a, int start) {
    std::vector<int> minutes;
    for (const int r : a.offsets) {
        minutes.push_back(start + r);
    }
    std::string reason;
    for (const auto& block : Blocks(minutes, kMinutesPerHour)) {
        if (RestartsHourly(block, reason)) {
            return reason;
        }
    }
    int smallest = kMinutesPerDay;
    for (std::size_t i = 1; i < minutes.size(); ++i) {
        smallest = std::min(smallest, minutes[i] - minutes[i - 1]);
    }
    const auto windows = Blocks(minutes, smallest);
    bool allWindows = windows.size() >= 2;
    for (const auto& w : windows) {
        allWindows = allWindows && w.size() >= 2;
    }
    if (allWindows) {
        std::vector<std::string> parts;
        parts.reserve(windows.size());
        for (const auto& w : windows) {
            parts.push_back("from " + ClockText(w.front()) + " to " + ClockText(w.back()));
        }
        return "the rules run in " + std::to_string(windows.size()) +
               " separate windows a day, every " + LengthText(smallest) + " " + Joined(parts) +
               "; a schedule has one window a day";
    }
    std::vector<std::string> gaps;
    for (std::size_t i = 1; i < minutes.size() && gaps.size() < 3; ++i) {
        const std::string gap = LengthText(minutes[i] - minutes[i - 1]);
        bool seen = false;
        for (const auto& g : gaps) {
            seen = seen || g == gap;
        }
        if (!seen) {
            gaps.push_back(gap);
        }
    }
    return "the run times " + TimesText(minutes) + " are not evenly spaced (" + Joined(gaps) +
           " apart); a schedule runs at one interval";
}

std::string DaysNoRangeReason(unsigned days) {
    std::vector<std::string> names;
    for (const int day : kWeekOrder) {
        if ((days >> day & 1U) != 0) {
            names.emplace_back(kDayNames[day]);
        }
    }
    return "the rules run on " + Joined(names) +
           ", which are no range of consecutive week days; a schedule runs on a range such as "
           "Mon - Fri";
}

// Runs from s to s + 1438 minutes or later need a window of a whole day, and such a window
// opens at midnight, whatever its start.
std::string NoWindowReason(const StartAnalysis& a, int start) {
    if (start != 0 && !a.offsets.empty() && a.offsets.back() >= kMinutesPerDay - 2) {
        return "each day's runs span " + LengthText(a.offsets.back()) + " from " +
               ClockText(start) + ", which needs a window of a whole day opening at " +
               ClockText(start) +
               "; a window of a whole day opens at 00:00 (rules written for another offset may "
               "fit a schedule at that offset)";
    }
    return "no window of at most one day holds exactly these runs";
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
    switch (best.shape) {
        case Shape::kDaysDiffer:
            reason = DaysDifferReason(runs);
            break;
        case Shape::kUneven:
            reason = UnevenReason(best, bestStart);
            break;
        case Shape::kDaysNoRange:
            reason = DaysNoRangeReason(best.days);
            break;
        case Shape::kNoWindow:
            reason = NoWindowReason(best, bestStart);
            break;
    }
    return false;
}

}  // namespace schedconv::interop

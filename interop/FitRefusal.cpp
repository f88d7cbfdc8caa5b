// Each reason names what the runs do, with their own times and days, and what a schedule does
// instead: one set of times on each of its days, at one interval, on a range of days, in one
// window of at most a day.
#include "interop/FitRefusal.h"

#include <algorithm>

#include "interop/DayNames.h"
#include "interop/InstantText.h"

namespace schedconv::interop {

namespace {

// Longest list of run times a reason spells out.
constexpr std::size_t kTimesShown = 5;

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

}  // namespace

std::string NoFitReason(const WeekRuns& runs, const StartAnalysis& analysis, int start) {
    switch (analysis.shape) {
        case Shape::kDaysDiffer:
            return DaysDifferReason(runs);
        case Shape::kUneven:
            return UnevenReason(analysis, start);
        case Shape::kDaysNoRange:
            return DaysNoRangeReason(analysis.days);
        case Shape::kNoWindow:
            break;
    }
    return NoWindowReason(analysis, start);
}

}  // namespace schedconv::interop

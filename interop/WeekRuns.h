// The runs of a set of rules as minutes of one week, in the frame the rules are written in:
// a weekly-periodic set, minute 0 being Sunday 00:00. Every rule this module imports runs
// on whole minutes and repeats every week, so this set is all there is to compare.
#ifndef SCHEDCONV_INTEROP_WEEKRUNS_H
#define SCHEDCONV_INTEROP_WEEKRUNS_H

#include <bitset>
#include <cstddef>
#include <string>

#include <schedconv/Interop.h>

namespace schedconv::interop {

constexpr int kMinutesPerHour = 60;
constexpr int kMinutesPerDay = 1440;
constexpr int kDaysPerWeek = 7;
constexpr int kMinutesPerWeek = kDaysPerWeek * kMinutesPerDay;

using WeekRuns = std::bitset<kMinutesPerWeek>;

// The week minute of a day (0 = Sunday) and a minute of the day, reduced to the week.
inline int WeekMinute(long long day, long long minute) {
    const long long m = (day * kMinutesPerDay + minute) % kMinutesPerWeek;
    return static_cast<int>(m < 0 ? m + kMinutesPerWeek : m);
}

// The set moved later by `minutes` (earlier when negative), around the week.
WeekRuns Shifted(const WeekRuns& runs, int minutes);

// What a reader or the fit found wrong, for CSchedConvImportResult.
struct RuleFault {
    scImportStatus status = scImportSyntax;
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string reason;
};

// Words for reasons: "Mon" for day 0 = Sunday to 6, "09:05" for a minute of the day
// (reduced to the day), "7 minutes" or "3 hours" for a length.
const char* DayAbbreviation(int day);
std::string ClockText(int minute);
std::string LengthText(int minutes);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_WEEKRUNS_H

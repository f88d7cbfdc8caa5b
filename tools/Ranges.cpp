/*
 * Puts a record's out-of-range values into words. DescribeRangeProblems tests the interval, the
 * days, the window and the GMT offset in that order, and each test appends to one shared string
 * through Add. The library's own verdict is asked last, when no single value was found at fault.
 */
#include "Ranges.h"

#include "Words.h"

namespace schedconv::tool {

namespace {

// The ranges that SchedConv.h states for each field, to say which values are at fault;
// whether a record is valid is always the library's answer.
constexpr int kMinFreq = 1;
constexpr int kMaxFreq = 10080;
constexpr int kMinDay = 1;
constexpr int kMaxDay = 7;
constexpr int kMinMinute = 0;
// Inclusive, one past the day's last minute 1439, so that 24:00 is accepted.
constexpr int kMaxMinute = 1440;
constexpr int kMinGMT = -720;
constexpr int kMaxGMT = 780;

void Add(std::string& out, const std::string& problem) {
    if (!out.empty()) {
        out += "; ";
    }
    out += problem;
}

void CheckDay(std::string& out, const char* which, int day) {
    if (day < kMinDay || day > kMaxDay) {
        Add(out, std::string("the ") + which + " day is " + std::to_string(day) +
                     ", expected 1 (Sunday) to 7 (Saturday)");
    }
}

void CheckMinute(std::string& out, const char* which, int minute) {
    if (minute < kMinMinute || minute > kMaxMinute) {
        Add(out, std::string("the window ") + which + " at " + ClockTime(minute) + " (minute " +
                     std::to_string(minute) + "), expected 00:00 to 24:00");
    }
}

}  // namespace

// An interval of 0 with a first day of 8 gives "the interval is 0 minutes, expected 1 to 10080
// (one week); the first day is 8, expected 1 (Sunday) to 7 (Saturday)".
std::string DescribeRangeProblems(const CSchedConv& record) {
    std::string out;
    const int freq = record.GetFreq();
    if (freq < kMinFreq || freq > kMaxFreq) {
        Add(out,
            "the interval is " + std::to_string(freq) + " minutes, expected 1 to 10080 (one week)");
    }
    CheckDay(out, "first", record.GetStartDay(false));
    CheckDay(out, "last", record.GetEndDay(false));
    CheckMinute(out, "starts", record.GetStartMin(false));
    CheckMinute(out, "ends", record.GetEndMin(false));
    const int gmt = record.GetGMT_Min();
    // The offset matters only for a record in GMT time; without that its value is ignored.
    if (record.IsGMT_Time() && (gmt < kMinGMT || gmt > kMaxGMT)) {
        Add(out, "the GMT offset is " + SignedClock(gmt) + " (" + std::to_string(gmt) +
                     " minutes), expected -12:00 to +13:00");
    }
    // Callers take an empty text as in range, so a record that the library rejects for another
    // reason still needs some words.
    if (out.empty() && !record.IsValid()) {
        out = "the schedule is not valid";
    }
    return out;
}

}  // namespace schedconv::tool

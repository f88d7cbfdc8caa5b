/*
 * Puts into words which fields of a record lie outside the library's ranges. Each check appends
 * its finding to one shared string through Add, in a fixed order: interval, days, window, GMT
 * offset. An empty string therefore means that nothing was found so far, which the last step
 * relies on.
 */
#include "views/Ranges.h"

#include <schedconv/Rules.h>

#include "views/Words.h"

namespace schedconv::tool {

namespace {

// The library's ranges for each field, to say which values are at fault; whether a record is
// valid is always the library's answer.
using rules::kMaxDay;
using rules::kMaxFreq;
using rules::kMaxGMT;
using rules::kMaxMinute;
using rules::kMinDay;
using rules::kMinFreq;
using rules::kMinGMT;
using rules::kMinMinute;

// The separator goes in only between findings, so a single one stands without "; ".
void Add(std::string& out, const std::string& problem) {
    if (!out.empty()) {
        out += "; ";
    }
    out += problem;
}

void CheckDay(std::string& out, const char* which, int day) {
    if (day < kMinDay || day > kMaxDay) {
        Add(out, std::string("the ") + which + " day is " + std::to_string(day) + ", expected " +
                     std::to_string(kMinDay) + " (" + DayName(kMinDay) + ") to " +
                     std::to_string(kMaxDay) + " (" + DayName(kMaxDay) + ")");
    }
}

// The minute is given both as a clock time and as the raw number. The word passed in is the verb
// of the sentence, "starts" or "ends".
void CheckMinute(std::string& out, const char* which, int minute) {
    if (minute < kMinMinute || minute > kMaxMinute) {
        Add(out, std::string("the window ") + which + " at " + ClockTime(minute) + " (minute " +
                     std::to_string(minute) + "), expected " + ClockTime(kMinMinute) + " to " +
                     ClockTime(kMaxMinute));
    }
}

}  // namespace

std::string DescribeRangeProblems(const CSchedConv& record) {
    std::string out;
    const int freq = record.GetFreq();
    if (freq < kMinFreq || freq > kMaxFreq) {
        Add(out, "the interval is " + std::to_string(freq) + " minutes, expected " +
                     std::to_string(kMinFreq) + " to " + std::to_string(kMaxFreq) + " (one week)");
    }
    CheckDay(out, "first", record.GetStartDay(false));
    CheckDay(out, "last", record.GetEndDay(false));
    CheckMinute(out, "starts", record.GetStartMin(false));
    CheckMinute(out, "ends", record.GetEndMin(false));
    const int gmt = record.GetGMT_Min();
    // The offset counts only with the GMT flag set; without it the field may hold a sentinel.
    if (record.IsGMT_Time() && (gmt < kMinGMT || gmt > kMaxGMT)) {
        Add(out, "the GMT offset is " + SignedClock(gmt) + " (" + std::to_string(gmt) +
                     " minutes), expected " + SignedClock(kMinGMT) + " to " + SignedClock(kMaxGMT));
    }
    // The library may refuse a record for a reason these checks do not cover, and the caller still
    // gets a message.
    if (out.empty() && !record.IsValid()) {
        out = "the schedule is not valid";
    }
    return out;
}

}  // namespace schedconv::tool

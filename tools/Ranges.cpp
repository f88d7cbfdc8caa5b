#include "Ranges.h"

#include "Words.h"
#include "schedconv/RecordRules.h"

namespace schedconv::tool {

namespace {

namespace rules = schedconv::rules;

void Add(std::string& out, const std::string& problem) {
    if (!out.empty()) {
        out += "; ";
    }
    out += problem;
}

void CheckDay(std::string& out, const char* which, int day) {
    if (day < rules::kMinDay || day > rules::kMaxDay) {
        Add(out, std::string("the ") + which + " day is " + std::to_string(day) +
                     ", expected 1 (Sunday) to 7 (Saturday)");
    }
}

void CheckMinute(std::string& out, const char* which, int minute) {
    if (minute < rules::kMinMinute || minute > rules::kMaxMinute) {
        Add(out, std::string("the window ") + which + " at " + ClockTime(minute) + " (minute " +
                     std::to_string(minute) + "), expected 00:00 to 24:00");
    }
}

}  // namespace

bool IsInRange(const CSchedConv& record) {
    return rules::IsValidRecord(record.GetFreq(), record.GetStartDay(false),
                                record.GetEndDay(false), record.GetStartMin(false),
                                record.GetEndMin(false), record.IsGMT_Time(), record.GetGMT_Min());
}

std::string DescribeRangeProblems(const CSchedConv& record) {
    std::string out;
    const int freq = record.GetFreq();
    if (freq < rules::kMinFreq || freq > rules::kMaxFreq) {
        Add(out,
            "the interval is " + std::to_string(freq) + " minutes, expected 1 to 10080 (one week)");
    }
    CheckDay(out, "first", record.GetStartDay(false));
    CheckDay(out, "last", record.GetEndDay(false));
    CheckMinute(out, "starts", record.GetStartMin(false));
    CheckMinute(out, "ends", record.GetEndMin(false));
    const int gmt = record.GetGMT_Min();
    if (record.IsGMT_Time() && (gmt < rules::kMinGMT || gmt > rules::kMaxGMT)) {
        Add(out, "the GMT offset is " + SignedClock(gmt) + " (" + std::to_string(gmt) +
                     " minutes), expected -12:00 to +13:00");
    }
    return out;
}

}  // namespace schedconv::tool

/*
 * Checks the stored values of a record against the range rules and joins a sentence for each
 * broken one into a single English message. The fields are read in a fixed order by
 * DescribeSchedConvRangeProblems, and a local collector keeps the check of the first sentence
 * added. That order therefore decides which check is reported when several fields are wrong. A
 * valid record with nothing to report leaves the message empty.
 */
#include <string>

#include <schedconv/Calendar.h>
#include <schedconv/Refusal.h>
#include <schedconv/Rules.h>

#include "schedconv/RecordRules.h"

namespace {

using schedconv::calendar::kMinutesPerHour;
using namespace schedconv::rules;

// The sentence is English throughout, so the bounds' day names are too.
constexpr const char* kEnglishDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};

// At least two digits.
void AppendPadded(std::string& text, long long value) {
    // Expects no negative value: -5 would come out as "0-5", so Clock takes the sign off first.
    if (value < 10) {
        text += '0';
    }
    text += std::to_string(value);
}

// "HH:MM" for a count of minutes: "-" before a negative one, "+" before any other with
// `withPlus`. In 64 bits, so that every stored value, INT_MIN included, has a magnitude.
std::string Clock(long long minutes, bool withPlus) {
    const long long magnitude = minutes < 0 ? -minutes : minutes;
    // The sign comes from the whole count, since the hours alone would lose it: -30 has 0 hours
    // and must read "-00:30".
    std::string text = minutes < 0 ? "-" : withPlus ? "+" : "";
    AppendPadded(text, magnitude / kMinutesPerHour);
    text += ':';
    AppendPadded(text, magnitude % kMinutesPerHour);
    return text;
}

std::string Number(int value) {
    return std::to_string(value);
}

class Problems {
public:
    // Adds the sentence; the first one added names the check.
    void Add(scParseCheck check, const std::string& sentence) {
        // An empty message means that nothing was added yet, so no sentence may be empty, or the
        // next one would take over the check.
        if (m_Out.m_Message.empty()) {
            m_Out.m_Check = check;
        } else {
            m_Out.m_Message += "; ";
        }
        m_Out.m_Message += sentence;
    }

    void Day(scParseCheck check, const char* which, int day) {
        if (!IsDayInRange(day)) {
            // Only the bounds index the table of names, since the refused day may lie outside it.
            // Days count from 1, hence the - 1.
            Add(check, std::string("the ") + which + " day is " + Number(day) + ", expected " +
                           Number(kMinDay) + " (" + kEnglishDays[kMinDay - 1] + ") to " +
                           Number(kMaxDay) + " (" + kEnglishDays[kMaxDay - 1] + ")");
        }
    }

    void Minute(const char* which, int minute) {
        if (!IsMinuteInRange(minute)) {
            Add(scWindowCheck, std::string("the window ") + which + " at " + Clock(minute, false) +
                                   " (minute " + Number(minute) + "), expected " +
                                   Clock(kMinMinute, false) + " to " + Clock(kMaxMinute, false));
        }
    }

    CSchedConvRangeProblems& Out() { return m_Out; }

private:
    CSchedConvRangeProblems m_Out;
};

}  // namespace

CSchedConvRangeProblems DescribeSchedConvRangeProblems(const CSchedConv& record) {
    Problems problems;
    const int freq = record.GetFreq();
    if (!IsFreqInRange(freq)) {
        problems.Add(scIntervalCheck, "the interval is " + Number(freq) + " minutes, expected " +
                                          Number(kMinFreq) + " to " + Number(kMaxFreq) +
                                          " (one week)");
    }
    // The two ends are checked apart: with a good interval, a first day of 9 and a last day of 0
    // give two sentences under scStartDayCheck.
    problems.Day(scStartDayCheck, "first", record.GetStartDay(false));
    problems.Day(scEndDayCheck, "last", record.GetEndDay(false));
    problems.Minute("starts", record.GetStartMin(false));
    problems.Minute("ends", record.GetEndMin(false));
    const int gmt = record.GetGMT_Min();
    // Without the flag the stored offset does not count, as in IsValidRecord.
    if (record.IsGMT_Time() && !IsGMTInRange(gmt)) {
        problems.Add(scGMTFieldCheck, "the GMT offset is " + Clock(gmt, true) + " (" + Number(gmt) +
                                          " minutes), expected " + Clock(kMinGMT, true) + " to " +
                                          Clock(kMaxGMT, true));
    }
    if (record.IsNamedZone() && record.GetTimeZone() == nullptr) {
        problems.Add(scTimeZoneCheck,
                     "the named zone is not one the record takes: a zone of the time-zone "
                     "database named Area/Location, such as \"Europe/Berlin\", or \"UTC\" "
                     "(names are case-sensitive)");
    }
    CSchedConvRangeProblems& out = problems.Out();
    // Catches a record that IsValid refuses for a reason not named above. The check keeps its
    // initial value here, as Add is not called.
    if (out.m_Message.empty() && !record.IsValid()) {
        out.m_Message = "the schedule is not valid";
    }
    return out;
}

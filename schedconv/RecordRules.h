// The rules that decide what a stored record means as a whole: shared by rendering and by
// everything else that must agree with what the text shows. The ranges are public
// (<schedconv/Rules.h>), in the same namespace, and so are the whole week and day, as exported
// functions made of the two rules here.
#ifndef SCHEDCONV_SCHEDCONV_RECORDRULES_H
#define SCHEDCONV_SCHEDCONV_RECORDRULES_H

#include <climits>
#include <cstdint>

#include <schedconv/Calendar.h>
#include <schedconv/Rules.h>
#include <schedconv/WeekDay.h>

namespace schedconv::rules {

using calendar::kDaysPerWeek;
using calendar::kMinutesPerDay;
using calendar::kMinutesPerHour;
using calendar::WeekDay;

// The start day follows the end day directly: the range covers the week. Days in range only.
constexpr bool CoversWholeWeek(int startDay, int endDay) {
    return WeekDay::FromRecord(endDay) + 1 == WeekDay::FromRecord(startDay);
}

// The start follows the end directly, or equals it (24:00 counting as 00:00): the window
// covers the day. Minutes in range only.
constexpr bool CoversWholeDay(int startMin, int endMin) {
    const int end = endMin < kMinutesPerDay ? endMin : endMin - kMinutesPerDay;
    const int next = end + 1 < kMinutesPerDay ? end + 1 : 0;
    return next == startMin || end == startMin;
}

// Each field within its range, with the setters' bounds.
constexpr bool IsFreqInRange(int freq) {
    return freq >= kMinFreq && freq <= kMaxFreq;
}
constexpr bool IsDayInRange(int day) {
    return day >= kMinDay && day <= kMaxDay;
}
constexpr bool IsMinuteInRange(int minute) {
    return minute >= kMinMinute && minute <= kMaxMinute;
}
constexpr bool IsGMTInRange(int gmtMin) {
    return gmtMin >= kMinGMT && gmtMin <= kMaxGMT;
}

// Complete and in range; the offset counts only with the flag set.
constexpr bool IsValidRecord(int freq, int startDay, int endDay, int startMin, int endMin,
                             bool gmtTime, int gmtMin) {
    return IsFreqInRange(freq) && IsDayInRange(startDay) && IsDayInRange(endDay) &&
           IsMinuteInRange(startMin) && IsMinuteInRange(endMin) &&
           (!gmtTime || IsGMTInRange(gmtMin));
}

// How many days a range of valid days covers, first to last, wrapping past Saturday: 1 to 7.
constexpr int DaysInRange(int startDay, int endDay) {
    return (WeekDay::FromRecord(endDay) - WeekDay::FromRecord(startDay)) + 1;
}

// A valid record's spans as its text reads back. Each opens `open` minutes after the midnight
// of its day (1440: the next midnight) and lasts `length` minutes of the clock; spans open on
// `openingDays` consecutive week days from `firstDay`. Whole-day windows of the
// days of the range join into one span of whole days, opening at 00:00 of the range's first
// day (whatever the stored start): Monday for the whole week, as its text reads back Monday to
// Sunday. Any other window is a span of its own that closes at the end minute, on the next day
// when that is not later (so 24:00 - 00:00 lasts the whole next day).
struct SpanShape {
    int open;
    int length;  // 1 to 10080 minutes
    WeekDay firstDay;
    int openingDays;

    // Whether a span opens on the week day.
    constexpr bool OpensOn(WeekDay weekDay) const { return weekDay - firstDay < openingDays; }
    // A span open on a day of the clock opened on that day or at most this many days before:
    // it closes by the midnight after its last wall minute.
    constexpr int ReachDays() const { return (open + length - 1) / kMinutesPerDay; }
};
constexpr WeekDay kMondayOfWeek = WeekDay::FromMondayIndex(0);  // the first day of "all week"
constexpr SpanShape SpanShapeOf(int startDay, int endDay, int startMin, int endMin) {
    const int days = DaysInRange(startDay, endDay);
    if (CoversWholeDay(startMin, endMin)) {
        return {0, days * kMinutesPerDay,
                CoversWholeWeek(startDay, endDay) ? kMondayOfWeek : WeekDay::FromRecord(startDay),
                1};
    }
    const int length = endMin - startMin;
    return {startMin,
            length > 0                    ? length
            : length + kMinutesPerDay > 0 ? length + kMinutesPerDay
                                          : kMinutesPerDay,
            WeekDay::FromRecord(startDay), days};
}

// Runs a span of `length` minutes holds at an interval of `freq`: its opening and every
// interval after it, before it closes (changes of the clock aside).
constexpr int RunsPerSpan(int length, int freq) {
    return (length - 1) / freq + 1;
}

// A 64-bit result brought into 32 bits without wrapping.
constexpr int Saturate(std::int64_t value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace schedconv::rules

namespace schedconv::calendar {

// The span of wall time that opens `openSeconds` after the midnight of `day` and lasts
// `lengthSeconds` of the clock, as instants of the zone (see a zone's FromWall: a wall time
// the clock skips is reached when the skipped time ends, one it shows twice at the first).
// False where the zone cannot convert.
template <class Zone>
bool SpanInstants(Zone& zone, std::int64_t day, std::int64_t openSeconds,
                  std::int64_t lengthSeconds, std::int64_t& open, std::int64_t& close) {
    const std::int64_t opening = day * kSecondsPerDay + openSeconds;
    return zone.FromWall(opening, open) && zone.FromWall(opening + lengthSeconds, close);
}

}  // namespace schedconv::calendar

#endif  // SCHEDCONV_SCHEDCONV_RECORDRULES_H

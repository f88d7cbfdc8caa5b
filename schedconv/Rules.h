// The ranges of a schedule record's fields, and when its days and window cover the whole week
// or the whole day, as the library judges them; usable by hosts.
//
// Example:
//   using namespace schedconv::rules;
//   kMaxFreq;                           // 10080, one week of minutes
//   IsWholeWeek(scMonday, scSunday);    // true: the first day follows the last
//   IsWholeDay(0, 1440);                // true: "all day"
#ifndef SCHEDCONV_RULES_H
#define SCHEDCONV_RULES_H

#include <schedconv/WeekDay.h>

namespace schedconv::rules {

constexpr int kMinFreq = 1;
constexpr int kMaxFreq = 10080;  // one week of minutes
constexpr int kMinDay = 1;       // Sunday
constexpr int kMaxDay = 7;       // Saturday
constexpr int kMinMinute = 0;
constexpr int kMaxMinute = 1440;  // 24:00
constexpr int kMinGMT = -720;     // GMT-12:00
constexpr int kMaxGMT = 780;      // GMT+13:00

// The start day follows the end day directly: the range covers the week. Days in range only.
constexpr bool IsWholeWeek(int startDay, int endDay) {
    return calendar::WeekDay::FromRecord(endDay) + 1 == calendar::WeekDay::FromRecord(startDay);
}

// The start follows the end directly, or equals it (24:00 counting as 00:00): the window
// covers the day. Minutes in range only.
constexpr bool IsWholeDay(int startMin, int endMin) {
    const int end = endMin < calendar::kMinutesPerDay ? endMin : endMin - calendar::kMinutesPerDay;
    const int next = end + 1 < calendar::kMinutesPerDay ? end + 1 : 0;
    return next == startMin || end == startMin;
}

}  // namespace schedconv::rules

#endif  // SCHEDCONV_RULES_H

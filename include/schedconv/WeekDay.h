// A day of the week that wraps: the day after Saturday is Sunday, the day before Sunday is
// Saturday. It reads and writes three numberings, each named where it is used:
//   Record()       1 = Sunday to 7 = Saturday, as scWeekDay and the schedule record count;
//   Index()        0 = Sunday to 6 = Saturday, as the C library's tm_wday and the calendar's
//                  WeekDayOfDay; also the bit of the day in a set of days (Bit());
//   MondayIndex()  0 = Monday to 6 = Sunday, the week in the order of ISO 8601.
// Every integer names a day: a number outside a numbering's range names the day that many days
// on or back (FromRecord(8) is Sunday, FromIndex(-1) Saturday). A plain value, safe to share.
//
// Example:
//   using schedconv::calendar::WeekDay;
//   WeekDay::FromRecord(7) + 1;                        // Sunday: Record() 1, Index() 0
//   WeekDay::FromIndex(0) - 1;                         // Saturday: Record() 7
//   WeekDay::FromRecord(2) - WeekDay::FromRecord(6);   // 3: Friday to Monday, forward
//   WeekDay::OfDay(19723).MondayIndex();               // 0: 2024-01-01 was a Monday
#ifndef SCHEDCONV_WEEKDAY_H
#define SCHEDCONV_WEEKDAY_H

#include <cstdint>

#include <schedconv/Calendar.h>

namespace schedconv::calendar {

class WeekDay {
public:
    // Sunday.
    constexpr WeekDay() = default;

    // The day of each numbering's number, any integer taken modulo the week.
    static constexpr WeekDay FromRecord(std::int64_t day) {
        return day >= 1 && day <= kDaysPerWeek ? WeekDay(static_cast<int>(day) - 1)
                                               : Reduced(day % kDaysPerWeek - 1);
    }
    static constexpr WeekDay FromIndex(std::int64_t day) {
        return day >= 0 && day < kDaysPerWeek ? WeekDay(static_cast<int>(day))
                                              : Reduced(day % kDaysPerWeek);
    }
    static constexpr WeekDay FromMondayIndex(std::int64_t day) {
        return Reduced(day % kDaysPerWeek + 1);
    }
    // The week day of a day counted since 1970-01-01.
    static constexpr WeekDay OfDay(std::int64_t day) { return WeekDay(WeekDayOfDay(day)); }

    constexpr int Record() const { return m_Index + 1; }
    constexpr int Index() const { return m_Index; }
    constexpr int MondayIndex() const { return m_Index == 0 ? kDaysPerWeek - 1 : m_Index - 1; }
    // 1 << Index(): the day's bit in a set of days.
    constexpr unsigned Bit() const { return 1U << m_Index; }

    constexpr WeekDay& operator++() {
        m_Index = m_Index == kDaysPerWeek - 1 ? 0 : m_Index + 1;
        return *this;
    }
    constexpr WeekDay& operator--() {
        m_Index = m_Index == 0 ? kDaysPerWeek - 1 : m_Index - 1;
        return *this;
    }
    constexpr WeekDay operator++(int) {
        const WeekDay before = *this;
        ++*this;
        return before;
    }
    constexpr WeekDay operator--(int) {
        const WeekDay before = *this;
        --*this;
        return before;
    }
    // `days` on (back, when negative), any count.
    constexpr WeekDay& operator+=(std::int64_t days) {
        *this = Reduced(m_Index + days % kDaysPerWeek);
        return *this;
    }
    constexpr WeekDay& operator-=(std::int64_t days) {
        *this = Reduced(m_Index - days % kDaysPerWeek);
        return *this;
    }

    friend constexpr WeekDay operator+(WeekDay day, std::int64_t days) { return day += days; }
    friend constexpr WeekDay operator+(std::int64_t days, WeekDay day) { return day += days; }
    friend constexpr WeekDay operator-(WeekDay day, std::int64_t days) { return day -= days; }
    // The days from `earlier` forward to `later`: 0 to 6.
    friend constexpr int operator-(WeekDay later, WeekDay earlier) {
        const int days = later.m_Index - earlier.m_Index;
        return days < 0 ? days + kDaysPerWeek : days;
    }
    friend constexpr bool operator==(WeekDay a, WeekDay b) { return a.m_Index == b.m_Index; }
    friend constexpr bool operator!=(WeekDay a, WeekDay b) { return a.m_Index != b.m_Index; }

private:
    constexpr explicit WeekDay(int index) : m_Index(index) {}
    // From an index within a week of the range, -7 to 13.
    static constexpr WeekDay Reduced(std::int64_t index) {
        const int near = static_cast<int>(index);
        return WeekDay(near < 0               ? near + kDaysPerWeek
                       : near >= kDaysPerWeek ? near - kDaysPerWeek
                                              : near);
    }

    int m_Index = 0;  // 0 = Sunday to 6 = Saturday
};

}  // namespace schedconv::calendar

#endif  // SCHEDCONV_WEEKDAY_H

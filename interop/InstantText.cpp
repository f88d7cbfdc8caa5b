// Instants to dates by the library's calendar.
#include "interop/InstantText.h"

#include <schedconv/Calendar.h>

#include "interop/WeekRuns.h"

namespace schedconv::interop {
namespace {

using calendar::kSecondsPerDay;

constexpr std::int64_t kFirstDay = calendar::DaysFromCivil(1, 1, 1);
constexpr std::int64_t kLastDay = calendar::DaysFromCivil(9999, 12, 31);

// Collects the digits lowest first, then appends them in reverse: 7 at width 2 is stored as '7',
// '0' and comes out as 07. The width is a minimum, so longer numbers are written whole. The value
// must not be negative, since the remainder would then not map to a digit.
void AppendDigits(std::string& out, std::int64_t value, int width) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 || n < width);
    while (n > 0) {
        out += digits[--n];
    }
}

void AppendHoursMinutes(std::string& out, std::int64_t hours, std::int64_t minutes) {
    AppendDigits(out, hours, 2);
    out += ':';
    AppendDigits(out, minutes, 2);
}

struct DateTime {
    std::int64_t year, month, day, hour, minute, second;
};

DateTime DateTimeOf(std::int64_t seconds) {
    const std::int64_t days = calendar::DayOf(seconds);
    // Must lie within 0 to 86399 for the clock fields below, so the day has to be rounded down for
    // times before 1970.
    const std::int64_t inDay = seconds - days * kSecondsPerDay;
    const calendar::CivilDate date = calendar::CivilFromDays(days);
    return {date.year,
            date.month,
            date.day,
            inDay / calendar::kSecondsPerHour,
            inDay / calendar::kSecondsPerMinute % calendar::kMinutesPerHour,
            inDay % calendar::kSecondsPerMinute};
}

}  // namespace

bool IsWritableYear(std::int64_t seconds) {
    // Compares day numbers, both end days included, so no calendar date has to be worked out.
    const std::int64_t days = calendar::DayOf(seconds);
    return days >= kFirstDay && days <= kLastDay;
}

// Does not check the year: past 9999 it would take five digits and shift the fields after it.
void AppendCompactDateTime(std::string& out, std::int64_t seconds) {
    const DateTime t = DateTimeOf(seconds);
    AppendDigits(out, t.year, 4);
    AppendDigits(out, t.month, 2);
    AppendDigits(out, t.day, 2);
    out += 'T';
    AppendDigits(out, t.hour, 2);
    AppendDigits(out, t.minute, 2);
    AppendDigits(out, t.second, 2);
}

void AppendIsoInstant(std::string& out, std::int64_t instant) {
    const DateTime t = DateTimeOf(instant);
    AppendDigits(out, t.year, 4);
    out += '-';
    AppendDigits(out, t.month, 2);
    out += '-';
    AppendDigits(out, t.day, 2);
    out += 'T';
    AppendHoursMinutes(out, t.hour, t.minute);
    out += ':';
    AppendDigits(out, t.second, 2);
    out += 'Z';
}

void AppendOffset(std::string& out, std::int64_t eastSeconds) {
    out += eastSeconds < 0 ? '-' : '+';
    // The sign is already written, so the size alone is split: -19800 gives 330 minutes, hence
    // -05:30. Seconds short of a full minute are dropped.
    const std::int64_t minutes = (eastSeconds < 0 ? -eastSeconds : eastSeconds) / 60;
    AppendHoursMinutes(out, minutes / 60, minutes % 60);
}

std::string ClockText(int minute) {
    // Minute 1440 wraps to 00:00 and -15 to 23:45.
    const std::int64_t m = calendar::FloorMod(minute, kMinutesPerDay);
    std::string text;
    AppendHoursMinutes(text, m / 60, m % 60);
    return text;
}

}  // namespace schedconv::interop

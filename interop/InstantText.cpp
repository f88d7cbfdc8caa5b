// Days to dates by the era arithmetic of the Gregorian cycle of 400 years.
#include "interop/InstantText.h"

#include "interop/WeekRuns.h"
#include "schedconv/FloorDivision.h"

namespace schedconv::interop {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kFirstDay = -719162;  // 0001-01-01
constexpr std::int64_t kLastDay = 2932896;   // 9999-12-31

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
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const std::int64_t inDay = seconds - days * kSecondsPerDay;
    const std::int64_t z = days + 719468;  // days since 0000-03-01
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
    DateTime t{};
    t.day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    t.month = shifted < 10 ? shifted + 3 : shifted - 9;
    t.year = yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0);
    t.hour = inDay / 3600;
    t.minute = inDay / 60 % 60;
    t.second = inDay % 60;
    return t;
}

}  // namespace

bool IsWritableYear(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    return days >= kFirstDay && days <= kLastDay;
}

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
    const std::int64_t minutes = (eastSeconds < 0 ? -eastSeconds : eastSeconds) / 60;
    AppendHoursMinutes(out, minutes / 60, minutes % 60);
}

std::string ClockText(int minute) {
    const std::int64_t m = FloorMod(minute, kMinutesPerDay);
    std::string text;
    AppendHoursMinutes(text, m / 60, m % 60);
    return text;
}

}  // namespace schedconv::interop

#include "TimeText.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "Diagnostics.h"
#include "Options.h"
#include "Words.h"

namespace schedconv::tool {

namespace {

constexpr long long kSecondsPerDay = 86400;

[[noreturn]] void Malformed(const char* option, std::string_view value) {
    throw UsageError("option " + std::string(option) + " cannot take " + QuotedPart(value) +
                     ": expected @SECONDS since the epoch or a date and time such as "
                     "2026-12-22T08:00 (local time), 2026-12-22 08:00Z or 2026-12-22T08:00+01:00");
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
long long DaysFromCivil(long long year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Exactly `count` decimal digits at `at`; moves past them.
bool ReadFixed(std::string_view text, std::size_t& at, std::size_t count, int& number) {
    if (text.size() - at < count) {
        return false;
    }
    // Digits only: from_chars alone would take a minus.
    const char* const first = text.data() + at;
    const char* const end = first + count;
    if (*first < '0' || *first > '9') {
        return false;
    }
    const auto [stop, error] = std::from_chars(first, end, number);
    if (stop != end || error != std::errc()) {
        return false;
    }
    at += count;
    return true;
}

bool ReadExpected(std::string_view text, std::size_t& at, char expected) {
    if (at < text.size() && text[at] == expected) {
        ++at;
        return true;
    }
    return false;
}

// An optional minus and decimal digits; a number beyond long long is refused.
bool ReadEpoch(std::string_view digits, std::time_t& at) {
    long long value = 0;
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || stop != end || error != std::errc()) {
        return false;
    }
    if (value < std::numeric_limits<std::time_t>::min() ||
        value > std::numeric_limits<std::time_t>::max()) {
        return false;
    }
    at = static_cast<std::time_t>(value);
    return true;
}

// Seconds east of UTC of the local time `fields` that shows the instant `at`.
long long OffsetOf(const std::tm& fields, std::time_t at) {
    const long long wall =
        DaysFromCivil(fields.tm_year + 1900LL, fields.tm_mon + 1, fields.tm_mday) * kSecondsPerDay +
        fields.tm_hour * 3600LL + fields.tm_min * 60LL + fields.tm_sec;
    return wall - static_cast<long long>(at);
}

// The offset east of UTC in seconds at the instant; false when the C library cannot say.
bool OffsetAt(std::time_t at, long long& offset) {
    std::tm fields{};
    if (localtime_r(&at, &fields) == nullptr) {
        return false;
    }
    offset = OffsetOf(fields, at);
    return true;
}

// The instant at which the local clock shows `wall` (seconds of a day count as if in UTC).
// A time that occurs twice gives its first occurrence; one skipped by a change of the clock
// gives the first instant after the change, the end of the gap.
bool LocalInstant(long long wall, std::time_t& at) {
    // Every offset in force within a day or so of the time, hour by hour: a reading of the
    // wall time lies wall - offset for one of them.
    constexpr long long kSpan = 27LL * 3600;
    long long offsets[2 * 27 + 1] = {};
    int count = 0;
    for (long long probe = wall - kSpan; probe <= wall + kSpan; probe += 3600) {
        long long offset = 0;
        if (!OffsetAt(static_cast<std::time_t>(probe), offset)) {
            return false;
        }
        bool seen = false;
        for (int i = 0; i < count; ++i) {
            seen = seen || offsets[i] == offset;
        }
        if (!seen) {
            offsets[count++] = offset;
        }
    }
    bool found = false;
    long long first = 0;
    long long lowest = wall - offsets[0];
    long long highest = lowest;
    for (int i = 0; i < count; ++i) {
        const long long candidate = wall - offsets[i];
        lowest = candidate < lowest ? candidate : lowest;
        highest = candidate > highest ? candidate : highest;
        long long offset = 0;
        if (OffsetAt(static_cast<std::time_t>(candidate), offset) && offset == offsets[i] &&
            (!found || candidate < first)) {
            found = true;
            first = candidate;
        }
    }
    if (!found) {
        // In a gap: the clock jumps over the time somewhere between the readings at the two
        // extreme offsets. The end of the gap is the first instant with the later offset.
        long long before = 0;
        if (!OffsetAt(static_cast<std::time_t>(lowest), before)) {
            return false;
        }
        long long low = lowest;
        long long high = highest;
        while (high - low > 1) {
            const long long middle = low + (high - low) / 2;
            long long offset = 0;
            if (!OffsetAt(static_cast<std::time_t>(middle), offset)) {
                return false;
            }
            (offset == before ? low : high) = middle;
        }
        first = high;
    }
    at = static_cast<std::time_t>(first);
    return true;
}

std::string Date(const std::tm& fields) {
    char out[48];
    std::snprintf(out, sizeof out, "%04lld-%02d-%02d", fields.tm_year + 1900LL, fields.tm_mon + 1,
                  fields.tm_mday);
    return out;
}

std::string Clock(const std::tm& fields, bool seconds) {
    char out[16];
    if (seconds) {
        std::snprintf(out, sizeof out, "%02d:%02d:%02d", fields.tm_hour, fields.tm_min,
                      fields.tm_sec);
    } else {
        std::snprintf(out, sizeof out, "%02d:%02d", fields.tm_hour, fields.tm_min);
    }
    return out;
}

// "+HH:MM", or "+HHMM" without the colon; seconds are added in the rare zones that have them.
std::string Offset(long long seconds, bool colon) {
    const char sign = seconds < 0 ? '-' : '+';
    const long long magnitude = seconds < 0 ? -seconds : seconds;
    char out[32];
    const char* separator = colon ? ":" : "";
    if (magnitude % 60 != 0) {
        std::snprintf(out, sizeof out, "%c%02lld%s%02lld%s%02lld", sign, magnitude / 3600,
                      separator, magnitude / 60 % 60, separator, magnitude % 60);
    } else {
        std::snprintf(out, sizeof out, "%c%02lld%s%02lld", sign, magnitude / 3600, separator,
                      magnitude / 60 % 60);
    }
    return out;
}

}  // namespace

std::time_t ParseInstant(const char* option, std::string_view value) {
    std::time_t at = 0;
    if (!value.empty() && value.front() == '@') {
        if (!ReadEpoch(value.substr(1), at)) {
            Malformed(option, value);
        }
        return at;
    }
    std::size_t next = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!ReadFixed(value, next, 4, year) || !ReadExpected(value, next, '-') ||
        !ReadFixed(value, next, 2, month) || !ReadExpected(value, next, '-') ||
        !ReadFixed(value, next, 2, day) ||
        !(ReadExpected(value, next, 'T') || ReadExpected(value, next, ' ')) ||
        !ReadFixed(value, next, 2, hour) || !ReadExpected(value, next, ':') ||
        !ReadFixed(value, next, 2, minute)) {
        Malformed(option, value);
    }
    if (ReadExpected(value, next, ':') && !ReadFixed(value, next, 2, second)) {
        Malformed(option, value);
    }
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        Malformed(option, value);
    }
    const long long wall =
        DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600LL + minute * 60LL + second;
    if (next == value.size()) {
        if (!LocalInstant(wall, at)) {
            Malformed(option, value);
        }
        return at;
    }
    long long offset = 0;
    if (value.substr(next) != "Z") {
        const char sign = value[next++];
        int offsetHours = 0;
        int offsetMinutes = 0;
        if ((sign != '+' && sign != '-') || !ReadFixed(value, next, 2, offsetHours) ||
            !ReadExpected(value, next, ':') || !ReadFixed(value, next, 2, offsetMinutes) ||
            next != value.size() || offsetHours > 23 || offsetMinutes > 59) {
            Malformed(option, value);
        }
        offset = (offsetHours * 60LL + offsetMinutes) * 60 * (sign == '-' ? -1 : 1);
    }
    return static_cast<std::time_t>(wall - offset);
}

std::optional<ShownInstant> ShowInstant(std::time_t at) {
    std::tm local{};
    std::tm utc{};
    if (localtime_r(&at, &local) == nullptr || gmtime_r(&at, &utc) == nullptr) {
        return std::nullopt;
    }
    const long long offset = OffsetOf(local, at);
    ShownInstant shown;
    shown.local = Date(local) + " " + std::string(ShortDayName(local.tm_wday + 1)) + " " +
                  Clock(local, local.tm_sec != 0) + " " + Offset(offset, false);
    shown.utc = Date(utc) + " " + Clock(utc, utc.tm_sec != 0) + " UTC";
    shown.localIso = Date(local) + "T" + Clock(local, true) + Offset(offset, true);
    shown.utcIso = Date(utc) + "T" + Clock(utc, true) + "Z";
    return shown;
}

std::time_t InstantOption(const Arguments& arguments, const char* option) {
    const std::string* value = arguments.Value(option);
    return value != nullptr ? ParseInstant(option, *value) : std::time(nullptr);
}

OptionInstant ShownInstantOption(const Arguments& arguments, const char* option) {
    const std::time_t at = InstantOption(arguments, option);
    auto shown = ShowInstant(at);
    if (!shown) {
        throw UsageError("option " + std::string(option) +
                         ": the time cannot be shown in local time");
    }
    return OptionInstant{at, std::move(*shown)};
}

std::optional<int> LocalBiasAt(std::time_t at) {
    long long offset = 0;
    if (!OffsetAt(at, offset)) {
        return std::nullopt;
    }
    // Whole minutes west of UTC; an offset with seconds is rounded toward UTC.
    return static_cast<int>(-offset / 60);
}

std::string Duration(long long seconds) {
    if (seconds <= 0) {
        return "now";
    }
    const struct {
        long long size;
        const char* unit;
    } kUnits[] = {{kSecondsPerDay, "day"}, {3600, "hour"}, {60, "minute"}, {1, "second"}};
    std::string text;
    int shown = 0;
    for (const auto& unit : kUnits) {
        const long long count = seconds / unit.size;
        seconds %= unit.size;
        // Seconds only where no larger unit is shown: a run is on a whole minute.
        if (count > 0 && (unit.size > 1 || shown == 0)) {
            text += (shown++ == 0 ? "" : " ") + std::to_string(count) + " " + unit.unit +
                    (count == 1 ? "" : "s");
        }
    }
    return text;
}

nlohmann::json ShownInstantJson(std::time_t at, const ShownInstant& shown) {
    return {
        {"epoch", static_cast<long long>(at)}, {"local", shown.localIso}, {"utc", shown.utcIso}};
}

}  // namespace schedconv::tool

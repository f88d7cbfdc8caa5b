#include "cli/TimeText.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include <schedconv/Calendar.h>
#include <schedconv/SchedConv.h>

#include "cli/Options.h"
#include "views/Diagnostics.h"
#include "views/Words.h"

namespace schedconv::tool {

namespace {

using calendar::DaysFromCivil;
using calendar::kMinutesPerHour;
using calendar::kSecondsPerDay;
using calendar::kSecondsPerHour;
using calendar::kSecondsPerMinute;

[[noreturn]] void Malformed(const char* option, std::string_view value) {
    throw UsageError("option " + std::string(option) + " cannot take " + QuotedPart(value) +
                     ": expected @SECONDS since the epoch or a date and time such as "
                     "2026-12-22T08:00 (local time), 2026-12-22 08:00Z or 2026-12-22T08:00+01:00");
}

// The day exists in its month: the date reads back as itself.
bool IsDate(int year, int month, int day) {
    const calendar::CivilDate date = calendar::CivilFromDays(DaysFromCivil(year, month, day));
    return date.year == year && date.month == month && date.day == day;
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
        fields.tm_hour * kSecondsPerHour + fields.tm_min * kSecondsPerMinute + fields.tm_sec;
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
    const long long hours = magnitude / kSecondsPerHour;
    const long long minutes = magnitude / kSecondsPerMinute % kMinutesPerHour;
    if (magnitude % kSecondsPerMinute != 0) {
        std::snprintf(out, sizeof out, "%c%02lld%s%02lld%s%02lld", sign, hours, separator, minutes,
                      separator, magnitude % kSecondsPerMinute);
    } else {
        std::snprintf(out, sizeof out, "%c%02lld%s%02lld", sign, hours, separator, minutes);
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
    if (month < 1 || month > 12 || day < 1 || !IsDate(year, month, day) || hour > 23 ||
        minute > 59 || second > 59) {
        Malformed(option, value);
    }
    const long long wall = DaysFromCivil(year, month, day) * kSecondsPerDay +
                           hour * kSecondsPerHour + minute * kSecondsPerMinute + second;
    if (next == value.size()) {
        if (!GetSchedConvLocalInstant(wall, at)) {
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
        offset = (offsetHours * kMinutesPerHour + offsetMinutes) * kSecondsPerMinute *
                 (sign == '-' ? -1 : 1);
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
    return static_cast<int>(-offset / kSecondsPerMinute);
}

std::string Duration(long long seconds) {
    if (seconds <= 0) {
        return "now";
    }
    const struct {
        long long size;
        const char* unit;
    } kUnits[] = {{kSecondsPerDay, "day"},
                  {kSecondsPerHour, "hour"},
                  {kSecondsPerMinute, "minute"},
                  {1, "second"}};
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

/*
 * Reads the values of --every, --days, --window and --gmt into plain minutes and day numbers. Each
 * parser trims blanks, takes its special word if it has one, and otherwise hands the pieces to the
 * small readers, which return false on a wrong form so that the parser can throw a UsageError
 * quoting the value as typed. Form is settled here, but most ranges are not: a number too large
 * becomes INT_MAX rather than an error.
 */
#include "cli/ValueParsing.h"

#include <charconv>
#include <climits>
#include <string>
#include <system_error>

#include <schedconv/Calendar.h>
#include <schedconv/Rules.h>
#include <schedconv/SchedConv.h>

#include "cli/Options.h"
#include "views/Diagnostics.h"
#include "views/Words.h"

namespace schedconv::tool {

namespace {

[[noreturn]] void Malformed(const char* option, std::string_view value, const char* forms) {
    throw UsageError("option " + std::string(option) + " cannot take " + QuotedPart(value) +
                     ": expected " + forms);
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Decimal digits only, at least one (no sign, no blank); saturates at INT_MAX.
bool ReadDigits(std::string_view text, int& number) {
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return false;
    }
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Checked before the overflow: from_chars runs past all the digits even when the number does
    // not fit, so "99999999999" reaches the end and becomes INT_MAX, while "12x" is refused.
    if (stop != end) {
        return false;
    }
    if (error == std::errc::result_out_of_range) {
        number = INT_MAX;
    }
    return true;
}

// "H:MM" or "HH:MM" (the hours may be longer; the range is judged later).
bool ReadClock(std::string_view text, int& minute) {
    const std::size_t colon = text.find(':');
    int hours = 0;
    int minutes = 0;
    // Three characters from the colon on means the colon and exactly two digits of minutes: "8:00"
    // has 4 - 1 = 3.
    if (colon == std::string_view::npos || text.size() - colon != 3 ||
        !ReadDigits(text.substr(0, colon), hours) || !ReadDigits(text.substr(colon + 1), minutes) ||
        minutes > 59) {
        return false;
    }
    // Worked out in long long because the hours may already be INT_MAX, and 60 times that does not
    // fit an int.
    const long long value = static_cast<long long>(hours) * calendar::kMinutesPerHour + minutes;
    minute = value > INT_MAX ? INT_MAX : static_cast<int>(value);
    return true;
}

bool ReadDay(std::string_view text, int& day) {
    // Zero stands for no such name, and the text is then tried as a number, whose range is not
    // checked.
    if (const int named = DayFromName(text)) {
        day = named;
        return true;
    }
    return ReadDigits(text, day);
}

}  // namespace

int ParseInterval(std::string_view value) {
    int minutes = 0;
    if (!ReadDigits(Trimmed(value), minutes)) {
        Malformed("--every", value, "a number of minutes, such as 90");
    }
    return minutes;
}

void ParseDays(std::string_view value, int& startDay, int& endDay) {
    static constexpr const char* kForms =
        "a day or a range of days, such as Tue, Mon-Fri or 2-6 (1 = Sunday), or all-week";
    const std::string_view text = Trimmed(value);
    if (text == "all-week") {
        startDay = scMonday;
        endDay = scSunday;
        return;
    }
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        if (!ReadDay(text, startDay)) {
            Malformed("--days", value, kForms);
        }
        // A single day is a range that starts and ends on it.
        endDay = startDay;
        return;
    }
    if (!ReadDay(Trimmed(text.substr(0, dash)), startDay) ||
        !ReadDay(Trimmed(text.substr(dash + 1)), endDay)) {
        Malformed("--days", value, kForms);
    }
}

void ParseWindow(std::string_view value, int& startMin, int& endMin) {
    static constexpr const char* kForms = "HH:MM-HH:MM, such as 08:00-17:00, or all-day";
    const std::string_view text = Trimmed(value);
    if (text == "all-day") {
        startMin = rules::kMinMinute;
        endMin = rules::kMaxMinute;
        return;
    }
    // Splits at the first dash; whether the window's start comes before its end is not looked at
    // here.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos || !ReadClock(Trimmed(text.substr(0, dash)), startMin) ||
        !ReadClock(Trimmed(text.substr(dash + 1)), endMin)) {
        Malformed("--window", value, kForms);
    }
}

int ParseOffset(std::string_view value) {
    static constexpr const char* kForms = "+HH:MM or -HH:MM east of GMT, such as +02:00, or 0";
    const std::string_view text = Trimmed(value);
    if (text == "0") {
        return 0;
    }
    int minutes = 0;
    if (text.empty() || (text.front() != '+' && text.front() != '-') ||
        !ReadClock(text.substr(1), minutes)) {
        Malformed("--gmt", value, kForms);
    }
    // The sign applies to hours and minutes together, so "-05:30" is -(5 * 60 + 30) = -330.
    // ReadClock gives at most INT_MAX, which can be negated without overflow.
    return text.front() == '-' ? -minutes : minutes;
}

}  // namespace schedconv::tool

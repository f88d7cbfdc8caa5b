/*
 * Turns day numbers and minute counts into English text, and day names back into numbers. One
 * table serves both directions: short names are cut from the full ones, and reading a name tries
 * both forms of each day in turn.
 */
#include "views/Words.h"

#include <cstdio>

#include <schedconv/Calendar.h>
#include <schedconv/Rules.h>

namespace schedconv::tool {

namespace {

using calendar::kMinutesPerHour;
using rules::kMaxDay;
using rules::kMinDay;

constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// Folds only A to Z, whatever the locale; other bytes must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        x = x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x;
        y = y >= 'A' && y <= 'Z' ? static_cast<char>(y - 'A' + 'a') : y;
        if (x != y) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string DayName(int day) {
    if (day >= kMinDay && day <= kMaxDay) {
        return kDayNames[day - kMinDay];
    }
    return "day " + std::to_string(day);
}

std::string_view ShortDayName(int day) {
    if (day >= kMinDay && day <= kMaxDay) {
        // The view points into a string literal, so it stays valid after the return.
        return std::string_view(kDayNames[day - kMinDay], 3);
    }
    return {};
}

int DayFromName(std::string_view name) {
    for (int day = kMinDay; day <= kMaxDay; ++day) {
        // Lengths must agree, so "Tues" matches neither "Tuesday" nor "Tue" and gives 0, as an
        // empty name does.
        if (EqualIgnoringCase(name, kDayNames[day - kMinDay]) ||
            EqualIgnoringCase(name, ShortDayName(day))) {
            return day;
        }
    }
    return 0;
}

std::string ClockTime(int minute) {
    // Computed in 64 bits: any stored value, INT_MIN included, has a magnitude.
    const long long value = minute;
    const long long magnitude = value < 0 ? -value : value;
    char text[32];
    // The sign is written apart from the digits: -30 has 0 whole hours, and a zero could not carry
    // the minus. It gives "-00:30".
    std::snprintf(text, sizeof text, "%s%02lld:%02lld", value < 0 ? "-" : "",
                  magnitude / kMinutesPerHour, magnitude % kMinutesPerHour);
    return text;
}

// Unlike ClockTime, a sign is always written, and zero counts as positive: "+00:00".
std::string SignedClock(long long minutes) {
    const long long value = minutes;
    const long long magnitude = value < 0 ? -value : value;
    char text[32];
    std::snprintf(text, sizeof text, "%c%02lld:%02lld", value < 0 ? '-' : '+',
                  magnitude / kMinutesPerHour, magnitude % kMinutesPerHour);
    return text;
}

}  // namespace schedconv::tool

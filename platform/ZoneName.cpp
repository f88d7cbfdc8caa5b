/*
 * Decides by text alone whether a zone name is well formed and of a kind that is accepted, and
 * words a hint for well-formed names that are not. The three functions build on each other: the
 * syntax check comes first, acceptance adds the demand for a slash or exactly UTC, and the hint is
 * made only for names that pass the first and fail the second. No zone data is read, so an
 * accepted name may still name no zone. The only shared state is a constant table.
 */
#include "platform/ZoneName.h"

namespace schedconv::platform {
namespace {

// Limits one part between slashes: America/Los_Angeles has parts of 7 and 11 characters and passes
// here, while its whole 19 are measured against kMaxZoneName.
constexpr std::size_t kMaxComponent = 14;

// Plain ASCII ranges keep the result independent of the locale and refuse bytes above 127 whether
// char is signed or not. The slash is absent because IsZoneName handles it as the separator.
bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '+' || c == '-';
}

// The hint completes a sentence that LegacyZoneHint begins with the quoted name and "is", so each
// must read on from there.
struct Legacy {
    std::string_view name;
    std::string_view hint;
};

// The database's names without an area, each with what a writer most likely meant.
constexpr Legacy kLegacy[] = {
    {"CET", "Central European rules, not a place: write the place, such as Europe/Berlin"},
    {"CST6CDT", "US Central rules without a place's history: write America/Chicago"},
    {"Cuba", "an old alias: write America/Havana"},
    {"EET", "Eastern European rules, not a place: write the place, such as Europe/Athens"},
    {"EST", "a fixed UTC-05:00 zone, not New York: write America/New_York, or GMT-05:00"},
    {"EST5EDT", "US Eastern rules without a place's history: write America/New_York"},
    {"Egypt", "an old alias: write Africa/Cairo"},
    {"Eire", "an old alias: write Europe/Dublin"},
    {"Factory", "a placeholder of no place: write the place's Area/Location"},
    {"GB", "an old alias: write Europe/London"},
    {"GB-Eire", "an old alias: write Europe/London"},
    {"GMT", "UTC under another name: write UTC, or GMT as the schedule's offset field"},
    {"GMT+0", "UTC under another name: write UTC, or GMT as the schedule's offset field"},
    {"GMT-0", "UTC under another name: write UTC, or GMT as the schedule's offset field"},
    {"GMT0", "UTC under another name: write UTC, or GMT as the schedule's offset field"},
    {"Greenwich", "UTC under another name: write UTC, or GMT as the schedule's offset field"},
    {"HST", "a fixed UTC-10:00 zone: write Pacific/Honolulu, or GMT-10:00"},
    {"Hongkong", "an old alias: write Asia/Hong_Kong"},
    {"Iceland", "an old alias: write Atlantic/Reykjavik"},
    {"Iran", "an old alias: write Asia/Tehran"},
    {"Israel", "an old alias: write Asia/Jerusalem"},
    {"Jamaica", "an old alias: write America/Jamaica"},
    {"Japan", "an old alias: write Asia/Tokyo"},
    {"Kwajalein", "an old alias: write Pacific/Kwajalein"},
    {"Libya", "an old alias: write Africa/Tripoli"},
    {"MET", "Middle European rules, not a place: write the place, such as Europe/Berlin"},
    {"MST",
     "a fixed UTC-07:00 zone, not Denver: write America/Denver (America/Phoenix keeps no "
     "summer time), or GMT-07:00"},
    {"MST7MDT", "US Mountain rules without a place's history: write America/Denver"},
    {"NZ", "an old alias: write Pacific/Auckland"},
    {"NZ-CHAT", "an old alias: write Pacific/Chatham"},
    {"Navajo", "an old alias: write America/Denver"},
    {"PRC", "an old alias: write Asia/Shanghai"},
    {"PST8PDT", "US Pacific rules without a place's history: write America/Los_Angeles"},
    {"Poland", "an old alias: write Europe/Warsaw"},
    {"Portugal", "an old alias: write Europe/Lisbon"},
    {"ROC", "an old alias: write Asia/Taipei"},
    {"ROK", "an old alias: write Asia/Seoul"},
    {"Singapore", "an old alias: write Asia/Singapore"},
    {"Turkey", "an old alias: write Europe/Istanbul"},
    {"UCT", "UTC under another name: write UTC"},
    {"Universal", "UTC under another name: write UTC"},
    {"W-SU", "an old alias: write Europe/Moscow"},
    {"WET", "Western European rules, not a place: write the place, such as Europe/Lisbon"},
    {"Zulu", "UTC under another name: write UTC"},
};

}  // namespace

bool IsZoneName(const char* name, std::size_t length) {
    if (name == nullptr || length == 0 || length > kMaxZoneName) {
        return false;
    }
    std::size_t begin = 0;
    // Runs one step past the last character so that the end closes the final part as a slash
    // would; name[length] is never read, so the text needs no terminator.
    for (std::size_t i = 0; i <= length; ++i) {
        if (i < length && name[i] != '/') {
            if (!IsNameCharacter(name[i])) {
                return false;
            }
            continue;
        }
        const std::size_t size = i - begin;
        // A size of zero means a leading, trailing or doubled slash: "Europe/" reaches the end
        // with begin and i both 7.
        if (size == 0 || size > kMaxComponent) {
            return false;
        }
        // Refuses "." and ".." as whole parts, which would step through directories in a path; a
        // dot within a longer part passes.
        if (name[begin] == '.' && (size == 1 || (size == 2 && name[begin + 1] == '.'))) {
            return false;
        }
        begin = i + 1;
    }
    return true;
}

bool IsAcceptedZoneName(std::string_view name) {
    return IsZoneName(name.data(), name.size()) &&
           (name == "UTC" || name.find('/') != std::string_view::npos);
}

std::string LegacyZoneHint(std::string_view name) {
    if (!IsZoneName(name.data(), name.size()) || IsAcceptedZoneName(name)) {
        return {};
    }
    std::string hint = "\"" + std::string(name) + "\" is ";
    // The match is exact, case included: "Cuba" gets its own hint, "cuba" the general one below.
    for (const Legacy& legacy : kLegacy) {
        if (legacy.name == name) {
            return hint + std::string(legacy.hint);
        }
    }
    return hint + "no Area/Location name: write the place's, such as Europe/Berlin, or UTC";
}

}  // namespace schedconv::platform

/*
 * Turns the text of a time option into an instant, and an instant into text for people and for
 * JSON. ParseInstant reads the absolute and relative forms directly; for a calendar form it first
 * builds a wall time, the seconds since 1970-01-01 00:00 as the clock shows them, and
 * Clock::FromWall finds the instant behind it. ShowInstant goes the other way, adding the clock's
 * offset to the instant and splitting the result into fields. Helpers report failure by false or
 * an empty optional, and the functions that know the option's name turn that into a UsageError.
 */
#include "cli/TimeText.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include <schedconv/Calendar.h>
#include <schedconv/SchedConv.h>
#include <schedconv/WeekDay.h>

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
                     ": expected @SECONDS since the epoch, now, today, tomorrow, a time from now "
                     "such as +2h or -1d, or a date and time such as 2026-12-22, 2026-12-22T08:00, "
                     "2026-12-22 08:00Z or 2026-12-22T08:00+0100");
}

// The day exists in its month: the date reads back as itself.
bool IsDate(int year, int month, int day) {
    // 2026-02-30 is refused this way: no day count belongs to it, so what comes back is a
    // different date. Leap years need no rule of their own here.
    const calendar::CivilDate date = calendar::CivilFromDays(DaysFromCivil(year, month, day));
    return date.year == year && date.month == month && date.day == day;
}

// Exactly `count` decimal digits at `at`; moves past them.
bool ReadFixed(std::string_view text, std::size_t& at, std::size_t count, int& number) {
    // Relies on `at` never being past the end of the text; the subtraction is unsigned and would
    // wrap otherwise.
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
    // Stopping early means a character other than a digit inside the field, as in "1a"; a shorter
    // number is not accepted.
    if (stop != end || error != std::errc()) {
        return false;
    }
    at += count;
    return true;
}

// Moves on only when the character matches, so a caller can try one character after another at the
// same place, as ParseInstant does with 'T' and the blank.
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
    // time_t may be narrower than long long, and a value outside its range would be changed by the
    // cast below.
    if (value < std::numeric_limits<std::time_t>::min() ||
        value > std::numeric_limits<std::time_t>::max()) {
        return false;
    }
    at = static_cast<std::time_t>(value);
    return true;
}

// Seconds east of UTC of the local time `fields` that shows the instant `at`.
long long OffsetOf(const std::tm& fields, std::time_t at) {
    // Counts the fields as if they were UTC, so that the difference from the true instant is the
    // offset: instant 0 shown as 01:00 on 1970-01-01 gives 3600. tm_year counts from 1900 and
    // tm_mon from 0, hence the additions.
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

std::string ClockText(const std::tm& fields, bool seconds) {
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
    // The sign is split off first because division and remainder of a negative number would put a
    // minus into each part. With -5400 the magnitude gives 1 hour and 90 % 60 = 30 minutes,
    // written "-01:30".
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

Clock Clock::Machine() {
    return Clock();
}

Clock Clock::Utc() {
    Clock clock;
    clock.m_Kind = Kind::kUtc;
    return clock;
}

// The options come before the record, and a named zone before a fixed GMT offset. With neither
// option and no zone in the record, the clock keeps its default kind, the machine's.
Clock Clock::For(const Arguments& arguments, const CSchedConv& record) {
    if (arguments.Has("--local") && arguments.Has("--utc")) {
        throw UsageError("--local and --utc both choose the clock; give one");
    }
    if (arguments.Has("--utc")) {
        return Utc();
    }
    Clock clock;
    if (arguments.Has("--local")) {
        return clock;
    }
    if (const char* zone = record.GetTimeZone()) {
        clock.m_Kind = Kind::kNamed;
        // The clock keeps a record of its own that is given just the zone, so later questions
        // about offsets do not need the schedule that was passed in.
        clock.m_Zone.SetTimeZone(zone);
    } else if (record.IsGMT_Time()) {
        clock.m_Kind = Kind::kFixed;
        clock.m_FixedMin = record.GetGMT_Min();
    }
    return clock;
}

bool Clock::OffsetAt(std::time_t at, long long& seconds) const {
    switch (m_Kind) {
        case Kind::kMachine:
            // The qualified name is needed: inside the class, OffsetAt alone means this member and
            // hides the free function.
            return schedconv::tool::OffsetAt(at, seconds);
        case Kind::kUtc:
            seconds = 0;
            return true;
        case Kind::kFixed:
            seconds = m_FixedMin * kSecondsPerMinute;
            return true;
        case Kind::kNamed:
            break;
    }
    int minutes = 0;
    if (!m_Zone.GetTimeZoneOffset(at, minutes)) {
        return false;
    }
    seconds = minutes * kSecondsPerMinute;
    return true;
}

// An offset is known for an instant, but here the instant is what is sought. Fixed clocks subtract
// their one offset; a named zone has to find out which side of a clock change the wall time falls
// on.
bool Clock::FromWall(long long wall, std::time_t& at) const {
    if (m_Kind == Kind::kMachine) {
        return GetSchedConvLocalInstant(wall, at);
    }
    long long offset = 0;
    if (m_Kind != Kind::kNamed) {
        // These clocks have the same offset at all times, so any instant will do for the question;
        // the result needs no check because neither kind can fail.
        OffsetAt(0, offset);
        at = static_cast<std::time_t>(wall - offset);
        return true;
    }
    // A change of the clock near the wall time decides between the offsets before and after
    // it; zones move their clocks by less than a day.
    const auto near = static_cast<std::time_t>(wall - 2 * kSecondsPerDay);
    std::time_t change = 0;
    long long before = 0;
    long long after = 0;
    // With no change from two days before to two days after, a single offset holds throughout. The
    // wall time itself can then stand in for the unknown instant when asking for it, since the two
    // differ by less than a day.
    if (!m_Zone.GetNextTimeZoneChange(near, change) || change > wall + 2 * kSecondsPerDay) {
        if (!OffsetAt(static_cast<std::time_t>(wall), offset)) {
            return false;
        }
        at = static_cast<std::time_t>(wall - offset);
        return true;
    }
    // The second before the change still has the old offset, and the change itself is the first
    // instant with the new one.
    if (!OffsetAt(change - 1, before) || !OffsetAt(change, after)) {
        return false;
    }
    // Say the clock changes at 01:00 UTC. Going from +2h to +1h, 02:30 occurs twice; 02:30 - 2h =
    // 00:30 is before the change, so the first is taken. Going from +1h to +2h, 02:30 does not
    // exist: 01:30 is not before the change and 00:30 is not after it, so the last branch gives
    // the change itself.
    if (wall - before < change) {
        at = static_cast<std::time_t>(wall - before);
    } else if (wall - after >= change) {
        at = static_cast<std::time_t>(wall - after);
    } else {
        at = change;  // skipped by the change
    }
    return true;
}

namespace {

// Seconds of a unit of a relative time ("h", "min", "days"), or 0 for none.
long long UnitSeconds(std::string_view unit) {
    const struct {
        const char* name;
        long long seconds;
    } kUnits[] = {{"s", 1},
                  {"sec", 1},
                  {"second", 1},
                  {"seconds", 1},
                  {"m", kSecondsPerMinute},
                  {"min", kSecondsPerMinute},
                  {"minute", kSecondsPerMinute},
                  {"minutes", kSecondsPerMinute},
                  {"h", kSecondsPerHour},
                  {"hr", kSecondsPerHour},
                  {"hour", kSecondsPerHour},
                  {"hours", kSecondsPerHour},
                  {"d", kSecondsPerDay},
                  {"day", kSecondsPerDay},
                  {"days", kSecondsPerDay},
                  {"w", 7 * kSecondsPerDay},
                  {"week", 7 * kSecondsPerDay},
                  {"weeks", 7 * kSecondsPerDay}};
    // The whole unit must match, in lower case. No real unit is 0 seconds long, which leaves 0
    // free to mean an unknown or absent unit.
    for (const auto& known : kUnits) {
        if (unit == known.name) {
            return known.seconds;
        }
    }
    return 0;
}

// "+2h", "-1d", "+1h30min", "+90 min": seconds from now; false for any other form.
bool ReadRelative(std::string_view text, long long& seconds) {
    // The shortest valid form has a sign, a digit and a unit letter. The required sign also keeps
    // these forms apart from dates, which begin with a digit.
    if (text.size() < 3 || (text.front() != '+' && text.front() != '-')) {
        return false;
    }
    // One sign governs the whole sum: "-1d2h" is -(86400 + 7200) = -93600 seconds, not a day back
    // and two hours forward.
    const long long sign = text.front() == '-' ? -1 : 1;
    std::size_t at = 1;
    long long total = 0;
    // Each pass takes one number with its unit and adds it, so units may come in any order or
    // repeat. A blank after the last unit starts another pass that finds no digits, and the text
    // is refused.
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') {
            ++at;
        }
        const std::size_t digits = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        long long count = 0;
        const auto [stop, error] = std::from_chars(text.data() + digits, text.data() + at, count);
        if (at == digits || error != std::errc() || stop != text.data() + at) {
            return false;
        }
        while (at < text.size() && text[at] == ' ') {
            ++at;
        }
        const std::size_t unit = at;
        while (at < text.size() && text[at] >= 'a' && text[at] <= 'z') {
            ++at;
        }
        const long long size = UnitSeconds(text.substr(unit, at - unit));
        // Bounded far beyond any schedule's answers, so the sum cannot overflow.
        constexpr long long kMostSeconds = 1LL << 50;
        // The order matters: an unknown unit has size 0 and must be caught before the division,
        // and the count must be bounded before it is multiplied.
        if (size == 0 || count > kMostSeconds / size || total + count * size > kMostSeconds) {
            return false;
        }
        total += count * size;
    }
    seconds = sign * total;
    return true;
}

// Midnight of the day `days` after today's, on the clock.
bool Midnight(const Clock& clock, long long days, std::time_t& at) {
    const std::time_t now = std::time(nullptr);
    long long offset = 0;
    if (!clock.OffsetAt(now, offset)) {
        return false;
    }
    // The offset is added before the day is taken because the clock's date can differ from UTC's:
    // at 23:30 UTC a clock at +1h already shows 00:30 of the next day.
    const long long today = calendar::DayOf(static_cast<long long>(now) + offset);
    // FromWall works out the offset for that midnight itself, which need not be the one in force
    // now if the clock changes in between.
    return clock.FromWall((today + days) * kSecondsPerDay, at);
}

}  // namespace

// Tries the forms from the most distinctive to the calendar date, which comes last and is where
// any unrecognised text, the empty one included, ends in Malformed. As Malformed does not return,
// the code after each check can count on the parts read so far.
std::time_t ParseInstant(const char* option, std::string_view value, const Clock& clock) {
    std::time_t at = 0;
    if (!value.empty() && value.front() == '@') {
        if (!ReadEpoch(value.substr(1), at)) {
            Malformed(option, value);
        }
        return at;
    }
    if (value == "now") {
        return std::time(nullptr);
    }
    if (value == "today" || value == "tomorrow") {
        if (!Midnight(clock, value == "today" ? 0 : 1, at)) {
            Malformed(option, value);
        }
        return at;
    }
    long long relative = 0;
    if (ReadRelative(value, relative)) {
        return static_cast<std::time_t>(static_cast<long long>(std::time(nullptr)) + relative);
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
        !ReadFixed(value, next, 2, day)) {
        Malformed(option, value);
    }
    // A date alone is its midnight.
    const bool dateAlone = next == value.size();
    if (!dateAlone && (!(ReadExpected(value, next, 'T') || ReadExpected(value, next, ' ')) ||
                       !ReadFixed(value, next, 2, hour) || !ReadExpected(value, next, ':') ||
                       !ReadFixed(value, next, 2, minute))) {
        Malformed(option, value);
    }
    // Seconds are optional and stay 0 when left out. After a date alone the position is already at
    // the end, so nothing is read here.
    if (ReadExpected(value, next, ':') && !ReadFixed(value, next, 2, second)) {
        Malformed(option, value);
    }
    // ReadFixed checks only that there are digits, so the ranges are judged here. 24:00 and a leap
    // second written as :60 are refused.
    if (month < 1 || month > 12 || day < 1 || !IsDate(year, month, day) || hour > 23 ||
        minute > 59 || second > 59) {
        Malformed(option, value);
    }
    const long long wall = DaysFromCivil(year, month, day) * kSecondsPerDay +
                           hour * kSecondsPerHour + minute * kSecondsPerMinute + second;
    // Nothing follows the time, so it is meant on the clock. Text that names its own offset goes
    // on below, where the clock plays no part.
    if (next == value.size()) {
        if (!clock.FromWall(wall, at)) {
            Malformed(option, value);
        }
        return at;
    }
    long long offset = 0;
    if (value.substr(next) != "Z") {
        // Reading a character is within bounds, since the case of no text left has returned above.
        const char sign = value[next++];
        int offsetHours = 0;
        int offsetMinutes = 0;
        // +HH:MM, +HHMM or +HH.
        const bool hours = (sign == '+' || sign == '-') && ReadFixed(value, next, 2, offsetHours);
        if (hours && next != value.size()) {
            // The colon is optional, so the result is ignored on purpose; two digits must follow
            // either way.
            ReadExpected(value, next, ':');
            if (!ReadFixed(value, next, 2, offsetMinutes)) {
                Malformed(option, value);
            }
        }
        if (!hours || next != value.size() || offsetHours > 23 || offsetMinutes > 59) {
            Malformed(option, value);
        }
        offset = (offsetHours * kMinutesPerHour + offsetMinutes) * kSecondsPerMinute *
                 (sign == '-' ? -1 : 1);
    }
    // An offset east of UTC is ahead of it and is subtracted: 2026-12-22T08:00+0100 is 08:00 less
    // 3600 seconds, 07:00 UTC.
    return static_cast<std::time_t>(wall - offset);
}

std::optional<ShownInstant> ShowInstant(std::time_t at, const Clock& clock) {
    std::tm local{};
    std::tm utc{};
    long long offset = 0;
    if (gmtime_r(&at, &utc) == nullptr) {
        return std::nullopt;
    }
    if (clock.IsMachine()) {
        if (localtime_r(&at, &local) == nullptr) {
            return std::nullopt;
        }
        // Derived from the fields just filled, so the offset printed always belongs to the local
        // time printed beside it.
        offset = OffsetOf(local, at);
    } else {
        // The clock's wall time is UTC's at the instant moved by its offset.
        if (!clock.OffsetAt(at, offset)) {
            return std::nullopt;
        }
        const std::time_t moved = static_cast<std::time_t>(static_cast<long long>(at) + offset);
        // gmtime_r is used on the moved value only to split it into fields without the machine's
        // zone being applied a second time.
        if (gmtime_r(&moved, &local) == nullptr) {
            return std::nullopt;
        }
    }
    ShownInstant shown;
    // The forms for people leave out seconds when they are zero, while the ISO forms always carry
    // them so that their layout stays the same.
    shown.local = Date(local) + " " +
                  std::string(ShortDayName(calendar::WeekDay::FromIndex(local.tm_wday).Record())) +
                  " " + ClockText(local, local.tm_sec != 0) + " " + Offset(offset, false);
    shown.utc = Date(utc) + " " + ClockText(utc, utc.tm_sec != 0) + " UTC";
    shown.localIso = Date(local) + "T" + ClockText(local, true) + Offset(offset, true);
    shown.utcIso = Date(utc) + "T" + ClockText(utc, true) + "Z";
    return shown;
}

std::time_t InstantOption(const Arguments& arguments, const char* option, const Clock& clock) {
    const std::string* value = arguments.Value(option);
    // Only an absent option means now; an option given an empty value goes to ParseInstant and is
    // refused.
    return value != nullptr ? ParseInstant(option, *value, clock) : std::time(nullptr);
}

OptionInstant ShownInstantOption(const Arguments& arguments, const char* option,
                                 const Clock& clock) {
    const std::time_t at = InstantOption(arguments, option, clock);
    auto shown = ShowInstant(at, clock);
    if (!shown) {
        throw UsageError("option " + std::string(option) + ": the time cannot be shown");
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
    // Must run from the largest unit to the smallest, as each takes its share and leaves the
    // remainder to the next: 183840 seconds become 2 days, 3 hours and 4 minutes.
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

nlohmann::ordered_json ShownInstantJson(std::time_t at, const ShownInstant& shown) {
    return {
        {"epoch", static_cast<long long>(at)}, {"local", shown.localIso}, {"utc", shown.utcIso}};
}

}  // namespace schedconv::tool

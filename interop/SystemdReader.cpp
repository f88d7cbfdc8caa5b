/*
 * Turns the text of one systemd calendar event into bit masks of week days, hours and minutes and
 * adds them to a week of runs. The words are taken strictly in the order days, date, time, zone,
 * and an index moves past each one that is recognised; a word left over is an error. Days and
 * times become masks, while a date is only checked, since it has to cover every day. The readers
 * share one fault: the first to fail fills it and returns false, and its callers pass that on at
 * once. Spans carry their offset so that a fault can point into the rule text.
 */
#include "interop/SystemdReader.h"

#include <cstdint>
#include <vector>

#include <schedconv/WeekDay.h>

#include "interop/DayNames.h"
#include "interop/RuleReading.h"
#include "interop/RuleZones.h"

namespace schedconv::interop {

namespace {

// systemd's week starts on Monday: index i is its i-th day (WeekDay::FromMondayIndex(i)),
// named kDayNames[i + 1] or the long name.
const char* const kLongDayNames[kDaysPerWeek] = {"monday", "tuesday",  "wednesday", "thursday",
                                                 "friday", "saturday", "sunday"};

// Keeps empty parts, so the callers see and reject a stray separator: "Mon,,Fri" gives "Mon", ""
// and "Fri". The loop runs one step past the last character to close the final part, so even an
// empty text yields one part and front() on the result is valid.
std::vector<Span> Split(Span text, char separator) {
    std::vector<Span> parts;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= text.text.size(); ++i) {
        if (i == text.text.size() || text.text[i] == separator) {
            parts.push_back(Span{text.offset + from, text.text.substr(from, i - from)});
            from = i + 1;
        }
    }
    return parts;
}

// Counts from Monday = 0, unlike the masks, where bit 0 is Sunday; -1 when the text is neither a
// short nor a long day name.
int DayIndex(std::string_view name) {
    for (int i = 0; i < kDaysPerWeek; ++i) {
        if (SameLetters(name, kDayNames[i + 1]) || SameLetters(name, kLongDayNames[i])) {
            return i;
        }
    }
    return -1;
}

// "Mon,Wed..Fri": bit d for each day d (0 = Sunday).
bool ReadWeekDays(const Span& token, unsigned& days, RuleFault& fault) {
    for (const Span& item : Split(token, ',')) {
        const std::size_t dots = item.text.find("..");
        const Span first{item.offset, item.text.substr(0, dots)};
        const int from = DayIndex(first.text);
        if (from < 0) {
            return Malformed(fault, first.offset, first.text.size(),
                             first.text.empty() ? "expected a week day name"
                                                : "unknown week day " + Quoted(first.text));
        }
        // A single day is a range of one, so "Wed" and "Wed..Fri" share the loop below.
        int to = from;
        if (dots != std::string_view::npos) {
            const Span last{item.offset + dots + 2, item.text.substr(dots + 2)};
            to = DayIndex(last.text);
            if (to < 0) {
                return Malformed(fault, last.offset, last.text.size(),
                                 last.text.empty() ? "expected a week day name after \"..\""
                                                   : "unknown week day " + Quoted(last.text));
            }
            // Compared as Monday-based indexes, so "Fri..Sun" (4 to 6) is accepted although Sunday
            // is bit 0 of the mask, while "Sat..Mon" (5 to 0) is not.
            if (to < from) {
                return Malformed(fault, item.offset, item.text.size(),
                                 "the range " + Quoted(item.text) +
                                     " runs backwards: week days run from Mon to Sun");
            }
        }
        // The bits are or-ed in, so repeated or overlapping days do no harm. "Mon,Wed..Fri" sets
        // bits 1, 3, 4 and 5.
        for (int i = from; i <= to; ++i) {
            days |= calendar::WeekDay::FromMondayIndex(i).Bit();
        }
    }
    return true;
}

// One component of a date or a time: "*", or a list of values, ranges "a..b" and
// repetitions "a/step", "a..b/step". Values of seconds may have a fraction; `fraction` is
// set when one is not zero.
struct Component {
    const char* name;
    int min;
    int max;
    bool fractions;
};

// Gathered over all items of a list: each item adds its bits, and the fraction flag stays set once
// an item has raised it.
struct ComponentValues {
    std::uint64_t bits = 0;
    bool all = false;       // written as "*"
    bool fraction = false;  // a value with a fraction that is not zero
};

// Reads one component against its kind's limits. It holds references to the kind and the fault, so
// both must outlive it; the callers use it as a temporary within a single expression.
class ComponentReader {
public:
    ComponentReader(const Component& kind, const Span& part, RuleFault& fault)
        : m_Kind(kind), m_Part(part), m_Fault(fault) {}

    bool Read(ComponentValues& values) {
        if (m_Part.text == "*") {
            values.all = true;
            values.bits |= ValueBits(m_Kind.min, m_Kind.max);
            return true;
        }
        for (const Span& item : Split(m_Part, ',')) {
            if (!ReadItem(item, values)) {
                return false;
            }
        }
        return true;
    }

private:
    bool Fail(std::size_t offset, std::size_t length, std::string reason) {
        return Malformed(m_Fault, offset, length, std::move(reason));
    }

    // A number at `at` within the item; `at` moves past it.
    bool ReadNumber(const Span& item, std::size_t& at, long long& value, bool& fraction,
                    bool allowFraction) {
        const std::size_t from = at;
        at = ReadDigits(item.text, at, value);
        if (at == from) {
            const bool end = at >= item.text.size();
            return Fail(item.offset + at, end ? 0 : 1,
                        std::string("expected a number in the ") + m_Kind.name + ", found " +
                            (end ? std::string("nothing") : Quoted(item.text.substr(at, 1))));
        }
        // A dot starts a fraction only if it is not the first of "..": in "5..10" the number ends
        // at 5 and the range is left for ReadItem. The digits are not kept, only whether one of
        // them is not zero, so "0.000" still counts as whole.
        if (allowFraction && at < item.text.size() && item.text[at] == '.' &&
            item.text.compare(at, 2, "..") != 0) {
            const std::size_t digits = ++at;
            while (at < item.text.size() && IsDigit(item.text[at])) {
                fraction = fraction || item.text[at] != '0';
                ++at;
            }
            if (at == digits) {
                return Fail(item.offset + digits, 0,
                            std::string("expected the digits of a fraction in the ") + m_Kind.name);
            }
        }
        return true;
    }

    // Only the whole part is compared, so second "59.5" is within range and is caught later by its
    // fraction flag. The positions from and to delimit the number within the item, for the message
    // and the fault.
    bool InRange(const Span& item, std::size_t from, std::size_t to, long long value) {
        if (value < m_Kind.min || value > m_Kind.max) {
            return Fail(item.offset + from, to - from,
                        std::string("the ") + m_Kind.name + " " +
                            std::string(item.text.substr(from, to - from)) + " is outside " +
                            std::to_string(m_Kind.min) + ".." + std::to_string(m_Kind.max));
        }
        return true;
    }

    // Reads a value, then an optional "..end", then an optional "/step", and requires the item to
    // end there. Both ends are checked against the limits before a bit is set.
    bool ReadItem(const Span& item, ComponentValues& values) {
        std::size_t at = 0;
        long long low = 0;
        if (!ReadNumber(item, at, low, values.fraction, m_Kind.fractions) ||
            !InRange(item, 0, at, low)) {
            return false;
        }
        long long high = low;
        if (item.text.compare(at, 2, "..") == 0) {
            at += 2;
            const std::size_t from = at;
            if (!ReadNumber(item, at, high, values.fraction, m_Kind.fractions) ||
                !InRange(item, from, at, high)) {
                return false;
            }
            if (high < low) {
                return Fail(item.offset, at,
                            "the range " + Quoted(item.text.substr(0, at)) + " in the " +
                                m_Kind.name + " runs backwards");
            }
        }
        // A step of 1 covers the plain forms: a single value runs the final loop once, and a range
        // sets every value in it.
        long long step = 1;
        if (at < item.text.size() && item.text[at] == '/') {
            const std::size_t slash = at++;
            bool ignored = false;
            if (!ReadNumber(item, at, step, ignored, false)) {
                return false;
            }
            // A step of 0 would keep the loop below from ending.
            if (step < 1 || step > m_Kind.max) {
                return Fail(item.offset + slash, at - slash,
                            std::string("the repetition in the ") + m_Kind.name +
                                " must be from 1 to " + std::to_string(m_Kind.max));
            }
            // A repetition without a range goes on to the component's maximum: minute "5/15" gives
            // 5, 20, 35 and 50, while "5..30/15" stops at 20.
            if (high == low) {
                high = m_Kind.max;
            }
        }
        if (at != item.text.size()) {
            return Fail(item.offset + at, 1,
                        "unexpected " + Quoted(item.text.substr(at, 1)) + " in the " + m_Kind.name);
        }
        // Each value lies within the component's limits, at most 59, so the shift stays inside the
        // 64 bits. The first value is always set, even when the step is larger than the range.
        for (long long v = low; v <= high; v += step) {
            values.bits |= std::uint64_t{1} << v;
        }
        return true;
    }

    const Component& m_Kind;
    Span m_Part;
    RuleFault& m_Fault;
};

constexpr Component kMonth{"month", 1, 12, false};
constexpr Component kDay{"day of the month", 1, 31, false};
constexpr Component kHour{"hour", 0, 23, false};
constexpr Component kMinute{"minute", 0, 59, false};
constexpr Component kSecond{"second", 0, 59, true};

// "*-*-*", "12-25", "2024-*-01": refused unless every day of every month of every year.
bool ReadDate(Span token, RuleFault& fault) {
    const std::size_t tilde = token.text.find('~');
    std::vector<Span> parts = Split(token, '-');
    // Tested before the number of parts, because "02~03" holds no '-' and would otherwise be
    // reported as badly formed rather than as a date that a schedule cannot express.
    if (tilde != std::string_view::npos) {
        return Refuse(fault, token,
                      "the date " + Quoted(token.text) +
                          " counts days from the end of the month; a schedule runs on week days");
    }
    if (parts.size() < 2 || parts.size() > 3) {
        return Malformed(fault, token.offset, token.text.size(),
                         "a date is YEAR-MONTH-DAY or MONTH-DAY, not " + Quoted(token.text));
    }
    bool every = true;
    if (parts.size() == 3) {
        if (parts.front().text != "*") {
            // Any year is refused; only the form of the years is checked.
            for (const Span& item : Split(parts.front(), ',')) {
                bool form = !item.text.empty() && IsDigit(item.text.front());
                for (const char c : item.text) {
                    form = form && (IsDigit(c) || c == '.' || c == '/');
                }
                if (!form) {
                    return Malformed(fault, item.offset, item.text.size(),
                                     "expected years in the date, found " + Quoted(item.text));
                }
            }
            every = false;
        }
        // With the year gone, both forms have the month at index 0 and the day at index 1.
        parts.erase(parts.begin());
    }
    ComponentValues months;
    ComponentValues days;
    // Read even when the year has already ruled the date out, so that a malformed month or day is
    // reported ahead of the refusal.
    if (!ComponentReader(kMonth, parts[0], fault).Read(months) ||
        !ComponentReader(kDay, parts[1], fault).Read(days)) {
        return false;
    }
    // The masks are compared, not the spelling, so "1..12" or "1/1" for the month is as good as
    // "*".
    every = every && months.bits == ValueBits(kMonth.min, kMonth.max) &&
            days.bits == ValueBits(kDay.min, kDay.max);
    if (!every) {
        return Refuse(fault, token,
                      "the date " + Quoted(token.text) +
                          " limits the rule to some years, months or days of the month; a "
                          "schedule runs every week");
    }
    return true;
}

// Bit h stands for hour h and bit m for minute m; the event runs at every pairing of the two.
struct Times {
    std::uint64_t hours = 0;
    std::uint64_t minutes = 0;
};

// "08..16:00/5", "*:0/15:00".
bool ReadTime(Span token, Times& times, RuleFault& fault) {
    const std::vector<Span> parts = Split(token, ':');
    if (parts.size() < 2 || parts.size() > 3) {
        return Malformed(fault, token.offset, token.text.size(),
                         "a time is HOUR:MINUTE or HOUR:MINUTE:SECOND, not " + Quoted(token.text));
    }
    ComponentValues hours;
    ComponentValues minutes;
    if (!ComponentReader(kHour, parts[0], fault).Read(hours) ||
        !ComponentReader(kMinute, parts[1], fault).Read(minutes)) {
        return false;
    }
    if (parts.size() == 3) {
        ComponentValues seconds;
        if (!ComponentReader(kSecond, parts[2], fault).Read(seconds)) {
            return false;
        }
        // Bit 0 alone means second 0. A "*" or "0/30" sets further bits, and "0.5" sets only bit 0
        // but raises the fraction flag, so both tests are needed. Seconds left out count as 0.
        if (seconds.bits != 1 || seconds.fraction) {
            return Refuse(fault, parts[2],
                          "the seconds " + Quoted(parts[2].text) +
                              " are not 0; a schedule runs on whole minutes");
        }
    }
    times.hours = hours.bits;
    times.minutes = minutes.bits;
    return true;
}

struct Named {
    const char* word;
    const char* event;    // the event it stands for, or null
    const char* refusal;  // why it is refused, for those without
};

const Named kNamed[] = {
    {"minutely", "*-*-* *:*:00", nullptr},
    {"hourly", "*-*-* *:00:00", nullptr},
    {"daily", "*-*-* 00:00:00", nullptr},
    {"weekly", "Mon *-*-* 00:00:00", nullptr},
    {"monthly", nullptr, "runs on the first day of each month"},
    {"quarterly", nullptr, "runs on the first day of every third month"},
    {"semiannually", nullptr, "runs on the first days of January and July"},
    {"yearly", nullptr, "runs on the first of January"},
    {"annually", nullptr, "runs on the first of January"},
};

}  // namespace

bool ReadSystemdRule(std::string_view ruleText, WeekRuns& runs, bool& inUtc, RuleFault& fault) {
    inUtc = false;
    const Span rule = Trimmed(ruleText);
    if (rule.text.empty()) {
        return Malformed(fault, rule.offset, 0, "the calendar event is empty");
    }
    const std::vector<Span> tokens = Words(rule);
    std::size_t next = 0;
    // Defaults for the parts an event leaves out: every day of the week, and below, bit 0 of hours
    // and minutes, which is 00:00. So "Mon" alone runs on Monday at midnight.
    unsigned days = (1U << kDaysPerWeek) - 1;
    Times times;
    times.hours = 1;
    times.minutes = 1;

    bool named = false;
    for (const Named& n : kNamed) {
        if (!SameLetters(tokens.front().text, n.word)) {
            continue;
        }
        if (n.event == nullptr) {
            return Refuse(fault, tokens.front(),
                          std::string(n.word) + " " + n.refusal + "; a schedule runs on week days");
        }
        WeekRuns own;
        bool ignored = false;
        // The long forms in the table are well formed, so the result needs no check. They start
        // with "Mon" or "*", which match no name in the table, so the call goes one level deep.
        // The caller's inUtc is left alone, as a zone may still follow the name.
        ReadSystemdRule(n.event, own, ignored, fault);
        named = true;
        next = 1;
        runs |= own;
        break;
    }
    if (tokens.front().text.front() == '@') {
        return Refuse(fault, tokens.front(),
                      "the event " + Quoted(tokens.front().text) +
                          " is a single instant; a schedule runs every week");
    }
    bool any = named;
    if (!named && IsLetter(tokens.front().text.front())) {
        days = 0;
        if (!ReadWeekDays(tokens.front(), days, fault)) {
            return false;
        }
        next = 1;
        any = true;
    }
    // A date is told from a time by having no ':' and from other words by its '-' or '~'. Named
    // events skip this and the time, since they already fix both.
    if (!named && next < tokens.size() && tokens[next].text.find(':') == std::string_view::npos &&
        (tokens[next].text.find('-') != std::string_view::npos ||
         tokens[next].text.find('~') != std::string_view::npos)) {
        if (!ReadDate(tokens[next], fault)) {
            return false;
        }
        ++next;
        any = true;
    }
    if (!named && next < tokens.size() && tokens[next].text.find(':') != std::string_view::npos) {
        if (!ReadTime(tokens[next], times, fault)) {
            return false;
        }
        ++next;
        any = true;
    }
    // A word starting with a letter is taken as a zone unless its first piece is a day name.
    // "Mon..Fri" after a time is cut to "Mon" and falls through to the "unexpected" fault below,
    // while "Europe/Paris" is refused as a zone.
    if (any && next < tokens.size() && IsLetter(tokens[next].text.front()) &&
        DayIndex(Split(Split(tokens[next], ',').front(), '.').front().text) < 0) {
        if (!SameLetters(tokens[next].text, "utc")) {
            return Refuse(fault, tokens[next], ZoneRefusal(tokens[next].text));
        }
        inUtc = true;
        ++next;
    }
    if (!any || next < tokens.size()) {
        // The index is valid in both cases: with something recognised, this is reached only while
        // a word is left, and otherwise the first word is the one to blame.
        const Span& at = tokens[any ? next : 0];
        return Malformed(fault, at.offset, at.text.size(),
                         any ? "unexpected " + Quoted(at.text) + " after the calendar event"
                             : "expected week days, a date or a time, found " + Quoted(at.text));
    }
    // The runs were merged when the name was matched. Going on would add the defaults too, and
    // "weekly" would gain midnight on every day.
    if (named) {
        return true;
    }
    // Hours reach bit 23 at most, so the narrowing to 32 bits loses nothing.
    runs.Add(days, static_cast<std::uint32_t>(times.hours), times.minutes);
    return true;
}

}  // namespace schedconv::interop

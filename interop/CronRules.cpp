/*
 * Reads one cron rule and adds the week minutes it runs at to a set the caller holds. The trimmed
 * text is split at blanks, each of the five fields becomes a 64-bit set of values, and the day and
 * month sets then decide whether a week can express the rule. A text that cannot be read ends as a
 * syntax fault, a readable rule that no weekly schedule can hold as an inexpressible one; both
 * carry the place in the text and a reason. The caller's set is written only after every check has
 * passed.
 */
#include "interop/CronRules.h"

#include <cstdint>
#include <vector>

#include "interop/RuleText.h"

namespace schedconv::interop {

namespace {

// Both limits are inclusive. A value is used as a bit position in a 64-bit word, so max must stay
// below 64.
struct FieldKind {
    const char* name;
    int min;
    int max;
    const char* const* names;  // three-letter names of min, min + 1, ..., or null
};

// The position gives the value: ReadValue returns min + i, so "mar" at position 2 of a field that
// starts at 1 is month 3.
const char* const kMonthNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};
const char* const kDayNames[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

constexpr FieldKind kMinute{"minute", 0, 59, nullptr};
constexpr FieldKind kHour{"hour", 0, 23, nullptr};
constexpr FieldKind kDayOfMonth{"day-of-month", 1, 31, nullptr};
constexpr FieldKind kMonth{"month", 1, 12, kMonthNames};
// 7 is Sunday as well as 0.
constexpr FieldKind kDayOfWeek{"day-of-week", 0, 7, kDayNames};
// Serves as the count of day names, the count of days in a week and the bit of the second Sunday,
// 7.
constexpr int kNamedDays = 7;

// The values a field matches, bit v for value v; and whether it is written from "*", which
// decides how cron joins the two day fields.
struct FieldValues {
    std::uint64_t bits = 0;
    bool starred = false;
};

// Both ends are included: Bits(1, 3) is 2 + 4 + 8 = 14.
std::uint64_t Bits(int from, int to) {
    std::uint64_t bits = 0;
    for (int v = from; v <= to; ++v) {
        bits |= std::uint64_t{1} << v;
    }
    return bits;
}

// Reads one field with a single cursor, m_At, that only moves forward. Read takes the items
// between commas, ReadItem one item, ReadValue one number or name; the first to fail fills the
// fault and the false passes straight up. The kind and the fault are held by reference and must
// outlive the reader.
class FieldReader {
public:
    FieldReader(const FieldKind& kind, const Span& field, RuleFault& fault)
        : m_Kind(kind), m_Field(field), m_Fault(fault) {}

    // Items are joined by OR, so order and duplicates do not matter: "1-3,10" gives bits 1, 2, 3
    // and 10. Every comma must be followed by an item; "1," fails in ReadValue with "found
    // nothing". After a failure, values may hold the items read so far.
    bool Read(FieldValues& values) {
        values.starred = !m_Field.text.empty() && m_Field.text.front() == '*';
        while (true) {
            if (!ReadItem(values.bits)) {
                return false;
            }
            if (m_At == m_Field.text.size()) {
                return true;
            }
            if (m_Field.text[m_At] != ',') {
                return Fail(m_At, 1,
                            "unexpected " + Quoted(m_Field.text.substr(m_At, 1)) + " in the " +
                                m_Kind.name + " field");
            }
            ++m_At;
        }
    }

private:
    // `at` counts from the start of the field; adding the field's own offset makes the fault point
    // into the rule's text. The result is false so that callers can return the call itself.
    bool Fail(std::size_t at, std::size_t length, std::string reason) {
        m_Fault.status = scImportSyntax;
        m_Fault.offset = m_Field.offset + at;
        m_Fault.length = length;
        m_Fault.reason = std::move(reason);
        return false;
    }

    std::string Range() const {
        return std::to_string(m_Kind.min) + "-" + std::to_string(m_Kind.max);
    }

    // A number or a name at the current place.
    bool ReadValue(int& value) {
        const std::size_t from = m_At;
        const std::string_view text = m_Field.text;
        if (m_At < text.size() && IsDigit(text[m_At])) {
            long long number = 0;
            while (m_At < text.size() && IsDigit(text[m_At])) {
                // Digits stop being added once the number reaches 1000000, so a long run cannot
                // overflow, yet the result is still out of range. The cursor goes on past every
                // digit, so the fault marks the whole number.
                number = number < 1000000 ? number * 10 + (text[m_At] - '0') : number;
                ++m_At;
            }
            if (number < m_Kind.min || number > m_Kind.max) {
                return Fail(from, m_At - from,
                            std::string(m_Kind.name) + " " +
                                std::string(text.substr(from, m_At - from)) + " is out of range " +
                                Range());
            }
            value = static_cast<int>(number);
            return true;
        }
        while (m_At < text.size() && IsLetter(text[m_At])) {
            ++m_At;
        }
        const std::string_view word = text.substr(from, m_At - from);
        if (word.empty()) {
            const std::string found =
                from < text.size() ? "found " + Quoted(text.substr(from, 1)) : "found nothing";
            return Fail(from, from < text.size() ? 1 : 0,
                        std::string("expected a number") + (m_Kind.names ? ", a name" : "") +
                            " or * in the " + m_Kind.name + " field, " + found);
        }
        if (m_Kind.names != nullptr) {
            // The day field spans eight values, 0 to 7, but has seven names; max - min + 1 would
            // read past the end of kDayNames.
            const int count = m_Kind.names == kDayNames ? kNamedDays : m_Kind.max - m_Kind.min + 1;
            for (int i = 0; i < count; ++i) {
                if (SameLetters(word, m_Kind.names[i])) {
                    value = m_Kind.min + i;
                    return true;
                }
            }
        }
        return Fail(from, word.size(),
                    "unknown name " + Quoted(word) + " in the " + m_Kind.name + " field");
    }

    bool ReadItem(std::uint64_t& bits) {
        const std::string_view text = m_Field.text;
        const std::size_t from = m_At;
        int low = m_Kind.min;
        int high = m_Kind.max;
        bool range = true;
        if (m_At < text.size() && text[m_At] == '*') {
            ++m_At;
        } else {
            if (!ReadValue(low)) {
                return false;
            }
            // A lone value is a range from itself to itself for the loop below; `range` remembers
            // that it was written alone, which bars a step.
            high = low;
            range = false;
            if (m_At < text.size() && text[m_At] == '-') {
                ++m_At;
                if (!ReadValue(high)) {
                    return false;
                }
                // Names count as their numbers, so "sat-sun" is 6 to 0 and fails, while "6-7"
                // passes and means the same two days. Equal ends are accepted.
                if (high < low) {
                    return Fail(from, m_At - from,
                                "the range " + Quoted(text.substr(from, m_At - from)) + " in the " +
                                    m_Kind.name + " field runs backwards");
                }
                range = true;
            }
        }
        int step = 1;
        if (m_At < text.size() && text[m_At] == '/') {
            const std::size_t slash = m_At++;
            if (!range) {
                // Cron engines disagree on "5/10": some read 5 alone, some 5 to the end.
                return Fail(from, m_At - from,
                            "a step needs a range or *, as in " + std::to_string(low) + "-" +
                                std::to_string(m_Kind.max) + "/...");
            }
            const std::size_t digits = m_At;
            long long number = 0;
            while (m_At < text.size() && IsDigit(text[m_At])) {
                number = number < 1000000 ? number * 10 + (text[m_At] - '0') : number;
                ++m_At;
            }
            const int most = m_Kind.max - m_Kind.min + 1;
            if (m_At == digits || number < 1 || number > most) {
                return Fail(slash, m_At - slash,
                            "the step in the " + std::string(m_Kind.name) +
                                " field must be a number from 1 to " + std::to_string(most));
            }
            step = static_cast<int>(number);
        }
        // Steps count from low, not from zero: "5-59/20" gives 5, 25 and 45.
        for (int v = low; v <= high; v += step) {
            bits |= std::uint64_t{1} << v;
        }
        return true;
    }

    const FieldKind& m_Kind;
    Span m_Field;
    RuleFault& m_Fault;
    std::size_t m_At = 0;
};

// Splits at runs of blanks, so several blanks separate like one and no empty field arises. Each
// field keeps its offset in the rule's text for the faults.
std::vector<Span> Fields(Span rule) {
    std::vector<Span> fields;
    std::size_t i = 0;
    while (i < rule.text.size()) {
        while (i < rule.text.size() && IsBlank(rule.text[i])) {
            ++i;
        }
        const std::size_t from = i;
        while (i < rule.text.size() && !IsBlank(rule.text[i])) {
            ++i;
        }
        if (i > from) {
            fields.push_back(Span{rule.offset + from, rule.text.substr(from, i - from)});
        }
    }
    return fields;
}

// For a part that reads correctly but asks for something a week cannot hold; the fault covers the
// whole part, where Fail marks a place within a field.
bool Refuse(RuleFault& fault, Span part, std::string reason) {
    fault.status = scImportInexpressible;
    fault.offset = part.offset;
    fault.length = part.text.size();
    fault.reason = std::move(reason);
    return false;
}

// Each entry has either a rule or a refusal. A rule must be five fields that ReadCronRule accepts,
// since its result is not looked at there; a refusal follows the word in the message and so begins
// with a verb.
struct Special {
    const char* word;
    const char* rule;     // the five fields it stands for, or null
    const char* refusal;  // why it is refused, for those without
};

const Special kSpecials[] = {
    {"@hourly", "0 * * * *", nullptr},
    {"@daily", "0 0 * * *", nullptr},
    {"@midnight", "0 0 * * *", nullptr},
    {"@weekly", "0 0 * * 0", nullptr},
    {"@monthly", nullptr, "runs on the first day of each month; a schedule runs on week days"},
    {"@yearly", nullptr, "runs on the first of January; a schedule runs on week days"},
    {"@annually", nullptr, "runs on the first of January; a schedule runs on week days"},
    {"@reboot", nullptr, "runs when the machine starts, not at times of the week"},
};

}  // namespace

// Adds to runs and keeps what is already in it, so several rules can be gathered in one set. On
// false, runs is unchanged and fault is filled.
bool ReadCronRule(std::string_view ruleText, WeekRuns& runs, RuleFault& fault) {
    const Span rule = Trimmed(ruleText);
    if (rule.text.empty()) {
        fault = RuleFault{scImportSyntax, rule.offset, 0, "the rule is empty"};
        return false;
    }
    std::vector<Span> fields = Fields(rule);
    if (rule.text.front() == '@') {
        const Span word = fields.front();
        for (const Special& special : kSpecials) {
            if (word.text != special.word) {
                continue;
            }
            if (fields.size() > 1) {
                fault = RuleFault{scImportSyntax, fields[1].offset, fields[1].text.size(),
                                  "nothing may follow " + std::string(special.word)};
                return false;
            }
            if (special.rule == nullptr) {
                return Refuse(fault, word, std::string(special.word) + " " + special.refusal);
            }
            // The five-field text does not begin with "@", so this goes one level deep. "@weekly"
            // becomes "0 0 * * 0" and adds Sunday 00:00 alone.
            WeekRuns own;
            RuleFault ignored;
            ReadCronRule(special.rule, own, ignored);
            runs |= own;
            return true;
        }
        fault = RuleFault{scImportSyntax, word.offset, word.text.size(),
                          "unknown rule name " + Quoted(word.text) +
                              "; known: @hourly, @daily, @midnight, @weekly"};
        return false;
    }
    if (fields.size() != 5) {
        // With too many fields the sixth is marked; with too few, the empty place just after the
        // rule.
        const std::size_t at =
            fields.size() > 5 ? fields[5].offset : rule.offset + rule.text.size();
        const std::size_t length = fields.size() > 5 ? fields[5].text.size() : 0;
        fault = RuleFault{scImportSyntax, at, length,
                          "a cron rule has five fields (minute hour day-of-month month "
                          "day-of-week), this one has " +
                              std::to_string(fields.size())};
        return false;
    }
    // The order is that of the fields in the text, and the indexes into values and fields below
    // rely on it.
    const FieldKind* const kinds[] = {&kMinute, &kHour, &kDayOfMonth, &kMonth, &kDayOfWeek};
    FieldValues values[5];
    for (int i = 0; i < 5; ++i) {
        if (!FieldReader(*kinds[i], fields[i], fault).Read(values[i])) {
            return false;
        }
    }
    const FieldValues& minutes = values[0];
    const FieldValues& hours = values[1];
    const FieldValues& monthDays = values[2];
    const FieldValues& months = values[3];
    FieldValues weekDays = values[4];
    // Moves Sunday written as 7 to bit 0: "5-7" sets bits 5, 6 and 7 and becomes 0, 5 and 6. This
    // has to come before the test for all week days and the loop over days, which look at bits 0
    // to 6 only.
    if ((weekDays.bits >> kNamedDays & 1U) != 0) {
        weekDays.bits = (weekDays.bits | 1U) & ~(std::uint64_t{1} << kNamedDays);
    }

    const Span& monthField = fields[3];
    const Span& dayField = fields[2];
    const Span& weekDayField = fields[4];
    if (months.bits != Bits(kMonth.min, kMonth.max)) {
        return Refuse(fault, monthField,
                      "the month field " + Quoted(monthField.text) +
                          " limits the rule to some months; a schedule runs in every month");
    }
    const bool allMonthDays = monthDays.bits == Bits(kDayOfMonth.min, kDayOfMonth.max);
    const bool allWeekDays = weekDays.bits == Bits(0, kNamedDays - 1);
    const std::string both = "the day-of-month field " + Quoted(dayField.text) +
                             " and the day-of-week field " + Quoted(weekDayField.text) +
                             " are both restricted, and cron then runs on the days either names";
    // Both branches refuse; they differ in the reason. Cron joins two restricted day fields by
    // "or", but with a starred day of the week the day of the month limits the rule by itself.
    if (!allMonthDays) {
        if (!weekDays.starred) {
            return Refuse(fault, dayField, both + "; a schedule runs on week days only");
        }
        return Refuse(fault, dayField,
                      "the day-of-month field " + Quoted(dayField.text) +
                          " limits the rule to some days of the month; a schedule runs on week "
                          "days only");
    }
    // Here the day of the month matches every day. "1-31" beside "1-5" is every day for an engine
    // that joins by "or", but Monday to Friday for one that reads it as "*". If either field is
    // starred, or all week days are named, both readings agree.
    if (!monthDays.starred && !weekDays.starred && !allWeekDays) {
        // Every day by that rule; yet some engines read a full day of the month as "*".
        return Refuse(fault, dayField,
                      both +
                          ", that is every day, which some engines read as the week days "
                          "alone; write * as the day of the month");
    }

    // Every chosen minute of every chosen hour on every chosen day: "0,30 8-9 * * 1" sets minutes
    // 480, 510, 540 and 570 of day 1.
    for (int day = 0; day < kNamedDays; ++day) {
        if ((weekDays.bits >> day & 1U) == 0) {
            continue;
        }
        for (int hour = 0; hour <= kHour.max; ++hour) {
            if ((hours.bits >> hour & 1U) == 0) {
                continue;
            }
            for (int minute = 0; minute <= kMinute.max; ++minute) {
                if ((minutes.bits >> minute & 1U) != 0) {
                    runs.set(
                        static_cast<std::size_t>(WeekMinute(day, hour * kMinutesPerHour + minute)));
                }
            }
        }
    }
    return true;
}

}  // namespace schedconv::interop

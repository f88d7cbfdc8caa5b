/*
 * Turns the result of a refused parse into a sentence for the user and the span of the text it is
 * about. Describe chooses the sentence by the check; for a missing delimiter it runs the field
 * readers again to find where the field before it ended, and for day names and zones it adds a
 * hint when there is one. Names, delimiters and examples come from the catalogue patterns, so the
 * advice matches what the parser reads. Spans are passed around as views into the caller's text
 * and become byte offsets at the end, so a view into a copy must not be used for one.
 */
#include "schedconv/Refusal.h"

#include <string_view>

#include "module/Module.h"
#include "platform/ZoneName.h"
#include "schedconv/AsciiCase.h"
#include "schedconv/CataloguePatterns.h"
#include "schedconv/Grammar.h"
#include "schedconv/TextPattern.h"

namespace {

using schedconv::text::CataloguePatterns;
using schedconv::text::FieldIndex;
using schedconv::text::FindDelimiter;
using schedconv::text::kDayField;
using schedconv::text::kFieldReaders;
using schedconv::text::kIntervalField;
using schedconv::text::kWindowField;
using schedconv::text::kZoneField;
using schedconv::text::Trim;

// Past this, a text is not searched for where a field might have ended: no field of a
// schedule text comes near it, and the search costs the square of the length.
constexpr std::size_t kSearchedLength = 1024;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Adds the quotes only: a quote inside the text is not escaped.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The fields of the catalogue's example text: interval, days, window, offset.
struct Example {
    // Views into `text` below, valid only as long as its buffer is.
    std::string_view fields[schedconv::text::kFieldCount];
    std::string text;
};

// Built on the first call, from the patterns of that call, and kept; later calls return the same
// object.
const Example& Sample(const CataloguePatterns& texts) {
    static const Example example = [&texts] {
        Example made;
        // Monday to Friday, 08:00 to 17:00 as minutes after midnight (480 and 1020), with an
        // offset of 120 minutes. Rendering a real record keeps the examples in step with the text
        // the library writes.
        const CSchedConv sample(5, scMonday, scFriday, 8 * 60, 17 * 60, true, 120, 0);
        sample.GetString(made.text);
        std::string_view rest = made.text;
        for (std::string_view& field : made.fields) {
            const std::size_t at = FindDelimiter(rest, texts.fieldDelimiter);
            field = Trim(rest.substr(0, at));
            // After the last delimiter the field takes what is left and `rest` becomes empty, so a
            // field beyond the end of the text would be empty too.
            rest = at == std::string_view::npos ? std::string_view()
                                                : rest.substr(at + texts.fieldDelimiter.size());
        }
        return made;
    }();
    return example;
}

// The day whose name is `token` but for the case of its letters; 0 for none.
std::size_t DayIgnoringCase(const CataloguePatterns& texts, std::string_view token) {
    // Days count from 1, which leaves 0 free to mean no match.
    for (std::size_t day = 1; day <= 7; ++day) {
        const std::string_view name = texts.dayNames[day];
        // An empty name is skipped, or an empty token would pass for that day.
        if (!name.empty() && schedconv::ascii::SameIgnoringCase(name, token)) {
            return day;
        }
    }
    return 0;
}

std::string DayNameList(const CataloguePatterns& texts) {
    std::string list;
    for (std::size_t day = 1; day <= 7; ++day) {
        list += (day == 1 ? "" : ", ") + std::string(texts.dayNames[day]);
    }
    return list;
}

// How to write a day token that is nearly right: two names run together ("Mon-Fri") or a name
// in another case ("mon"). Empty when it is neither.
std::string DayHint(const CataloguePatterns& texts, std::string_view token) {
    const std::size_t width = texts.dayNameWidth;
    token = Trim(token);
    // Without a width there is no telling where a name ends within the token.
    if (width == 0) {
        return {};
    }
    // With names of 3 characters, "Mon-Fri" has 7, more than 6, and is cut into "Mon" and "Fri";
    // what stands between them is not looked at. "MonFri" has just 6 and gets the list of names
    // below instead.
    if (token.size() > 2 * width) {
        const std::size_t first = DayIgnoringCase(texts, token.substr(0, width));
        const std::size_t last = DayIgnoringCase(texts, token.substr(token.size() - width));
        if (first != 0 && last != 0) {
            char written[256];
            const schedconv::text::Arg names[] = {schedconv::text::Arg::Text(texts.dayNames[first]),
                                                  schedconv::text::Arg::Text(texts.dayNames[last])};
            // Write fills a fixed buffer, so the pattern's bound and both names must fit first. If
            // they do not, the list of names below serves as the hint.
            if (texts.dayRange.Bound() + 2 * width < sizeof written) {
                const char* end = schedconv::text::Write(texts.dayRange, names, written);
                return "write the range as " +
                       Quoted(std::string_view(written, static_cast<std::size_t>(end - written)));
            }
        }
    }
    // The start of the token is enough, so "monday" gets the hint as well as "mon".
    if (token.size() >= width && DayIgnoringCase(texts, token.substr(0, width)) != 0) {
        return "day names are written " + DayNameList(texts);
    }
    return {};
}

// An empty hint leaves the message as it is, without a dangling colon.
std::string WithHint(const std::string& message, const std::string& hint) {
    return hint.empty() ? message : message + ": " + hint;
}

// The end of the longest start of `text` that is a whole field of the kind at `index`, as the
// parser reads it, trimmed; npos for none.
std::size_t FieldEnd(const CataloguePatterns& texts, FieldIndex index, std::string_view text) {
    const std::size_t searched = text.size() < kSearchedLength ? text.size() : kSearchedLength;
    // Runs from the longest start down, so the first match is the longest field. Each step reads
    // the start anew, which is why the search is capped.
    for (std::size_t end = searched; end > 0; --end) {
        const std::string_view field = Trim(text.substr(0, end));
        if (!field.empty() && schedconv::text::IsField(texts, index, field)) {
            // Counts leading blanks but not trailing ones: in "  Mon - Fri  x" the field starts at
            // 2, is 9 long, and the result is 11.
            return static_cast<std::size_t>(field.data() - text.data()) + field.size();
        }
    }
    return std::string_view::npos;
}

// The character at `at`: one byte, or the whole of a UTF-8 sequence that starts there.
std::string_view CharacterAt(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    // A lead byte takes up to three continuation bytes (10xxxxxx) with it; any other byte stands
    // alone. `at` must be inside the text.
    if (static_cast<unsigned char>(text[at]) >= 0xC0) {
        while (end < text.size() && end - at < 4 &&
               (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return text.substr(at, end - at);
}

// Returns the size of the text when only blanks are left.
std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && schedconv::text::IsSpace(text[at])) {
        ++at;
    }
    return at;
}

// Offset and length count bytes of the text given to Describe.
struct Described {
    std::string message;
    std::size_t offset;
    std::size_t length;
};

// The refusal: the sentence, about `part`, a view into `text`.
Described About(std::string message, std::string_view text, std::string_view part) {
    // `part` must point into the buffer of `text` even when empty, as an empty part still marks a
    // place.
    return {std::move(message), static_cast<std::size_t>(part.data() - text.data()), part.size()};
}

// A missing delimiter after the field at `index` that `rest` starts with: the place where it
// was expected, or, when `rest` starts with no such field, that the field is unknown.
Described MissingDelimiter(const CataloguePatterns& texts, std::string_view text,
                           std::string_view rest, FieldIndex index, const std::string& unknown) {
    const char* const name = kFieldReaders[index].contents;
    // Reads the entry after `index`, so `index` must not be the last field; the callers pass the
    // interval and the days.
    const char* const next = kFieldReaders[index + 1].contents;
    const std::string delimiter = Quoted(texts.fieldDelimiter);
    const std::size_t end = FieldEnd(texts, index, rest);
    if (end == std::string_view::npos) {
        const std::size_t cut = schedconv::text::FindDelimiter(rest, texts.fieldDelimiter);
        const std::string_view field = Trim(rest.substr(0, cut));
        // A blank field has nothing to mark, so an empty span at the end of `rest` stands in.
        return About(unknown, text, field.empty() ? rest.substr(rest.size()) : field);
    }
    const std::size_t at = SkipBlanks(rest, end);
    // Only blanks follow the field, so the span is empty and lies at the end of the text.
    if (at == rest.size()) {
        return About(std::string("the text ends after the ") + name +
                         ": expected the field delimiter " + delimiter + " and then the " + next,
                     text, rest.substr(at));
    }
    if (rest.compare(at, texts.fieldDelimiter.size(), texts.fieldDelimiter) == 0) {
        return About(std::string("the text ends after the field delimiter ") + delimiter +
                         ": expected the " + next,
                     text, rest.substr(rest.size()));
    }
    // In "Every 5 minute(s) Mon - Fri" the interval ends at 17, the blank is skipped, and "M" at
    // 18 is reported. Taking a whole UTF-8 sequence keeps the quoted character from being cut in
    // half.
    const std::string_view found = CharacterAt(rest, at);
    return About("expected the field delimiter " + delimiter + " after the " + name + ", found " +
                     Quoted(found),
                 text, found);
}

// An empty part is reported as a missing field, since quoting nothing would tell the reader
// little.
std::string UnknownField(FieldIndex index, std::string_view part, const std::string& expected) {
    const char* const name = kFieldReaders[index].name;
    return (part.empty() ? std::string("missing ") + name : Quoted(part) + " is no " + name) +
           ": expected " + expected;
}

Described Describe(std::string_view text, const CSchedConvParseResult& result) {
    const CataloguePatterns& texts = schedconv::text::Patterns();
    const Example& example = Sample(texts);
    const std::string_view delimiter = texts.fieldDelimiter;
    // Both numbers are brought within the text, so substr cannot throw. Length is compared with
    // what remains rather than added to the offset, which could wrap: in a text of 10 bytes,
    // offset 8 and length 5 become 8 and 2.
    const std::size_t offset = result.m_Offset < text.size() ? result.m_Offset : text.size();
    const std::size_t length =
        result.m_Length < text.size() - offset ? result.m_Length : text.size() - offset;
    const std::string_view part = text.substr(offset, length);
    const std::string intervalExpected = "an interval such as " + Quoted(example.fields[0]);
    const std::string dayExpected = "a day name (" + DayNameList(texts) + "), a range such as " +
                                    Quoted(example.fields[1]) + " or " + Quoted(texts.allWeek);

    // Comes before the switch because the mark is usually invisible: a sentence quoting the first
    // field would seem to refuse a correct one.
    if (result.m_Check != scParseOK && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        return About(
            "the text starts with a byte-order mark (the bytes EF BB BF); save it without one",
            text, text.substr(0, kByteOrderMark.size()));
    }
    const auto whole = [&](std::string message) { return About(std::move(message), text, part); };
    switch (result.m_Check) {
        case scParseOK:
            return whole("the text was read");
        case scInvalidTextCheck:
            return whole(Quoted(texts.invalidSchedule) +
                         " is the text of an invalid schedule and holds none");
        // Works from the start of the text, not from the reported part. The sentence for an
        // unknown interval is built in advance and used only if no interval is found there.
        case scFirstDelimiterCheck:
            return MissingDelimiter(
                texts, text, text, kIntervalField,
                UnknownField(kIntervalField, Trim(text.substr(0, FindDelimiter(text, delimiter))),
                             intervalExpected));
        case scIntervalCheck:
            // "Every 5 minute(s) Mon - Fri, ...": an interval, then no delimiter.
            if (FieldEnd(texts, kIntervalField, part) != std::string_view::npos) {
                // The sentence for an unknown field can be empty: the same search has just found
                // an interval, so that branch is not taken.
                return MissingDelimiter(texts, text, part, kIntervalField, {});
            }
            return whole(UnknownField(kIntervalField, part, intervalExpected));
        case scSecondDelimiterCheck: {
            // After the interval field, split off as the parser did.
            std::string_view rest = text;
            std::string_view interval;
            // Moves `rest` past the interval; the interval itself is not used. `text` is still
            // passed on whole, so that the offset counts from its start.
            schedconv::text::SplitField(rest, delimiter, interval);
            const std::string_view days = Trim(rest.substr(0, FindDelimiter(rest, delimiter)));
            return MissingDelimiter(
                texts, text, rest, kDayField,
                WithHint(UnknownField(kDayField, days, dayExpected), DayHint(texts, days)));
        }
        case scDayFieldCheck:
            return whole(
                WithHint(UnknownField(kDayField, part, dayExpected), DayHint(texts, part)));
        case scDayNameWidthCheck:
            return whole(WithHint("day name " + Quoted(part) +
                                      " is not as long as the day names (" +
                                      std::to_string(texts.dayNameWidth) + " characters)",
                                  DayHint(texts, part)));
        case scStartDayCheck:
        case scEndDayCheck:
            return whole(WithHint("unknown day name " + Quoted(part), DayHint(texts, part)));
        case scWindowCheck:
            return whole(UnknownField(kWindowField, part,
                                      "a time range such as " + Quoted(example.fields[2]) + " or " +
                                          Quoted(texts.allDay)));
        case scGMTFieldCheck:
            return whole(UnknownField(kZoneField, part,
                                      Quoted(texts.gmt) + " alone or with an offset such as " +
                                          Quoted(example.fields[3])));
        case scTimeZoneCheck:
            return whole(WithHint("unknown time zone " + Quoted(part),
                                  schedconv::platform::LegacyZoneHint(part)));
    }
    // Reached by a check without a case above; a new check needs its own case to get a useful
    // sentence.
    return whole("the text was refused (check " + std::to_string(result.m_Check) + ")");
}

}  // namespace

// A null text is treated as an empty one, which brings offset and length to 0.
CSchedConvRefusal DescribeSchedConvRefusal(const char* text, const CSchedConvParseResult& result) {
    // Declared first so that it lives until the return, around the pattern lookups and rendering
    // in Describe.
    [[maybe_unused]] const schedconv::module::OwnModuleContext context;
    const std::string_view whole = text != nullptr ? std::string_view(text) : std::string_view();
    Described described = Describe(whole, result);
    CSchedConvRefusal refusal;
    refusal.m_Message = std::move(described.message);
    refusal.m_Offset = described.offset;
    refusal.m_Length = described.length;
    return refusal;
}

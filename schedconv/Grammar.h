// The schedule text's grammar, written once: how a text splits into its fields, and one reader
// per field that matches it against the catalogue's patterns and texts. SetString reads a text
// with these readers and writes the record's fields from what they read; the description of a
// refusal asks the same readers whether a part of a text is a field, so the two cannot
// disagree about what a field is or where it was refused.
#ifndef SCHEDCONV_SCHEDCONV_GRAMMAR_H
#define SCHEDCONV_SCHEDCONV_GRAMMAR_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <schedconv/SchedConv.h>

#include "platform/NamedZone.h"
#include "schedconv/CataloguePatterns.h"
#include "schedconv/RecordRules.h"
#include "schedconv/TextPattern.h"

namespace schedconv::text {

// Whether the texts are the same, byte by byte.
inline bool Same(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
}

// Whether `field` begins with the GMT text: it is then read as the GMT field, never as the
// name of a zone.
inline bool IsGMTText(std::string_view field, std::string_view gmt) noexcept {
    return !gmt.empty() && field.size() >= gmt.size() &&
           SameBytes(field.data(), gmt.data(), gmt.size());
}

// Where the field delimiter first occurs in `text`, or npos.
inline std::size_t FindDelimiter(std::string_view text, std::string_view delimiter) noexcept {
    // The catalogue's delimiter is one character, which memchr finds for 6 % less of a parse
    // than string_view::find.
    if (delimiter.size() != 1) {
        return text.find(delimiter);
    }
    const void* const at =
        text.empty() ? nullptr : std::memchr(text.data(), delimiter.front(), text.size());
    return at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data())
                         : std::string_view::npos;
}

// Splits the next field off `rest`: the text before the first delimiter, trimmed, with `rest`
// moved past the delimiter. False, and nothing changed, when `rest` holds no delimiter or
// nothing after its first one.
inline bool SplitField(std::string_view& rest, std::string_view delimiter,
                       std::string_view& field) noexcept {
    const std::size_t at = FindDelimiter(rest, delimiter);
    if (at == std::string_view::npos || at + delimiter.size() >= rest.size()) {
        return false;
    }
    field = Trim(std::string_view(rest.data(), at));
    rest.remove_prefix(at + delimiter.size());
    return true;
}

// Splits what follows the day field into the window field and, after a further delimiter,
// the GMT field (which may be empty), both trimmed; false when there is no GMT field.
inline bool SplitLastFields(std::string_view rest, std::string_view delimiter,
                            std::string_view& window, std::string_view& gmt) noexcept {
    const std::size_t at = FindDelimiter(rest, delimiter);
    if (at == std::string_view::npos) {
        window = Trim(rest);
        return false;
    }
    window = Trim(std::string_view(rest.data(), at));
    rest.remove_prefix(at + delimiter.size());
    gmt = Trim(rest);
    return true;
}

// What the field readers read, in the record's terms. Each reader writes only its own
// values; which of them it writes before it refuses a field is said at the reader.
struct FieldValues {
    int freq = 0;
    bool freqRead = false;  // a number was read into freq
    int startDay = 0;
    int endDay = 0;
    int startMin = 0;
    int endMin = 0;
    int gmtMin = 0;
    std::uint16_t zone = 0;  // a named zone's handle; 0 for an offset
};

// A reader's verdict: scParseOK, or the check that refused the field and the part of the field
// it is about.
struct FieldVerdict {
    scParseCheck check;
    std::string_view part;
};

inline constexpr FieldVerdict kFieldRead{scParseOK, {}};

// The values each form stands for, for the readers below and for the reading before the split:
// minutes of hours (an interval, or a clock time), the whole week, the whole day.
inline int HoursInterval(int hours) noexcept {
    return rules::Saturate(std::int64_t{hours} * rules::kMinutesPerHour);
}
inline int MinutesOf(int hours, int minutes) noexcept {
    return rules::Saturate(std::int64_t{hours} * rules::kMinutesPerHour + minutes);
}
inline FieldVerdict ReadWholeWeek(FieldValues& values) noexcept {
    values.startDay = scMonday;
    values.endDay = scSunday;
    return kFieldRead;
}
inline FieldVerdict ReadWholeDay(FieldValues& values) noexcept {
    values.startMin = 0;
    values.endMin = rules::kMaxMinute;
    return kFieldRead;
}

// The interval: in minutes, in whole hours, or in hours and minutes. The first two patterns
// read their number into freq as soon as it is converted, so a field that begins like them
// leaves that number read (freqRead) even where it is refused.
inline FieldVerdict ReadInterval(const CataloguePatterns& texts, std::string_view field,
                                 FieldValues& values) noexcept {
    Scanned v[2];
    std::size_t made = 0;
    const bool minutes = Scan(texts.freqMinutes, field, "d", v, made);
    if (made != 0) {
        values.freq = v[0].number;
        values.freqRead = true;
    }
    if (minutes) {
        return kFieldRead;
    }
    const bool hours = Scan(texts.freqHours, field, "d", v, made);
    if (made != 0) {
        values.freq = v[0].number;
        values.freqRead = true;
    }
    if (hours) {
        values.freq = HoursInterval(values.freq);
        return kFieldRead;
    }
    if (!Scan(texts.freqHoursMinutesIn, field, "dd", v, made)) {
        return {scIntervalCheck, field};
    }
    values.freq = MinutesOf(v[0].number, v[1].number);
    values.freqRead = true;
    return kFieldRead;
}

// The day names of the day field, read by its range pattern or, when not `range`, as its one
// day: startDay is written before the end day's name is looked up.
inline FieldVerdict ReadDayNames(const CataloguePatterns& texts, const Scanned* v, bool range,
                                 FieldValues& values) noexcept {
    const std::string_view startToken = v[0].token;
    const std::string_view endToken = range ? v[1].token : startToken;
    const bool startWidth = startToken.size() == texts.dayNameWidth;
    const bool endWidth = endToken.size() == texts.dayNameWidth;
    if (!startWidth || !endWidth) {
        return {scDayNameWidthCheck, startWidth ? endToken : startToken};
    }
    const std::size_t startDay = texts.FindDay(startToken);
    if (startDay == 0) {
        return {scStartDayCheck, startToken};
    }
    values.startDay = static_cast<int>(startDay);
    const std::size_t endDay = range ? texts.FindDay(endToken) : startDay;
    if (endDay == 0) {
        return {scEndDayCheck, endToken};
    }
    values.endDay = static_cast<int>(endDay);
    return kFieldRead;
}

// The days: a range of two day names, the whole week, or one day name.
inline FieldVerdict ReadDays(const CataloguePatterns& texts, std::string_view field,
                             FieldValues& values) noexcept {
    Scanned v[2];
    std::size_t made = 0;
    if (Scan(texts.dayRange, field, "ss", v, made)) {
        return ReadDayNames(texts, v, true, values);
    }
    if (Same(field, texts.allWeek)) {
        return ReadWholeWeek(values);
    }
    if (!Scan(texts.singleDayIn, field, "s", v, made)) {
        return {scDayFieldCheck, field};
    }
    return ReadDayNames(texts, v, false, values);
}

// The window of a time range read as hours and minutes of its start and of its end.
inline FieldVerdict ReadTimeRange(const Scanned* v, FieldValues& values) noexcept {
    values.startMin = MinutesOf(v[0].number, v[1].number);
    values.endMin = MinutesOf(v[2].number, v[3].number);
    return kFieldRead;
}

// The daily window: a time range, or the whole day.
inline FieldVerdict ReadWindow(const CataloguePatterns& texts, std::string_view field,
                               FieldValues& values) noexcept {
    Scanned v[4];
    std::size_t made = 0;
    if (Scan(texts.timeRangeIn, field, "dddd", v, made)) {
        return ReadTimeRange(v, values);
    }
    if (!Same(field, texts.allDay)) {
        return {scWindowCheck, field};
    }
    return ReadWholeDay(values);
}

// The GMT field: the GMT text alone, an offset from it, or the name of a zone of the
// time-zone database (of a zone name's form and not beginning with the GMT text; any other
// field is read as the GMT field). For a zone, zone is its handle; otherwise gmtMin is the
// offset and zone 0.
inline FieldVerdict ReadZone(const CataloguePatterns& texts, std::string_view field,
                             FieldValues& values) noexcept {
    values.zone = 0;
    if (!IsGMTText(field, texts.gmt) && platform::IsZoneName(field.data(), field.size())) {
        values.zone = platform::FindNamedZone(field.data(), field.size());
        return values.zone != platform::kNoZone ? kFieldRead : FieldVerdict{scTimeZoneCheck, field};
    }
    if (Same(field, texts.gmt)) {
        values.gmtMin = 0;
        return kFieldRead;
    }
    Scanned v[3];
    std::size_t made = 0;
    // The last field, already split: read as written where it ends there, a fifth of a parse
    // with an offset less than Scan.
    const char* const fieldEnd = field.data() + field.size();
    if (ScanWritten<false>(texts.gmtOffsetIn, field.data(), fieldEnd, kSpaces, 256, "cdd", v) !=
            fieldEnd &&
        !Scan(texts.gmtOffsetIn, field, "cdd", v, made)) {
        return {scGMTFieldCheck, field};
    }
    // A minus typed on the hours ("GMT -05:30", "GMT+-05:30") means the whole offset is west,
    // minutes included, as it does when it stands in the sign's place.
    const std::int64_t hourMinutes = std::int64_t{v[1].number} * rules::kMinutesPerHour;
    const std::int64_t minutesPart = v[2].number;
    std::int64_t value = v[1].minus ? -(-hourMinutes + minutesPart) : hourMinutes + minutesPart;
    if (!texts.minus.empty() && v[0].character == texts.minus.front()) {
        value = -value;
    }
    values.gmtMin = rules::Saturate(value);
    return kFieldRead;
}

using FieldReaderFunction = FieldVerdict (*)(const CataloguePatterns&, std::string_view,
                                             FieldValues&) noexcept;

// A field of the text, in the order the fields stand.
struct FieldReader {
    FieldReaderFunction read;
    // The check that the field delimiter follows the field with more text after it; scParseOK
    // where the field may end the text.
    scParseCheck delimiterCheck;
    const char* name;      // what a refusal calls the field: "... is no day field"
    const char* contents;  // what a refusal calls what it holds: "the text ends after the days"
};

enum FieldIndex : std::size_t { kIntervalField, kDayField, kWindowField, kZoneField, kFieldCount };

inline constexpr FieldReader kFieldReaders[kFieldCount] = {
    {ReadInterval, scFirstDelimiterCheck, "interval", "interval"},
    {ReadDays, scSecondDelimiterCheck, "day field", "days"},
    {ReadWindow, scParseOK, "daily window", "daily window"},
    {ReadZone, scParseOK, "GMT field", "GMT field"},
};

// The first three fields as the renderer writes them, read before the text is split: each is
// read with the patterns its reader tries, through ScanWritten, which finds the field's end
// as it reads, or as the whole week's or the whole day's text; a pattern only where no text
// of it is read by the patterns the reader tries before, one day only by its name. Each field so,
// whatever the field before: a canonical text has an interval in hours, the whole week or the whole
// day as often as not. Where that reads the field, the split would have given the same field and
// the reader the same values and verdict, so a parse of such a text finds no delimiter and trims no
// field (a seventh of its cost). Each returns false, nothing changed, where only the split and the
// field's reader tell; otherwise `verdict` is the reader's, and `rest` is past the field's
// delimiter, as SplitField leaves it.

// Where the field in `rest` starts: after its white space.
inline const char* FieldStart(std::string_view rest) noexcept {
    const char* from = rest.data();
    const char* const textEnd = from + rest.size();
    while (from != textEnd && IsSpace(*from)) {
        ++from;
    }
    return from;
}

// Where the field read from `rest` as the renderer writes it with `pattern` ends, or nullptr.
inline const char* ScanWrittenField(const CataloguePatterns& texts, const Pattern& pattern,
                                    std::string_view rest, std::string_view kinds,
                                    Scanned* v) noexcept {
    if (!texts.readsWritten) {
        return nullptr;
    }
    const char* const from = FieldStart(rest);
    const char* const textEnd = rest.data() + rest.size();
    return ScanWritten<true>(pattern, from, textEnd, texts.fieldStops,
                             static_cast<unsigned char>(texts.fieldDelimiter.front()), kinds, v);
}

// Where `text` ends when `rest`, after white space, begins with it up to the end or the
// delimiter; nullptr otherwise.
inline const char* WrittenWhole(const CataloguePatterns& texts, std::string_view rest,
                                std::string_view text) noexcept {
    const char* const from = FieldStart(rest);
    const char* const textEnd = rest.data() + rest.size();
    if (static_cast<std::size_t>(textEnd - from) < text.size() ||
        !SameBytes(from, text.data(), text.size())) {
        return nullptr;
    }
    const char* const end = from + text.size();
    return end == textEnd || *end == texts.fieldDelimiter.front() ? end : nullptr;
}

// Whether the token is a day's name as the renderer writes it.
inline bool IsDayName(const CataloguePatterns& texts, std::string_view token) noexcept {
    const std::size_t day = texts.FindDay(token);
    return day != 0 && Same(token, texts.dayNames[day]);
}

// Whether a field ending at `fieldEnd` of `rest` is followed by its delimiter and more text,
// which SplitField asks for.
inline bool SplitsAt(std::string_view rest, const char* fieldEnd) noexcept {
    return fieldEnd != nullptr && rest.data() + rest.size() - fieldEnd >= 2;
}

inline bool ReadIntervalWritten(const CataloguePatterns& texts, std::string_view& rest,
                                FieldValues& values, FieldVerdict& verdict) noexcept {
    Scanned v[2];
    const char* fieldEnd = ScanWrittenField(texts, texts.freqMinutes, rest, "d", v);
    if (SplitsAt(rest, fieldEnd)) {
        values.freq = v[0].number;
    } else if (texts.hoursWritten &&
               SplitsAt(rest, fieldEnd = ScanWrittenField(texts, texts.freqHours, rest, "d", v))) {
        values.freq = HoursInterval(v[0].number);
    } else if (texts.hoursMinutesWritten &&
               SplitsAt(rest, fieldEnd = ScanWrittenField(texts, texts.freqHoursMinutesIn, rest,
                                                          "dd", v))) {
        values.freq = MinutesOf(v[0].number, v[1].number);
    } else {
        return false;
    }
    values.freqRead = true;
    verdict = kFieldRead;
    rest = rest.substr(static_cast<std::size_t>(fieldEnd + 1 - rest.data()));
    return true;
}

inline bool ReadDaysWritten(const CataloguePatterns& texts, std::string_view& rest,
                            FieldValues& values, FieldVerdict& verdict) noexcept {
    Scanned v[2];
    const char* fieldEnd = ScanWrittenField(texts, texts.dayRange, rest, "ss", v);
    if (SplitsAt(rest, fieldEnd)) {
        verdict = ReadDayNames(texts, v, true, values);
    } else if (texts.allWeekWritten &&
               SplitsAt(rest, fieldEnd = WrittenWhole(texts, rest, texts.allWeek))) {
        verdict = ReadWholeWeek(values);
    } else if (texts.singleDayWritten &&
               SplitsAt(rest,
                        fieldEnd = ScanWrittenField(texts, texts.singleDayIn, rest, "s", v)) &&
               IsDayName(texts, v[0].token)) {
        verdict = ReadDayNames(texts, v, false, values);
    } else {
        return false;
    }
    rest = rest.substr(static_cast<std::size_t>(fieldEnd + 1 - rest.data()));
    return true;
}

// The window field, and after it the GMT field and whether there is one, as SplitLastFields
// gives them.
inline bool ReadWindowWritten(const CataloguePatterns& texts, std::string_view rest,
                              FieldValues& values, FieldVerdict& verdict, std::string_view& gmt,
                              bool& hasGMT) noexcept {
    Scanned v[4];
    const char* fieldEnd = ScanWrittenField(texts, texts.timeRangeIn, rest, "dddd", v);
    if (fieldEnd != nullptr) {
        verdict = ReadTimeRange(v, values);
    } else if (texts.allDayWritten &&
               (fieldEnd = WrittenWhole(texts, rest, texts.allDay)) != nullptr) {
        verdict = ReadWholeDay(values);
    } else {
        return false;
    }
    const char* const textEnd = rest.data() + rest.size();
    hasGMT = fieldEnd != textEnd;
    if (hasGMT) {
        gmt =
            Trim(std::string_view(fieldEnd + 1, static_cast<std::size_t>(textEnd - fieldEnd - 1)));
    }
    return true;
}

// Whether `field`, trimmed, reads as a whole field of the kind at `index`.
inline bool IsField(const CataloguePatterns& texts, FieldIndex index,
                    std::string_view field) noexcept {
    FieldValues values;
    return kFieldReaders[index].read(texts, field, values).check == scParseOK;
}

}  // namespace schedconv::text

#endif  // SCHEDCONV_SCHEDCONV_GRAMMAR_H

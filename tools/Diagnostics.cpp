/*
 * Words the tool's problems for people, as messages and caret excerpts, and supplies the names,
 * severities and columns that its JSON output needs. Display does the central work: it escapes a
 * text and maps each byte offset to a display column. Printable and QuotedPart take the escaped
 * text for messages, and WriteExcerpt also takes the columns to place the caret. ReportError picks
 * its form by a flag shared across calls, so SetJsonErrors has to run before the first error that
 * should come out as JSON.
 */
#include "Diagnostics.h"

#include <vector>

#include "JsonText.h"
#include "Utf8.h"

namespace schedconv::tool {

namespace {

// A text made safe to print, and the display column at which each of its bytes starts
// (one entry more than the text has bytes: the column just after it).
struct Displayed {
    std::string text;
    std::vector<std::size_t> columns;
};

// Walks the text once, copying whole UTF-8 sequences and printable ASCII and escaping the rest.
// For the bytes a, tab, b the text becomes a\tb and the columns are 0, 1, 3, 4, because the escape
// takes two columns.
Displayed Display(std::string_view text) {
    Displayed shown;
    shown.columns.reserve(text.size() + 1);
    std::size_t column = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c >= 0x80 ? Utf8SequenceLength(text, i) : 0;
        // C1 controls are terminal controls in UTF-8 as well.
        if (length == 2 && Utf8CodePoint(text, i, length) < 0xA0) {
            // Two-byte sequences start at U+0080, so the test catches U+0080 to U+009F. A zero
            // length sends the lead byte to the escape branch below, and the next pass starts at
            // the byte after it.
            length = 0;
        }
        if (length > 0) {
            // Every byte of a sequence gets the column of its character, so an offset into the
            // middle still points at the character's start.
            for (std::size_t k = 0; k < length; ++k) {
                shown.columns.push_back(column);
            }
            shown.text.append(text, i, length);
            column += 1;
            i += length;
            continue;
        }
        std::string piece;
        if (c >= 0x20 && c < 0x7F) {
            piece = static_cast<char>(c);
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c == '\n') {
            piece = "\\n";
        } else if (c == '\r') {
            piece = "\\r";
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            // The high four bits give the first digit and the low four the second: 0x1B becomes
            // \x1b.
            piece = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
        }
        shown.columns.push_back(column);
        shown.text += piece;
        column += piece.size();
        ++i;
    }
    // The extra entry keeps columns[text.size()] valid, which WriteExcerpt needs for a part that
    // ends, or is missing, at the end of the text. An empty text gets the single entry 0.
    shown.columns.push_back(column);
    return shown;
}

bool g_JsonErrors = false;

}  // namespace

void SetJsonErrors(bool json) {
    g_JsonErrors = json;
}

bool JsonErrors() {
    return g_JsonErrors;
}

// A column of 0 means that none is known, which works because real columns start at 1; in JSON it
// becomes null. The text form does not show the check or the column.
void ReportError(std::string_view message, std::string_view check, std::size_t column) {
    if (!g_JsonErrors) {
        // A string_view need not end in a NUL, so the length is passed as the precision.
        std::fprintf(stderr, "schedconv: %.*s\n", static_cast<int>(message.size()), message.data());
        return;
    }
    WriteJsonLine({{"error",
                    {{"message", message},
                     {"check", check},
                     {"column", column != 0 ? nlohmann::json(column) : nlohmann::json()}}}});
}

const char* CheckName(scParseCheck check) {
    switch (check) {
        case scParseOK:
            return "ok";
        case scInvalidTextCheck:
            return "invalid-text";
        case scFirstDelimiterCheck:
            return "first-delimiter";
        case scIntervalCheck:
            return "interval";
        case scSecondDelimiterCheck:
            return "second-delimiter";
        case scDayFieldCheck:
            return "day-field";
        case scDayNameWidthCheck:
            return "day-name-width";
        case scStartDayCheck:
            return "start-day";
        case scEndDayCheck:
            return "end-day";
        case scWindowCheck:
            return "window";
        case scGMTFieldCheck:
            return "gmt-field";
    }
    return "unknown-check";
}

std::string Printable(std::string_view text) {
    return Display(text).text;
}

std::string QuotedPart(std::string_view part) {
    return "\"" + Printable(part) + "\"";
}

std::string DescribeRefusal(std::string_view text, const CSchedConvParseResult& result) {
    // Offset and length are clamped because substr throws when the start lies past the end.
    // Comparing with what remains, instead of adding the two, cannot overflow: in a 10-byte text,
    // offset 8 and length 5 give a part of 2 bytes.
    const std::size_t offset = result.m_Offset < text.size() ? result.m_Offset : text.size();
    const std::size_t length =
        result.m_Length < text.size() - offset ? result.m_Length : text.size() - offset;
    const std::string_view part = text.substr(offset, length);
    // A field check names the field, what it found and what it expected.
    const auto field = [part](const char* name, const char* expected) {
        // An empty part means nothing stood where the field belongs, giving "missing interval:
        // expected ..."; a part such as Evry gives "unknown interval", the quoted part and the
        // same expectation.
        return (part.empty() ? std::string("missing ") + name
                             : std::string("unknown ") + name + " " + QuotedPart(part)) +
               ": expected " + expected;
    };
    switch (result.m_Check) {
        case scParseOK:
            return "the text was read";
        case scInvalidTextCheck:
            return "the text stands for an invalid schedule and holds none";
        case scFirstDelimiterCheck:
            return "expected a field delimiter after the interval, then the days";
        case scIntervalCheck:
            return field("interval", "every N minutes, every N hours or every H:MM hours");
        case scSecondDelimiterCheck:
            return "expected a field delimiter after the days, then the daily window";
        case scDayFieldCheck:
            return field("day field", "a day name, a range of two day names, or the whole week");
        case scDayNameWidthCheck:
            return "day name " + QuotedPart(part) + " is not as long as the day names";
        case scStartDayCheck:
        case scEndDayCheck:
            return "unknown day name " + QuotedPart(part);
        case scWindowCheck:
            return field("daily window", "a time range HH:MM - HH:MM or the whole day");
        case scGMTFieldCheck:
            return field("GMT field", "GMT alone or with an offset such as +02:00 or -05:30");
    }
    // Reached for a check value that matches no case; the number is then the only clue to give.
    return "the text was refused (check " + std::to_string(result.m_Check) + ")";
}

std::string_view Headline(const TextProblem& problem) {
    switch (problem.kind) {
        case TextProblem::Kind::kRefused:
            return "cannot read the schedule text";
        case TextProblem::Kind::kOutOfRange:
            return "the schedule text holds values out of range";
        case TextProblem::Kind::kLongInterval:
            return "the schedule runs once a span";
        case TextProblem::Kind::kNotCanonical:
            break;
    }
    return "the schedule text is not as the library writes it";
}

// Refused and out-of-range texts are errors. The check verb takes its severity field from here.
bool IsWarning(const TextProblem& problem) {
    return problem.kind == TextProblem::Kind::kNotCanonical ||
           problem.kind == TextProblem::Kind::kLongInterval;
}

void WriteExcerpt(std::FILE* out, std::string_view text, const TextProblem& problem) {
    const Displayed shown = Display(text);
    // Printing with %s cuts nothing off, since Display has already turned any NUL byte into \x00.
    std::fprintf(out, "  %s\n", shown.text.c_str());
    if (problem.kind == TextProblem::Kind::kOutOfRange) {
        return;
    }
    const std::size_t first = problem.offset < text.size() ? problem.offset : text.size();
    const std::size_t last =
        problem.length < text.size() - first ? first + problem.length : text.size();
    const std::size_t start = shown.columns[first];
    // For a tab followed by Fry, offset 1 and length 3 give start 2 and width 3, so the caret line
    // is two blanks and ^~~. An empty part is widened to 1, so it still gets a caret and width - 1
    // below cannot wrap around.
    const std::size_t width = shown.columns[last] > start ? shown.columns[last] - start : 1;
    std::string caret(start, ' ');
    caret += '^';
    caret.append(width - 1, '~');
    std::fprintf(out, "  %s\n", caret.c_str());
}

// Counts bytes of the raw text, unlike the caret, which follows display columns: after one
// two-byte character the byte column is 3, while the caret stands under the second character.
std::size_t ProblemColumn(const TextProblem& problem) {
    return problem.kind == TextProblem::Kind::kOutOfRange ? 1 : problem.offset + 1;
}

}  // namespace schedconv::tool

/*
 * Escapes a text so that it can be shown on a terminal, and keeps the column where each byte
 * lands, so that a part given in bytes can be marked with carets. Display does this work;
 * Printable and QuotedPart take its text, and WriteExcerpt needs its columns too. ReportError
 * picks between plain text and JSON by a flag shared by the whole process, so SetJsonErrors has to
 * run before the first error is reported.
 */
#include "views/Diagnostics.h"

#include <string>
#include <vector>

#include "views/JsonText.h"
#include "views/Utf8.h"

namespace schedconv::tool {

namespace {

// A text made safe to print, and the display column at which each of its bytes starts
// (one entry more than the text has bytes: the column just after it).
struct Displayed {
    std::string text;
    std::vector<std::size_t> columns;
};

// Each turn of the loop takes a run of printable ASCII, one UTF-8 sequence or one byte to escape,
// and adds one column entry for each byte taken. The three bytes a, tab, b become four characters
// with the columns 0, 1, 3 and 4.
Displayed Display(std::string_view text) {
    Displayed shown;
    shown.text.reserve(text.size());
    shown.columns.reserve(text.size() + 1);
    std::size_t column = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A run of printable ASCII, nearly every byte of a line, shows as itself.
        const auto printable = [](char b) { return b >= 0x20 && b < 0x7F; };
        if (printable(text[i])) {
            std::size_t run = i + 1;
            while (run < text.size() && printable(text[run])) {
                ++run;
            }
            shown.text.append(text, i, run - i);
            for (; i < run; ++i) {
                shown.columns.push_back(column++);
            }
            continue;
        }
        // A length of 0 sends the byte to the escapes below.
        std::size_t length = c >= 0x80 ? Utf8SequenceLength(text, i) : 0;
        // C1 controls are terminal controls in UTF-8 as well; a byte-order mark shows nothing.
        if ((length == 2 && Utf8CodePoint(text, i, length) < 0xA0) ||
            (length == 3 && Utf8CodePoint(text, i, length) == 0xFEFF)) {
            // Only the first byte is escaped in this turn; the next turn starts at the byte after
            // it.
            length = 0;
        }
        if (length > 0) {
            // All bytes of a sequence share one column, so a fault that starts inside a character
            // still points at it. Each sequence counts as one column wide.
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
            // The high four bits give the first digit: byte 0x1b becomes \x1b, four columns wide.
            piece = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
        }
        shown.columns.push_back(column);
        shown.text += piece;
        column += piece.size();
        ++i;
    }
    // The entry just past the text lets WriteExcerpt look up a fault that ends, or lies, at the
    // end of the text.
    shown.columns.push_back(column);
    return shown;
}

bool g_JsonErrors = false;
bool g_Verbose = false;

}  // namespace

void SetJsonErrors(bool json) {
    g_JsonErrors = json;
}

bool JsonErrors() {
    return g_JsonErrors;
}

void SetVerbose(bool verbose) {
    g_Verbose = verbose;
}

bool Verbose() {
    return g_Verbose;
}

void ReportError(std::string_view message, std::string_view check, std::size_t column) {
    if (!g_JsonErrors) {
        // The view need not end in a NUL byte, so its length goes along as the precision, which
        // printf takes as an int.
        std::fprintf(stderr, "schedconv: %.*s\n", static_cast<int>(message.size()), message.data());
        return;
    }
    WriteJsonLine(
        {{"error",
          {{"message", message},
           {"check", check},
           {"column", column != 0 ? nlohmann::ordered_json(column) : nlohmann::ordered_json()}}}});
}

std::string Printable(std::string_view text) {
    return Display(text).text;
}

std::string QuotedPart(std::string_view part) {
    return "\"" + Printable(part) + "\"";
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

bool IsWarning(const TextProblem& problem) {
    return problem.kind == TextProblem::Kind::kNotCanonical ||
           problem.kind == TextProblem::Kind::kLongInterval;
}

void WriteExcerpt(std::FILE* out, std::string_view text, const TextProblem& problem) {
    const Displayed shown = Display(text);
    std::fputs("  ", out);
    std::fwrite(shown.text.data(), 1, shown.text.size(), out);
    std::fputc('\n', out);
    if (problem.kind == TextProblem::Kind::kOutOfRange) {
        return;
    }
    // Both ends are clamped to the text. The length is compared with what is left, since offset
    // plus length could overflow.
    const std::size_t first = problem.offset < text.size() ? problem.offset : text.size();
    const std::size_t last =
        problem.length < text.size() - first ? first + problem.length : text.size();
    const std::size_t start = shown.columns[first];
    // An empty part still gets one caret. A tab at fault is two columns wide and gets "^~".
    const std::size_t width = shown.columns[last] > start ? shown.columns[last] - start : 1;
    std::string caret(start, ' ');
    caret += '^';
    caret.append(width - 1, '~');
    caret += '\n';
    std::fputs("  ", out);
    std::fwrite(caret.data(), 1, caret.size(), out);
}

std::size_t ProblemColumn(const TextProblem& problem) {
    return problem.kind == TextProblem::Kind::kOutOfRange ? 1 : problem.offset + 1;
}

}  // namespace schedconv::tool

// What the tool says about a schedule text it cannot use: a message naming what was wrong
// and what was expected, and the text with a caret line under the part at fault, in the
// manner of a compiler:
//
//   schedconv: cannot read the schedule text: unknown day name "Fry"
//     Every 5 minute(s), Mon - Fry, all day
//                              ^~~
//
// With --json the same goes to standard output as one JSON object,
//
//   {"error": {"message": "...", "check": "start-day", "column": 26}}
//
// and the exit status is the same.
//
// Texts are shown with control characters and bytes that are not UTF-8 escaped (\t, \x1b),
// so nothing in a text can drive the terminal.
#ifndef SCHEDCONV_TOOLS_DIAGNOSTICS_H
#define SCHEDCONV_TOOLS_DIAGNOSTICS_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include <schedconv/SchedConv.h>

namespace schedconv::tool {

struct TextProblem {
    enum class Kind {
        kRefused,       // the library could not read the text
        kOutOfRange,    // read, but values lie outside their ranges
        kNotCanonical,  // read and valid, but not as the library writes it
        kLongInterval,  // read and valid, but the interval is longer than its span
    };
    Kind kind = Kind::kRefused;
    const char* check = "";  // a short name of what failed, such as "start-day"
    std::string message;
    // The part of the text at fault, in bytes; not for values out of range.
    std::size_t offset = 0;
    std::size_t length = 0;
    // For kRefused: the library's own parse result, as --verbose shows it.
    CSchedConvParseResult parsed;
};

// Errors of this run go to standard output as JSON (from --json), else to standard error.
void SetJsonErrors(bool json);
bool JsonErrors();
// Whether --verbose was given: messages then add the library's own parse result.
void SetVerbose(bool verbose);
bool Verbose();

// Reports an error: "schedconv: MESSAGE" on standard error, or the JSON error object with
// `check` and `column` (0 for none, written as null).
void ReportError(std::string_view message, std::string_view check, std::size_t column = 0);

// The text escaped for a terminal.
std::string Printable(std::string_view text);
// The part in double quotes, escaped for a terminal.
std::string QuotedPart(std::string_view part);

// "cannot read the schedule text" or "the schedule text holds values out of range".
std::string_view Headline(const TextProblem& problem);

// Writes the text indented by two blanks and, but for values out of range, the caret line.
void WriteExcerpt(std::FILE* out, std::string_view text, const TextProblem& problem);

// Whether the problem is a warning (the text reads and is valid) rather than an error.
bool IsWarning(const TextProblem& problem);

// The 1-based byte column of the part at fault (1 for values out of range).
std::size_t ProblemColumn(const TextProblem& problem);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_DIAGNOSTICS_H

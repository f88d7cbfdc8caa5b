// What the tool says about a schedule text it cannot use: a message naming what was wrong
// and what was expected, and the text with a caret line under the part at fault, in the
// manner of a compiler:
//
//   schedconv: cannot read the schedule text: unknown day name "Fry"
//     Every 5 minute(s), Mon - Fry, all day
//                              ^~~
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
        kRefused,     // the library could not read the text
        kOutOfRange,  // read, but values lie outside their ranges
    };
    Kind kind = Kind::kRefused;
    std::string message;
    // The part of the text at fault, in bytes; only for refused texts.
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The message for a text the library refused, naming what the failed check expected.
std::string DescribeRefusal(std::string_view text, const CSchedConvParseResult& result);

// The text escaped for a terminal.
std::string Printable(std::string_view text);
// The part in double quotes, escaped for a terminal.
std::string QuotedPart(std::string_view part);

// "cannot read the schedule text" or "the schedule text holds values out of range".
std::string_view Headline(const TextProblem& problem);

// Writes the text indented by two blanks and, for a refused text, the caret line.
void WriteExcerpt(std::FILE* out, std::string_view text, const TextProblem& problem);

// The 1-based byte column of the part at fault (1 for values out of range).
std::size_t ProblemColumn(const TextProblem& problem);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_DIAGNOSTICS_H

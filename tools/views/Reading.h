// Reading a schedule text as the tool's verbs do: through the library, with the reason for
// a refusal and the values out of range put into words.
#ifndef SCHEDCONV_TOOLS_READING_H
#define SCHEDCONV_TOOLS_READING_H

#include <optional>
#include <string>
#include <string_view>

#include <schedconv/Refusal.h>
#include <schedconv/SchedConv.h>

#include "views/Diagnostics.h"

namespace schedconv::tool {

// Reads `text` into `record`; nothing when it holds a schedule in range, else what is wrong.
// A NUL byte in the text is refused: the library would read only the text before it.
std::optional<TextProblem> ReadSchedule(const std::string& text, CSchedConv& record);

// Writes what is wrong with `text` to standard error, with the excerpt and, for a text that
// cannot be read at all, what a schedule text looks like.
void ReportProblem(std::string_view text, const TextProblem& problem);

// The verbs' reading of their TEXT argument: reads it into `record`, or reports what is wrong
// (as ReportProblem) and gives false.
bool ReadScheduleArgument(const std::string& text, CSchedConv& record);

// A complete schedule text as the library writes it, in the language it was built with:
// what a schedule text looks like.
std::string SampleScheduleText();

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_READING_H

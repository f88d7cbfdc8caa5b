// One line of a file of schedule texts as `check` and `format` see it: skipped (blank, or a
// comment starting with #), a schedule text as the library writes it, one that reads but is
// written otherwise, or one that fails; and how a finding on a line is reported.
#ifndef SCHEDCONV_TOOLS_LINECHECK_H
#define SCHEDCONV_TOOLS_LINECHECK_H

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <schedconv/SchedConv.h>

#include "views/Diagnostics.h"

namespace schedconv::tool {

// Far above any schedule text; bounds the memory a line can take.
constexpr std::size_t kMaxLineLength = std::size_t{64} * 1024;

enum class LineKind { kSkipped, kCanonical, kNotCanonical, kFailed };

// Checks line after line with one record and one rendered text, so a line in canonical form
// costs a reading, a rendering and a comparison, nothing else.
class LineChecker {
public:
    // `line` without its line end, and followed by a NUL byte.
    LineKind Check(std::string_view line);
    // After kCanonical or kNotCanonical: the text as the library writes it.
    const std::string& Canonical() const { return m_Canonical; }
    // After kNotCanonical or kFailed: what is wrong (for kNotCanonical the first byte that
    // differs from the canonical text).
    const TextProblem& Problem() const { return m_Problem; }
    // After kCanonical or kNotCanonical: the record the line holds.
    const CSchedConv& Record() const { return m_Record; }

private:
    CSchedConv m_Record;  // the default constructor asks for the zone: once per checker
    std::string m_Canonical;
    TextProblem m_Problem;
};

// The finding on a valid schedule whose interval is longer than its span, so that it runs
// only at each span's opening, pointing at the interval of `line`; nothing for any other.
std::optional<TextProblem> LongIntervalProblem(std::string_view line, const CSchedConv& record);

// The finding on a line longer than kMaxLineLength.
TextProblem TooLongProblem();

// Writes "NAME:LINE:COLUMN: SEVERITY: message" and, when `text` is given, the line with the
// caret under the part at fault.
void WriteFinding(std::FILE* out, std::string_view name, unsigned long long line,
                  const TextProblem& problem, const std::string_view* text);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_LINECHECK_H

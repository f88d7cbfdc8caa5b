// One line of a file of schedule texts as `check` and `format` see it: skipped (blank, or a
// comment starting with #), a schedule text as the library writes it, one that reads but is
// written otherwise, or one that fails.
#ifndef SCHEDCONV_TOOLS_LINECHECK_H
#define SCHEDCONV_TOOLS_LINECHECK_H

#include <string>

#include <schedconv/SchedConv.h>

#include "Diagnostics.h"

namespace schedconv::tool {

enum class LineKind { kSkipped, kCanonical, kNotCanonical, kFailed };

// Removes a "\r" at the end (a CRLF line end); says whether there was one.
bool StripCarriageReturn(std::string& line);

// Checks line after line with one record and one rendered text, so a line in canonical form
// costs a reading, a rendering and a comparison, nothing else.
class LineChecker {
public:
    // `line` without its line end.
    LineKind Check(const std::string& line);
    // After kCanonical or kNotCanonical: the text as the library writes it.
    const std::string& Canonical() const { return m_Canonical; }
    // After kNotCanonical or kFailed: what is wrong (for kNotCanonical the first byte that
    // differs from the canonical text).
    const TextProblem& Problem() const { return m_Problem; }

private:
    CSchedConv m_Record;  // the default constructor asks for the zone: once per checker
    std::string m_Canonical;
    TextProblem m_Problem;
};

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_LINECHECK_H

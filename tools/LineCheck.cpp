#include "LineCheck.h"

#include <utility>

#include "Diagnostics.h"
#include "Reading.h"

namespace schedconv::tool {

namespace {

bool IsSkipped(const std::string& line) {
    for (const char c : line) {
        if (c != ' ' && c != '\t') {
            return c == '#';
        }
    }
    return true;
}

}  // namespace

bool StripCarriageReturn(std::string& line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
        return true;
    }
    return false;
}

LineKind LineChecker::Check(const std::string& line) {
    if (IsSkipped(line)) {
        return LineKind::kSkipped;
    }
    if (m_Record.SetString(line.c_str()) == 0) {
        m_Record.GetString(m_Canonical);
        if (m_Canonical == line) {
            // Only a valid record renders as a schedule text, and the library reads no text
            // that holds a NUL byte as the whole line.
            return LineKind::kCanonical;
        }
    }
    // The slow path: a line that is not canonical is read again for what is wrong with it.
    if (auto problem = ReadSchedule(line, m_Record)) {
        m_Problem = std::move(*problem);
        return LineKind::kFailed;
    }
    std::size_t differs = 0;
    while (differs < line.size() && differs < m_Canonical.size() &&
           line[differs] == m_Canonical[differs]) {
        ++differs;
    }
    m_Problem = TextProblem{};
    m_Problem.kind = TextProblem::Kind::kNotCanonical;
    m_Problem.check = "canonical";
    m_Problem.message =
        "not in canonical form: the library writes it as " + QuotedPart(m_Canonical);
    m_Problem.offset = differs;
    m_Problem.length = 1;
    return LineKind::kNotCanonical;
}

}  // namespace schedconv::tool

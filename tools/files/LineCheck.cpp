#include "files/LineCheck.h"

#include <utility>

#include <schedconv/Calendar.h>
#include <schedconv/Rules.h>
#include <schedconv/Spans.h>

#include "views/Diagnostics.h"
#include "views/Reading.h"
#include "views/Words.h"

namespace schedconv::tool {

namespace {

// The shortest span whose single run a check warns of, when it is not a whole day.
constexpr int kLongSpanMin = 60;

bool IsSkipped(std::string_view line) {
    for (const char c : line) {
        if (c != ' ' && c != '\t') {
            return c == '#';
        }
    }
    return true;
}

// A window whose end comes just before its start reads as the whole day, which runs from
// midnight: a text that names another start misleads.
std::string WholeDayNote(const CSchedConv& record) {
    const int start = record.GetStartMin(false);
    const int end = record.GetEndMin(false);
    if (!rules::IsWholeDay(start, end) || start == 0 || start == calendar::kMinutesPerDay) {
        return {};
    }
    return "; the window " + ClockTime(start) + " - " + ClockTime(end) +
           " is the whole day, so it runs from 00:00, not " + ClockTime(start);
}

std::string Minutes(int count) {
    return std::to_string(count) + (count == 1 ? " minute" : " minutes");
}

}  // namespace

LineKind LineChecker::Check(std::string_view line) {
    if (IsSkipped(line)) {
        return LineKind::kSkipped;
    }
    if (m_Record.SetString(line.data()) == 0) {
        m_Record.GetString(m_Canonical);
        if (m_Canonical == line) {
            // Only a valid record renders as a schedule text, and the library reads no text
            // that holds a NUL byte as the whole line.
            return LineKind::kCanonical;
        }
    }
    // The slow path: a line that is not canonical is read again for what is wrong with it.
    if (auto problem = ReadSchedule(std::string(line), m_Record)) {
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
    m_Problem.message += WholeDayNote(m_Record);
    m_Problem.offset = differs;
    m_Problem.length = 1;
    return LineKind::kNotCanonical;
}

std::optional<TextProblem> LongIntervalProblem(std::string_view line, const CSchedConv& record) {
    CSchedConvSpans spans;
    if (!GetSchedConvSpans(record, spans) || record.GetFreq() <= spans.m_LengthMin) {
        return std::nullopt;
    }
    // A window that by its length holds one run (a daily job's 09:00 - 09:01) says what it
    // does; a whole day, or a span of an hour or more, that runs once does not.
    const bool wholeDay = rules::IsWholeDay(record.GetStartMin(false), record.GetEndMin(false));
    if (!wholeDay && spans.m_LengthMin < kLongSpanMin) {
        return std::nullopt;
    }
    TextProblem problem;
    problem.kind = TextProblem::Kind::kLongInterval;
    problem.check = "long-interval";
    problem.message = "the interval of " + Minutes(record.GetFreq()) +
                      " is longer than its span of " + Minutes(spans.m_LengthMin) +
                      ", so it runs once a span, at its opening";
    // `line` is followed by a NUL byte.
    if (!FindSchedConvInterval(line.data(), problem.offset, problem.length)) {
        problem.length = 1;
    }
    return problem;
}

TextProblem TooLongProblem() {
    TextProblem problem;
    problem.check = "line-too-long";
    problem.message = "the line is longer than " + std::to_string(kMaxLineLength) + " bytes";
    return problem;
}

void WriteFinding(std::FILE* out, std::string_view name, unsigned long long line,
                  const TextProblem& problem, const std::string_view* text) {
    std::fprintf(out, "%.*s:%llu:%zu: %s: %s%s\n", static_cast<int>(name.size()), name.data(), line,
                 ProblemColumn(problem), IsWarning(problem) ? "warning" : "error",
                 problem.kind == TextProblem::Kind::kOutOfRange ? "out of range: " : "",
                 problem.message.c_str());
    if (text != nullptr) {
        WriteExcerpt(out, *text, problem);
    }
}

}  // namespace schedconv::tool

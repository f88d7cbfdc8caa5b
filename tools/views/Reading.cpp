/*
 * Reads a schedule text through the library and turns each way it can fail into a TextProblem.
 * ReadSchedule only returns the problem, while ReadScheduleArgument also reports it through
 * ReportProblem, which writes either one JSON object or a message with an excerpt and notes.
 */
#include "views/Reading.h"

#include <cstdio>
#include <string>
#include <vector>

#include <schedconv/Calendar.h>

#include "views/ZoneSuggestion.h"

namespace schedconv::tool {

namespace {

TextProblem NulProblem(std::size_t offset) {
    TextProblem problem;
    problem.check = "nul-byte";
    problem.message = "the text holds a NUL byte";
    problem.offset = offset;
    problem.length = 1;
    return problem;
}

// In the library's words, which also name the place more exactly than the parse result.
TextProblem RefusalProblem(const std::string& text, const CSchedConvParseResult& result) {
    const CSchedConvRefusal refusal = DescribeSchedConvRefusal(text.c_str(), result);
    TextProblem problem;
    problem.check = GetSchedConvCheckName(result.m_Check);
    problem.message = Printable(refusal.m_Message);
    if (result.m_Check == scTimeZoneCheck) {
        // The offset must lie within the text, as substr throws beyond its end. The part cut out
        // is the zone name that a suggestion is sought for.
        const std::string_view name =
            std::string_view(text).substr(refusal.m_Offset, refusal.m_Length);
        problem.message += DidYouMean(name);
    }
    problem.offset = refusal.m_Offset;
    problem.length = refusal.m_Length;
    problem.parsed = result;
    return problem;
}

// No offset or length is set, since the values at fault have no single place in the text.
TextProblem RangeProblem(const CSchedConv& record) {
    TextProblem problem;
    problem.kind = TextProblem::Kind::kOutOfRange;
    problem.check = "out-of-range";
    problem.message = DescribeSchedConvRangeProblems(record).m_Message;
    return problem;
}

}  // namespace

// The NUL check comes first because SetString takes a C string and would stop there. After that
// check fails the record is untouched; after a range problem it holds the values that were read.
std::optional<TextProblem> ReadSchedule(const std::string& text, CSchedConv& record) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        return NulProblem(nul);
    }
    CSchedConvParseResult result;
    if (record.SetString(text.c_str(), result) != 0) {
        return RefusalProblem(text, result);
    }
    if (!record.IsValid()) {
        return RangeProblem(record);
    }
    return std::nullopt;
}

bool ReadScheduleArgument(const std::string& text, CSchedConv& record) {
    if (const auto problem = ReadSchedule(text, record)) {
        ReportProblem(text, *problem);
        return false;
    }
    return true;
}

std::string SampleScheduleText() {
    // The window runs from minute 480 to minute 1020, which is 08:00 to 17:00.
    const CSchedConv sample(5, scMonday, scFriday, 8 * calendar::kMinutesPerHour,
                            17 * calendar::kMinutesPerHour, true, 120, 0);
    std::string text;
    sample.GetString(text);
    return text;
}

void ReportProblem(std::string_view text, const TextProblem& problem) {
    if (JsonErrors()) {
        // For values out of range the column is passed as 0, which becomes null, although
        // ProblemColumn would give 1. The excerpt and the notes are left out, so the output stays
        // one JSON object.
        ReportError(std::string(Headline(problem)) + ": " + problem.message, problem.check,
                    problem.kind == TextProblem::Kind::kOutOfRange ? 0 : ProblemColumn(problem));
        return;
    }
    std::fprintf(stderr, "schedconv: %s: %s\n", std::string(Headline(problem)).c_str(),
                 problem.message.c_str());
    WriteExcerpt(stderr, text, problem);
    if (problem.kind == TextProblem::Kind::kRefused && Verbose()) {
        std::fprintf(stderr,
                     "  note: the library's parse result: check %d (%s), offset %zu, length %zu\n",
                     static_cast<int>(problem.parsed.m_Check), problem.check,
                     problem.parsed.m_Offset, problem.parsed.m_Length);
    }
    if (problem.kind == TextProblem::Kind::kRefused) {
        std::fprintf(stderr, "  note: a schedule text reads like \"%s\"\n",
                     SampleScheduleText().c_str());
    }
}

}  // namespace schedconv::tool

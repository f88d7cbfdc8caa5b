// schedconv check [FILE|-] [--strict] [--json]
#include <cstdio>
#include <string>
#include <string_view>

#include "Diagnostics.h"
#include "ExitStatus.h"
#include "InputFile.h"
#include "JsonText.h"
#include "LineCheck.h"
#include "LineReader.h"
#include "Verb.h"

namespace schedconv::tool {

namespace {

// Writes each problem as one finding on standard output, in a form fixed at construction. RunCheck
// sends failures and warnings alike through Report, so the text and JSON forms cover the same
// problems in the same order.
class Findings {
public:
    explicit Findings(const InputFile& input, bool json) : m_Input(input), m_Json(json) {}

    // `text` is the line, shown below the message when given.
    void Report(unsigned long long line, const TextProblem& problem, const std::string_view* text,
                const std::string* canonical = nullptr) const {
        if (!m_Json) {
            WriteFinding(stdout, m_Input.Name(), line, problem, text);
            return;
        }
        // The JSON form leaves out the line itself, so `text` goes unused here. Each object has
        // the same seven keys: without a canonical text the last one is JSON null, not absent.
        WriteJsonLine(
            {{"file", m_Input.Given()},
             {"line", line},
             {"column", ProblemColumn(problem)},
             {"severity", IsWarning(problem) ? "warning" : "error"},
             {"check", problem.check},
             {"message", problem.message},
             {"canonical", canonical != nullptr ? nlohmann::json(*canonical) : nlohmann::json()}});
    }

private:
    // Held by reference, so the InputFile must outlive this object. RunCheck declares the input
    // first, which makes it the later of the two to be destroyed.
    const InputFile& m_Input;
    bool m_Json;
};

// Runs each line through one LineChecker and reports as it goes, keeping only counters for the
// summary and the exit status.
int RunCheck(const Arguments& arguments) {
    const bool json = arguments.Has("--json");
    const bool strict = arguments.Has("--strict");
    InputFile input(arguments);
    if (!input.Open()) {
        return kExitUsage;
    }
    const Findings findings(input, json);

    LineReader& reader = input.Lines();
    LineChecker checker;
    Line line;
    unsigned long long number = 0;
    unsigned long long schedules = 0;
    unsigned long long failed = 0;
    unsigned long long warned = 0;
    unsigned long long longIntervals = 0;
    while (reader.Next(line)) {
        // Counted before any line is skipped, so findings carry the position in the file: with a #
        // line first and a bad line second, the finding says 2, while `schedules` is 1.
        ++number;
        // An overlong line is not handed to the checker; it counts as a failed schedule and is
        // reported without its text.
        if (line.tooLong) {
            ++schedules;
            ++failed;
            findings.Report(number, TooLongProblem(), nullptr);
        } else {
            const LineKind kind = checker.Check(line.text);
            if (kind == LineKind::kSkipped) {
                continue;
            }
            ++schedules;
            if (kind == LineKind::kFailed) {
                ++failed;
                findings.Report(number, checker.Problem(), &line.text);
            } else {
                // A line that was read can earn both warnings, one after the other, so `warned`
                // plus `longIntervals` counts findings, not lines.
                if (kind == LineKind::kNotCanonical) {
                    ++warned;
                    findings.Report(number, checker.Problem(), &line.text, &checker.Canonical());
                }
                if (const auto problem = LongIntervalProblem(line.text, checker.Record())) {
                    ++longIntervals;
                    findings.Report(number, *problem, &line.text);
                }
            }
        }
        // Stops early when standard output fails: the findings could not be told anyway.
        if (std::ferror(stdout) != 0) {
            break;
        }
    }
    // Closing comes before the summary: if it fails, the status is kExitUsage and no totals are
    // printed, though findings may already be out.
    if (!input.Close()) {
        return kExitUsage;
    }
    // With no failures and 2 warnings the status is kExitSuccess by default and kExitBadInput
    // under --strict; one failed line gives kExitBadInput either way.
    const bool fails = failed > 0 || (strict && warned + longIntervals > 0);
    if (!json) {
        const char* plural = schedules == 1 ? "" : "s";
        // With 3 schedules, 1 failed and 1 warned, the pieces join after the name to "1 of 3
        // schedule lines failed, 1 not in canonical form". Warning counts of zero are left out.
        if (failed == 0) {
            std::printf("%s: %llu schedule line%s, all read", input.Name().c_str(), schedules,
                        plural);
        } else {
            std::printf("%s: %llu of %llu schedule line%s failed", input.Name().c_str(), failed,
                        schedules, plural);
        }
        if (warned > 0) {
            std::printf(", %llu not in canonical form", warned);
        }
        if (longIntervals > 0) {
            std::printf(", %llu with an interval longer than its span", longIntervals);
        }
        std::printf("\n");
    }
    return fails ? kExitBadInput : kExitSuccess;
}

}  // namespace

const Verb& CheckVerb() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Its last member is how control reaches RunCheck, which is not visible outside this
    // source file.
    static const Verb verb{
        "check",
        "check a file of schedule texts, one per line",
        "schedconv check [FILE|-] [--strict] [--json]",
        "Reads one schedule text per line from FILE, or from standard input when FILE is -\n"
        "or not given; blank lines and lines starting with # are skipped, and a CRLF line\n"
        "end counts as a line end. Reports on standard output, as\n"
        "FILE:LINE:COLUMN: SEVERITY: message (COLUMN counts bytes from 1) followed by the\n"
        "line and a caret under the part at fault:\n"
        "\n"
        "  error    a line that cannot be read or holds values out of range\n"
        "  warning  a line that reads but is not written as the library writes it (such\n"
        "           as 08:61, read as 09:01); the message names the canonical text, which\n"
        "           'schedconv format' writes; or a schedule whose interval is longer\n"
        "           than its span, so that it runs only when each span opens\n"
        "\n"
        "then a summary. The file is read as a stream, so its size does not matter.\n"
        "\n"
        "  --strict   warnings fail the check too\n"
        "  --json     print one JSON object per finding, one a line (JSON Lines), with\n"
        "             \"file\", \"line\", \"column\", \"severity\", \"check\", \"message\" and\n"
        "             \"canonical\" (the canonical text, or null), and no summary\n"
        "\n"
        "Exit status: 0 when every line was read (warnings allowed without --strict), 1 when\n"
        "any line failed, 2 when FILE cannot be read.\n",
        OptionSpec{{}, {"--strict", "--json"}, 0, 1},
        RunCheck};
    return verb;
}

}  // namespace schedconv::tool

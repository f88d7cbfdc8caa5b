// schedconv check [FILE|-]... [--strict] [--json]
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ExitStatus.h"
#include "cli/Verb.h"
#include "files/InputFile.h"
#include "files/LineCheck.h"
#include "files/LineReader.h"
#include "views/Diagnostics.h"
#include "views/JsonText.h"

namespace schedconv::tool {

namespace {

// Sends the findings of one file to standard output, as text with the line shown or as one JSON
// object each. It keeps a reference to the InputFile, which must outlive it; CheckFile declares
// the input first for that reason.
class Findings {
public:
    explicit Findings(const InputFile& input, bool json) : m_Input(input), m_Json(json) {}

    // `text` is the line, shown below the message when given.
    void Report(unsigned long long line, const TextProblem& problem, const std::string_view* text,
                const std::string* canonical = nullptr) const {
        // The text form makes no use of canonical, and the JSON form makes none of text, so
        // callers can pass both without asking which form is on.
        if (!m_Json) {
            WriteFinding(stdout, m_Input.Name(), line, problem, text);
            return;
        }
        // "canonical" is always present: a default-constructed ordered_json is null, and naming
        // the type in both branches gives the conditional a single type.
        WriteJsonLine({{"file", m_Input.Given()},
                       {"line", line},
                       {"column", ProblemColumn(problem)},
                       {"severity", IsWarning(problem) ? "warning" : "error"},
                       {"check", problem.check},
                       {"message", problem.message},
                       {"canonical", canonical != nullptr ? nlohmann::ordered_json(*canonical)
                                                          : nlohmann::ordered_json()}});
    }

private:
    const InputFile& m_Input;
    bool m_Json;
};

// Tallies for one file, or for all of them in RunCheck. schedules includes the failed and warned
// lines but not the skipped ones. A line can count in both warned and longIntervals, so the two
// may add up to more than schedules.
struct Counts {
    unsigned long long schedules = 0;
    unsigned long long failed = 0;
    unsigned long long warned = 0;
    unsigned long long longIntervals = 0;
};

// "NAME: 3 schedule lines, all read, 1 not in canonical form"
void PrintSummary(const std::string& name, const Counts& counts) {
    // Agrees with the number of schedule lines, not of failures: 1 failure in 3 gives "1 of 3
    // schedule lines failed".
    const char* plural = counts.schedules == 1 ? "" : "s";
    if (counts.failed == 0) {
        std::printf("%s: %llu schedule line%s, all read", name.c_str(), counts.schedules, plural);
    } else {
        std::printf("%s: %llu of %llu schedule line%s failed", name.c_str(), counts.failed,
                    counts.schedules, plural);
    }
    if (counts.warned > 0) {
        std::printf(", %llu not in canonical form", counts.warned);
    }
    if (counts.longIntervals > 0) {
        std::printf(", %llu with an interval longer than its span", counts.longIntervals);
    }
    std::printf("\n");
}

// Checks one file; false when it cannot be read.
bool CheckFile(const std::string& given, bool json, Counts& counts) {
    // Counts are filled as lines are read, so they can be non-zero even when the result is false
    // because Close failed.
    InputFile input(given);
    if (!input.Open()) {
        return false;
    }
    const Findings findings(input, json);
    LineReader& reader = input.Lines();
    // One checker serves the whole file. Problem, Canonical and Record are asked about the line
    // last given to Check, so they have to be used before the next one is checked.
    LineChecker checker;
    Line line;
    unsigned long long number = 0;
    while (reader.Next(line)) {
        // A continued piece belongs to a line already counted. Skipping it before the increment
        // keeps number equal to the line's place in the file.
        if (line.continued) {
            continue;
        }
        ++number;
        // Counted as a failed schedule without going to the checker, and reported without its
        // text.
        if (line.tooLong) {
            ++counts.schedules;
            ++counts.failed;
            findings.Report(number, TooLongProblem(), nullptr);
        } else {
            const LineKind kind = checker.Check(line.text);
            if (kind == LineKind::kSkipped) {
                continue;
            }
            ++counts.schedules;
            if (kind == LineKind::kFailed) {
                ++counts.failed;
                findings.Report(number, checker.Problem(), &line.text);
            } else {
                if (kind == LineKind::kNotCanonical) {
                    ++counts.warned;
                    findings.Report(number, checker.Problem(), &line.text, &checker.Canonical());
                }
                // Asked of each line that was read, canonical or not, so one line can give two
                // findings. A failed line never gets here, as its record could not be relied on.
                if (const auto problem = LongIntervalProblem(line.text, checker.Record())) {
                    ++counts.longIntervals;
                    findings.Report(number, *problem, &line.text);
                }
            }
        }
        // Stops early when standard output fails: the findings could not be told anyway.
        if (std::ferror(stdout) != 0) {
            break;
        }
    }
    // A failing Close makes the whole file count as unread and drops its summary, though findings
    // already printed stay.
    if (!input.Close()) {
        return false;
    }
    if (!json) {
        PrintSummary(input.Name(), counts);
    }
    return true;
}

// Checks the files one after another and goes on past one that cannot be read, so a single missing
// file does not hide the findings in the rest.
int RunCheck(const Arguments& arguments) {
    const bool json = arguments.Has("--json");
    const bool strict = arguments.Has("--strict");
    const std::vector<std::string> files = GivenFiles(arguments);
    Counts total;
    unsigned long long unread = 0;
    for (const std::string& given : files) {
        Counts counts;
        if (!CheckFile(given, json, counts)) {
            ++unread;
        }
        // Added even for an unread file: the counts are zero if it never opened, and otherwise
        // cover the lines handled before Close failed.
        total.schedules += counts.schedules;
        total.failed += counts.failed;
        total.warned += counts.warned;
        total.longIntervals += counts.longIntervals;
        if (std::ferror(stdout) != 0) {
            break;
        }
    }
    // With one file the total would repeat its summary. Three files, one of them unread, are named
    // "total over 3 files (1 not read)".
    if (!json && files.size() > 1) {
        std::string name = std::to_string(files.size()) + " files";
        if (unread > 0) {
            name += " (" + std::to_string(unread) + " not read)";
        }
        PrintSummary("total over " + name, total);
    }
    // Tested before the findings, so an unread file decides the status even when lines in other
    // files failed.
    if (unread > 0) {
        return kExitUsage;
    }
    // One warning and no failure gives kExitSuccess, or kExitBadInput with --strict; a failed line
    // gives kExitBadInput either way.
    const bool fails = total.failed > 0 || (strict && total.warned + total.longIntervals > 0);
    return fails ? kExitBadInput : kExitSuccess;
}

}  // namespace

// The last numbers allow zero FILE arguments or, in effect, any number of them, as -1 converted to
// size_t is the largest value of that type.
const Verb& CheckVerb() {
    static const Verb verb{
        "check",
        "check files of schedule texts, one per line",
        "schedconv check [FILE|-]... [--strict] [--json]",
        "Reads one schedule text per line from each FILE, or from standard input when FILE\n"
        "is - or none is given; blank lines and lines starting with # are skipped, and a\n"
        "CRLF line end counts as a line end. Reports on standard output, as\n"
        "FILE:LINE:COLUMN: SEVERITY: message (COLUMN counts bytes from 1) followed by the\n"
        "line and a caret under the part at fault:\n"
        "\n"
        "  error    a line that cannot be read or holds values out of range\n"
        "  warning  a line that reads but is not written as the library writes it (such\n"
        "           as 08:61, read as 09:01); the message names the canonical text, which\n"
        "           'schedconv format' writes; or a schedule that runs once a span where\n"
        "           the text says otherwise: an interval longer than a whole day's span,\n"
        "           or than a span of an hour or more\n"
        "\n"
        "then a summary for each FILE and, for several, one over all of them. A file is read\n"
        "as a stream, so its size does not matter.\n",
        {{"--strict", nullptr, "warnings fail the check too"},
         JsonOption("print one JSON object per finding, one a line (JSON Lines), with\n"
                    "\"file\", \"line\", \"column\", \"severity\", \"check\", \"message\" and\n"
                    "\"canonical\" (the canonical text, or null), and no summary")},
        "Exit status: 0 when every line was read (warnings allowed without --strict), 1 when\n"
        "any line failed, 2 when a FILE cannot be read.\n",
        0,
        static_cast<std::size_t>(-1),
        RunCheck};
    return verb;
}

}  // namespace schedconv::tool

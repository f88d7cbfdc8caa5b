// schedconv check [FILE|-] [--strict] [--json]
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Diagnostics.h"
#include "ExitStatus.h"
#include "JsonText.h"
#include "LineCheck.h"
#include "LineReader.h"
#include "Verb.h"

namespace schedconv::tool {

namespace {

// Far above any schedule text; bounds the memory a line can take.
constexpr std::size_t kMaxLineLength = 64 * 1024;

class Findings {
public:
    Findings(std::string file, bool json)
        : m_File(std::move(file)), m_Name(Printable(m_File)), m_Json(json) {}

    // `text` is the line, shown below the message when given.
    void Report(unsigned long long line, const TextProblem& problem, const std::string* text,
                const std::string* canonical = nullptr) {
        const bool warning = problem.kind == TextProblem::Kind::kNotCanonical;
        if (m_Json) {
            WriteJsonLine({{"file", m_File},
                           {"line", line},
                           {"column", ProblemColumn(problem)},
                           {"severity", warning ? "warning" : "error"},
                           {"check", problem.check},
                           {"message", problem.message},
                           {"canonical",
                            canonical != nullptr ? nlohmann::json(*canonical) : nlohmann::json()}});
            return;
        }
        std::printf("%s:%llu:%zu: %s: %s%s\n", m_Name.c_str(), line, ProblemColumn(problem),
                    warning ? "warning" : "error",
                    problem.kind == TextProblem::Kind::kOutOfRange ? "out of range: " : "",
                    problem.message.c_str());
        if (text != nullptr) {
            WriteExcerpt(stdout, *text, problem);
        }
    }

    const std::string& Name() const { return m_Name; }

private:
    std::string m_File;  // as given, for JSON
    std::string m_Name;  // escaped for a terminal
    bool m_Json;
};

int RunCheck(const Arguments& arguments) {
    const bool fromStdin = arguments.positional.empty() || arguments.positional.front() == "-";
    const std::string path = fromStdin ? std::string() : arguments.positional.front();
    const bool json = arguments.Has("--json");
    const bool strict = arguments.Has("--strict");
    std::FILE* stream = fromStdin ? stdin : std::fopen(path.c_str(), "rb");
    if (stream == nullptr) {
        ReportError("cannot open " + QuotedPart(path) + ": " + std::strerror(errno), "file");
        return kExitUsage;
    }
    Findings findings(fromStdin ? "<stdin>" : path, json);

    LineReader reader(stream, kMaxLineLength);
    LineChecker checker;
    std::string line;
    bool tooLong = false;
    unsigned long long number = 0;
    unsigned long long schedules = 0;
    unsigned long long failed = 0;
    unsigned long long warned = 0;
    // Stops early when standard output fails: the findings could not be told anyway.
    while (reader.Next(line, tooLong) && std::ferror(stdout) == 0) {
        ++number;
        if (tooLong) {
            ++schedules;
            ++failed;
            TextProblem problem;
            problem.check = "line-too-long";
            problem.message =
                "the line is longer than " + std::to_string(kMaxLineLength) + " bytes";
            findings.Report(number, problem, nullptr);
            continue;
        }
        StripCarriageReturn(line);
        switch (checker.Check(line)) {
            case LineKind::kSkipped:
                break;
            case LineKind::kCanonical:
                ++schedules;
                break;
            case LineKind::kNotCanonical:
                ++schedules;
                ++warned;
                findings.Report(number, checker.Problem(), &line, &checker.Canonical());
                break;
            case LineKind::kFailed:
                ++schedules;
                ++failed;
                findings.Report(number, checker.Problem(), &line);
                break;
        }
    }
    const bool readError = reader.Failed();
    if (!fromStdin) {
        std::fclose(stream);
    }
    if (readError) {
        ReportError("cannot read " + findings.Name(), "file");
        return kExitUsage;
    }
    const bool fails = failed > 0 || (strict && warned > 0);
    if (!json) {
        const char* plural = schedules == 1 ? "" : "s";
        if (failed == 0) {
            std::printf("%s: %llu schedule line%s, all read", findings.Name().c_str(), schedules,
                        plural);
        } else {
            std::printf("%s: %llu of %llu schedule line%s failed", findings.Name().c_str(), failed,
                        schedules, plural);
        }
        if (warned > 0) {
            std::printf(", %llu not in canonical form", warned);
        }
        std::printf("\n");
    }
    return fails ? kExitBadInput : kExitSuccess;
}

}  // namespace

const Verb& CheckVerb() {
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
        "           'schedconv format' writes\n"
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

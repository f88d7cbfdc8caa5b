// schedconv check [FILE]
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <schedconv/SchedConv.h>

#include "Diagnostics.h"
#include "ExitStatus.h"
#include "LineReader.h"
#include "Reading.h"
#include "Verb.h"

namespace schedconv::tool {

namespace {

// Far above any schedule text; bounds the memory a line can take.
constexpr std::size_t kMaxLineLength = 64 * 1024;

int RunCheck(const Arguments& arguments) {
    const bool fromStdin = arguments.positional.empty() || arguments.positional.front() == "-";
    const std::string path = fromStdin ? std::string() : arguments.positional.front();
    const std::string name = fromStdin ? "<stdin>" : Printable(path);
    std::FILE* stream = fromStdin ? stdin : std::fopen(path.c_str(), "rb");
    if (stream == nullptr) {
        std::fprintf(stderr, "schedconv: cannot open %s: %s\n", QuotedPart(path).c_str(),
                     std::strerror(errno));
        return kExitUsage;
    }

    LineReader reader(stream, kMaxLineLength);
    std::string line;
    bool tooLong = false;
    unsigned long long lines = 0;
    unsigned long long failed = 0;
    // One record for every line: a text that is read sets all that the check looks at. Its
    // bias is given, so no zone query is made.
    CSchedConv record(1, scSunday, scSunday, 0, 0, false, 0, 0);
    while (reader.Next(line, tooLong)) {
        ++lines;
        if (tooLong) {
            ++failed;
            std::printf("%s:%llu:1: the line is longer than %zu bytes\n", name.c_str(), lines,
                        kMaxLineLength);
            continue;
        }
        const auto problem = ReadSchedule(line, record);
        if (!problem) {
            continue;
        }
        ++failed;
        std::printf("%s:%llu:%zu: %s%s\n", name.c_str(), lines, ProblemColumn(*problem),
                    problem->kind == TextProblem::Kind::kOutOfRange ? "out of range: " : "",
                    problem->message.c_str());
        WriteExcerpt(stdout, line, *problem);
    }
    const bool readError = reader.Failed();
    if (!fromStdin) {
        std::fclose(stream);
    }
    if (readError) {
        std::fprintf(stderr, "schedconv: cannot read %s\n", name.c_str());
        return kExitUsage;
    }
    if (failed == 0) {
        std::printf("%s: %llu line%s, all read\n", name.c_str(), lines, lines == 1 ? "" : "s");
        return kExitSuccess;
    }
    std::printf("%s: %llu of %llu line%s failed\n", name.c_str(), failed, lines,
                lines == 1 ? "" : "s");
    return kExitBadInput;
}

}  // namespace

const Verb& CheckVerb() {
    static const Verb verb{
        "check",
        "check a file of schedule texts, one per line",
        "schedconv check [FILE]",
        "Reads one schedule text per line from FILE, or from standard input when FILE is -\n"
        "or not given, and reports on standard output each line that cannot be read or holds\n"
        "values out of range, as FILE:LINE:COLUMN: message (COLUMN counts bytes from 1),\n"
        "followed by the line and a caret under the part at fault; then a summary.\n"
        "The file is read as a stream, so its size does not matter.\n"
        "\n"
        "  --verbose  also pass the library's assertion reports to standard error\n"
        "\n"
        "Exit status: 0 when every line was read, 1 when any line failed, 2 when FILE cannot\n"
        "be read.\n",
        OptionSpec{{}, {}, 0, 1},
        RunCheck};
    return verb;
}

}  // namespace schedconv::tool

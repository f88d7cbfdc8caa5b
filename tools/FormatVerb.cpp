// schedconv format [FILE|-] [-i]
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Diagnostics.h"
#include "ExitStatus.h"
#include "LineCheck.h"
#include "LineReader.h"
#include "ReplacementFile.h"
#include "Verb.h"

namespace schedconv::tool {

namespace {

// As for check: far above any schedule text.
constexpr std::size_t kMaxLineLength = 64 * 1024;

void Put(std::FILE* out, const std::string& text, bool carriageReturn) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputs(carriageReturn ? "\r\n" : "\n", out);
}

int RunFormat(const Arguments& arguments) {
    const bool fromStdin = arguments.positional.empty() || arguments.positional.front() == "-";
    const bool inPlace = arguments.Has("-i") || arguments.Has("--in-place");
    if (inPlace && fromStdin) {
        throw UsageError("option -i needs a FILE to rewrite");
    }
    const std::string path = fromStdin ? std::string() : arguments.positional.front();
    const std::string name = fromStdin ? "<stdin>" : Printable(path);
    std::FILE* stream = fromStdin ? stdin : std::fopen(path.c_str(), "rb");
    if (stream == nullptr) {
        ReportError("cannot open " + QuotedPart(path) + ": " + std::strerror(errno), "file");
        return kExitUsage;
    }
    ReplacementFile replacement;
    if (inPlace && !replacement.Open(path)) {
        std::fclose(stream);
        ReportError("cannot rewrite " + name + ": " + replacement.Error(), "file");
        return kExitOutputLost;
    }
    std::FILE* out = inPlace ? replacement.Stream() : stdout;

    LineReader reader(stream, kMaxLineLength);
    LineChecker checker;
    std::string line;
    bool tooLong = false;
    bool changed = false;
    unsigned long long number = 0;
    unsigned long long failed = 0;
    while (reader.Next(line, tooLong) && std::ferror(out) == 0) {
        ++number;
        if (tooLong) {
            // The line is gone from memory and cannot be kept: nothing is rewritten.
            std::fprintf(stderr, "%s:%llu:1: error: the line is longer than %zu bytes\n",
                         name.c_str(), number, kMaxLineLength);
            if (!fromStdin) {
                std::fclose(stream);
            }
            return kExitBadInput;
        }
        const bool carriageReturn = StripCarriageReturn(line);
        switch (checker.Check(line)) {
            case LineKind::kSkipped:
            case LineKind::kCanonical:
                Put(out, line, carriageReturn);
                break;
            case LineKind::kNotCanonical:
                changed = true;
                Put(out, checker.Canonical(), carriageReturn);
                break;
            case LineKind::kFailed: {
                ++failed;
                const TextProblem& problem = checker.Problem();
                std::fprintf(stderr, "%s:%llu:%zu: error: %s%s\n", name.c_str(), number,
                             ProblemColumn(problem),
                             problem.kind == TextProblem::Kind::kOutOfRange ? "out of range: " : "",
                             problem.message.c_str());
                WriteExcerpt(stderr, line, problem);
                Put(out, line, carriageReturn);
                break;
            }
        }
    }
    const bool readError = reader.Failed();
    if (!fromStdin) {
        std::fclose(stream);
    }
    if (readError) {
        ReportError("cannot read " + name, "file");
        return kExitUsage;
    }
    // An unchanged file keeps its time stamps; the temporary file goes.
    if (inPlace && changed && !replacement.Commit()) {
        ReportError(
            "cannot rewrite " + name + ": " + replacement.Error() + "; the file is left as it was",
            "file");
        return kExitOutputLost;
    }
    return failed > 0 ? kExitBadInput : kExitSuccess;
}

}  // namespace

const Verb& FormatVerb() {
    static const Verb verb{
        "format",
        "write a file of schedule texts in canonical form",
        "schedconv format [FILE|-] [-i]",
        "Reads one schedule text per line from FILE, or from standard input when FILE is -\n"
        "or not given, and writes each line that reads as the library writes it; blank lines,\n"
        "lines starting with # and CRLF line ends are kept as they are, and every line ends\n"
        "with a line end. A line that cannot be read or holds values out of range is kept as\n"
        "it is and reported on standard error as FILE:LINE:COLUMN: error: message.\n"
        "\n"
        "  -i, --in-place  rewrite FILE instead of writing to standard output, atomically: the\n"
        "                  new text goes to a temporary file beside it with the same\n"
        "                  permissions and replaces FILE only when written in full, so an\n"
        "                  error or a full disk leaves FILE as it was; an unchanged FILE is\n"
        "                  not touched\n"
        "\n"
        "Exit status: 0 when every line was read, 1 when a line failed (or is longer than\n"
        "65536 bytes: then nothing is rewritten), 2 when FILE cannot be read, 4 when the\n"
        "output or FILE cannot be written.\n",
        OptionSpec{{}, {"-i", "--in-place"}, 0, 1},
        RunFormat};
    return verb;
}

}  // namespace schedconv::tool

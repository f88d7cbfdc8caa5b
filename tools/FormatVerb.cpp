// schedconv format [FILE|-] [-i]
#include <cstdio>
#include <string>

#include "BlockWriter.h"
#include "Diagnostics.h"
#include "ExitStatus.h"
#include "InputFile.h"
#include "LineCheck.h"
#include "LineReader.h"
#include "ReplacementFile.h"
#include "Verb.h"

namespace schedconv::tool {

namespace {

// Copies the input line by line to standard output or, with -i, to a temporary file, swapping in
// the canonical text where the checker finds a line written otherwise. The commit is the last step
// before the status, so a return ahead of it leaves FILE as it was.
int RunFormat(const Arguments& arguments) {
    const bool inPlace = arguments.Has("-i") || arguments.Has("--in-place");
    InputFile input(arguments);
    // Tested before anything is opened; Run in Main.cpp turns the exception into the usage message
    // and exit status 2.
    if (inPlace && input.FromStdin()) {
        throw UsageError("option -i needs a FILE to rewrite");
    }
    if (!input.Open()) {
        return kExitUsage;
    }
    // Stays unopened without -i. Its destructor removes a temporary file that was not committed,
    // which is the cleanup for the early returns below.
    ReplacementFile replacement;
    if (inPlace && !replacement.Open(input.Path())) {
        ReportError("cannot rewrite " + input.Name() + ": " + replacement.Error(), "file");
        return kExitOutputLost;
    }
    BlockWriter out(inPlace ? replacement.Stream() : stdout);
    // What is written goes out before the reader waits for more input, so a line typed in is
    // answered at once.
    LineReader& reader = input.Lines([&out] { out.Flush(); });
    LineChecker checker;
    Line line;
    bool changed = false;
    unsigned long long number = 0;
    unsigned long long failed = 0;
    while (!out.Failed() && reader.Next(line)) {
        ++number;
        if (line.tooLong) {
            // The line is gone from memory and cannot be kept: nothing is rewritten.
            out.Flush();
            WriteFinding(stderr, input.Name(), number, TooLongProblem(), nullptr);
            return kExitBadInput;
        }
        switch (checker.Check(line.text)) {
            case LineKind::kSkipped:
            case LineKind::kCanonical:
                out.Write(line.text);
                break;
            case LineKind::kNotCanonical:
                // Failed lines do not set this: a file with nothing but canonical, skipped and
                // failed lines is not replaced.
                changed = true;
                out.Write(checker.Canonical());
                break;
            case LineKind::kFailed:
                ++failed;
                // Lines written before it come first, as on a terminal.
                out.Flush();
                WriteFinding(stderr, input.Name(), number, checker.Problem(), &line.text);
                out.Write(line.text);
                break;
        }
        // The checker sees the text without its line end, so the kind found is put back for each
        // line; a file that mixes CRLF and LF keeps the mix.
        out.Write(line.carriageReturn ? "\r\n" : "\n");
    }
    out.Flush();
    // Must stay before Commit: when this reports failure, the text copied so far may be incomplete
    // and must not replace FILE.
    if (!input.Close()) {
        return kExitUsage;
    }
    // An unchanged file keeps its time stamps; the temporary file goes.
    if (inPlace && changed && !replacement.Commit()) {
        ReportError("cannot rewrite " + input.Name() + ": " + replacement.Error() +
                        "; the file is left as it was",
                    "file");
        return kExitOutputLost;
    }
    // Failed lines do not hold back the rewrite: with -i, a file with one failed line and one line
    // put in canonical form is replaced, and the status is still 1.
    return failed > 0 ? kExitBadInput : kExitSuccess;
}

}  // namespace

const Verb& FormatVerb() {
    // Built on the first call and kept for the run, so the returned reference stays valid. The two
    // spellings of the flag are listed, and asked for, separately.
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

// schedconv format [FILE|-]... [-i]
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <schedconv/SchedConv.h>

#include "cli/ExitStatus.h"
#include "cli/Verb.h"
#include "files/BlockWriter.h"
#include "files/InputFile.h"
#include "files/LineCheck.h"
#include "files/LineReader.h"
#include "files/ReplacementFile.h"
#include "views/Diagnostics.h"
#include "views/JsonText.h"
#include "views/RecordJson.h"

namespace schedconv::tool {

namespace {

// Both members count lines, not pieces: a line too long for the reader arrives in several pieces
// and still adds one to failed.
struct Tally {
    unsigned long long changed = 0;
    unsigned long long failed = 0;
};

// Formats the file's lines to `out`, or only counts them when `out` is null; each failed
// line is reported on standard error when `report` is set.
Tally FormatLines(InputFile& input, LineReader& reader, BlockWriter* out, bool report) {
    LineChecker checker;
    Line line;
    Tally tally;
    unsigned long long number = 0;
    // With a null writer the same walk becomes a dry run. FormatInPlace relies on that: the pass
    // that decides and the pass that writes sort the lines by the same code.
    const auto write = [out](std::string_view text) {
        if (out != nullptr) {
            out->Write(text);
        }
    };
    // Keeps the kind of line end each line came with. It is called once for each finished line,
    // whether or not the input's last line had an end of its own.
    const auto lineEnd = [&write](const Line& ended) {
        write(ended.carriageReturn ? "\r\n" : "\n");
    };
    // The writer is asked first, so once the output is lost no further line is read or waited for.
    // Without a writer the end of the input alone ends the loop.
    while ((out == nullptr || !out->Failed()) && reader.Next(line)) {
        // A later piece of a line that was too long. Its first piece has been counted and reported
        // below, so here the text is passed through, and the piece with no more to follow gets the
        // line end. A line in three pieces is thus written in three writes with one end.
        if (line.continued) {
            write(line.text);
            if (!line.more) {
                lineEnd(line);
            }
            continue;
        }
        // Blank lines and comments are counted too, so the number in a finding is the line's place
        // in the file.
        ++number;
        if (line.tooLong) {
            // Written as it stands, piece by piece, and reported once.
            ++tally.failed;
            if (report) {
                if (out != nullptr) {
                    out->Flush();
                }
                WriteFinding(stderr, input.Name(), number, TooLongProblem(), nullptr);
            }
            write(line.text);
            // When more pieces follow, the branch for continued pieces writes the end; adding one
            // here would cut the line in two.
            if (!line.more) {
                lineEnd(line);
            }
            continue;
        }
        // Canonical() and Problem() take no line of their own: they speak of the one last given to
        // Check, so they are used before the next round.
        switch (checker.Check(line.text)) {
            // Comments, blank lines and texts already in canonical form are copied as they stand
            // and leave both counts alone.
            case LineKind::kSkipped:
            case LineKind::kCanonical:
                write(line.text);
                break;
            case LineKind::kNotCanonical:
                ++tally.changed;
                write(checker.Canonical());
                break;
            case LineKind::kFailed:
                ++tally.failed;
                if (report) {
                    // Lines written before it come first, as on a terminal.
                    if (out != nullptr) {
                        out->Flush();
                    }
                    WriteFinding(stderr, input.Name(), number, checker.Problem(), &line.text);
                }
                write(line.text);
                break;
        }
        // Reached by lines that came in one piece; the two branches for long lines see to their
        // own ends and continue before this.
        lineEnd(line);
    }
    return tally;
}

// Gives "1 line", but "0 lines" and "2 lines".
std::string LineCount(unsigned long long count) {
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

// What became of one file.
enum class Outcome { kWritten, kUnchanged, kRewritten, kFailedLines, kNotRead, kNotWritten };

// The switch has no default, so a compiler that checks enum switches can point out an outcome
// added without a status. kNotWritten leaves by break, which gives the function a return on every
// path.
int StatusOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::kWritten:
        case Outcome::kUnchanged:
        case Outcome::kRewritten:
            return kExitSuccess;
        case Outcome::kFailedLines:
            return kExitBadInput;
        case Outcome::kNotRead:
            return kExitUsage;
        case Outcome::kNotWritten:
            break;
    }
    return kExitOutputLost;
}

// Formats one input to the writer shared by all the files. The outcome is chosen by weight: a read
// error comes before lost output, and lost output before failed lines, so a file is not called
// formatted when part of it is missing.
Outcome FormatToOutput(const std::string& given, BlockWriter& out) {
    InputFile input(given);
    if (!input.Open()) {
        return Outcome::kNotRead;
    }
    // What is written goes out before the reader waits for more input, so a line typed in is
    // answered at once.
    LineReader& reader = input.Lines([&out] { out.Flush(); });
    const Tally tally = FormatLines(input, reader, &out, true);
    // Must come before Failed() is asked: text still held in the writer has not met a full disk or
    // a closed pipe yet.
    out.Flush();
    if (!input.Close()) {
        return Outcome::kNotRead;
    }
    if (out.Failed()) {
        return Outcome::kNotWritten;
    }
    return tally.failed > 0 ? Outcome::kFailedLines : Outcome::kWritten;
}

// Reads the file once to see whether it changes and whether every line reads, and only then
// writes the new text: a file with failed lines, or that needs no change, is not touched and
// needs no room beside it.
Outcome FormatInPlace(const std::string& given) {
    // The printable form is for messages; the calls that open or replace the file take the path as
    // given.
    const std::string name = Printable(given);
    ReplacementFile replacement;
    // Captures the replacement by reference, so Error() is asked when a step fails and gives that
    // step's reason. This is why the replacement is declared before the lambda, although it is
    // opened much later.
    const auto notWritten = [&name, &replacement] {
        ReportError(
            "cannot rewrite " + name + ": " + replacement.Error() + "; the file is left as it was",
            "file");
        return Outcome::kNotWritten;
    };
    // A file that is not there cannot be read; one that is there but cannot be replaced
    // without a loss is not written.
    struct stat status {};
    if (stat(given.c_str(), &status) != 0) {
        ReportError("cannot open " + QuotedPart(given) + ": " + std::strerror(errno), "file");
        return Outcome::kNotRead;
    }
    // Asked before any line is read, so a file that cannot be replaced is refused without a list
    // of its failed lines first.
    if (!replacement.Check(given)) {
        return notWritten();
    }
    Tally tally;
    {
        // The inner block ends this InputFile before the second pass opens the same path again.
        InputFile input(given);
        if (!input.Open()) {
            return Outcome::kNotRead;
        }
        // The first pass: no writer, but with reports. Failed lines are named here, which is why
        // the second pass runs with reports off.
        tally = FormatLines(input, input.Lines(), nullptr, true);
        if (!input.Close()) {
            return Outcome::kNotRead;
        }
    }
    // Tested before the changed count, so one failed line holds back the whole file: with 3 lines
    // to change and 1 failed, nothing is written.
    if (tally.failed > 0) {
        ReportError(name + ": the file is left as it was: " + LineCount(tally.failed) +
                        " failed (named above)",
                    "file");
        return Outcome::kFailedLines;
    }
    if (tally.changed == 0) {
        return Outcome::kUnchanged;
    }
    if (!replacement.Open()) {
        return notWritten();
    }
    // Opened afresh to read from the first line again. The new text comes from what this pass
    // reads; the first pass kept only counts.
    InputFile input(given);
    if (!input.Open()) {
        return Outcome::kNotRead;
    }
    BlockWriter out(replacement.Stream());
    const Tally written = FormatLines(input, input.Lines(), &out, false);
    // The writer's last block has to reach the replacement's stream before Commit puts the new
    // text in the file's place.
    out.Flush();
    // A read error means the new text may be cut short, so it returns before Commit and the file
    // keeps its old content.
    if (!input.Close()) {
        return Outcome::kNotRead;
    }
    // The first pass found no failed line, or this point would not be reached, so a failed line
    // now means the content differs from what was judged.
    if (written.failed > 0) {
        ReportError(
            "cannot rewrite " + name + ": it changed while it was read; the file is left as it was",
            "file");
        return Outcome::kFailedLines;
    }
    // The one step that changes the file itself; every return above leaves the old content in
    // place.
    if (!replacement.Commit()) {
        return notWritten();
    }
    return Outcome::kRewritten;
}

// With --json: what each schedule line of the file becomes, one object a line, in place of
// the formatted text.
Outcome DescribeLines(const std::string& given) {
    InputFile input(given);
    if (!input.Open()) {
        return Outcome::kNotRead;
    }
    // Objects already printed go out before the reader waits, so a program that feeds lines
    // through a pipe gets each answer before it sends the next line.
    LineReader& reader = input.Lines([] { std::fflush(stdout); });
    LineChecker checker;
    Line line;
    unsigned long long number = 0;
    bool failed = false;
    using Json = nlohmann::ordered_json;
    while (reader.Next(line)) {
        // A line that is too long yields one object, from its first piece; the others are passed
        // over uncounted.
        if (line.continued) {
            continue;
        }
        ++number;
        // A line that is too long is not given to the checker, as its text here is just the first
        // piece. For the same reason its problem is taken from TooLongProblem() below and not from
        // the checker, which would still speak of an earlier line.
        const LineKind kind = line.tooLong ? LineKind::kFailed : checker.Check(line.text);
        // Blank lines and comments get no object but have been counted, so "line" remains the
        // line's number in the file.
        if (kind == LineKind::kSkipped) {
            continue;
        }
        const bool read = kind != LineKind::kFailed;
        failed = failed || !read;
        const TextProblem problem = line.tooLong ? TooLongProblem() : checker.Problem();
        // The record the written line holds: its canonical text read back.
        CSchedConv written;
        if (read) {
            written.SetString(checker.Canonical().c_str());
        }
        // The keys are the same for every line: a line that reads has a record and a null error, a
        // failed one a null record and an error with its place. "changed" is false for a failed
        // line, since it has no canonical text to differ from.
        WriteJsonLine({{"record", read ? RecordJson(written) : Json()},
                       {"file", input.Given()},
                       {"line", number},
                       {"changed", kind == LineKind::kNotCanonical},
                       {"error", read ? Json()
                                      : Json({{"message", problem.message},
                                              {"check", problem.check},
                                              {"column", ProblemColumn(problem)}})}});
    }
    if (!input.Close()) {
        return Outcome::kNotRead;
    }
    return failed ? Outcome::kFailedLines : Outcome::kWritten;
}

int RunFormat(const Arguments& arguments) {
    const bool inPlace = arguments.Has("-i") || arguments.Has("--in-place");
    const std::vector<std::string> files = GivenFiles(arguments);
    if (arguments.Has("--json")) {
        if (inPlace) {
            throw UsageError(
                "--json describes the lines instead of writing them; it cannot "
                "be given with -i");
        }
        // The statuses are numbered so that the highest is the one to report: a file with failed
        // lines (1) beside one that cannot be read (2) gives 2. A bad file does not stop the ones
        // after it.
        int status = kExitSuccess;
        for (const std::string& given : files) {
            status = std::max(status, StatusOf(DescribeLines(given)));
        }
        return status;
    }
    // Standard input has no file to replace. The whole list is checked before the loop, so no file
    // has been rewritten when this is refused.
    if (inPlace && std::find(files.begin(), files.end(), "-") != files.end()) {
        throw UsageError("option -i needs a FILE to rewrite");
    }
    // One writer serves all the files, so their texts come out in the order given and a failure
    // met in one file is still known in the next.
    BlockWriter out(stdout);
    // One entry for each file tried. It is shorter than the list of files when the loop stops
    // early, which the summary makes up for.
    std::vector<Outcome> outcomes;
    for (const std::string& given : files) {
        // With -i, a file that cannot be written says nothing about the next one, so the loop goes
        // on; without it all the files share the same output.
        outcomes.push_back(inPlace ? FormatInPlace(given) : FormatToOutput(given, out));
        if (outcomes.back() == Outcome::kNotWritten && !inPlace) {
            break;  // standard output is gone: the rest could not be written either
        }
    }
    int status = kExitSuccess;
    for (const Outcome outcome : outcomes) {
        status = std::max(status, StatusOf(outcome));
    }
    if (files.size() > 1) {
        const auto count = [&outcomes](Outcome outcome) {
            return std::count(outcomes.begin(), outcomes.end(), outcome);
        };
        std::string summary = std::to_string(files.size()) + " files:";
        const auto add = [&summary](long long number, const char* what) {
            if (number > 0) {
                // The colon at the end of the summary marks that no part has been added yet: the
                // first part follows a space, later ones a comma, as in "3 files: 2 formatted, 1
                // not read".
                summary +=
                    (summary.back() == ':' ? " " : ", ") + std::to_string(number) + " " + what;
            }
        };
        add(count(Outcome::kWritten), "formatted");
        add(count(Outcome::kRewritten), "rewritten");
        add(count(Outcome::kUnchanged), "unchanged");
        add(count(Outcome::kFailedLines), "with failed lines");
        add(count(Outcome::kNotRead), "not read");
        // Files that were not tried after the output was lost count as not written. With 5 files
        // and the loss in the second, outcomes holds 2 entries, so 1 + (5 - 2) = 4 are not written
        // and 1 is formatted.
        add(count(Outcome::kNotWritten) + static_cast<long long>(files.size() - outcomes.size()),
            "not written");
        // Sends out what standard output still holds, so the summary comes last when both streams
        // go to one terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "schedconv: %s\n", summary.c_str());
    }
    return status;
}

}  // namespace

// The argument counts run from 0, which lets the verb read standard input, to the largest
// std::size_t, which sets no practical limit on the number of files.
const Verb& FormatVerb() {
    static const Verb verb{
        "format",
        "write files of schedule texts in canonical form",
        "schedconv format [FILE|-]... [-i | --json]",
        "Reads one schedule text per line from each FILE, or from standard input when FILE\n"
        "is - or none is given, and writes each line that reads as the library writes it;\n"
        "blank lines, lines starting with # and CRLF line ends are kept as they are, and\n"
        "every line ends with a line end. A line that cannot be read, holds values out of\n"
        "range or is longer than 65536 bytes is written as it stands and reported on\n"
        "standard error as FILE:LINE:COLUMN: error: message. With several files, a summary\n"
        "over all of them follows on standard error.\n",
        {{"--in-place", nullptr,
          "rewrite each FILE instead of writing to standard output. A FILE\n"
          "with a failed line is left as it was, and the failed lines are\n"
          "named; an unchanged FILE is not touched. Otherwise the new text\n"
          "goes to a temporary file beside it (FILE.schedconv-incomplete-*)\n"
          "with the same owner, group and permissions and replaces FILE only\n"
          "when written in full, so an error, a full disk or a signal leaves\n"
          "FILE as it was. Refused, and left as it was: a FILE that is not a\n"
          "regular file, has several hard links, may not be written by the\n"
          "caller, or whose owner and group a new file cannot keep.",
          "-i"},
         JsonOption("describe each schedule line instead of writing the text: one JSON\n"
                    "object a line with \"file\", \"line\", \"record\" (null for a line\n"
                    "that fails), \"changed\" and \"error\"")},
        "Exit status: 0 when every line was read, 1 when a line failed, 2 when a FILE cannot\n"
        "be read, 4 when the output or a FILE cannot be written; with several files the\n"
        "highest of these.\n",
        0,
        static_cast<std::size_t>(-1),
        RunFormat};
    return verb;
}

}  // namespace schedconv::tool

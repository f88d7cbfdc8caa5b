// schedconv: reads, writes and checks schedule texts with the SchedConv library.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <string>

#include <quarnlog/QuarnLog.h>

#include "cli/ExitStatus.h"
#include "cli/Verb.h"
#include "cli/Zone.h"
#include "views/Diagnostics.h"
#include "views/Reading.h"
#include "views/ZoneSuggestion.h"

#ifndef SCHEDCONV_TOOL_VERSION
#define SCHEDCONV_TOOL_VERSION "unknown"
#endif

namespace {

using namespace schedconv::tool;

// A throw while the verbs are made, before main, ends the program, as any failure at start must.
const Verb* const kVerbs[] = {  // NOLINT(cert-err58-cpp)
    &ShowVerb(), &MakeVerb(),   &CheckVerb(),  &FormatVerb(), &NextVerb(),
    &PrevVerb(), &ActiveVerb(), &ImportVerb(), &ExportVerb(), &ZonesVerb()};

// Compares whole names, case included, and gives nullptr when none matches; Run turns that into
// the unknown verb message.
const Verb* FindVerb(const char* name) {
    for (const Verb* verb : kVerbs) {
        if (std::strcmp(verb->name, name) == 0) {
            return verb;
        }
    }
    return nullptr;
}

// The verb list is read from kVerbs, so a verb added to that table shows up here without further
// change; names longer than eight characters would push their summary out of the column.
void PrintToolHelp() {
    std::printf(
        "Usage: schedconv [--verbose] [--tz ZONE] VERB [ARGUMENTS]\n"
        "       schedconv --help | --version\n"
        "\n"
        "Reads, writes and checks schedule texts such as\n"
        "\"%s\".\n"
        "\n"
        "Verbs:\n",
        SampleScheduleText().c_str());
    for (const Verb* verb : kVerbs) {
        std::printf("  %-8s %s\n", verb->name, verb->summary);
    }
    std::printf(
        "\n"
        "Run 'schedconv VERB --help' for a verb's options. --verbose and --tz ZONE, which\n"
        "every verb takes, may also come before the verb; --verbose passes the library's\n"
        "assertion reports to standard error, with the check that refused a text.\n"
        "Exit status: 0 success, 1 bad input, 2 usage error, 3 no window open (active), 4 the\n"
        "output could not be written in full.\n");
}

// Gives kExitUsage on both paths, so callers can return its result directly. With JSON errors on,
// only the message is reported and the usage lines are left out. An empty verb means none is known
// yet: the hint then reads 'schedconv --help', and the space before --help is dropped with the
// name.
int UsageFailure(const std::string& message, const char* usage, const char* verb) {
    if (JsonErrors()) {
        ReportError(message, "usage");
        return kExitUsage;
    }
    std::fprintf(stderr, "schedconv: %s\nUsage: %s\nTry 'schedconv %s%s--help'.\n", message.c_str(),
                 usage, verb, *verb != '\0' ? " " : "");
    return kExitUsage;
}

// The stock log on standard error for the length of the run, only when asked for.
class VerboseLog {
public:
    // Without the wish for a log, m_Log stays null and the destructor leaves the library's log
    // instance alone.
    explicit VerboseLog(bool wanted) {
        if (wanted) {
            m_Log = std::make_unique<CQuarnStreamLog>(stderr);
            SetQuarnLogInstance(m_Log.get());
        }
    }
    VerboseLog(const VerboseLog&) = delete;
    VerboseLog& operator=(const VerboseLog&) = delete;
    // The instance is reset before m_Log is destroyed, since members go only after this body; the
    // other order would leave a pointer to a freed log registered.
    ~VerboseLog() {
        if (m_Log) {
            SetQuarnLogInstance(nullptr);
        }
    }

private:
    std::unique_ptr<CQuarnStreamLog> m_Log;
};

// Takes the options before the verb, finds the verb, parses the rest by that verb's spec, sets the
// zone and log, then runs it. A UsageError from the parsing or from the verb itself ends here with
// the verb's usage; other exceptions pass on to main.
int Run(int argc, char** argv) {
    static const char kToolUsage[] = "schedconv [--verbose] [--tz ZONE] VERB [ARGUMENTS]";
    int first = 1;
    bool verbose = false;
    std::string zone;
    // Kept apart from the text, so that "--tz=" with nothing after it still counts as given.
    bool hasZone = false;
    // The options every verb takes may come before the verb too.
    while (first < argc) {
        const std::string argument = argv[first];
        if (argument == "--verbose") {
            verbose = true;
        } else if (argument.rfind("--tz=", 0) == 0 && !hasZone) {
            zone = argument.substr(5);
            hasZone = true;
        } else if (argument == "--tz" && !hasZone) {
            if (first + 1 >= argc) {
                return UsageFailure("option --tz needs a value", kToolUsage, "");
            }
            // Steps onto the value; the increment at the loop's end then passes it. For "--tz UTC
            // next", first goes from 1 to 2 here and to 3 below, where the verb stands.
            zone = argv[++first];
            hasZone = true;
        } else if (argument == "--tz" || argument.rfind("--tz=", 0) == 0) {
            return UsageFailure("option --tz is given twice", kToolUsage, "");
        } else {
            // The first other word is taken as the verb, even one with dashes: --help and
            // --version are matched below, and the rest end as unknown verbs.
            break;
        }
        ++first;
    }
    if (first >= argc) {
        return UsageFailure("missing verb", kToolUsage, "");
    }
    const char* name = argv[first];
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 ||
        std::strcmp(name, "help") == 0) {
        PrintToolHelp();
        return kExitSuccess;
    }
    if (std::strcmp(name, "--version") == 0) {
        std::printf("schedconv %s\n", SCHEDCONV_TOOL_VERSION);
        return kExitSuccess;
    }
    const Verb* verb = FindVerb(name);
    if (verb == nullptr) {
        return UsageFailure("unknown verb " + QuotedPart(name), kToolUsage, "");
    }
    const OptionSpec spec = SpecOf(*verb);
    // Must come before ParseArguments, whose UsageError is already reported in the form set here.
    SetJsonErrors(MentionsFlag(argc, argv, first + 1, spec, "--json"));
    try {
        const Arguments arguments = ParseArguments(argc, argv, first + 1, spec);
        if (arguments.Has("--help")) {
            std::fputs(HelpOf(*verb).c_str(), stdout);
            return kExitSuccess;
        }
        // ParseArguments refuses a second --tz after the verb; this catches one before the verb
        // and one after it.
        const std::string* verbZone = arguments.Value("--tz");
        if (verbZone != nullptr && hasZone) {
            throw UsageError("option --tz is given twice");
        }
        if ((verbZone != nullptr || hasZone) && !UseZone(verbZone != nullptr ? *verbZone : zone)) {
            // As a misspelt zone anywhere else: bad input, with the names closest to it.
            ReportError("option --tz: " + UnknownZone(verbZone != nullptr ? *verbZone : zone) +
                            " (expected a zone name such as Europe/Berlin or a POSIX rule such "
                            "as CET-1CEST,M3.5.0,M10.5.0/3)",
                        "time-zone");
            return kExitBadInput;
        }
        // Makes the C library take up the current TZ before the verb converts any time;
        // localtime_r need not do this by itself.
        tzset();
        SetVerbose(verbose || arguments.Has("--verbose"));
        // Lives until the verb has returned, so reports made during the run reach it.
        const VerboseLog log(Verbose());
        return verb->run(arguments);
    } catch (const UsageError& error) {
        return UsageFailure(error.what(), verb->usage, verb->name);
    }
}

// Flushes and closes standard output. A failed write at the buffer's edge leaves only the
// stream's error flag behind, so that counts as much as a failed flush or close. Gives the
// reason when output was lost: the error number, or 0 when it is not known.
bool OutputComplete(int& reason) {
    // Cleared first, so that a 0 read afterwards means no reason is known.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const bool clean = std::ferror(stdout) == 0;
    // Each result has its own variable so that a failed flush does not skip the close; the error
    // flag must be read before it, as the stream is gone afterwards.
    const bool closed = std::fclose(stdout) == 0;
    reason = errno;
    return flushed && clean && closed;
}

}  // namespace

int main(int argc, char** argv) {
    int status = kExitUsage;
    try {
        status = Run(argc, argv);
    } catch (const std::exception& error) {
        ReportError(error.what(), "internal");
    }
    int reason = 0;
    // Checked after every return from Run, because buffered output may fail only now; lost output
    // replaces whatever status the verb gave.
    if (!OutputComplete(reason)) {
        std::fprintf(stderr, "schedconv: cannot write the output%s%s\n", reason != 0 ? ": " : "",
                     reason != 0 ? std::strerror(reason) : "");
        return kExitOutputLost;
    }
    return status;
}

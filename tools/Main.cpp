// schedconv: reads, writes and checks schedule texts with the SchedConv library.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <quarnlog/QuarnLog.h>

#include "Diagnostics.h"
#include "ExitStatus.h"
#include "Reading.h"
#include "Verb.h"

#ifndef SCHEDCONV_TOOL_VERSION
// Used when the build does not define the version.
#define SCHEDCONV_TOOL_VERSION "unknown"
#endif

namespace {

using namespace schedconv::tool;

// Both the lookup and the help text read this table, so its order is the order of the verbs in the
// help.
const Verb* const kVerbs[] = {&ShowVerb(), &MakeVerb(), &CheckVerb(), &NextVerb(), &ExportVerb()};

const Verb* FindVerb(const char* name) {
    for (const Verb* verb : kVerbs) {
        if (std::strcmp(verb->name, name) == 0) {
            return verb;
        }
    }
    return nullptr;
}

void PrintToolHelp() {
    std::printf(
        "Usage: schedconv [--verbose] VERB [ARGUMENTS]\n"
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
        "Run 'schedconv VERB --help' for a verb's options. --verbose passes the library's\n"
        "assertion reports to standard error.\n"
        "Exit status: 0 success, 1 bad input, 2 usage error.\n");
}

// An empty verb stands for the tool itself: the hint is then 'schedconv --help', and with "next"
// it is 'schedconv next --help'.
int UsageFailure(const std::string& message, const char* usage, const char* verb) {
    std::fprintf(stderr, "schedconv: %s\nUsage: %s\nTry 'schedconv %s%s--help'.\n", message.c_str(),
                 usage, verb, *verb != '\0' ? " " : "");
    return kExitUsage;
}

// The stock log on standard error for the length of the run, only when asked for.
class VerboseLog {
public:
    // When logging is not wanted m_Log stays null, and neither the constructor nor the destructor
    // touches the library's log instance.
    explicit VerboseLog(bool wanted) {
        if (wanted) {
            m_Log = std::make_unique<CQuarnStreamLog>(stderr);
            SetQuarnLogInstance(m_Log.get());
        }
    }
    VerboseLog(const VerboseLog&) = delete;
    VerboseLog& operator=(const VerboseLog&) = delete;
    ~VerboseLog() {
        if (m_Log) {
            // Runs before m_Log is destroyed, as members go after the destructor's body, so the
            // library is not left with a pointer to a dead log.
            SetQuarnLogInstance(nullptr);
        }
    }

private:
    std::unique_ptr<CQuarnStreamLog> m_Log;
};

// Handles what comes before the verb, then parses the rest by the verb's own option spec and hands
// over to its run function, whose result becomes the exit status.
int Run(int argc, char** argv) {
    static const char kToolUsage[] = "schedconv [--verbose] VERB [ARGUMENTS]";
    int first = 1;
    bool verbose = false;
    // Consumes leading --verbose options, repeated ones included; the next argument is taken as
    // the verb, --help or --version.
    while (first < argc && std::strcmp(argv[first], "--verbose") == 0) {
        verbose = true;
        ++first;
    }
    if (first >= argc) {
        return UsageFailure("missing verb", kToolUsage, "");
    }
    const char* name = argv[first];
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "help") == 0) {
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
    try {
        const Arguments arguments = ParseArguments(argc, argv, first + 1, verb->options);
        if (arguments.Has("--help")) {
            std::printf("Usage: %s\n\n%s", verb->usage, verb->help);
            return kExitSuccess;
        }
        // Needs a name: an unnamed object would be destroyed at the end of this statement, before
        // the verb runs. It also ends before the handler below when the verb throws.
        const VerboseLog log(verbose || arguments.Has("--verbose"));
        return verb->run(arguments);
    } catch (const UsageError& error) {
        // Catches usage errors from the parsing and from the verb itself, so both show that verb's
        // usage line. Other exceptions pass on to main.
        return UsageFailure(error.what(), verb->usage, verb->name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const int status = Run(argc, argv);
        // Output to stdout may still be buffered, so a write error can first appear here. It then
        // replaces the verb's status, which could otherwise report success for lost output.
        if (std::fflush(stdout) != 0) {
            std::fprintf(stderr, "schedconv: cannot write the output\n");
            return kExitUsage;
        }
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "schedconv: %s\n", error.what());
        return kExitUsage;
    }
}

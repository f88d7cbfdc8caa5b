#include "cli/RunListing.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include <schedconv/SchedConv.h>

#include "cli/ExitStatus.h"
#include "cli/TimeText.h"
#include "views/Diagnostics.h"
#include "views/JsonText.h"
#include "views/Reading.h"

namespace schedconv::tool {

namespace {

constexpr int kDefaultCount = 10;
constexpr int kMaxCount = 10000;

int ParseCount(std::string_view value) {
    int count = 0;
    const char* const end = value.data() + value.size();
    // A sign or a number beyond int is as wrong as any other text.
    const bool digits = !value.empty() && value.front() >= '0' && value.front() <= '9';
    const auto [stop, error] = std::from_chars(value.data(), end, count);
    if (!digits || stop != end || error != std::errc() || count < 1 || count > kMaxCount) {
        throw UsageError("option -n cannot take " + QuotedPart(value) +
                         ": expected a number of runs from 1 to 10000");
    }
    return count;
}

struct Run {
    std::time_t at;
    ShownInstant shown;
};

int ListRuns(const Arguments& arguments, Direction direction) {
    const std::string* countValue = arguments.Value("-n");
    const int count = countValue != nullptr ? ParseCount(*countValue) : kDefaultCount;
    const OptionInstant from = ShownInstantOption(arguments, "--from");

    const std::string& text = arguments.positional.front();
    CSchedConv record;
    if (const auto problem = ReadSchedule(text, record)) {
        ReportProblem(text, *problem);
        return kExitBadInput;
    }

    const bool after = direction == Direction::kAfter;
    std::vector<Run> runs;
    std::time_t cursor = from.at;
    for (int i = 0; i < count; ++i) {
        std::time_t run = 0;
        if (!(after ? record.GetNextRun(cursor, run) : record.GetPrevRun(cursor, run))) {
            break;
        }
        auto shown = ShowInstant(run);
        if (!shown) {
            break;
        }
        runs.push_back(Run{run, std::move(*shown)});
        cursor = run;
    }
    std::string rendered;
    record.GetString(rendered);
    if (runs.empty()) {
        ReportError("the schedule has no runs " + std::string(after ? "after " : "before ") +
                        from.shown.local + " (" + from.shown.utc + ")",
                    "no-runs");
        if (!JsonErrors()) {
            std::fprintf(stderr, "  %s\n", Printable(rendered).c_str());
        }
        return kExitBadInput;
    }

    if (arguments.Has("--json")) {
        nlohmann::json listed = nlohmann::json::array();
        for (const Run& run : runs) {
            listed.push_back(ShownInstantJson(run.at, run.shown));
        }
        WriteJsonLine({{"text", rendered},
                       {"from", ShownInstantJson(from.at, from.shown)},
                       {"runs", listed}});
    } else {
        for (const Run& run : runs) {
            std::printf("%s  (%s)\n", run.shown.local.c_str(), run.shown.utc.c_str());
        }
    }
    return kExitSuccess;
}

int RunNext(const Arguments& arguments) {
    return ListRuns(arguments, Direction::kAfter);
}

int RunPrev(const Arguments& arguments) {
    return ListRuns(arguments, Direction::kBefore);
}

// The help of either verb: they differ only in the direction.
std::string Help(Direction direction) {
    const bool after = direction == Direction::kAfter;
    return std::string("Reads TEXT as a schedule text and prints its ") +
           (after ? "next runs strictly after" : "last runs strictly before") +
           " --from, one a\n"
           "line, " +
           (after ? "soonest first" : "latest first") +
           ", in this machine's local time (TZ or --tz) and in UTC:\n"
           "\n"
           "  2026-12-22 Tue 08:00 +0100  (2026-12-22 07:00 UTC)\n"
           "\n"
           "  -n COUNT     how many runs, 1 to 10000 (default 10)\n"
           "  --from TIME  " +
           (after ? "start after" : "list before") +
           " TIME instead of now: @SECONDS since the epoch, or\n"
           "               2026-12-22T08:00 or \"2026-12-22 08:00\" in local time, with :SS\n"
           "               if wanted, and Z (UTC) or an offset such as +01:00 after it. A local\n"
           "               time skipped by a change of the clock means the first instant after\n"
           "               the change; one that occurs twice its first occurrence\n"
           "  --json       print one JSON object: the text, \"from\" and \"runs\", each time as\n"
           "               \"epoch\" seconds, \"local\" and \"utc\" (ISO 8601)\n"
           "\n"
           "A text that cannot be read, holds values out of range, or has no runs " +
           (after ? "after" : "before") +
           " TIME is\n"
           "reported with exit status 1 (with --json as {\"error\": ...} on standard output).\n";
}

}  // namespace

const Verb& RunListingVerb(Direction direction) {
    static const OptionSpec kOptions{{"-n", "--from"}, {"--json"}, 1, 1};
    static const std::string kNextHelp = Help(Direction::kAfter);
    static const std::string kPrevHelp = Help(Direction::kBefore);
    static const Verb kNext{"next",
                            "list the next runs of a schedule",
                            "schedconv next TEXT [-n COUNT] [--from TIME] [--json]",
                            kNextHelp.c_str(),
                            kOptions,
                            RunNext};
    static const Verb kPrev{"prev",
                            "list the previous runs of a schedule",
                            "schedconv prev TEXT [-n COUNT] [--from TIME] [--json]",
                            kPrevHelp.c_str(),
                            kOptions,
                            RunPrev};
    return direction == Direction::kAfter ? kNext : kPrev;
}

}  // namespace schedconv::tool

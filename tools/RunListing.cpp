/*
 * Lists the runs of one schedule text after or before an instant, for the verbs that pass a
 * Direction. ListRuns settles the options first, so a bad -n or --from throws UsageError before
 * the text is read. It then steps a cursor from run to run and collects them all before printing,
 * which lets an empty result become an error with nothing on standard output.
 */
#include "RunListing.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <schedconv/SchedConv.h>

#include "Diagnostics.h"
#include "ExitStatus.h"
#include "JsonText.h"
#include "Reading.h"
#include "TimeText.h"

namespace schedconv::tool {

namespace {

constexpr int kDefaultCount = 10;
constexpr int kMaxCount = 10000;

// The length limit keeps count at 99999 or less, so the multiplication cannot overflow an int.
// Once a character is not a digit, digits stays false and count stays 0. "00010" gives 10, while
// "10001" passes the digit test and is refused by kMaxCount.
int ParseCount(std::string_view value) {
    int count = 0;
    bool digits = !value.empty() && value.size() <= 5;
    for (const char c : value) {
        digits = digits && c >= '0' && c <= '9';
        count = digits ? count * 10 + (c - '0') : 0;
    }
    if (!digits || count < 1 || count > kMaxCount) {
        throw UsageError("option -n cannot take " + QuotedPart(value) +
                         ": expected a number of runs from 1 to 10000");
    }
    return count;
}

struct Run {
    std::time_t at;
    ShownInstant shown;
};

}  // namespace

OptionSpec RunListingOptions() {
    return OptionSpec{{"-n", "--from"}, {"--json"}, 1, 1};
}

int ListRuns(const Arguments& arguments, Direction direction) {
    const std::string* countValue = arguments.Value("-n");
    const int count = countValue != nullptr ? ParseCount(*countValue) : kDefaultCount;
    const std::string* fromValue = arguments.Value("--from");
    const std::time_t from =
        fromValue != nullptr ? ParseInstant("--from", *fromValue) : std::time(nullptr);
    const auto shownFrom = ShowInstant(from);
    if (!shownFrom) {
        throw UsageError("option --from: the time cannot be shown in local time");
    }

    const std::string& text = arguments.positional.front();
    CSchedConv record;
    if (const auto problem = ReadSchedule(text, record)) {
        ReportProblem(text, *problem);
        return kExitBadInput;
    }

    const bool after = direction == Direction::kAfter;
    std::vector<Run> runs;
    std::time_t cursor = from;
    // Each run found becomes the start of the next search, so the loop needs GetNextRun and
    // GetPrevRun to move strictly past the cursor; otherwise one run would fill the list. Fewer
    // than count runs is a normal end.
    for (int i = 0; i < count; ++i) {
        std::time_t run = 0;
        if (!(after ? record.GetNextRun(cursor, run) : record.GetPrevRun(cursor, run))) {
            break;
        }
        auto shown = ShowInstant(run);
        // A run that cannot be shown ends the list but keeps the runs before it.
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
                        shownFrom->local + " (" + shownFrom->utc + ")",
                    "no-runs");
        // Left out in JSON error mode, since this line is plain text.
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
        WriteJsonLine(
            {{"text", rendered}, {"from", ShownInstantJson(from, *shownFrom)}, {"runs", listed}});
    } else {
        for (const Run& run : runs) {
            std::printf("%s  (%s)\n", run.shown.local.c_str(), run.shown.utc.c_str());
        }
    }
    return kExitSuccess;
}

}  // namespace schedconv::tool

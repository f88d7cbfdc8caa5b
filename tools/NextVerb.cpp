// schedconv next TEXT [-n COUNT] [--from TIME] [--json]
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
#include "Verb.h"

namespace schedconv::tool {

namespace {

constexpr int kDefaultCount = 10;
constexpr int kMaxCount = 10000;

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

nlohmann::json InstantJson(std::time_t at, const ShownInstant& shown) {
    return {
        {"epoch", static_cast<long long>(at)}, {"local", shown.localIso}, {"utc", shown.utcIso}};
}

int RunNext(const Arguments& arguments) {
    const std::string* countValue = arguments.Value("-n");
    const int count = countValue != nullptr ? ParseCount(*countValue) : kDefaultCount;
    tzset();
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

    std::vector<Run> runs;
    std::time_t after = from;
    for (int i = 0; i < count; ++i) {
        std::time_t next = 0;
        if (!record.GetNextRun(after, next)) {
            break;
        }
        auto shown = ShowInstant(next);
        if (!shown) {
            break;
        }
        runs.push_back(Run{next, std::move(*shown)});
        after = next;
    }
    std::string rendered;
    record.GetString(rendered);
    if (runs.empty()) {
        std::fprintf(stderr, "schedconv: the schedule has no runs after %s (%s)\n  %s\n",
                     shownFrom->local.c_str(), shownFrom->utc.c_str(), Printable(rendered).c_str());
        return kExitBadInput;
    }

    if (arguments.Has("--json")) {
        nlohmann::json listed = nlohmann::json::array();
        for (const Run& run : runs) {
            listed.push_back(InstantJson(run.at, run.shown));
        }
        WriteJsonLine(
            {{"text", rendered}, {"from", InstantJson(from, *shownFrom)}, {"runs", listed}});
    } else {
        for (const Run& run : runs) {
            std::printf("%s  (%s)\n", run.shown.local.c_str(), run.shown.utc.c_str());
        }
    }
    return kExitSuccess;
}

}  // namespace

const Verb& NextVerb() {
    static const Verb verb{
        "next",
        "list the next runs of a schedule",
        "schedconv next TEXT [-n COUNT] [--from TIME] [--json]",
        "Reads TEXT as a schedule text and prints its next runs strictly after --from, one a\n"
        "line, in this machine's local time (TZ honoured) and in UTC:\n"
        "\n"
        "  2026-12-22 Tue 08:00 +0100  (2026-12-22 07:00 UTC)\n"
        "\n"
        "  -n COUNT     how many runs, 1 to 10000 (default 10)\n"
        "  --from TIME  start after TIME instead of now: @SECONDS since the epoch, or\n"
        "               2026-12-22T08:00 or \"2026-12-22 08:00\" in local time, with :SS\n"
        "               if wanted, and Z (UTC) or an offset such as +01:00 after it\n"
        "  --json       print one JSON object: the text, \"from\" and \"runs\", each time as\n"
        "               \"epoch\" seconds, \"local\" and \"utc\" (ISO 8601)\n"
        "  --verbose    also pass the library's assertion reports to standard error\n"
        "\n"
        "A text that cannot be read, holds values out of range, or has no runs after TIME is\n"
        "reported on standard error with exit status 1.\n",
        OptionSpec{{"-n", "--from"}, {"--json"}, 1, 1},
        RunNext};
    return verb;
}

}  // namespace schedconv::tool

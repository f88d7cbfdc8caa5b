/*
 * Lists the runs of a schedule forwards or backwards in time, one engine serving both verbs. The
 * schedule text is read into a record first, because the clock that interprets and shows times is
 * made from it. ListRuns then steps from one run to the next, collects them with their shown
 * forms, and prints them as lines or as one JSON object. Nothing is printed before the list is
 * complete, so a schedule without runs gives only an error.
 */
#include "cli/RunListing.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <schedconv/SchedConv.h>

#include "cli/ExitStatus.h"
#include "cli/TimeText.h"
#include "views/Diagnostics.h"
#include "views/JsonText.h"
#include "views/Reading.h"
#include "views/RecordJson.h"

namespace schedconv::tool {

namespace {

constexpr int kDefaultCount = 10;
// Also the limit when --until is given without -n. The messages and help below spell out this
// number and the default as text, so they must change together.
constexpr int kMaxCount = 10000;

// Accepts plain decimal digits only. "5x" stops before the end, "-5" fails the digit test,
// "99999999999" does not fit an int, and "0" falls below the range; each throws the same
// UsageError. Leading zeros pass: "007" is 7.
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

// Keeps the instant beside its shown text, since the JSON form needs both while the plain lines
// use only the text.
struct Run {
    std::time_t at;
    ShownInstant shown;
};

int ListRuns(const Arguments& arguments, Direction direction) {
    const std::string* countValue = arguments.Value("-n");
    const std::string* untilValue = arguments.Value("--until");
    // With --until alone, the runs up to it, as many as -n allows at most.
    const int count = countValue != nullptr   ? ParseCount(*countValue)
                      : untilValue != nullptr ? kMaxCount
                                              : kDefaultCount;

    // Relies on at least one positional argument being present, as front() on an empty list is
    // undefined; the 1, 1 in both verbs below stands for this single TEXT.
    const std::string& text = arguments.positional.front();
    CSchedConv record;
    if (!ReadScheduleArgument(text, record)) {
        return kExitBadInput;
    }
    const Clock clock = Clock::For(arguments, record);
    const OptionInstant from = ShownInstantOption(arguments, "--from", clock);
    std::optional<OptionInstant> until;
    if (untilValue != nullptr) {
        until = ShownInstantOption(arguments, "--until", clock);
    }

    const bool after = direction == Direction::kAfter;
    std::vector<Run> runs;
    // Each run found becomes the start of the next search. This ends only because the search is
    // strict: with runs at 08:00 and 09:30, a cursor at 08:00 must give 09:30, not 08:00 again.
    std::time_t cursor = from.at;
    for (int i = 0; i < count; ++i) {
        std::time_t run = 0;
        if (!(after ? record.GetNextRun(cursor, run) : record.GetPrevRun(cursor, run))) {
            break;
        }
        // --until is the last instant listed, the first for prev.
        if (until && (after ? run > until->at : run < until->at)) {
            // Runs come in order, so the first one past the limit ends the search. Both
            // comparisons are strict, which keeps a run exactly at --until in the list.
            break;
        }
        // An instant that cannot be shown ends the list, but the runs before it are kept.
        auto shown = ShowInstant(run, clock);
        if (!shown) {
            break;
        }
        runs.push_back(Run{run, std::move(*shown)});
        cursor = run;
    }
    const bool json = arguments.Has("--json");
    // With --until, an empty list is a valid answer and goes on to the normal output; without it,
    // no runs is reported as bad input.
    if (runs.empty() && !until) {
        std::string rendered;
        record.GetString(rendered);
        ReportError("the schedule has no runs " + std::string(after ? "after " : "before ") +
                        from.shown.local + " (" + from.shown.utc + ")",
                    "no-runs");
        // The extra line with the schedule as the library writes it is for readers only; with JSON
        // errors on it is left out.
        if (!JsonErrors()) {
            std::fprintf(stderr, "  %s\n", Printable(rendered).c_str());
        }
        return kExitBadInput;
    }

    if (json) {
        // Made an array explicitly, so that no runs come out as [] and not as null.
        nlohmann::ordered_json listed = nlohmann::ordered_json::array();
        for (const Run& run : runs) {
            listed.push_back(ShownInstantJson(run.at, run.shown));
        }
        // A default-made JSON value is null, so "until" stays in the object even when the option
        // was not given.
        WriteJsonLine({{"record", RecordJson(record)},
                       {"from", ShownInstantJson(from.at, from.shown)},
                       {"until", until ? ShownInstantJson(until->at, until->shown)
                                       : nlohmann::ordered_json()},
                       {"runs", listed}});
    } else {
        for (const Run& run : runs) {
            std::printf("%s  (%s)\n", run.shown.local.c_str(), run.shown.utc.c_str());
        }
    }
    return kExitSuccess;
}

// A verb's run function receives only the arguments, so this wrapper and the next one fix the
// direction.
int RunNext(const Arguments& arguments) {
    return ListRuns(arguments, Direction::kAfter);
}

int RunPrev(const Arguments& arguments) {
    return ListRuns(arguments, Direction::kBefore);
}

// The description of either verb: they differ only in the direction.
std::string Description(Direction direction) {
    const bool after = direction == Direction::kAfter;
    return std::string("Reads TEXT as a schedule text and prints its ") +
           (after ? "next runs strictly after" : "last runs strictly before") +
           " --from, one a\n"
           "line, " +
           (after ? "soonest first" : "latest first") +
           ", in the schedule's own zone (its GMT offset or named zone;\n"
           "this machine's local time, TZ or --tz, for a schedule in local time) and in UTC:\n"
           "\n"
           "  2026-12-22 Tue 08:00 +0100  (2026-12-22 07:00 UTC)\n";
}

// The names -n, --from and --until must stay as ListRuns looks them up; only the help texts depend
// on the direction.
std::vector<Option> Options(Direction direction) {
    const bool after = direction == Direction::kAfter;
    return {{"-n", "COUNT",
             "how many runs, 1 to 10000 (default 10, or with --until all up to\n"
             "10000)"},
            {"--from", "TIME",
             after ? "start after TIME instead of now: @SECONDS since the epoch, now,\n"
                     "today, tomorrow, a time from now such as +2h or -1d, a date\n"
                     "alone (its midnight), or 2026-12-22T08:00 or \"2026-12-22 08:00\"\n"
                     "in the schedule's zone, with :SS if wanted, and Z (UTC) or an\n"
                     "offset such as +01:00 or +0100 after it. A time skipped by a\n"
                     "change of the clock means the first instant after the change;\n"
                     "one that occurs twice its first occurrence"
                   : "list before TIME instead of now, in the forms of next --from"},
            {"--until", "TIME",
             after ? "list no run after TIME (in the forms of --from); no runs up to it\n"
                     "is an empty list, not a failure"
                   : "list no run before TIME (in the forms of --from)"},
            LocalOption(),
            UtcOption(),
            JsonOption("print one JSON object: \"record\", \"from\", \"until\" (null\n"
                       "without it) and \"runs\", each time as \"epoch\" seconds, \"local\"\n"
                       "(in the zone shown) and \"utc\" (ISO 8601)")};
}

std::string Epilogue(Direction direction) {
    return std::string("A text that cannot be read, holds values out of range, or has no runs ") +
           (direction == Direction::kAfter ? "after" : "before") +
           " TIME is\n"
           "reported with exit status 1 (with --json as {\"error\": ...} on standard output).\n";
}

}  // namespace

// Either call builds both verbs, once. The texts are static and made before the verbs, so they are
// destroyed after them and the c_str() pointers passed in stay valid throughout. Returning
// references to statics lets the tool's verb table keep their addresses.
const Verb& RunListingVerb(Direction direction) {
    static const std::string kNextDescription = Description(Direction::kAfter);
    static const std::string kPrevDescription = Description(Direction::kBefore);
    static const std::string kNextEpilogue = Epilogue(Direction::kAfter);
    static const std::string kPrevEpilogue = Epilogue(Direction::kBefore);
    static const Verb kNext{"next",
                            "list the next runs of a schedule",
                            "schedconv next TEXT [-n COUNT] [--from TIME] [--until TIME]\n"
                            "       [--local | --utc] [--json]",
                            kNextDescription.c_str(),
                            Options(Direction::kAfter),
                            kNextEpilogue.c_str(),
                            1,
                            1,
                            RunNext};
    static const Verb kPrev{"prev",
                            "list the previous runs of a schedule",
                            "schedconv prev TEXT [-n COUNT] [--from TIME] [--until TIME]\n"
                            "       [--local | --utc] [--json]",
                            kPrevDescription.c_str(),
                            Options(Direction::kBefore),
                            kPrevEpilogue.c_str(),
                            1,
                            1,
                            RunPrev};
    return direction == Direction::kAfter ? kNext : kPrev;
}

}  // namespace schedconv::tool

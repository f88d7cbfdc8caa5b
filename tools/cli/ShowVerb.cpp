// schedconv show TEXT [--at TIME] [--json]
#include <cstdio>
#include <ctime>
#include <string>

#include <schedconv/SchedConv.h>

#include "cli/ExitStatus.h"
#include "cli/TimeText.h"
#include "cli/Verb.h"
#include "views/JsonText.h"
#include "views/Reading.h"
#include "views/ScheduleView.h"

namespace schedconv::tool {

namespace {

// When the schedule next runs after the instant, and how far away that is.
struct NextRun {
    // Stays false both when the record has no run to give and when it gives one that the clock
    // cannot show, so the other fields count only when this is true.
    bool found = false;
    std::time_t at = 0;
    ShownInstant shown;
    long long wait = 0;  // seconds from the instant
};

// Asks the record for the run after the instant and keeps it only if ShowInstant can write it out.
// The struct is filled after both steps succeed, so a caller never sees half of an answer.
NextRun NextRunAfter(const CSchedConv& record, std::time_t from, const Clock& clock) {
    NextRun next;
    std::time_t run = 0;
    if (record.GetNextRun(from, run)) {
        if (auto shown = ShowInstant(run, clock)) {
            next.found = true;
            next.at = run;
            next.shown = std::move(*shown);
            next.wait = static_cast<long long>(run) - static_cast<long long>(from);
        }
    }
    return next;
}

// The lines on when the schedule runs, after what DescribeForPerson tells.
std::string DescribeRuns(const OptionInstant& from, bool fromGiven, const NextRun& next) {
    std::string out;
    if (fromGiven) {
        out += "at        " + from.shown.local + "  (" + from.shown.utc + ")\n";
    }
    if (!next.found) {
        out += "next run  none\n";
        return out;
    }
    out += "next run  " + next.shown.local + "  (" + next.shown.utc + ")\n";
    // The wait counts from the instant asked about, which is the current time only when --at was
    // not given, hence the two wordings.
    out +=
        std::string(fromGiven ? "from then " : "from now  ") + "in " + Duration(next.wait) + "\n";
    return out;
}

// Reads the schedule, settles on one instant, and gathers everything before printing, so an
// instant that cannot be read or shown throws before any output. The list of positional arguments
// must not be empty here.
int RunShow(const Arguments& arguments) {
    const std::string& text = arguments.positional.front();
    CSchedConv record;
    if (!ReadScheduleArgument(text, record)) {
        return kExitBadInput;
    }
    // The record has to be read before this, because without --local or --utc the clock comes from
    // the schedule's own zone.
    const Clock clock = Clock::For(arguments, record);
    const bool atGiven = arguments.Value("--at") != nullptr;
    // Taken once and used for the view, the next run and the output. Asking for the time again
    // further down could give parts of one answer that belong to different seconds.
    const OptionInstant at = ShownInstantOption(arguments, "--at", clock);
    const ScheduleView view = ViewOf(record, at.at, atGiven);
    const NextRun next = NextRunAfter(record, at.at, clock);
    if (arguments.Has("--json")) {
        nlohmann::ordered_json json = DescribeAsJson(view);
        json["at"] = ShownInstantJson(at.at, at.shown);
        // A default-constructed json value is null, so without a next run the keys "next" and
        // "secondsToNext" are still there for a script to look up.
        json["next"] =
            next.found ? ShownInstantJson(next.at, next.shown) : nlohmann::ordered_json();
        json["secondsToNext"] =
            next.found ? nlohmann::ordered_json(next.wait) : nlohmann::ordered_json();
        WriteJsonLine(json);
    } else {
        std::fputs(DescribeForPerson(view).c_str(), stdout);
        std::fputs(DescribeRuns(at, atGiven, next).c_str(), stdout);
    }
    return kExitSuccess;
}

}  // namespace

// The verb is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const Verb& ShowVerb() {
    static const Verb verb{
        "show",
        "read a schedule text and show what it holds and when it runs next",
        "schedconv show TEXT [--at TIME] [--local | --utc] [--json]",
        "Reads TEXT as a schedule text and prints the text as the library writes it, the\n"
        "interval, the days, the daily window, how many runs a span holds with its first and\n"
        "last, and the zone (for a named zone its offset at --at and its next change of the\n"
        "clock after it); for a schedule with a GMT offset or a named zone also the days and\n"
        "window in this machine's local time as the clocks are at --at, with the bias used;\n"
        "then the next run, in the schedule's own zone and UTC, and how far away it is. Whole\n"
        "days of the range run as one span, from 00:00 of its first day to 00:00 after its\n"
        "last.\n",
        {{"--at", "TIME",
          "show the zone, the local view and the next run at TIME instead of now:\n"
          "@SECONDS, now, today, tomorrow, +2h, -1d, 2026-12-22 (midnight),\n"
          "2026-12-22T08:00 in the schedule's zone, with Z or an offset such as\n"
          "+01:00 or +0100 after it"},
         LocalOption(),
         UtcOption(),
         JsonOption("print one JSON object: \"record\", \"localBias\", \"local\" (null\n"
                    "without a GMT offset or named zone), \"timeZoneOffset\",\n"
                    "\"nextZoneChange\", \"span\", \"at\", \"next\" and \"secondsToNext\"")},
        "A text that cannot be read, or holds values out of range, is reported on standard\n"
        "error with exit status 1.\n",
        1,
        1,
        RunShow};
    return verb;
}

}  // namespace schedconv::tool

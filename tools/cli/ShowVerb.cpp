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
    bool found = false;
    std::time_t at = 0;
    ShownInstant shown;
    long long wait = 0;  // seconds from the instant
};

NextRun NextRunAfter(const CSchedConv& record, std::time_t from) {
    NextRun next;
    std::time_t run = 0;
    if (record.GetNextRun(from, run)) {
        if (auto shown = ShowInstant(run)) {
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
    out +=
        std::string(fromGiven ? "from then " : "from now  ") + "in " + Duration(next.wait) + "\n";
    return out;
}

int RunShow(const Arguments& arguments) {
    const std::string& text = arguments.positional.front();
    CSchedConv record;
    if (const auto problem = ReadSchedule(text, record)) {
        ReportProblem(text, *problem);
        return kExitBadInput;
    }
    const bool atGiven = arguments.Value("--at") != nullptr;
    const OptionInstant at = ShownInstantOption(arguments, "--at");
    // The local view at that date: the bias the machine's zone has then.
    if (atGiven) {
        const auto bias = LocalBiasAt(at.at);
        record.SetLocalBias(bias ? *bias : scNoOffset);
    }
    const ScheduleView view = ViewOf(record);
    const NextRun next = NextRunAfter(record, at.at);
    if (arguments.Has("--json")) {
        nlohmann::json json = DescribeAsJson(view);
        json["at"] = ShownInstantJson(at.at, at.shown);
        json["next"] = next.found ? ShownInstantJson(next.at, next.shown) : nlohmann::json();
        json["secondsToNext"] = next.found ? nlohmann::json(next.wait) : nlohmann::json();
        WriteJsonLine(json);
    } else {
        std::fputs(DescribeForPerson(view).c_str(), stdout);
        std::fputs(DescribeRuns(at, atGiven, next).c_str(), stdout);
    }
    return kExitSuccess;
}

}  // namespace

const Verb& ShowVerb() {
    static const Verb verb{
        "show",
        "read a schedule text and show what it holds and when it runs next",
        "schedconv show TEXT [--at TIME] [--json]",
        "Reads TEXT as a schedule text and prints the text as the library writes it, the\n"
        "interval, the days, the daily window, how many runs a span holds with its first and\n"
        "last, and the zone (for a named zone its offset now and its next change of the\n"
        "clock); for a schedule with a GMT offset or a named zone also the days and window in\n"
        "this machine's local time, with the bias used; then the next run, in local time and\n"
        "UTC, and how far away it is. Whole days of the range run as one span, from 00:00 of\n"
        "its first day to 00:00 after its last.\n"
        "\n"
        "  --at TIME  show the local view and the next run at TIME instead of now (the forms\n"
        "             of next --from: @SECONDS, 2026-12-22T08:00 in local time, with Z or\n"
        "             an offset such as +01:00 after it)\n"
        "  --json     print the same as one JSON object: the library's numbers (days 1 = Sunday\n"
        "             to 7 = Saturday, minutes after midnight, offsets in minutes), the text,\n"
        "             \"local\" (null without a GMT offset or named zone), \"timeZone\",\n"
        "             \"timeZoneOffset\", \"nextZoneChange\", \"span\" (firstDay, openingDays,\n"
        "             openMin, lengthMin, runs, lastRunMin), \"at\", \"next\" (\"epoch\",\n"
        "             \"local\", \"utc\"; null when there is none) and \"secondsToNext\"\n"
        "\n"
        "A text that cannot be read, or holds values out of range, is reported on standard\n"
        "error with exit status 1.\n",
        OptionSpec{{"--at"}, {"--json"}, 1, 1},
        RunShow};
    return verb;
}

}  // namespace schedconv::tool

// schedconv show TEXT [--json]
#include <cstdio>
#include <string>

#include <schedconv/SchedConv.h>

#include "ExitStatus.h"
#include "JsonText.h"
#include "Reading.h"
#include "ScheduleView.h"
#include "Verb.h"

namespace schedconv::tool {

namespace {

// Reads the text into a record, takes a view of it and prints that view in one of two forms. It
// needs a positional argument to be present, because front() on an empty list is undefined.
int RunShow(const Arguments& arguments) {
    const std::string& text = arguments.positional.front();
    CSchedConv record;
    if (const auto problem = ReadSchedule(text, record)) {
        ReportProblem(text, *problem);
        return kExitBadInput;
    }
    // Reached only after a successful read, so the view is never taken from a record that failed
    // to fill.
    const ScheduleView view = ViewOf(record);
    if (arguments.Has("--json")) {
        WriteJsonLine(DescribeAsJson(view));
    } else {
        // fputs rather than printf, because the output includes schedule text and a % in it must
        // not act as a format. DescribeForPerson ends its last line itself, and fputs adds no line
        // end.
        std::fputs(DescribeForPerson(view).c_str(), stdout);
    }
    return kExitSuccess;
}

}  // namespace

// The Verb is built on the first call and lives until the program ends, so callers may keep the
// reference. Being local to the function, it does not depend on the order in which static objects
// of different source files are set up.
const Verb& ShowVerb() {
    static const Verb verb{
        "show",
        "read a schedule text and show what it holds",
        "schedconv show TEXT [--json]",
        "Reads TEXT as a schedule text and prints the text as the library writes it, the\n"
        "interval, the days, the daily window, how many runs a span holds with its first and\n"
        "last, and the zone; for a schedule with a GMT offset also the days and window in\n"
        "this machine's local time, with the bias used. Whole days of the range run as one\n"
        "span, from 00:00 of its first day to 00:00 after its last.\n"
        "\n"
        "  --json     print the same as one JSON object: the library's numbers (days 1 = Sunday\n"
        "             to 7 = Saturday, minutes after midnight, offsets in minutes), the text,\n"
        "             \"local\" (null without a GMT offset) and \"span\" (firstDay,\n"
        "             openingDays, openMin, lengthMin, runs, lastRunMin)\n"
        "\n"
        "A text that cannot be read, or holds values out of range, is reported on standard\n"
        "error with exit status 1.\n",
        OptionSpec{{}, {"--json"}, 1, 1},
        RunShow};
    return verb;
}

}  // namespace schedconv::tool

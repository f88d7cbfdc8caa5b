// schedconv active TEXT [--at TIME] [--json]
#include <cstdio>
#include <ctime>
#include <string>

#include <schedconv/SchedConv.h>

#include "cli/ExitStatus.h"
#include "cli/TimeText.h"
#include "cli/Verb.h"
#include "views/JsonText.h"
#include "views/Reading.h"
#include "views/RecordJson.h"

namespace schedconv::tool {

namespace {

// Gives its answer twice, as output and as exit status, so a script can test the status and
// discard the text. A closed schedule has a status of its own, kExitClosed, which keeps it apart
// from a text that could not be read.
int RunActive(const Arguments& arguments) {
    const std::string& text = arguments.positional.front();
    CSchedConv record;
    if (!ReadScheduleArgument(text, record)) {
        return kExitBadInput;
    }
    // The record has to be read first, since Clock::For takes it to settle the zone in which --at
    // is read and shown. It also means that an unreadable text returns before --at is looked at
    // here.
    const OptionInstant instant =
        ShownInstantOption(arguments, "--at", Clock::For(arguments, record));
    // Asked once and kept, so the printed word or JSON value and the exit status cannot disagree.
    const bool open = record.IsActive(instant.at);
    if (arguments.Has("--json")) {
        WriteJsonLine({{"record", RecordJson(record)},
                       {"at", ShownInstantJson(instant.at, instant.shown)},
                       {"active", open}});
    } else {
        std::printf("%s at %s  (%s)\n", open ? "open" : "closed", instant.shown.local.c_str(),
                    instant.shown.utc.c_str());
    }
    // The same for both output forms: --json changes what is printed, not the status.
    return open ? kExitSuccess : kExitClosed;
}

}  // namespace

// Built on first use and kept for the life of the program. RunActive is stored as the function to
// run, and the option list names --at, which RunActive looks up by the same spelling, so a renamed
// option has to change in both places.
const Verb& ActiveVerb() {
    static const Verb verb{
        "active",
        "tell whether a window of a schedule is open at a time",
        "schedconv active TEXT [--at TIME] [--local | --utc] [--json]",
        "Reads TEXT as a schedule text and tells whether one of its windows is open at --at\n"
        "(default now), in the schedule's own zone (this machine's for a schedule in local\n"
        "time) and in UTC:\n"
        "\n"
        "  open at 2026-12-22 Tue 08:00 +0100  (2026-12-22 07:00 UTC)\n",
        {{"--at", "TIME",
          "the instant: @SECONDS since the epoch, now, today, tomorrow, +2h,\n"
          "-1d, 2026-12-22 (midnight), or 2026-12-22T08:00 or \"2026-12-22 08:00\"\n"
          "in the schedule's zone, with :SS if wanted, and Z (UTC) or an offset\n"
          "such as +01:00 or +0100 after it. A time skipped by a change of the\n"
          "clock means the first instant after the change; one that occurs twice\n"
          "its first occurrence"},
         LocalOption(),
         UtcOption(),
         JsonOption("print one JSON object: \"record\", \"at\" (\"epoch\", \"local\",\n"
                    "\"utc\") and \"active\" (true or false)")},
        "Exit status: 0 when a window is open, 3 when none is, 1 for a text that cannot be\n"
        "read or holds values out of range, 2 for a usage error; so a script can write\n"
        "  if schedconv active \"$SCHEDULE\" >/dev/null; then ...\n",
        1,
        1,
        RunActive};
    return verb;
}

}  // namespace schedconv::tool

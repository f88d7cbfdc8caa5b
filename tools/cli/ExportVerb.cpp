// schedconv export --to cron|systemd|rrule [--from TIME] [--json] TEXT
#include <cstdio>
#include <ctime>
#include <string>

#include <schedconv/Interop.h>
#include <schedconv/SchedConv.h>
#include <nlohmann/json.hpp>

#include "cli/ExitStatus.h"
#include "cli/TimeText.h"
#include "cli/Verb.h"
#include "views/Diagnostics.h"
#include "views/JsonText.h"
#include "views/Reading.h"
#include "views/RecordJson.h"

namespace schedconv::tool {

namespace {

// Pairs a spelling that --to accepts with the library's value for it. RunExport prints the same
// spelling as "format" in the JSON object, so a format added to kFormats is accepted and named
// from one entry.
struct FormatName {
    const char* name;
    scRuleFormat format;
};

constexpr FormatName kFormats[] = {
    {"cron", scCronRules}, {"systemd", scSystemdRules}, {"rrule", scRRuleRules}};

// Returns a reference into kFormats, which has static storage, so the caller can hold it for the
// whole run. The comparison is exact, so "Cron" is refused like an unknown word; a missing option
// gets its own message.
const FormatName& ParseFormat(const std::string* value) {
    if (value == nullptr) {
        throw UsageError("missing option --to: cron, systemd or rrule");
    }
    for (const FormatName& format : kFormats) {
        if (*value == format.name) {
            return format;
        }
    }
    throw UsageError("option --to cannot take " + QuotedPart(*value) +
                     ": expected cron, systemd or rrule");
}

// Works from the options inwards: the format is settled first, so a wrong --to is reported before
// TEXT is looked at, and nothing is printed until the export has succeeded.
int RunExport(const Arguments& arguments) {
    const FormatName& format = ParseFormat(arguments.Value("--to"));
    // front() needs one positional argument to be there; this relies on the counts 1 and 1 that
    // stand before RunExport in the verb's table.
    const std::string& text = arguments.positional.front();
    CSchedConv record;
    if (!ReadScheduleArgument(text, record)) {
        return kExitBadInput;
    }
    // Has to follow the reading of the record: a time without Z or an offset, such as
    // 2026-12-22T08:00, is read on the clock that the schedule's own zone gives.
    const std::time_t from = InstantOption(arguments, "--from", Clock::For(arguments, record));
    CSchedConvRules rules;
    // A refused export leaves standard output empty and gives the status for bad input, as an
    // unreadable text does.
    if (!ExportSchedConv(record, format.format, from, rules)) {
        ReportError("the schedule cannot be exported", "export");
        return kExitBadInput;
    }

    if (arguments.Has("--json")) {
        // The zone is picked in order: UTC when the rules are written in it, else the schedule's
        // zone name, else "local". GetTimeZone() returns null for a schedule without a named zone,
        // hence the test before its use.
        WriteJsonLine({{"record", RecordJson(record)},
                       {"format", format.name},
                       {"zone", rules.m_UTC                       ? "UTC"
                                : record.GetTimeZone() != nullptr ? record.GetTimeZone()
                                                                  : "local"},
                       {"rules", rules.m_Rules},
                       {"exact", rules.m_Exact},
                       {"note", rules.m_Note}});
    } else {
        for (const std::string& rule : rules.m_Rules) {
            std::printf("%s\n", rule.c_str());
        }
        // The note goes to standard error, so standard output holds rules alone and can be piped
        // on; the status stays 0.
        if (!rules.m_Exact) {
            std::fprintf(stderr, "schedconv: the rules are not exact: %s\n", rules.m_Note.c_str());
        }
    }
    return kExitSuccess;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const Verb& ExportVerb() {
    static const Verb verb{
        "export",
        "write a schedule's runs as cron, systemd or iCalendar rules",
        "schedconv export --to cron|systemd|rrule [--from TIME] [--local | --utc] [--json]\n"
        "       TEXT",
        "Reads TEXT as a schedule text and prints rules whose runs together are the\n"
        "schedule's runs after --from, one rule a line:\n"
        "\n"
        "  cron     crontab lines \"minute hour * * week-day\"\n"
        "  systemd  OnCalendar= values, one per line (a timer may hold several)\n"
        "  rrule    an iCalendar rule set: DTSTART (a run at or before --from), then RRULE lines\n"
        "\n"
        "A schedule with a GMT offset is written in UTC (cron rules after CRON_TZ=UTC); one in\n"
        "a named zone in that zone's wall time, naming it; a local-time one in this machine's\n"
        "wall-clock time (TZ honoured). Where a change of the clock makes the rules run\n"
        "otherwise than the schedule, the rules are not exact: a note on standard error says\n"
        "what differs and when.\n",
        {{"--to", "FORMAT", "cron, systemd or rrule"},
         {"--from", "TIME",
          "the rules hold after TIME instead of now: @SECONDS since the epoch,\n"
          "now, today, tomorrow, +2h, -1d, 2026-12-22 (midnight), or\n"
          "2026-12-22T08:00 or \"2026-12-22 08:00\" in the schedule's zone, with\n"
          ":SS if wanted, and Z (UTC) or an offset such as +01:00 after it"},
         LocalOption(),
         UtcOption(),
         JsonOption("print one JSON object: \"record\", \"format\", \"zone\" (\"UTC\", the\n"
                    "zone's name or \"local\"), \"rules\", \"exact\" (true or false) and\n"
                    "\"note\" (\"\" when exact)")},
        "A text that cannot be read, or holds values out of range, is reported on standard\n"
        "error with exit status 1. Rules that are not exact are still written, with the\n"
        "note, and exit status 0.\n",
        1,
        1,
        RunExport};
    return verb;
}

}  // namespace schedconv::tool

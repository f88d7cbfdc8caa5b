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
#include "views/Reading.h"

namespace schedconv::tool {

namespace {

struct FormatName {
    const char* name;
    scRuleFormat format;
};

constexpr FormatName kFormats[] = {
    {"cron", scCronRules}, {"systemd", scSystemdRules}, {"rrule", scRRuleRules}};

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

int RunExport(const Arguments& arguments) {
    const FormatName& format = ParseFormat(arguments.Value("--to"));
    const std::time_t from = InstantOption(arguments, "--from");

    const std::string& text = arguments.positional.front();
    CSchedConv record;
    if (const auto problem = ReadSchedule(text, record)) {
        ReportProblem(text, *problem);
        return kExitBadInput;
    }
    CSchedConvRules rules;
    if (!ExportSchedConv(record, format.format, from, rules)) {
        ReportError("the schedule cannot be exported", "export");
        return kExitBadInput;
    }

    if (arguments.Has("--json")) {
        const nlohmann::ordered_json out = {
            {"format", format.name},
            {"zone", rules.m_UTC                       ? "UTC"
                     : record.GetTimeZone() != nullptr ? record.GetTimeZone()
                                                       : "local"},
            {"rules", rules.m_Rules},
            {"exact", rules.m_Exact},
            {"note", rules.m_Note}};
        std::printf("%s\n", out.dump().c_str());
    } else {
        for (const std::string& rule : rules.m_Rules) {
            std::printf("%s\n", rule.c_str());
        }
        if (!rules.m_Exact) {
            std::fprintf(stderr, "schedconv: the rules are not exact: %s\n", rules.m_Note.c_str());
        }
    }
    return kExitSuccess;
}

}  // namespace

const Verb& ExportVerb() {
    static const Verb verb{
        "export",
        "write a schedule's runs as cron, systemd or iCalendar rules",
        "schedconv export --to cron|systemd|rrule [--from TIME] [--json] TEXT",
        "Reads TEXT as a schedule text and prints rules whose runs together are the\n"
        "schedule's runs after --from, one rule a line:\n"
        "\n"
        "  cron     crontab lines \"minute hour * * week-day\"\n"
        "  systemd  OnCalendar= values, one per line (a timer may hold several)\n"
        "  rrule    an iCalendar rule set: DTSTART (a run at or before --from), then RRULE lines\n"
        "\n"
        "A schedule with a GMT offset is written in UTC (cron for a daemon whose clock runs\n"
        "in UTC); a local-time one in this machine's wall-clock time (TZ honoured). Where a\n"
        "change of the local clock makes the rules run otherwise than the schedule, the rules\n"
        "are not exact: a note on standard error says what differs and when.\n"
        "\n"
        "  --to FORMAT  cron, systemd or rrule\n"
        "  --from TIME  the rules hold after TIME instead of now: @SECONDS since the epoch,\n"
        "               or 2026-12-22T08:00 or \"2026-12-22 08:00\" in local time, with :SS\n"
        "               if wanted, and Z (UTC) or an offset such as +01:00 after it\n"
        "  --json       print one JSON object: \"format\", \"zone\" (\"UTC\" or \"local\"),\n"
        "               \"rules\", \"exact\" (true or false) and \"note\"\n"
        "\n"
        "A text that cannot be read, or holds values out of range, is reported on standard\n"
        "error with exit status 1.\n",
        OptionSpec{{"--to", "--from"}, {"--json"}, 1, 1},
        RunExport};
    return verb;
}

}  // namespace schedconv::tool

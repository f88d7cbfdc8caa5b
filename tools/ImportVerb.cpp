// schedconv import --from cron|systemd [--gmt OFFSET] [--json] RULE...
#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <schedconv/Interop.h>
#include <schedconv/SchedConv.h>
#include <nlohmann/json.hpp>

#include "Diagnostics.h"
#include "ExitStatus.h"
#include "ValueParsing.h"
#include "Verb.h"

namespace schedconv::tool {

namespace {

// Takes the option's value, null when --from was not given. The match is exact, so "Cron" is
// refused. Both failures throw UsageError, with a message of their own for the missing option.
scRuleFormat ParseFormat(const std::string* value) {
    if (value != nullptr && *value == "cron") {
        return scCronRules;
    }
    if (value != nullptr && *value == "systemd") {
        return scSystemdRules;
    }
    throw UsageError(value == nullptr ? std::string("import needs --from cron or --from systemd")
                                      : "option --from cannot take " + QuotedPart(*value) +
                                            ": expected cron or systemd");
}

// Prints why the import was refused and, when the reason belongs to one place in one rule, an
// excerpt of that rule with the place marked by offset and length.
void ReportRefusal(const std::vector<std::string>& rules, const CSchedConvImportResult& result) {
    const bool malformed = result.m_Status == scImportSyntax;
    // A syntax error has a position even when its length is 0. Other refusals count as tied to one
    // rule only with a length above 0; otherwise the reason concerns the set of rules and no
    // position is printed.
    const bool onePart = malformed || result.m_Length > 0;
    // The library counts from 0 and the message from 1: with two rules, m_Rule 1 and m_Offset 4
    // give "rule 2, column 5: ". A single rule gets the column alone.
    std::string where;
    if (onePart && rules.size() > 1) {
        where = "rule " + std::to_string(result.m_Rule + 1) + ", ";
    }
    if (onePart) {
        where += "column " + std::to_string(result.m_Offset + 1) + ": ";
    }
    std::fprintf(stderr, "schedconv: %s: %s%s\n",
                 malformed ? "cannot read the rule" : "no single schedule runs at these times",
                 where.c_str(), result.m_Reason.c_str());
    // The index is checked against the rules given before it is used to pick the text for the
    // excerpt.
    if (onePart && result.m_Rule < rules.size()) {
        TextProblem problem;
        problem.message = result.m_Reason;
        problem.offset = result.m_Offset;
        problem.length = result.m_Length;
        WriteExcerpt(stderr, rules[result.m_Rule], problem);
    }
}

int RunImport(const Arguments& arguments) {
    const scRuleFormat format = ParseFormat(arguments.Value("--from"));
    const std::string* gmt = arguments.Value("--gmt");
    // An offset of 0 is a real value, so whether --gmt was given is passed to the import
    // separately, as the pointer test, and not read from the number.
    const int gmtMin = gmt != nullptr ? ParseOffset(*gmt) : scNoOffset;

    CSchedConv schedule;
    CSchedConvImportResult result;
    // Any result but 0 is a refusal, and schedule is not used after it.
    if (ImportSchedConv(arguments.positional, format, gmt != nullptr, gmtMin, schedule, result) !=
        0) {
        ReportRefusal(arguments.positional, result);
        // A rule that does not parse counts as a usage error, status 2; rules that parse but fit
        // no single schedule give status 1.
        return result.m_Status == scImportSyntax ? kExitUsage : kExitBadInput;
    }
    std::string text;
    schedule.GetString(text);
    if (!arguments.Has("--json")) {
        std::printf("%s\n", text.c_str());
        return kExitSuccess;
    }
    nlohmann::json record;
    record["freq"] = schedule.GetFreq();
    record["startDay"] = static_cast<int>(schedule.GetStartDay(false));
    record["endDay"] = static_cast<int>(schedule.GetEndDay(false));
    record["startMin"] = schedule.GetStartMin(false);
    record["endMin"] = schedule.GetEndMin(false);
    record["gmtTime"] = schedule.IsGMT_Time();
    record["gmtMin"] = schedule.GetGMT_Min();
    // nlohmann::json keeps object keys sorted, so the order of the assignments above does not set
    // the order in the output: "record" is printed before "text".
    const nlohmann::json out = {{"text", text}, {"record", record}};
    // The indent of -1 puts everything on one line. The replace handler writes U+FFFD for bytes
    // that are not UTF-8, where the default handler would throw.
    std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return kExitSuccess;
}

}  // namespace

const Verb& ImportVerb() {
    // At least one rule is required and the upper bound is the largest size_t, so the number of
    // rules is in effect unlimited.
    static const Verb verb{
        "import",
        "turn cron rules or systemd calendar events into one schedule text",
        "schedconv import --from cron|systemd [--gmt OFFSET] [--json] RULE...",
        "Reads the rules as one set (the union of their runs) and prints the one schedule text\n"
        "whose runs are exactly theirs. Nothing is approximated: rules that no single schedule\n"
        "expresses are refused with the reason.\n"
        "\n"
        "  --from FORMAT  the rules' language (not a time, unlike next --from): cron for\n"
        "                 five-field crontab rules such as \"*/20 8-16 * * 1-5\" or @daily,\n"
        "                 systemd for OnCalendar= values such as \"Mon..Fri *:0/20\"\n"
        "  --gmt OFFSET   the fixed offset the rules are written in, +02:00, -05:30 or 0;\n"
        "                 the schedule gets that GMT offset. Without it the rules are read\n"
        "                 in this machine's local time and the schedule has no GMT field\n"
        "  --json         print {\"text\": ..., \"record\": {...}} with the library's numbers\n"
        "                 (days 1 = Sunday to 7 = Saturday, minutes after midnight)\n"
        "\n"
        "Exit status: 0 with the text; 1 when no single schedule has the rules' runs, with\n"
        "the reason on standard error; 2 when a rule does not parse, with its position.\n",
        OptionSpec{{"--from", "--gmt"}, {"--json"}, 1, std::numeric_limits<std::size_t>::max()},
        RunImport};
    return verb;
}

}  // namespace schedconv::tool

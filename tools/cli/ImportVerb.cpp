// schedconv import --from cron|systemd [--gmt OFFSET] [--rules FILE|-] [--json] [RULE...]
#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <schedconv/Interop.h>
#include <schedconv/SchedConv.h>
#include <nlohmann/json.hpp>

#include "cli/ExitStatus.h"
#include "cli/ValueParsing.h"
#include "cli/Verb.h"
#include "files/InputFile.h"
#include "files/LineReader.h"
#include "views/Diagnostics.h"
#include "views/JsonText.h"

namespace schedconv::tool {

namespace {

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

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A crontab line split into its rule and its command: the five time fields, or an @word, and
// what follows them.
struct CronLine {
    std::string rule;
    std::string command;  // empty when the line holds only the rule
};

CronLine SplitCronLine(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    // A zone named before the rule ("CRON_TZ=Europe/Berlin 0 9 * * *") belongs to the rule.
    std::size_t end = at;
    constexpr std::string_view kZonePrefix = "CRON_TZ=";
    if (line.substr(at, kZonePrefix.size()) == kZonePrefix) {
        while (end < line.size() && !IsBlank(line[end])) {
            ++end;
        }
        while (end < line.size() && IsBlank(line[end])) {
            ++end;
        }
    }
    const std::size_t fields = end < line.size() && line[end] == '@' ? 1 : 5;
    for (std::size_t field = 0; field < fields && end < line.size(); ++field) {
        while (end < line.size() && IsBlank(line[end])) {
            ++end;
        }
        while (end < line.size() && !IsBlank(line[end])) {
            ++end;
        }
    }
    std::size_t command = end;
    while (command < line.size() && IsBlank(line[command])) {
        ++command;
    }
    return {std::string(line.substr(0, end)), std::string(line.substr(command))};
}

// The outcome of one import.
struct Imported {
    int status = kExitSuccess;
    std::string text;
    CSchedConv schedule;
    CSchedConvImportResult result;
};

Imported Import(const std::vector<std::string>& rules, scRuleFormat format, const std::string* gmt,
                int gmtMin) {
    Imported imported;
    if (ImportSchedConv(rules, format, gmt != nullptr, gmtMin, imported.schedule,
                        imported.result) != 0) {
        imported.status = imported.result.m_Status == scImportSyntax ? kExitUsage : kExitBadInput;
        return imported;
    }
    imported.schedule.GetString(imported.text);
    return imported;
}

const char* RefusalCheck(const CSchedConvImportResult& result) {
    return result.m_Status == scImportSyntax ? "rule-syntax" : "no-schedule";
}

std::string RefusalHeadline(const CSchedConvImportResult& result) {
    return result.m_Status == scImportSyntax ? "cannot read the rule"
                                             : "no single schedule runs at these times";
}

bool OnePart(const CSchedConvImportResult& result) {
    return result.m_Status == scImportSyntax || result.m_Length > 0;
}

void ReportRefusal(const std::vector<std::string>& rules, const CSchedConvImportResult& result) {
    const bool onePart = OnePart(result);
    std::string where;
    if (onePart && rules.size() > 1) {
        where = "rule " + std::to_string(result.m_Rule + 1) + ", ";
    }
    if (onePart) {
        where += "column " + std::to_string(result.m_Offset + 1) + ": ";
    }
    if (JsonErrors()) {
        ReportError(RefusalHeadline(result) + ": " + where + result.m_Reason, RefusalCheck(result),
                    onePart ? result.m_Offset + 1 : 0);
        return;
    }
    std::fprintf(stderr, "schedconv: %s: %s%s\n", RefusalHeadline(result).c_str(), where.c_str(),
                 result.m_Reason.c_str());
    if (onePart && result.m_Rule < rules.size()) {
        TextProblem problem;
        problem.message = result.m_Reason;
        problem.offset = result.m_Offset;
        problem.length = result.m_Length;
        WriteExcerpt(stderr, rules[result.m_Rule], problem);
    }
}

nlohmann::json RecordJson(const CSchedConv& schedule) {
    nlohmann::json record;
    record["freq"] = schedule.GetFreq();
    record["startDay"] = static_cast<int>(schedule.GetStartDay(false));
    record["endDay"] = static_cast<int>(schedule.GetEndDay(false));
    record["startMin"] = schedule.GetStartMin(false);
    record["endMin"] = schedule.GetEndMin(false);
    record["gmtTime"] = schedule.IsGMT_Time();
    // The same spelling as show: null where the record has no offset.
    record["gmtMin"] =
        schedule.IsGMT_Time() ? nlohmann::json(schedule.GetGMT_Min()) : nlohmann::json();
    return record;
}

nlohmann::json CommandsJson(const std::vector<std::string>& commands) {
    nlohmann::json listed = nlohmann::json::array();
    for (const std::string& command : commands) {
        listed.push_back(command.empty() ? nlohmann::json() : nlohmann::json(command));
    }
    return listed;
}

// The rules given on the command line, as one set.
int ImportArguments(const Arguments& arguments, scRuleFormat format, const std::string* gmt,
                    int gmtMin) {
    std::vector<std::string> rules;
    std::vector<std::string> commands;
    bool anyCommand = false;
    for (const std::string& given : arguments.positional) {
        CronLine line{given, {}};
        if (format == scCronRules) {
            line = SplitCronLine(given);
        }
        anyCommand = anyCommand || !line.command.empty();
        rules.push_back(line.rule);
        commands.push_back(line.command);
    }
    const Imported imported = Import(rules, format, gmt, gmtMin);
    if (imported.status != kExitSuccess) {
        ReportRefusal(rules, imported.result);
        return imported.status;
    }
    if (arguments.Has("--json")) {
        nlohmann::json out = {{"text", imported.text}, {"record", RecordJson(imported.schedule)}};
        if (anyCommand) {
            out["commands"] = CommandsJson(commands);
        }
        WriteJsonLine(out);
        return kExitSuccess;
    }
    std::printf("%s\n", imported.text.c_str());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!commands[i].empty()) {
            std::fflush(stdout);
            std::fprintf(stderr, "schedconv: note: left out the command of %s%s: %s\n",
                         commands.size() > 1 ? "rule " : "the rule",
                         commands.size() > 1 ? std::to_string(i + 1).c_str() : "",
                         QuotedPart(commands[i]).c_str());
        }
    }
    return kExitSuccess;
}

// Whether a line of a rules file holds no rule: blank, a comment, or for cron a variable
// setting such as SHELL=/bin/sh.
bool HoldsNoRule(std::string_view line, scRuleFormat format) {
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    if (at == line.size() || line[at] == '#') {
        return true;
    }
    if (format != scCronRules) {
        return false;
    }
    const std::size_t equals = line.find('=', at);
    const std::size_t blank = line.find_first_of(" \t", at);
    return equals != std::string_view::npos && (blank == std::string_view::npos || equals < blank);
}

// Each line of a file its own rule, with its own result.
int ImportFile(const std::string& given, const Arguments& arguments, scRuleFormat format,
               const std::string* gmt, int gmtMin) {
    const bool json = arguments.Has("--json");
    InputFile input(given);
    if (!input.Open()) {
        return kExitUsage;
    }
    LineReader& reader = input.Lines([] { std::fflush(stdout); });
    Line line;
    unsigned long long number = 0;
    int status = kExitSuccess;
    while (reader.Next(line)) {
        if (line.continued) {
            continue;
        }
        ++number;
        if (line.tooLong || HoldsNoRule(line.text, format)) {
            if (line.tooLong) {
                status = kExitBadInput;
                std::printf("%s:%llu: error: the line is longer than 65536 bytes\n",
                            input.Name().c_str(), number);
            }
            continue;
        }
        CronLine split{std::string(line.text), {}};
        if (format == scCronRules) {
            split = SplitCronLine(line.text);
        }
        const Imported imported = Import({split.rule}, format, gmt, gmtMin);
        if (imported.status != kExitSuccess) {
            status = kExitBadInput;
        }
        if (json) {
            const bool read = imported.status == kExitSuccess;
            WriteJsonLine(
                {{"file", input.Given()},
                 {"line", number},
                 {"rule", split.rule},
                 {"command",
                  split.command.empty() ? nlohmann::json() : nlohmann::json(split.command)},
                 {"text", read ? nlohmann::json(imported.text) : nlohmann::json()},
                 {"record", read ? RecordJson(imported.schedule) : nlohmann::json()},
                 {"error", read ? nlohmann::json()
                                : nlohmann::json({{"message", RefusalHeadline(imported.result) +
                                                                  ": " + imported.result.m_Reason},
                                                  {"check", RefusalCheck(imported.result)}})}});
            continue;
        }
        if (imported.status == kExitSuccess) {
            std::printf("%s:%llu: %s", input.Name().c_str(), number, imported.text.c_str());
            if (!split.command.empty()) {
                std::printf("  (command left out: %s)", QuotedPart(split.command).c_str());
            }
            std::printf("\n");
        } else {
            std::printf("%s:%llu: error: %s: %s\n", input.Name().c_str(), number,
                        RefusalHeadline(imported.result).c_str(),
                        Printable(imported.result.m_Reason).c_str());
        }
    }
    if (!input.Close()) {
        return kExitUsage;
    }
    return status;
}

int RunImport(const Arguments& arguments) {
    const scRuleFormat format = ParseFormat(arguments.Value("--from"));
    const std::string* gmt = arguments.Value("--gmt");
    const int gmtMin = gmt != nullptr ? ParseOffset(*gmt) : scNoOffset;
    const std::string* file = arguments.Value("--rules");
    if (file != nullptr) {
        if (!arguments.positional.empty()) {
            throw UsageError("give the rules either as arguments or with --rules, not both");
        }
        return ImportFile(*file, arguments, format, gmt, gmtMin);
    }
    if (arguments.positional.empty()) {
        throw UsageError("missing argument: a RULE, or --rules FILE");
    }
    return ImportArguments(arguments, format, gmt, gmtMin);
}

}  // namespace

const Verb& ImportVerb() {
    static const Verb verb{
        "import",
        "turn cron rules or systemd calendar events into one schedule text",
        "schedconv import --from cron|systemd [--gmt OFFSET] [--json] RULE...\n"
        "       schedconv import --from cron|systemd [--gmt OFFSET] [--json] --rules FILE|-",
        "Reads the rules as one set (the union of their runs) and prints the one schedule text\n"
        "whose runs are exactly theirs. Nothing is approximated: rules that no single schedule\n"
        "expresses are refused with the reason. A cron RULE may be a whole crontab line: the\n"
        "command after the five fields (or after @daily and the like) is left out, and named\n"
        "in a note on standard error (with --json, in \"commands\").\n"
        "\n"
        "  --from FORMAT  the rules' language (not a time, unlike next --from): cron for\n"
        "                 five-field crontab rules such as \"*/20 8-16 * * 1-5\" or @daily,\n"
        "                 systemd for OnCalendar= values such as \"Mon..Fri *:0/20\"\n"
        "  --gmt OFFSET   the fixed offset the rules are written in, +02:00, -05:30 or 0;\n"
        "                 the schedule gets that GMT offset. Without it the rules are read\n"
        "                 in this machine's local time and the schedule has no GMT field\n"
        "  --rules FILE   read one rule a line from FILE (- for standard input), each on its\n"
        "                 own, and print each line's result as FILE:LINE: TEXT or\n"
        "                 FILE:LINE: error: reason; blank lines, # comments and, for cron,\n"
        "                 variable settings such as SHELL=/bin/sh are skipped\n"
        "  --json         print {\"text\": ..., \"record\": {...}} with the library's numbers\n"
        "                 (days 1 = Sunday to 7 = Saturday, minutes after midnight; gmtMin\n"
        "                 null without an offset); with --rules one object a line with\n"
        "                 \"file\", \"line\", \"rule\", \"command\", \"text\", \"record\" and "
        "\"error\"\n"
        "\n"
        "Exit status: 0 with the text; 1 when no single schedule has the rules' runs, with\n"
        "the reason on standard error, or with --rules when a line failed; 2 when a rule\n"
        "does not parse, with its position.\n",
        OptionSpec{
            {"--from", "--gmt", "--rules"}, {"--json"}, 0, std::numeric_limits<std::size_t>::max()},
        RunImport};
    return verb;
}

}  // namespace schedconv::tool

// schedconv import --from cron|systemd [--gmt OFFSET] [--rules FILE|-] [--json] [RULE...]
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <schedconv/Interop.h>
#include <schedconv/SchedConv.h>
#include <nlohmann/json.hpp>

#include "cli/ExitStatus.h"
#include "cli/TimeText.h"
#include "cli/ValueParsing.h"
#include "cli/Verb.h"
#include "files/InputFile.h"
#include "files/LineReader.h"
#include "views/Diagnostics.h"
#include "views/JsonText.h"
#include "views/RecordJson.h"
#include "views/ZoneSuggestion.h"

namespace schedconv::tool {

namespace {

// Knows two of the library's formats; "rrule" is refused here like an unknown word. Each
// comparison tests for null first, so a missing option gets past both to the message of its own.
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

// Space and tab are what separates fields here; any other character belongs to a field.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A crontab line split into its rule and its command: the five time fields, or an @word, and
// what follows them.
struct CronLine {
    // Starts at the first character of the line, leading blanks and zone prefix included, so an
    // offset the library reports in the rule is also the offset in the line as given.
    std::string rule;
    std::string command;  // empty when the line holds only the rule
};

// Cuts by counting fields and does not judge them. "0 9 * * * /bin/true" gives the rule "0 9 * *
// *" (end is 9) and the command "/bin/true" (from 10). A line with too few fields, such as "0 9
// *", becomes all rule with no command, and refusing it is left to the import.
CronLine SplitCronLine(const std::string& line) {
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    // A zone named before the rule ("CRON_TZ=Europe/Berlin 0 9 * * *") belongs to the rule.
    std::size_t end = at;
    CSchedConvCronZone zone;
    // With a zone prefix the count of fields starts at the text after it; otherwise the prefix
    // would use up one of the five fields and the week-day would land in the command.
    if (FindSchedConvCronZone(line, zone)) {
        end = zone.m_Rest;
    }
    // "@daily /bin/true" has one field before its command. When nothing is left after the prefix,
    // the bounds test comes first, and the loop below has nothing to do.
    const std::size_t fields = end < line.size() && line[end] == '@' ? 1 : 5;
    for (std::size_t field = 0; field < fields && end < line.size(); ++field) {
        // Each round passes the blanks before a field and then the field, so end stops right
        // behind the last one and the blanks before the command belong to neither part.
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
    return {line.substr(0, end), line.substr(command)};
}

// A crontab line that sets a variable, "NAME=VALUE" or "NAME = VALUE" as cron daemons read
// it: its name and value, blanks around them taken off.
struct Setting {
    std::string name;
    std::string value;
};

// The setting a line holds, if the line is one: a name of letters, digits and underscores,
// then "=" with blanks either side. CRON_TZ is read as the library reads it: before a rule
// it is no setting but the rule's zone.
std::optional<Setting> SettingOf(const std::string& line) {
    CSchedConvCronZone zone;
    if (FindSchedConvCronZone(line, zone)) {
        // Text after the zone means the line is a rule with its own prefix; ImportFile then
        // handles it as a rule and the zone holds for that line alone.
        if (zone.m_Rest < line.size()) {
            return std::nullopt;  // CRON_TZ=Zone followed by a rule
        }
        return Setting{"CRON_TZ", line.substr(zone.m_Name, zone.m_NameLength)};
    }
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    // Remembers where the name starts; the loop below moves on to the first character that cannot
    // be in a name.
    const std::size_t name = at;
    while (at < line.size() &&
           (std::isalnum(static_cast<unsigned char>(line[at])) != 0 || line[at] == '_')) {
        ++at;
    }
    if (at == name || std::isdigit(static_cast<unsigned char>(line[name])) != 0) {
        return std::nullopt;
    }
    Setting setting{line.substr(name, at - name), {}};
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    // After the name and any blanks there has to be "=", so a line of plain words is no setting.
    if (at == line.size() || line[at] != '=') {
        return std::nullopt;
    }
    ++at;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    // Takes off blanks from the end, but not past the value's start: a value of nothing but blanks
    // becomes empty, while blanks inside, as in "a b", stay.
    std::size_t end = line.size();
    while (end > at && IsBlank(line[end - 1])) {
        --end;
    }
    setting.value = line.substr(at, end - at);
    return setting;
}

// The outcome of one import.
struct Imported {
    // On any other status the text is still empty and the result holds the reason and the place.
    int status = kExitSuccess;
    std::string text;
    CSchedConv schedule;
    // With --at, this is the result of the second import, judged from that instant; otherwise that
    // of the first, judged from now.
    CSchedConvImportResult result;
};

// The zone the rules are read in: --gmt's offset, --zone's name, or the machine's; and the
// instant their exactness is judged from.
struct RuleZone {
    // A null pointer means that the option was not given. The strings belong to someone else and
    // have to outlive this struct.
    const std::string* gmt = nullptr;
    // Holds scNoOffset while gmt is null; Import passes on both, so an offset of 0 is told apart
    // from no offset by the pointer.
    int gmtMin = scNoOffset;
    const std::string* name = nullptr;
    const std::string* at = nullptr;  // --at: the instant the rules' exactness is judged from
};

// The rules are taken by value because --zone is worked into them. The caller keeps the rules as
// given, so the rule index in the result has to be set back to match the caller's list before
// returning.
Imported Import(std::vector<std::string> rules, scRuleFormat format, const RuleZone& zone) {
    Imported imported;
    if (zone.name != nullptr) {
        // Cron takes the zone as a line of its own ahead of the rules: {"0 9 * * *"} becomes
        // {"CRON_TZ=Europe/Berlin", "0 9 * * *"}. Systemd has no such line, so there each event
        // gets the name at its end.
        if (format == scCronRules) {
            rules.insert(rules.begin(), "CRON_TZ=" + *zone.name);
        } else {
            for (std::string& rule : rules) {
                rule += " " + *zone.name;
            }
        }
    }
    // Anything but 0 is a refusal. The current time is the instant that exactness is judged from
    // unless --at replaces it below.
    if (ImportSchedConv(rules, format, zone.gmt != nullptr, zone.gmtMin, std::time(nullptr),
                        imported.schedule, imported.result) != 0) {
        // A rule that does not parse counts as a wrong command line (2), rules that parse but make
        // no single schedule as bad input (1).
        imported.status = imported.result.m_Status == scImportSyntax ? kExitUsage : kExitBadInput;
        // The names closest to a zone that names none, as wherever a zone is named.
        if (imported.result.m_Rule < rules.size() &&
            imported.result.m_Reason.find("zone") != std::string::npos) {
            // The index still refers to the list with --zone's line in it, so this has to run
            // before the index is lowered below. The branch is chosen by the word "zone" in the
            // library's reason, so its wording decides whether names are suggested.
            const std::string& rule = rules[imported.result.m_Rule];
            if (imported.result.m_Offset < rule.size()) {
                imported.result.m_Reason += DidYouMean(std::string_view(rule).substr(
                    imported.result.m_Offset, imported.result.m_Length));
            }
        }
        // With --zone, an error in the first cron rule comes back as index 1 and has to become 0,
        // or the report would name and show the wrong rule. Index 0 is the zone's own line and
        // cannot go lower.
        if (zone.name != nullptr && format == scCronRules && imported.result.m_Rule > 0) {
            --imported.result.m_Rule;  // the rules as given, without --zone's line
        }
        return imported;
    }
    imported.schedule.GetString(imported.text);
    if (zone.at != nullptr) {
        // --at is read in the zone the schedule is in, as the other verbs read their times,
        // and that zone is known only once the rules are read.
        CSchedConv schedule;
        // An empty Arguments is passed, so the schedule alone sets the clock on which a time
        // without an offset is read.
        const std::time_t from = ParseInstant("--at", *zone.at, Clock::For({}, imported.schedule));
        // Run again for its verdict on exactness; the schedule it fills is a local one that is
        // dropped, and imported.schedule stays the one from the first run.
        ImportSchedConv(rules, format, zone.gmt != nullptr, zone.gmtMin, from, schedule,
                        imported.result);
    }
    return imported;
}

// The note that the rules are not exact, on standard error after the text.
void ReportInexact(const CSchedConvImportResult& result) {
    if (!result.m_Exact) {
        // Sends the text out first, so the note appears after it when both streams share a
        // terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "schedconv: note: the rules are not exact: %s\n",
                     result.m_Note.c_str());
    }
}

// A fixed word for programs that read errors as JSON. It splits on the same status as the headline
// and the exit status, so the three agree.
const char* RefusalCheck(const CSchedConvImportResult& result) {
    return result.m_Status == scImportSyntax ? "rule-syntax" : "no-schedule";
}

std::string RefusalHeadline(const CSchedConvImportResult& result) {
    return result.m_Status == scImportSyntax ? "cannot read the rule"
                                             : "no single schedule runs at these times";
}

// Tells whether the result points at a place in one rule. A syntax error does; a refusal does when
// it has a length, while length 0 means that the rules as a set are refused and no rule or column
// is named.
bool OnePart(const CSchedConvImportResult& result) {
    return result.m_Status == scImportSyntax || result.m_Length > 0;
}

// Counts from 1 for people: with three rules, index 1 and offset 4 give "rule 2, column 5: ". A
// single rule needs no number, so just its column is named. The rules have to be the list that the
// result's index refers to, without the line that Import adds for --zone.
void ReportRefusal(const std::vector<std::string>& rules, const CSchedConvImportResult& result) {
    const bool onePart = OnePart(result);
    std::string where;
    if (onePart && rules.size() > 1) {
        where = "rule " + std::to_string(result.m_Rule + 1) + ", ";
    }
    if (onePart) {
        where += "column " + std::to_string(result.m_Offset + 1) + ": ";
    }
    // As JSON the column is also passed as a number, with 0 for none, and the excerpt is left out
    // because it would break up the JSON output.
    if (JsonErrors()) {
        ReportError(RefusalHeadline(result) + ": " + where + result.m_Reason, RefusalCheck(result),
                    onePart ? result.m_Offset + 1 : 0);
        return;
    }
    std::fprintf(stderr, "schedconv: %s: %s%s\n", RefusalHeadline(result).c_str(), where.c_str(),
                 result.m_Reason.c_str());
    // The index is checked before it is used to fetch the rule for the excerpt.
    if (onePart && result.m_Rule < rules.size()) {
        TextProblem problem;
        problem.message = result.m_Reason;
        problem.offset = result.m_Offset;
        problem.length = result.m_Length;
        WriteExcerpt(stderr, rules[result.m_Rule], problem);
    }
}

using Json = nlohmann::ordered_json;

// A rule without a command gives null instead of being left out, so the entry at index i belongs
// to rule i.
Json CommandsJson(const std::vector<std::string>& commands) {
    Json listed = Json::array();
    for (const std::string& command : commands) {
        listed.push_back(command.empty() ? Json() : Json(command));
    }
    return listed;
}

// The rules given on the command line, as one set.
int ImportArguments(const Arguments& arguments, scRuleFormat format, const RuleZone& zone) {
    std::vector<std::string> rules;
    std::vector<std::string> commands;
    for (const std::string& given : arguments.positional) {
        // For systemd this stays as it is: the whole argument is the rule and the command is
        // empty.
        CronLine line{given, {}};
        if (format == scCronRules) {
            line = SplitCronLine(given);
        }
        // Both lists grow together, one entry for each argument, so the notes on commands below
        // can number the rules by index.
        rules.push_back(line.rule);
        commands.push_back(line.command);
    }
    const Imported imported = Import(rules, format, zone);
    if (imported.status != kExitSuccess) {
        // A refusal prints nothing on standard output, so a script does not take an error for a
        // schedule text.
        ReportRefusal(rules, imported.result);
        return imported.status;
    }
    if (arguments.Has("--json")) {
        WriteJsonLine({{"record", RecordJson(imported.schedule)},
                       {"commands", CommandsJson(commands)},
                       {"exact", imported.result.m_Exact},
                       {"note", imported.result.m_Note}});
        return kExitSuccess;
    }
    std::printf("%s\n", imported.text.c_str());
    ReportInexact(imported.result);
    // Names what was dropped, so that a command does not vanish unnoticed. With JSON the same
    // commands are in the object and these notes are not printed.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!commands[i].empty()) {
            std::fflush(stdout);
            // One rule is called "the rule"; with several it is "rule 2" for index 1, the number
            // being put in by the second %s.
            std::fprintf(stderr, "schedconv: note: left out the command of %s%s: %s\n",
                         commands.size() > 1 ? "rule " : "the rule",
                         commands.size() > 1 ? std::to_string(i + 1).c_str() : "",
                         QuotedPart(commands[i]).c_str());
        }
    }
    return kExitSuccess;
}

// Whether a line of a rules file holds nothing: blank or a comment.
bool IsEmptyLine(std::string_view line) {
    // A # counts as a comment only when it is the first character after any blanks; further along
    // it stays part of the rule.
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    return at == line.size() || line[at] == '#';
}

// What a rules file held, for the summary.
struct FileTally {
    // Counts lines that gave a schedule; settings, blank lines and comments are in neither this
    // count nor the next.
    unsigned long long imported = 0;
    // Lines that are too long, rules that were refused and CRON_TZ lines with an unknown zone.
    unsigned long long failed = 0;
    // Commands of imported rules; the command of a refused rule is not counted, since that rule is
    // reported as a whole.
    unsigned long long commands = 0;
    std::vector<std::string> settings;  // left out, as written
};

// Where the lines of a rules file go: with --json one object a line; with --texts the texts
// alone on standard output and the rest on standard error; else all on standard output.
class FileReport {
public:
    FileReport(const InputFile& input, bool json, bool texts)
        : m_Input(input), m_Json(json), m_Texts(texts) {}

    // The text form prints the place and the text, then a second line if the rules are not exact.
    // In JSON the same facts go into one object.
    void Imported(unsigned long long line, const std::string& rule, const std::string& zone,
                  const std::string& command, const std::string& text, const CSchedConv& schedule,
                  const CSchedConvImportResult& result) {
        if (m_Json) {
            Write(line, rule, zone, command, {}, RecordJson(schedule), Json(), result.m_Exact,
                  result.m_Note);
            return;
        }
        // The bare text goes to standard output and is flushed, then Say puts the line with its
        // origin on standard error; without the flush the two streams could show up out of step on
        // a terminal.
        if (m_Texts) {
            std::printf("%s\n", text.c_str());
            std::fflush(stdout);
        }
        std::string note = Origin(line) + text;
        if (!command.empty()) {
            note += "  (command left out: " + QuotedPart(command) + ")";
        }
        Say(note);
        if (!result.m_Exact) {
            Say(Origin(line) + "note: the rules are not exact: " + result.m_Note);
        }
    }

    // The text form puts the message through Printable, as it may quote parts of the file. In JSON
    // "exact" and "note" are null, because a line without a schedule has no verdict on exactness.
    void Failed(unsigned long long line, const std::string& rule, const std::string& zone,
                const std::string& command, const std::string& setting, const std::string& message,
                const char* check) {
        if (m_Json) {
            Write(line, rule, zone, command, setting, Json(),
                  Json({{"message", message}, {"check", check}, {"column", Json()}}), Json(),
                  Json());
            return;
        }
        Say(Origin(line) + "error: " + Printable(message));
    }

    // A setting: CRON_TZ, which the rules after it take, or another, left out.
    void Set(unsigned long long line, const std::string& setting, bool leftOut) {
        // JSON has an object for each setting, taken or not, so a reader can follow the zone from
        // line to line. The text form mentions just those left out; a CRON_TZ that takes effect
        // prints nothing.
        if (m_Json) {
            Write(line, {}, {}, {}, setting, Json(), Json(), Json(), Json());
        } else if (leftOut) {
            Say(Origin(line) + "left out the setting " + QuotedPart(setting));
        }
    }

private:
    // Gives the "FILE:LINE: " start of each text line; the JSON objects carry the file as given
    // and the number in separate keys.
    std::string Origin(unsigned long long line) const {
        return m_Input.Name() + ":" + std::to_string(line) + ": ";
    }
    // With --texts standard output is kept for the schedule texts, so everything said about them
    // moves to standard error.
    void Say(const std::string& text) const {
        if (m_Texts) {
            std::fprintf(stderr, "%s\n", text.c_str());
        } else {
            std::printf("%s\n", text.c_str());
        }
    }
    // The one place where a line's object is put together, so schedules, errors and settings share
    // the same ten keys, with null for what does not apply.
    void Write(unsigned long long line, const std::string& rule, const std::string& zone,
               const std::string& command, const std::string& setting, const Json& record,
               const Json& error, const Json& exact, const Json& note) const {
        // Turns an empty string into null, so a reader tests for one value to learn that a line
        // has no rule, zone, command or setting.
        const auto orNull = [](const std::string& value) {
            return value.empty() ? Json() : Json(value);
        };
        WriteJsonLine({{"record", record},
                       {"file", m_Input.Given()},
                       {"line", line},
                       {"rule", orNull(rule)},
                       {"zone", orNull(zone)},
                       {"command", orNull(command)},
                       {"setting", orNull(setting)},
                       {"error", error},
                       {"exact", exact},
                       {"note", note}});
    }

    // A reference, so the input has to outlive the report; ImportFile declares the input first for
    // that reason.
    const InputFile& m_Input;
    // Tested before m_Texts in each method. RunImport refuses the two options together, so at most
    // one of them is set.
    bool m_Json;
    bool m_Texts;
};

// "FILE: 3 rules imported, 1 failed; left out 2 commands and 1 setting (SHELL=/bin/sh)"
void PrintFileSummary(const InputFile& input, const FileTally& tally) {
    // Adds an s for any number but 1, as in "1 rule" and "0 rules".
    const auto count = [](unsigned long long number, const char* what) {
        return std::to_string(number) + " " + what + (number == 1 ? "" : "s");
    };
    std::string summary = input.Name() + ": " + count(tally.imported, "rule") + " imported";
    if (tally.failed > 0) {
        summary += ", " + std::to_string(tally.failed) + " failed";
    }
    // Built apart from the summary, so "; left out" appears only when there is something to name,
    // and " and " only when both commands and settings were dropped.
    std::string leftOut;
    if (tally.commands > 0) {
        leftOut = count(tally.commands, "command");
    }
    if (!tally.settings.empty()) {
        std::string names;
        for (const std::string& setting : tally.settings) {
            names += (names.empty() ? "" : ", ") + Printable(setting);
        }
        leftOut += (leftOut.empty() ? "" : " and ") + count(tally.settings.size(), "setting") +
                   " (" + names + ")";
    }
    if (!leftOut.empty()) {
        summary += "; left out " + leftOut;
    }
    // The lines already printed go out before the summary, which is meant to come last.
    std::fflush(stdout);
    std::fprintf(stderr, "schedconv: %s\n", summary.c_str());
}

// Each line of a file its own rule, with its own result; a CRON_TZ= line sets the zone of
// the rules after it, as the same lines given as arguments do.
int ImportFile(const std::string& given, const Arguments& arguments, scRuleFormat format,
               const RuleZone& zone) {
    const bool json = arguments.Has("--json");
    InputFile input(given);
    if (!input.Open()) {
        return kExitUsage;
    }
    FileReport report(input, json, arguments.Has("--texts"));
    LineReader& reader = input.Lines([] { std::fflush(stdout); });
    Line line;
    unsigned long long number = 0;
    // Goes from success to bad input at the first failed line and is not set back by good lines
    // after it.
    int status = kExitSuccess;
    FileTally tally;
    std::string cronZone;  // the CRON_TZ in force, empty for none
    while (reader.Next(line)) {
        // The first piece of a line that is too long has been counted and reported; the rest of it
        // must not be read as rules.
        if (line.continued) {
            continue;
        }
        ++number;
        if (line.tooLong) {
            status = kExitBadInput;
            ++tally.failed;
            report.Failed(number, {}, cronZone, {}, {}, "the line is longer than 65536 bytes",
                          "line-too-long");
            continue;
        }
        // Comes after the count, so blank lines and comments still move the line number on.
        if (IsEmptyLine(line.text)) {
            continue;
        }
        // Settings are a matter of crontabs; with systemd a line such as A=b goes on to the import
        // and is judged as an event.
        if (format == scCronRules) {
            if (const std::optional<Setting> setting = SettingOf(std::string(line.text))) {
                const std::string written = setting->name + "=" + setting->value;
                // Other settings have no bearing on when a rule runs. They are listed for the
                // summary and do not count as failures.
                if (setting->name != "CRON_TZ") {
                    tally.settings.push_back(written);
                    report.Set(number, written, true);
                    continue;
                }
                // The library is asked by trial: after SetTimeZone, a null GetTimeZone() means
                // that the name is not known. An empty value is let through, as it names no zone
                // on purpose.
                CSchedConv probe;
                probe.SetTimeZone(setting->value.c_str());
                if (!setting->value.empty() && probe.GetTimeZone() == nullptr) {
                    status = kExitBadInput;
                    ++tally.failed;
                    report.Failed(number, {}, {}, {}, written,
                                  "CRON_TZ=: " + UnknownZone(setting->value), "time-zone");
                } else {
                    report.Set(number, written, false);
                }
                // Taken over even when the zone is unknown, so the rules after it are tried with
                // this value and not quietly read in an earlier zone. An empty value ends the
                // effect of earlier CRON_TZ lines, and --zone, if given, holds again.
                cronZone = setting->value;
                continue;
            }
        }
        CronLine split{std::string(line.text), {}};
        if (format == scCronRules) {
            split = SplitCronLine(std::string(line.text));
        }
        std::vector<std::string> rules;
        // A prefix of the line's own comes after the file's CRON_TZ and wins over it.
        CSchedConvCronZone ownZone;
        const bool prefixed = format == scCronRules && FindSchedConvCronZone(split.rule, ownZone);
        // A copy, because the changes below are for this line; the next line starts again from the
        // zone of the command line.
        RuleZone lineZone = zone;
        // The nearest zone wins: a prefix on the line itself, then the CRON_TZ line in force, then
        // --zone. Clearing the name keeps Import from adding --zone's line as well.
        if (prefixed) {
            lineZone.name = nullptr;
        } else if (!cronZone.empty()) {
            // Passed as a rule ahead of the real one, which shifts the index in the result by one.
            // That does no harm here, as the report names the line by its number in the file.
            rules.push_back("CRON_TZ=" + cronZone);
            lineZone.name = nullptr;
        }
        rules.push_back(split.rule);
        const Imported imported = Import(rules, format, lineZone);
        // One side of the choice is a temporary, so the reference is bound to a copy that lives
        // until the end of this round. It is empty for a rule with its own prefix, whose zone can
        // be read in the rule itself.
        const std::string& ruleZone = prefixed ? std::string() : cronZone;
        if (imported.status != kExitSuccess) {
            // Any refused line gives 1, even one that does not parse, which would give 2 as an
            // argument; Import's own status is used here only to tell success from failure.
            status = kExitBadInput;
            ++tally.failed;
            report.Failed(number, split.rule, ruleZone, split.command, {},
                          RefusalHeadline(imported.result) + ": " + imported.result.m_Reason,
                          RefusalCheck(imported.result));
            continue;
        }
        ++tally.imported;
        if (!split.command.empty()) {
            ++tally.commands;
        }
        report.Imported(number, split.rule, ruleZone, split.command, imported.text,
                        imported.schedule, imported.result);
    }
    // A read error outranks the lines' results, and no summary is printed, since its counts would
    // cover only part of the file.
    if (!input.Close()) {
        return kExitUsage;
    }
    // With JSON each line has its own object, so the counts are left to whoever reads them.
    if (!json) {
        PrintFileSummary(input, tally);
    }
    return status;
}

// Checks the options before any rule is read, so a wrong command line is refused without half a
// file's results on standard output.
int RunImport(const Arguments& arguments) {
    const scRuleFormat format = ParseFormat(arguments.Value("--from"));
    RuleZone zone;
    zone.gmt = arguments.Value("--gmt");
    // Parsed only when given; otherwise scNoOffset marks that there is none.
    zone.gmtMin = zone.gmt != nullptr ? ParseOffset(*zone.gmt) : scNoOffset;
    zone.name = arguments.Value("--zone");
    zone.at = arguments.Value("--at");
    if (zone.gmt != nullptr && zone.name != nullptr) {
        throw UsageError("--gmt and --zone both name the rules' zone; give one");
    }
    // The parsed value is dropped: a time without an offset depends on the schedule's zone, so
    // Import parses it again once that is known.
    if (zone.at != nullptr) {
        ParseInstant("--at", *zone.at);  // a malformed time is refused before any output
    }
    if (zone.name != nullptr) {
        // The same trial as for CRON_TZ lines. Caught here, an unknown name is reported once as a
        // fault of the option, and not again for each line of a file.
        CSchedConv probe;
        probe.SetTimeZone(zone.name->c_str());
        if (probe.GetTimeZone() == nullptr) {
            ReportError("option --zone: " + UnknownZone(*zone.name), "time-zone");
            return kExitBadInput;
        }
    }
    if (arguments.Has("--texts") && arguments.Has("--json")) {
        throw UsageError("--texts and --json both choose the output; give one");
    }
    const std::string* file = arguments.Value("--rules");
    // From here the two ways of giving rules part: a file is taken line by line, each with its own
    // result, while arguments are joined into one schedule.
    if (file != nullptr) {
        if (!arguments.positional.empty()) {
            throw UsageError("give the rules either as arguments or with --rules, not both");
        }
        return ImportFile(*file, arguments, format, zone);
    }
    // Reached without --rules, where --texts would have no lines to sort between the two streams.
    if (arguments.Has("--texts")) {
        throw UsageError("--texts goes with --rules FILE");
    }
    // The verb's table allows 0 arguments because --rules needs none, so a call with neither has
    // to be caught here.
    if (arguments.positional.empty()) {
        throw UsageError("missing argument: a RULE, or --rules FILE");
    }
    return ImportArguments(arguments, format, zone);
}

}  // namespace

// The counts 0 and the largest std::size_t leave the number of rules open; RunImport decides, from
// --rules, whether having none is an error.
const Verb& ImportVerb() {
    static const Verb verb{
        "import",
        "turn cron rules or systemd calendar events into one schedule text",
        "schedconv import --from cron|systemd [--gmt OFFSET | --zone NAME]\n"
        "       [--at TIME] [--json] RULE...\n"
        "       schedconv import --from cron|systemd [--gmt OFFSET | --zone NAME]\n"
        "       [--at TIME] [--json | --texts] --rules FILE|-",
        "Reads the rules as one set (the union of their runs) and prints the one schedule text\n"
        "whose runs are exactly theirs. Nothing is approximated: rules that no single schedule\n"
        "expresses are refused with the reason. A cron RULE may be a whole crontab line: the\n"
        "command after the five fields (or after @daily and the like) is left out, and named\n"
        "in a note on standard error (with --json, in \"commands\"). A cron rule after a\n"
        "CRON_TZ=ZONE rule, or with CRON_TZ=ZONE before its fields, is read in that zone and\n"
        "gives a schedule in it; a systemd event may end in a zone's name. Where a change of\n"
        "the zone's clock after --at makes the rules' engine run otherwise than the schedule,\n"
        "the text is still printed, with a note on standard error saying what differs.\n",
        {{"--from", "FORMAT",
          "the rules' language (not a time, unlike next --from): cron for\n"
          "five-field crontab rules such as \"*/20 8-16 * * 1-5\" or @daily,\n"
          "systemd for OnCalendar= values such as \"Mon..Fri *:0/20\""},
         {"--gmt", "OFFSET",
          "the fixed offset the rules are written in, +02:00, -05:30 or 0;\n"
          "the schedule gets that GMT offset. Without it, or --zone, the rules\n"
          "are read in this machine's local time and the schedule has no zone"},
         {"--zone", "NAME",
          "the named zone the rules are written in, such as Europe/Berlin: the\n"
          "schedule is in that zone (as CRON_TZ=NAME before cron rules)"},
         {"--at", "TIME",
          "judge from TIME, instead of now, whether the rules run exactly at the\n"
          "schedule's runs: @SECONDS, now, +2h, 2026-12-22 (midnight) or\n"
          "2026-12-22T08:00 in the schedule's zone, with Z or an offset such as\n"
          "+01:00 after it"},
         {"--rules", "FILE",
          "read one rule a line from FILE (- for standard input), each on its\n"
          "own, and print each line's result as FILE:LINE: TEXT or\n"
          "FILE:LINE: error: reason, then a summary on standard error. Blank\n"
          "lines and # comments are skipped; for cron, a CRON_TZ=ZONE line (or\n"
          "CRON_TZ = ZONE) sets the zone of the rules after it, and other\n"
          "settings such as SHELL=/bin/sh are named as left out"},
         {"--texts", nullptr,
          "with --rules: print the texts alone on standard output, one a line,\n"
          "so that they make a schedule file; where each came from, and the\n"
          "errors, go to standard error"},
         JsonOption("print {\"record\": {...}, \"commands\": [...], \"exact\": true or\n"
                    "false, \"note\": \"\" when exact}; with --rules one object a line\n"
                    "with \"file\", \"line\", \"rule\", \"zone\", \"command\", \"setting\",\n"
                    "\"record\", \"error\", \"exact\" and \"note\"")},
        "Exit status: 0 with the text; 1 when no single schedule has the rules' runs, or a\n"
        "zone is unknown, with the reason on standard error, or with --rules when a line\n"
        "failed; 2 when a rule does not parse, with its position.\n",
        0,
        std::numeric_limits<std::size_t>::max(),
        RunImport};
    return verb;
}

}  // namespace schedconv::tool

// What an operator meets first: a crontab migrated whole, times typed as they are thought of,
// a misspelt zone answered alike wherever it is named, and warnings only where a text
// misleads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The exit status expected when the tool understood its command line but found fault with a
// schedule, zone or rule. Options that do not go together are expected to give 2 instead.
constexpr int kBadInput = 1;

// Runs twice a day, at 08:00 and 08:30: the end of the window is not a run. In December Berlin is
// an hour ahead of UTC, so these are 07:00 and 07:30 UTC.
const char kBerlinMornings[] = "Every 30 minute(s), Mon - Fri, 08:00 - 09:00, Europe/Berlin";

// A newline at the end of the text adds no empty line, so the size of the result is the number of
// lines written.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Zones set by CRON_TZ lines (spaced or not) and prefixes, other settings, comments, @daily:
// every line is accounted for, each rule in the zone cron would run it in.
const char kCrontab[] =
    "# a crontab as operators write it\n"
    "SHELL=/bin/sh\n"
    "MAILTO = ops@example.com\n"
    "CRON_TZ=America/New_York\n"
    "0 9 * * 1-5 /usr/bin/report\n"
    "CRON_TZ = Asia/Tokyo\n"
    "*/15 8-17 * * * check-queue\n"
    "CRON_TZ=Europe/Berlin 30 6 * * * backup\n"
    "@daily rotate-logs\n"
    "CRON_TZ=\n"
    "0 12 * * 0 weekly\n";

// One text for each rule of kCrontab, in its order. A job run once a day becomes a 24-hour
// interval in a window of one minute. Hours 8-17 end at 18:00, since cron still runs at 17:45. The
// last rule names no zone because the empty CRON_TZ= before it ends the Tokyo setting.
const char* const kCrontabTexts[] = {
    "Every 24 hour(s), Mon - Fri, 09:00 - 09:01, America/New_York",
    "Every 15 minute(s), all week, 08:00 - 18:00, Asia/Tokyo",
    "Every 24 hour(s), all week, 06:30 - 06:31, Europe/Berlin",
    "Every 24 hour(s), all week, all day, Asia/Tokyo",
    "Every 24 hour(s), Sun, 12:00 - 12:01",
};

// Imports the same crontab three ways, as a report, as bare texts and as JSON, then sends each
// text out to cron and back.
TEST(ToolCrontab, ImportsWholeWithItsZones) {
    ToolInput input;
    input.stdinText = kCrontab;
    const ToolRun run = RunTool({"import", "--from", "cron", "--rules", "-"}, input);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out,
              "<stdin>:2: left out the setting \"SHELL=/bin/sh\"\n"
              "<stdin>:3: left out the setting \"MAILTO=ops@example.com\"\n"
              "<stdin>:5: Every 24 hour(s), Mon - Fri, 09:00 - 09:01, America/New_York  (command "
              "left out: \"/usr/bin/report\")\n"
              "<stdin>:7: Every 15 minute(s), all week, 08:00 - 18:00, Asia/Tokyo  (command left "
              "out: \"check-queue\")\n"
              "<stdin>:8: Every 24 hour(s), all week, 06:30 - 06:31, Europe/Berlin  (command "
              "left out: \"backup\")\n"
              "<stdin>:9: Every 24 hour(s), all week, all day, Asia/Tokyo  (command left out: "
              "\"rotate-logs\")\n"
              "<stdin>:11: Every 24 hour(s), Sun, 12:00 - 12:01  (command left out: \"weekly\")\n");
    // The two settings are SHELL and MAILTO; the CRON_TZ lines are applied and so do not count as
    // left out.
    EXPECT_EQ(run.err,
              "schedconv: <stdin>: 5 rules imported; left out 5 commands and 2 settings "
              "(SHELL=/bin/sh, MAILTO=ops@example.com)\n");

    // The texts alone make a schedule file that checks clean, strictly too.
    const ToolRun texts = RunTool({"import", "--from", "cron", "--rules", "-", "--texts"}, input);
    ASSERT_EQ(texts.status, 0) << texts.err;
    // Standard output must hold the texts and nothing else, since it is fed to check below; the
    // remarks on what was left out go to standard error.
    EXPECT_EQ(Lines(texts.out),
              std::vector<std::string>(std::begin(kCrontabTexts), std::end(kCrontabTexts)));
    EXPECT_THAT(texts.err, HasSubstr("<stdin>:5: Every 24 hour(s), Mon - Fri"));
    ToolInput file;
    file.stdinText = texts.out;
    const ToolRun checked = RunTool({"check", "--strict"}, file);
    EXPECT_EQ(checked.status, 0) << checked.out;

    // Two output forms at once are a usage mistake, and so is --texts for a rule given without
    // --rules.
    EXPECT_EQ(
        RunTool({"import", "--from", "cron", "--rules", "-", "--texts", "--json"}, input).status,
        2);
    EXPECT_EQ(RunTool({"import", "--from", "cron", "--texts", "0 9 * * *"}).status, 2);
    // With --json every line that is not blank or a comment has its object.
    const ToolRun json = RunTool({"import", "--from", "cron", "--rules", "-", "--json"}, input);
    ASSERT_EQ(json.status, 0);
    const std::vector<std::string> objects = Lines(json.out);
    ASSERT_EQ(objects.size(), 10u);
    const auto zoneLine = nlohmann::json::parse(objects[2]);
    EXPECT_EQ(zoneLine["setting"], "CRON_TZ=America/New_York");
    const auto ruleLine = nlohmann::json::parse(objects[3]);
    EXPECT_EQ(ruleLine["zone"], "America/New_York");
    EXPECT_EQ(ruleLine["record"]["timeZone"], "America/New_York");

    // Each text exported to cron imports back as itself.
    for (const char* text : kCrontabTexts) {
        const ToolRun exported = RunTool({"export", "--to", "cron", text});
        ASSERT_EQ(exported.status, 0) << text << exported.err;
        // All lines of one export go into a single import, each as its own argument, and must come
        // back as one text. The comparison covers the whole output, so an extra rule or remark on
        // standard output would fail it.
        std::vector<std::string> back = {"import", "--from", "cron"};
        for (const std::string& rule : Lines(exported.out)) {
            back.push_back(rule);
        }
        const ToolRun imported = RunTool(back);
        EXPECT_EQ(imported.status, 0) << text << imported.err;
        EXPECT_EQ(imported.out, std::string(text) + "\n") << exported.out;
    }
}

TEST(ToolCrontab, AnUnknownZoneIsAnErrorNamingTheLine) {
    struct Case {
        const char* crontab;
        const char* error;
    };
    const Case cases[] = {
        {"CRON_TZ=Europe/Berln\n0 9 * * *\n",
         "<stdin>:1: error: CRON_TZ=: unknown time zone \"Europe/Berln\"; did you mean "
         "Europe/Berlin?\n"},
        {"CRON_TZ=../../etc/passwd\n0 9 * * *\n",
         "<stdin>:1: error: CRON_TZ=: unknown time zone \"../../etc/passwd\"\n"},
        {"CRON_TZ=Europe/Berln 0 9 * * *\n", "<stdin>:1: error: "},
    };
    for (const Case& c : cases) {
        ToolInput input;
        input.stdinText = c.crontab;
        const ToolRun run = RunTool({"import", "--from", "cron", "--rules", "-"}, input);
        EXPECT_EQ(run.status, kBadInput) << c.crontab;
        // In a --rules import the error stands on standard output, in the report by line; standard
        // error has the summary.
        EXPECT_THAT(run.out, HasSubstr(c.error)) << c.crontab;
        EXPECT_THAT(run.err, HasSubstr("failed")) << c.crontab;
    }
}

// A misspelt zone: the same words and exit status wherever it is named.
TEST(ToolZoneNames, AMisspeltZoneIsAnsweredAlikeEverywhere) {
    // The zone is named in turn inside the schedule text, by --tz, by --zone of make, by a CRON_TZ
    // line given as an argument, and by --zone of both imports.
    const std::vector<std::vector<std::string>> commands = {
        {"show", "Every 5 minute(s), Mon, all day, Europe/Berln"},
        {"show", "Every 5 minute(s), Mon, all day", "--tz", "Europe/Berln"},
        {"make", "--every", "5", "--days", "Mon", "--window", "all-day", "--zone", "Europe/Berln"},
        {"import", "--from", "cron", "CRON_TZ=Europe/Berln", "0 9 * * *"},
        {"import", "--from", "cron", "--zone", "Europe/Berln", "0 9 * * *"},
        {"import", "--from", "systemd", "--zone", "Europe/Berln", "*-*-* 9:00"},
    };
    for (const auto& command : commands) {
        const ToolRun run = RunTool(command);
        EXPECT_EQ(run.status, kBadInput) << command.back() << ": " << run.err;
        // These runs have no report by line, so the message is expected on standard error.
        EXPECT_THAT(run.err, HasSubstr("unknown time zone \"Europe/Berln\""));
        EXPECT_THAT(run.err, HasSubstr("did you mean Europe/Berlin?")) << command.back();
    }
}

// A systemd event's own zone, named by the event: the same answer once the import names the
// zone it does not know.
TEST(ToolZoneNames, ASystemdEventsUnknownZoneIsAnsweredAlike) {
    const ToolRun run = RunTool({"import", "--from", "systemd", "*-*-* 9:00 Europe/Berln"});
    EXPECT_EQ(run.status, kBadInput) << run.err;
    EXPECT_THAT(run.err, HasSubstr("unknown time zone \"Europe/Berln\""));
    EXPECT_THAT(run.err, HasSubstr("did you mean Europe/Berlin?"));
}

// show --at tells the zone as it is at that instant, not as it is now.
TEST(ToolShowAt, TheZoneAsItIsThen) {
    // The window is 08:00 to 17:00 in New York. In July the zone is four hours behind UTC, so it
    // opens at 12:00 UTC and closes at 21:00.
    const char text[] = "Every 1 hour(s), Mon - Fri, 08:00 - 17:00, America/New_York";
    const ToolRun summer = RunTool({"show", text, "--at", "2027-07-01T12:00Z"});
    ASSERT_EQ(summer.status, 0) << summer.err;
    EXPECT_THAT(summer.out, HasSubstr("zone      America/New_York, then UTC-04:00; next change "
                                      "2027-11-07 06:00 UTC\n"));
    EXPECT_THAT(summer.out, HasSubstr("local     Monday (2) to Friday (6), 12:00 to 21:00\n"));
    const ToolRun json = RunTool({"show", text, "--at", "2027-07-01T12:00Z", "--json"});
    const auto view = nlohmann::json::parse(json.out);
    // Offsets are in minutes, negative west of Greenwich: -240 is UTC-04:00.
    EXPECT_EQ(view["timeZoneOffset"], -240);
    EXPECT_EQ(view["nextZoneChange"], 1825567200);  // 2027-11-07 06:00 UTC
    // Minutes after midnight: 08:00 + 240 minutes = 720.
    EXPECT_EQ(view["local"]["startMin"], 12 * 60);
    // The same schedule asked about in December: the offset is now -300, which moves the start to
    // 480 + 300 = 780 minutes, 13:00.
    const auto winter =
        nlohmann::json::parse(RunTool({"show", text, "--at", "2027-12-01T12:00Z", "--json"}).out);
    EXPECT_EQ(winter["timeZoneOffset"], -300);
    EXPECT_EQ(winter["local"]["startMin"], 13 * 60);
}

// check --strict warns where a text misleads: a whole day or a long span that runs once.
TEST(ToolCheckStrict, WarnsOnlyWhereTheTextMisleads) {
    struct Case {
        const char* text;
        bool warns;
    };
    // An interval longer than the window is not enough for a warning: every 2 hours within half an
    // hour stays quiet, while every 5 hours within one hour warns. The one-minute windows are the
    // form a cron import gives a daily job, so warning there would flag every such import.
    const Case cases[] = {
        {"Every 24 hour(s), all week, 09:00 - 09:01", false},  // a daily job from cron
        {"Every 24 hour(s), Mon - Fri, 09:00 - 09:01, Europe/Berlin", false},
        {"Every 2 hour(s), Mon, 08:00 - 08:30", false},
        {"Every 48 hour(s), Mon, all day", true},
        {"Every 5 hour(s), Mon, 08:00 - 09:00", true},
        {"Every 168 hour(s), Mon - Fri, all day", true},
    };
    for (const Case& c : cases) {
        ToolInput input;
        input.stdinText = std::string(c.text) + "\n";
        const ToolRun run = RunTool({"check", "--strict"}, input);
        EXPECT_EQ(run.status, c.warns ? kBadInput : 0) << c.text << "\n" << run.out;
        // Either phrase counts as the warning. The left side is true when neither is found, which
        // must agree with the case not warning.
        EXPECT_EQ(run.out.find("long-interval") == std::string::npos &&
                      run.out.find("longer than its span") == std::string::npos,
                  !c.warns)
            << run.out;
        // A span of one minute has to be worded in the singular.
        EXPECT_THAT(run.out, Not(HasSubstr("1 minutes")));
    }
    // The text that check --strict lets pass still gets a remark from show, which informs without
    // failing.
    const ToolRun show = RunTool({"show", "Every 24 hour(s), all week, 09:00 - 09:01"});
    EXPECT_THAT(show.out, HasSubstr("(the interval is longer than the span of 1 minute)\n"));
}

// The start matters because 7 minutes do not divide the day evenly. Counted from 00:00 the runs
// near the typed start are at 07:56 and 08:03, with none at 08:00. The remark is expected from a
// plain check, without --strict.
TEST(ToolCheckStrict, AWindowReadAsTheWholeDaySaysWhenItRuns) {
    ToolInput input;
    input.stdinText = "Every 7 minute(s), Mon, 08:00 - 07:59\n";
    const ToolRun run = RunTool({"check"}, input);
    EXPECT_THAT(run.out, HasSubstr("the window 08:00 - 07:59 is the whole day, so it runs from "
                                   "00:00, not 08:00"));
}

// Times as the operator types them, read in the zone in use: the schedule's own by default.
TEST(ToolTimes, TheFormsAnOperatorTypes) {
    struct Case {
        std::vector<std::string> options;
        long long from;  // the epoch "from" names
    };
    // 2026-12-18 00:00 in Berlin is 2026-12-17 23:00 UTC.
    const Case cases[] = {
        {{"--from", "2026-12-18"}, 1797548400},
        {{"--from", "2026-12-18", "--utc"}, 1797552000},
        {{"--from", "2026-12-18T08:00+0545"}, 1797552000 + 8 * 3600 - 345 * 60},
        {{"--from", "2026-12-18T08:00+05"}, 1797552000 + 3 * 3600},
        {{"--from", "2026-12-18T08:00-05:00"}, 1797552000 + 13 * 3600},
        {{"--from", "2026-12-18T08:00"}, 1797552000 + 7 * 3600},
        {{"--from", "@1797552000"}, 1797552000},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"next", kBerlinMornings, "-n", "1", "--json"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ToolRun run = RunTool(arguments);
        ASSERT_EQ(run.status, 0) << c.options[1] << ": " << run.err;
        // Looks at how the tool read the start, not at the run it found, so the schedule matters
        // here for its zone alone.
        EXPECT_EQ(nlohmann::json::parse(run.out)["from"]["epoch"], c.from) << c.options[1];
    }
    // The forms relative to now: within the seconds the runs take.
    const long long now = static_cast<long long>(std::time(nullptr));
    const struct {
        const char* value;
        long long offset;
    } relative[] = {{"now", 0}, {"+2h", 7200}, {"-1d", -86400}, {"+1h30min", 5400}};
    for (const auto& r : relative) {
        const ToolRun run =
            RunTool({"next", kBerlinMornings, "-n", "1", "--from", r.value, "--json"});
        ASSERT_EQ(run.status, 0) << r.value << ": " << run.err;
        const long long from = nlohmann::json::parse(run.out)["from"]["epoch"];
        EXPECT_NEAR(static_cast<double>(from - now), static_cast<double>(r.offset), 30.0)
            << r.value;
    }
    // today and tomorrow are midnights in the zone in use, a day apart.
    const auto midnight = [](const char* day) {
        return nlohmann::json::parse(RunTool({"next", "Every 5 minute(s), Mon, all day, GMT+05:45",
                                              "-n", "1", "--from", day, "--json"})
                                         .out)["from"];
    };
    const auto today = midnight("today");
    const auto tomorrow = midnight("tomorrow");
    EXPECT_EQ(tomorrow["epoch"].get<long long>() - today["epoch"].get<long long>(), 86400);
    EXPECT_THAT(today["local"].get<std::string>(), HasSubstr("T00:00:00+05:45"));
    EXPECT_LE(today["epoch"].get<long long>(), now);
}

// One instant in three zones: 07:00 UTC is 08:00 in Berlin and 02:00 in New York, the zone the
// tool's environment names. Without an option the schedule's zone wins over that one. The UTC time
// in brackets stays the same throughout.
TEST(ToolTimes, RunsShowInTheSchedulesZoneUnlessAskedOtherwise) {
    ToolInput newYork;
    newYork.tz = "America/New_York";
    const struct {
        const char* option;
        const char* first;
    } cases[] = {
        {nullptr, "2026-12-18 Fri 08:00 +0100  (2026-12-18 07:00 UTC)\n"},
        {"--local", "2026-12-18 Fri 02:00 -0500  (2026-12-18 07:00 UTC)\n"},
        {"--utc", "2026-12-18 Fri 07:00 +0000  (2026-12-18 07:00 UTC)\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"next", kBerlinMornings, "-n",
                                              "1",    "--from",        "2026-12-18T06:00Z"};
        // The first case passes no option, to show the default.
        if (c.option != nullptr) {
            arguments.emplace_back(c.option);
        }
        const ToolRun run = RunTool(arguments, newYork);
        EXPECT_EQ(run.out, c.first) << (c.option != nullptr ? c.option : "default");
    }
    // The two options name different zones for the same output, so together they are a usage
    // mistake.
    EXPECT_EQ(RunTool({"next", kBerlinMornings, "--local", "--utc"}).status, 2);
}

// The start is left out and the end is included. From 07:00Z, which is 08:00 in Berlin, the first
// run listed is 08:30, and the run at the --until time closes the list. Written without an offset,
// --until is read in the schedule's zone.
TEST(ToolTimes, UntilEndsTheListing) {
    const ToolRun next = RunTool(
        {"next", kBerlinMornings, "--from", "2026-12-18T07:00Z", "--until", "2026-12-21 08:30"});
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.out,
              "2026-12-18 Fri 08:30 +0100  (2026-12-18 07:30 UTC)\n"
              "2026-12-21 Mon 08:00 +0100  (2026-12-21 07:00 UTC)\n"
              "2026-12-21 Mon 08:30 +0100  (2026-12-21 07:30 UTC)\n");
    // Going back, --until is the earlier end: from Monday 08:00 the list reaches Friday 08:30 and
    // stops before Friday 08:00.
    const ToolRun prev = RunTool(
        {"prev", kBerlinMornings, "--from", "2026-12-21T07:00Z", "--until", "2026-12-18 08:30"});
    EXPECT_EQ(prev.out, "2026-12-18 Fri 08:30 +0100  (2026-12-18 07:30 UTC)\n");
    // No run up to --until: an empty list, not a failure.
    const ToolRun none = RunTool(
        {"next", kBerlinMornings, "--from", "2026-12-19", "--until", "2026-12-20", "--json"});
    EXPECT_EQ(none.status, 0);
    EXPECT_TRUE(nlohmann::json::parse(none.out)["runs"].empty());
}

// The same mornings written for cron and for systemd must give one and the same text, with the
// zone by name both in the text and in the field of its own.
TEST(ToolImportZone, ZoneBesideGmtAndTheRecordKeepsIt) {
    for (const std::vector<std::string>& rules :
         {std::vector<std::string>{"--from", "cron", "0,30 8 * * 1-5"},
          std::vector<std::string>{"--from", "systemd", "Mon..Fri *-*-* 8:00,30"}}) {
        std::vector<std::string> arguments = {"import", "--zone", "Europe/Berlin", "--json"};
        arguments.insert(arguments.end(), rules.begin(), rules.end());
        const ToolRun run = RunTool(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto record = nlohmann::json::parse(run.out)["record"];
        EXPECT_EQ(record["text"], kBerlinMornings);
        EXPECT_EQ(record["timeZone"], "Europe/Berlin");
    }
    // A named zone and a fixed offset for the same rule contradict each other, even where both
    // mean UTC, so the pair is refused as a usage mistake.
    EXPECT_EQ(
        RunTool({"import", "--from", "cron", "--zone", "UTC", "--gmt", "0", "0 9 * * *"}).status,
        2);
}

}  // namespace

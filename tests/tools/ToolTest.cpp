// The schedconv program, run as a user runs it: what each verb prints, its messages and its
// exit statuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JsonCheck.h"
#include "RunTool.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kBadInput = 1;
constexpr int kUsage = 2;

const char kExample[] = "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00";

TEST(ToolShow, PrintsTheFieldsAndTheLocalView) {
    // TZ "<+03>-3" is a zone three hours east of UTC without daylight saving: bias -180.
    ToolInput input;
    input.tz = "<+03>-3";
    const ToolRun run = RunTool({"show", kExample}, input);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "schedule  Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00\n"
              "interval  every 5 minutes\n"
              "days      Monday (2) to Friday (6)\n"
              "window    08:00 to 17:00\n"
              "zone      GMT+02:00\n"
              "local     Monday (2) to Friday (6), 09:00 to 18:00\n"
              "          (local bias -180 minutes: local time is UTC+03:00)\n");
}

TEST(ToolShow, LocalViewMovesDaysAcrossMidnight) {
    // Monday 01:00 at GMT+02:00 is Sunday 23:00 in UTC.
    const ToolRun run =
        RunTool({"show", "Every 1:30 hour(s), Mon - Fri, 01:00 - 17:00, GMT+02:00"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("interval  every 90 minutes (1:30 hours)\n"));
    EXPECT_THAT(run.out, HasSubstr("local     Sunday (1) to Thursday (5), 23:00 to 15:00\n"));
}

TEST(ToolShow, ScheduleInLocalTimeHasNoLocalView) {
    const ToolRun run = RunTool({"show", "  Every 2 hour(s),all week,all day  "});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "schedule  Every 2 hour(s), all week, all day\n"
              "interval  every 120 minutes (2 hours)\n"
              "days      Monday (2) to Sunday (1), the whole week\n"
              "window    00:00 to 24:00, the whole day\n"
              "zone      local time\n");
}

TEST(ToolShow, JsonHoldsTheLibraryNumbersAndTheLocalView) {
    ToolInput input;
    input.tz = "<+03>-3";
    const ToolRun run = RunTool({"show", kExample, "--json"}, input);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = ParseJson(run.out);
    ASSERT_TRUE(json) << run.out;
    EXPECT_EQ((*json)["text"].text, kExample);
    EXPECT_EQ((*json)["freq"].number, 5);
    EXPECT_EQ((*json)["startDay"].number, 2);
    EXPECT_EQ((*json)["endDay"].number, 6);
    EXPECT_EQ((*json)["startMin"].number, 480);
    EXPECT_EQ((*json)["endMin"].number, 1020);
    EXPECT_TRUE((*json)["gmtTime"].boolean);
    EXPECT_EQ((*json)["gmtMin"].number, 120);
    EXPECT_EQ((*json)["localBias"].number, -180);
    const JsonValue& local = (*json)["local"];
    EXPECT_EQ(local["startDay"].number, 2);
    EXPECT_EQ(local["endDay"].number, 6);
    EXPECT_EQ(local["startMin"].number, 540);
    EXPECT_EQ(local["endMin"].number, 1080);
}

TEST(ToolShow, JsonWithoutOffsetHasNullLocalView) {
    const ToolRun run = RunTool({"show", "--json", "Every 5 minute(s), Tue, 22:00 - 06:00"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = ParseJson(run.out);
    ASSERT_TRUE(json) << run.out;
    EXPECT_FALSE((*json)["gmtTime"].boolean);
    EXPECT_EQ((*json)["gmtMin"].number, -721);
    EXPECT_EQ((*json)["local"].type, JsonValue::Type::kNull);
    EXPECT_EQ((*json)["startDay"].number, 3);
    EXPECT_EQ((*json)["endMin"].number, 360);
}

struct MakeCase {
    std::vector<std::string> arguments;
    const char* text;
};

TEST(ToolMake, PrintsTheLibrarysText) {
    const MakeCase cases[] = {
        {{"--every", "90", "--days", "Mon-Fri", "--window", "08:00-17:00", "--gmt", "+02:00"},
         "Every 1:30 hour(s), Mon - Fri, 08:00 - 17:00, GMT+02:00"},
        {{"--every", "5", "--days", "2-6", "--window", "all-day"},
         "Every 5 minute(s), Mon - Fri, all day"},
        {{"--every", "120", "--days", "tuesday", "--window", "22:00-06:00", "--gmt", "-05:30"},
         "Every 2 hour(s), Tue, 22:00 - 06:00, GMT-05:30"},
        {{"--every=60", "--days=all-week", "--window=00:00-24:00", "--gmt=0"},
         "Every 1 hour(s), all week, all day, GMT"},
        {{"--days", "Sat-Sun", "--window", "8:30 - 9:15", "--every", "10080"},
         "Every 168 hour(s), Sat - Sun, 08:30 - 09:15"},
    };
    for (const MakeCase& c : cases) {
        std::vector<std::string> arguments{"make"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 0) << c.text << "\n" << run.err;
        EXPECT_EQ(run.out, std::string(c.text) + "\n");
        // What make writes, show reads back.
        EXPECT_EQ(RunTool({"show", c.text}).status, 0) << c.text;
    }
}

struct ErrorCase {
    std::vector<std::string> arguments;
    int status;
    const char* message;  // part of standard error
};

TEST(ToolErrors, NameWhatWasWrongWithTheRightStatus) {
    const ErrorCase cases[] = {
        // Usage errors.
        {{}, kUsage, "schedconv: missing verb\nUsage: schedconv"},
        {{"bogus"}, kUsage, "unknown verb \"bogus\""},
        {{"show"}, kUsage, "missing argument\nUsage: schedconv show TEXT [--json]"},
        {{"show", kExample, "--frobnicate"}, kUsage, "unknown option \"--frobnicate\""},
        {{"show", kExample, "extra"}, kUsage, "unexpected argument \"extra\""},
        {{"make", "--every", "5", "--days", "Mon"}, kUsage, "missing option --window"},
        {{"make", "--every", "5", "--every", "6"}, kUsage, "option --every is given twice"},
        {{"make", "--every"}, kUsage, "option --every needs a value"},
        {{"make", "--every", "abc", "--days", "Mon", "--window", "all-day"},
         kUsage,
         "option --every cannot take \"abc\": expected a number of minutes"},
        {{"make", "--every", "5", "--days", "Fry", "--window", "all-day"},
         kUsage,
         "option --days cannot take \"Fry\""},
        {{"make", "--every", "5", "--days", "Mon", "--window", "8-17"},
         kUsage,
         "option --window cannot take \"8-17\""},
        {{"make", "--every", "5", "--days", "Mon", "--window", "all-day", "--gmt", "2"},
         kUsage,
         "option --gmt cannot take \"2\""},
        {{"check", "/nonexistent/schedules.txt"}, kUsage, "cannot open \"/nonexistent/"},
        // Values out of range.
        {{"make", "--every", "0", "--days", "Mon", "--window", "all-day"},
         kBadInput,
         "cannot make a schedule: the interval is 0 minutes, expected 1 to 10080 (one week)"},
        {{"make", "--every", "99999999999", "--days", "Mon", "--window", "all-day"},
         kBadInput,
         "the interval is 2147483647 minutes"},
        {{"make", "--every", "5", "--days", "2-9", "--window", "all-day"},
         kBadInput,
         "the last day is 9, expected 1 (Sunday) to 7 (Saturday)"},
        {{"make", "--every", "5", "--days", "Mon", "--window", "25:00-26:00"},
         kBadInput,
         "the window starts at 25:00 (minute 1500), expected 00:00 to 24:00; "
         "the window ends at 26:00 (minute 1560)"},
        {{"make", "--every", "5", "--days", "Mon", "--window", "all-day", "--gmt", "+14:00"},
         kBadInput,
         "the GMT offset is +14:00 (840 minutes), expected -12:00 to +13:00"},
        {{"show", "Every 0 minute(s), Mon, 08:00 - 26:00"},
         kBadInput,
         "schedconv: the schedule text holds values out of range: the interval is 0 minutes, "
         "expected 1 to 10080 (one week); the window ends at 26:00 (minute 1560)"},
    };
    for (const ErrorCase& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        const std::string context = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(run.status, c.status) << context << ": " << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << context;
        EXPECT_EQ(run.out, "") << context;
        // Without --verbose no assertion report reaches the user.
        EXPECT_THAT(run.err, Not(HasSubstr("QUARN"))) << context;
    }
}

TEST(ToolErrors, VerbosePassesTheAssertionReportOn) {
    const ToolRun quiet = RunTool({"show", "Every 5 minute(s), Mon - Fry, all day"});
    EXPECT_THAT(quiet.err, Not(HasSubstr("QUARN ASSRETION FAILED")));
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--verbose", "show", "Every 5 minute(s), Mon - Fry, all day"},
             {"show", "--verbose", "Every 5 minute(s), Mon - Fry, all day"}}) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, kBadInput);
        EXPECT_THAT(run.err, HasSubstr("QUARN ASSRETION FAILED"));
        EXPECT_THAT(run.err, HasSubstr("unknown day name \"Fry\""));
    }
}

struct CaretCase {
    const char* text;
    const char* message;  // the first line, after "schedconv: cannot read the schedule text: "
    const char* caret;    // the third line
};

TEST(ToolShow, CaretMarksTheRefusedPart) {
    const CaretCase cases[] = {
        {"Every 5 minute(s), Mon - Fry, all day", "unknown day name \"Fry\"",
         "                           ^~~"},
        {"Every 5 minute(s), Fry - Mon, all day", "unknown day name \"Fry\"",
         "                     ^~~"},
        {"  every 5 minute(s), Mon, all day",
         "unknown interval \"every 5 minute(s)\": expected every N minutes, every N hours or "
         "every H:MM hours",
         "    ^~~~~~~~~~~~~~~~~"},
        {"Every 5 minute(s),  Mon-Fri , all day",
         "day name \"Mon-Fri\" is not as long as the day names", "                      ^~~~~~~"},
        {"Every 5 minute(s), Mon- Fri, all day",
         "unknown day field \"Mon- Fri\": expected a day name, a range of two day names, or the "
         "whole week",
         "                     ^~~~~~~~"},
        {"Every 5 minute(s), Mon, 8 - 17",
         "unknown daily window \"8 - 17\": expected a time range HH:MM - HH:MM or the whole day",
         "                          ^~~~~~"},
        {"Every 5 minute(s), Mon, all day, GMT+2",
         "unknown GMT field \"GMT+2\": expected GMT alone or with an offset such as +02:00 or "
         "-05:30",
         "                                   ^~~~~"},
        {"Every 5 minute(s), Mon, all day,",
         "missing GMT field: expected GMT alone or with an offset such as +02:00 or -05:30",
         "                                  ^"},
        {"Every 5 minute(s)", "expected a field delimiter after the interval, then the days",
         "                   ^"},
        {"Every 5 minute(s), Mon",
         "expected a field delimiter after the days, then the daily window",
         "                        ^"},
        {"Invalid schedule data", "the text stands for an invalid schedule and holds none",
         "  ^~~~~~~~~~~~~~~~~~~~~"},
    };
    for (const CaretCase& c : cases) {
        const ToolRun run = RunTool({"show", c.text});
        EXPECT_EQ(run.status, kBadInput) << c.text;
        EXPECT_EQ(run.out, "") << c.text;
        const std::string expected = std::string("schedconv: cannot read the schedule text: ") +
                                     c.message + "\n  " + c.text + "\n" + c.caret + "\n";
        EXPECT_EQ(run.err.substr(0, expected.size()), expected) << c.text;
    }
}

TEST(ToolShow, ControlBytesAreShownEscapedAndTheCaretFollows) {
    // "M\x1bn" is three bytes shown as six columns; the escape never reaches the terminal.
    const ToolRun run = RunTool({"show", "Every 5 minute(s), M\x1bn, all day"});
    EXPECT_EQ(run.status, kBadInput);
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    EXPECT_THAT(run.err, HasSubstr("unknown day name \"M\\x1bn\"\n"
                                   "  Every 5 minute(s), M\\x1bn, all day\n"
                                   "                     ^~~~~~\n"));
}

const char kCheckFile[] =
    "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00\n"
    "Every 5 minute(s), Mon - Fry, all day\n"
    "Every 1:30 hour(s), all week, all day\r\n"
    "\n"
    "Every 0 minute(s), Mon, all day\n"
    "Every 5 minute(s), Mon, all day, GMT+2";  // no line end at the end of the file

const char kCheckReport[] =
    ":2:26: unknown day name \"Fry\"\n"
    "  Every 5 minute(s), Mon - Fry, all day\n"
    "                           ^~~\n"
    "%:4:1: expected a field delimiter after the interval, then the days\n"
    "  \n"
    "  ^\n"
    "%:5:1: out of range: the interval is 0 minutes, expected 1 to 10080 (one week)\n"
    "  Every 0 minute(s), Mon, all day\n"
    "%:6:34: unknown GMT field \"GMT+2\": expected GMT alone or with an offset such as +02:00 "
    "or -05:30\n"
    "  Every 5 minute(s), Mon, all day, GMT+2\n"
    "                                   ^~~~~\n"
    "%: 4 of 6 lines failed\n";

// The report with every "%" and the start replaced by the file's name.
std::string ReportFor(const std::string& name) {
    std::string report = name + kCheckReport;
    for (std::size_t at = report.find('%'); at != std::string::npos; at = report.find('%')) {
        report.replace(at, 1, name);
    }
    return report;
}

TEST(ToolCheck, ReportsEachFailedLineWithItsPlace) {
    const std::string path = WriteScratchFile("schedules.txt", kCheckFile);
    const ToolRun run = RunTool({"check", path});
    EXPECT_EQ(run.status, kBadInput);
    EXPECT_EQ(run.out, ReportFor(path));
    EXPECT_EQ(run.err, "");
}

TEST(ToolCheck, ReadsStandardInputWithoutFileOrWithDash) {
    ToolInput input;
    input.stdinText = kCheckFile;
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"check"}, {"check", "-"}}) {
        const ToolRun run = RunTool(arguments, input);
        EXPECT_EQ(run.status, kBadInput);
        EXPECT_EQ(run.out, ReportFor("<stdin>"));
    }
}

TEST(ToolCheck, AllGoodLinesPass) {
    ToolInput input;
    input.stdinText =
        "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00\n"
        "Every 2 hour(s), Sat, all day, GMT\n";
    const ToolRun run = RunTool({"check"}, input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "<stdin>: 2 lines, all read\n");
}

TEST(ToolCheck, RefusesWhatTheLibraryCannotSee) {
    ToolInput input;
    // A NUL byte would end the text the library reads, so the part after it goes unchecked.
    input.stdinText = std::string("Every 5 minute(s), Mon, all day", 31) + std::string(1, '\0') +
                      "garbage\n" + std::string(70000, 'x') + "\n" +
                      "Every 5 minute(s), Mon, all day\n";
    const ToolRun run = RunTool({"check"}, input);
    EXPECT_EQ(run.status, kBadInput);
    EXPECT_THAT(run.out, HasSubstr("<stdin>:1:32: the text holds a NUL byte\n"
                                   "  Every 5 minute(s), Mon, all day\\x00garbage\n"));
    EXPECT_THAT(run.out, HasSubstr("<stdin>:2:1: the line is longer than 65536 bytes\n"));
    EXPECT_THAT(run.out, HasSubstr("<stdin>: 2 of 3 lines failed\n"));
}

TEST(ToolHelp, EveryVerbHasHelpAndTheToolAVersion) {
    for (const char* verb : {"show", "make", "check"}) {
        const ToolRun run = RunTool({verb, "--help"});
        EXPECT_EQ(run.status, 0) << verb;
        EXPECT_THAT(run.out, HasSubstr(std::string("Usage: schedconv ") + verb)) << verb;
    }
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* verb : {"show", "make", "check"}) {
        EXPECT_THAT(help.out, HasSubstr(std::string("\n  ") + verb + " ")) << verb;
    }
    const ToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "schedconv " SCHEDCONV_VERSION "\n");
}

}  // namespace

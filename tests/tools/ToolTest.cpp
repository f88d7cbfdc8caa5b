// The schedconv program, run as a user runs it: what each verb prints, its messages and its
// exit statuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "RunTool.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The exit statuses the tests expect. This one is for input that was understood as a command but
// refused for its content: a text that does not parse, a value out of range, a failed line in
// check or format, an unknown zone, or no runs to list. With check --strict, warnings give it as
// well.
constexpr int kBadInput = 1;
// Given when the command line itself does not hold: a missing or unknown verb or option, or an
// option value of the wrong form. A file that cannot be opened or read counts here too, so a wrong
// path is told apart from a file with bad lines.
constexpr int kUsage = 2;
// The answer "no window is open" of the active verb, kept apart from 1 so that a script can tell a
// closed window from a schedule that could not be read.
constexpr int kClosed = 3;
// Given when the result could not be delivered: standard output refused the bytes, or format -i
// could not write the new file and left the old one in place.
constexpr int kOutputLost = 4;

// A canonical text that many tests share. Its window of 9 hours is 540 minutes, so it has 540 / 5
// = 108 runs, the last one 5 minutes before the end at 16:55. In UTC the window is 06:00 to 15:00.
// Changing this text changes the expected numbers in the tests that use it.
const char kExample[] = "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00";

TEST(ToolShow, PrintsTheFieldsAndTheLocalView) {
    // TZ "<+03>-3" is a zone three hours east of UTC without daylight saving: bias -180.
    ToolInput input;
    // POSIX writes the offset as what must be added to local time to reach UTC, so the -3 means
    // east. The test uses a rule instead of a zone name to be free of daylight saving and of the
    // zone database.
    input.tz = "<+03>-3";
    // Friday 2026-12-18 07:15 UTC: the window is 06:00 to 15:00 UTC, so the next run is 07:20.
    const ToolRun run = RunTool({"show", kExample, "--at", "@1797578100", "--local"}, input);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The whole output is compared, so the order and the padding of the lines count too. The local
    // window comes from the schedule's minutes: 480 - 120 for GMT+02:00 gives 360 in UTC, and 360
    // + 180 gives 540, or 09:00. The days stay the same because no end of the window crosses
    // midnight.
    EXPECT_EQ(run.out,
              "schedule  Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00\n"
              "interval  every 5 minutes\n"
              "days      Monday (2) to Friday (6)\n"
              "window    08:00 to 17:00\n"
              "runs      108 runs a span, the first at 08:00, the last at 16:55\n"
              "zone      GMT+02:00\n"
              "local     Monday (2) to Friday (6), 09:00 to 18:00\n"
              "          (local bias -180 minutes: local time is UTC+03:00)\n"
              "at        2026-12-18 Fri 10:15 +0300  (2026-12-18 07:15 UTC)\n"
              "next run  2026-12-18 Fri 10:20 +0300  (2026-12-18 07:20 UTC)\n"
              "from then in 5 minutes\n");
    // Without --at: from now.
    const ToolRun now = RunTool({"show", kExample}, input);
    // This run depends on the real clock, so only the labels can be checked. The wording changes
    // with it: "from now" here, "from then" when --at sets the time.
    EXPECT_THAT(now.out, HasSubstr("\nnext run  "));
    EXPECT_THAT(now.out, HasSubstr("\nfrom now  in "));
}

// The local view and the next run at another date: Berlin keeps summer time in July.
TEST(ToolShow, AtShowsTheLocalViewAndTheNextRunAtThatDate) {
    ToolInput berlin;
    // The name carries the summer time rules, which a fixed offset cannot. The same schedule at
    // GMT+02:00 therefore shows as 08:00 to 17:00 in July and one hour earlier in December.
    berlin.tz = "Europe/Berlin";
    const char kHourly[] = "Every 1 hour(s), Mon - Fri, 08:00 - 17:00, GMT+02:00";
    const ToolRun summer =
        RunTool({"show", kHourly, "--at", "2026-07-03T16:30", "--local"}, berlin);
    ASSERT_EQ(summer.status, 0) << summer.err;
    // At 14:30 UTC the next hourly step would be 15:00 UTC, but that is the end of the window and
    // no run. The next one is Monday 06:00 UTC, which is 2 days, 15 hours and 30 minutes after
    // Friday 14:30.
    EXPECT_THAT(summer.out,
                HasSubstr("local     Monday (2) to Friday (6), 08:00 to 17:00\n"
                          "          (local bias -120 minutes: local time is UTC+02:00)\n"
                          "at        2026-07-03 Fri 16:30 +0200  (2026-07-03 14:30 UTC)\n"
                          "next run  2026-07-06 Mon 08:00 +0200  (2026-07-06 06:00 UTC)\n"
                          "from then in 2 days 15 hours 30 minutes\n"));
    const ToolRun winter =
        RunTool({"show", kHourly, "--at", "2026-12-18T07:15Z", "--json"}, berlin);
    ASSERT_EQ(winter.status, 0) << winter.err;
    const auto json = nlohmann::json::parse(winter.out);
    // The bias is what is added to local time to get UTC, so a zone east of Greenwich has a
    // negative one: Berlin in winter is -60. The local start follows as 480 - 120 + 60 = 420
    // minutes, or 07:00.
    EXPECT_EQ(json["localBias"], -60);
    EXPECT_EQ(json["local"]["startMin"], 7 * 60);
    EXPECT_EQ(json["at"]["epoch"], 1797578100);
    EXPECT_EQ(json["next"]["utc"], "2026-12-18T08:00:00Z");
    // The window opened at 06:00 UTC, and hourly steps from there fall on the full hour. From
    // 07:15 the next is 08:00, 45 minutes or 2700 seconds later.
    EXPECT_EQ(json["secondsToNext"], 45 * 60);
}

TEST(ToolShow, LocalViewMovesDaysAcrossMidnight) {
    // Monday 01:00 at GMT+02:00 is Sunday 23:00 in UTC.
    const ToolRun run =
        RunTool({"show", "Every 1:30 hour(s), Mon - Fri, 01:00 - 17:00, GMT+02:00"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("interval  every 90 minutes (1:30 hours)\n"));
    // RunTool sets TZ to UTC0 unless told otherwise, so local time is UTC here. The start is 60 -
    // 120 = -60 minutes, which wraps to 23:00 of the day before. Both ends of the day range move
    // back with it: Monday (2) to Sunday (1) and Friday (6) to Thursday (5). The end of the window
    // moves from 17:00 to 15:00.
    EXPECT_THAT(run.out, HasSubstr("local     Sunday (1) to Thursday (5), 23:00 to 15:00\n"));
}

TEST(ToolShow, ScheduleInLocalTimeHasNoLocalView) {
    const ToolRun run =
        RunTool({"show", "  Every 2 hour(s),all week,all day  ", "--at", "@1797578100"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The text is given with blanks around it and none after its commas; the first output line
    // shows it in canonical form. Comparing the whole output proves that no "local" line appears
    // for a schedule without an offset. The whole week is one span of 10080 minutes, hence 10080 /
    // 120 = 84 runs.
    EXPECT_EQ(run.out,
              "schedule  Every 2 hour(s), all week, all day\n"
              "interval  every 120 minutes (2 hours)\n"
              "days      Monday (2) to Sunday (1), the whole week\n"
              "window    00:00 to 24:00, the whole day\n"
              "runs      84 runs a span, the first on Monday at 00:00, the last on Sunday at "
              "22:00\n"
              "zone      local time\n"
              "at        2026-12-18 Fri 07:15 +0000  (2026-12-18 07:15 UTC)\n"
              "next run  2026-12-18 Fri 08:00 +0000  (2026-12-18 08:00 UTC)\n"
              "from then in 45 minutes\n");
}

// How many runs a span has and when the first and last are: whole days of the range join
// into one span that steps on across midnight.
TEST(ToolShow, TellsTheRunsOfASpan) {
    // A schedule text and the rest of its "runs" line, without the label and the line end, which
    // the loop adds.
    struct Case {
        const char* text;
        const char* runs;
    };
    // The number of runs is the span divided by the interval, rounded up, since the first run is
    // at minute 0 and the end is excluded. For 25 minutes in 240 that is 9.6, so 10 runs, the last
    // at 9 * 25 = 225 minutes, or 01:45. For 7 minutes in 7200 it is 1028.57, so 1029. For 2880
    // minutes in 7200 it is 2.5, so 3.
    const Case cases[] = {
        // The end of the span is not a run.
        {"Every 1 hour(s), Mon - Fri, 08:00 - 17:00",
         "9 runs a span, the first at 08:00, the last at 16:00"},
        {"Every 25 minute(s), Mon, 22:00 - 02:00",
         "10 runs a span, the first at 22:00, the last at 01:45 the next day"},
        // Monday 00:00 to Saturday 00:00: 7200 minutes, the last run 7196 minutes in.
        {"Every 7 minute(s), Mon - Fri, all day",
         "1029 runs a span, the first on Monday at 00:00, the last on Friday at 23:56"},
        {"Every 48 hour(s), Mon - Fri, all day",
         "3 runs a span, the first on Monday at 00:00, the last on Friday at 00:00"},
        {"Every 168 hour(s), Mon - Fri, all day",
         "1 run a span, the first on Monday at 00:00 (the interval is longer than the span of "
         "7200 minutes)"},
        {"Every 2 hour(s), Sat - Sun, all day",
         "24 runs a span, the first on Saturday at 00:00, the last on Sunday at 22:00"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool({"show", c.text});
        ASSERT_EQ(run.status, 0) << run.err;
        // The line ends on both sides make this a match of the whole line, so words after the
        // expected text would fail the case as well.
        EXPECT_THAT(run.out, HasSubstr(std::string("\nruns      ") + c.runs + "\n")) << c.text;
    }
    const ToolRun json = RunTool({"show", "--json", "Every 48 hour(s), Mon - Fri, all day"});
    ASSERT_EQ(json.status, 0) << json.err;
    // The same span as numbers. Monday is day 2, the five whole days last 5 * 1440 = 7200 minutes,
    // and the third run starts 2 * 2880 = 5760 minutes after the opening. The object is compared
    // as a whole, so an added or missing key fails too.
    EXPECT_EQ(nlohmann::json::parse(json.out)["span"],
              nlohmann::json::parse(R"({"firstDay": 2, "openingDays": 1, "openMin": 0,
                                        "lengthMin": 7200, "runs": 3, "lastRunMin": 5760})"));
}

TEST(ToolShow, JsonHoldsTheLibraryNumbersAndTheLocalView) {
    ToolInput input;
    // Three hours east again, so that the local numbers differ from those of the record and a
    // mix-up of the two objects would show.
    input.tz = "<+03>-3";
    const ToolRun run = RunTool({"show", kExample, "--json"}, input);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    const nlohmann::json& record = json["record"];
    EXPECT_EQ(record["text"].get<std::string>(), kExample);
    EXPECT_EQ(record["freq"].get<long long>(), 5);
    EXPECT_EQ(record["startDay"].get<long long>(), 2);
    EXPECT_EQ(record["endDay"].get<long long>(), 6);
    EXPECT_EQ(record["startMin"].get<long long>(), 480);
    EXPECT_EQ(record["endMin"].get<long long>(), 1020);
    EXPECT_TRUE(record["gmtTime"].get<bool>());
    // This offset counts minutes east as positive, while localBias below counts them as negative.
    // The two signs are opposite on purpose in these expectations: +120 for GMT+02:00 and -180 for
    // a zone three hours east.
    EXPECT_EQ(record["gmtMin"].get<long long>(), 120);
    EXPECT_EQ(json["localBias"].get<long long>(), -180);
    const nlohmann::json& local = json["local"];
    EXPECT_EQ(local["startDay"].get<long long>(), 2);
    EXPECT_EQ(local["endDay"].get<long long>(), 6);
    // Derived from the record: 480 - 120 + 180 = 540, and for the end 1020 - 120 + 180 = 1080.
    EXPECT_EQ(local["startMin"].get<long long>(), 540);
    EXPECT_EQ(local["endMin"].get<long long>(), 1080);
}

TEST(ToolShow, JsonWithoutOffsetHasNullLocalView) {
    const ToolRun run = RunTool({"show", "--json", "Every 5 minute(s), Tue, 22:00 - 06:00"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_FALSE(json["record"]["gmtTime"].get<bool>());
    // Null and not 0, because 0 is a real offset: that of a text ending in "GMT". A reader of the
    // JSON can so tell a schedule in local time from one in UTC.
    EXPECT_TRUE(json["record"]["gmtMin"].is_null());
    EXPECT_TRUE(json["local"].is_null());
    EXPECT_EQ(json["record"]["startDay"].get<long long>(), 3);
    // The end is given as the minute of its own day, 6 * 60 = 360, although the window starts at
    // 22:00 and runs past midnight. An end smaller than the start means the next day; it is not
    // stored as 1800.
    EXPECT_EQ(json["record"]["endMin"].get<long long>(), 360);
}

// Arguments of make without the verb, which the loop puts in front, and the text expected on
// standard output without its line end.
struct MakeCase {
    std::vector<std::string> arguments;
    const char* text;
};

TEST(ToolMake, PrintsTheLibrarysText) {
    // The cases cover different spellings of one value: days as names, as the numbers 2-6, or as a
    // single full name, and options with "=" or with a separate value. The output shows what is
    // normalised: 90 minutes becomes 1:30 hours, 00:00-24:00 becomes "all day", an offset of 0
    // becomes plain "GMT", and 10080 minutes becomes 168 hours.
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
        // The text is compared exactly and must be the whole output. Standard error is used here
        // merely to explain a failed status.
        EXPECT_EQ(run.out, std::string(c.text) + "\n");
        // What make writes, show reads back.
        EXPECT_EQ(RunTool({"show", c.text}).status, 0) << c.text;
    }
}

// One command line that must fail. Several tests share this type; they search for the message as a
// part of standard error, so a case can name the words that matter and leave out the usage text
// around them.
struct ErrorCase {
    std::vector<std::string> arguments;
    int status;
    const char* message;  // part of standard error
};

TEST(ToolErrors, NameWhatWasWrongWithTheRightStatus) {
    // The cases show where status 2 ends and status 1 begins. A value of the wrong form, such as
    // the day "Fry" or the window "8-17", is a usage error. A value of the right form but outside
    // its range, such as the days 2-9 or the window 25:00-26:00, is bad input. The interval
    // 99999999999 is not refused as a number: it is cut to 2147483647 and then found out of range.
    const ErrorCase cases[] = {
        // Usage errors.
        {{}, kUsage, "schedconv: missing verb\nUsage: schedconv"},
        {{"bogus"}, kUsage, "unknown verb \"bogus\""},
        {{"show"},
         kUsage,
         "missing argument\nUsage: schedconv show TEXT [--at TIME] [--local | --utc] [--json]"},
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
        // One case has no arguments, and front() on an empty vector is undefined, so that case
        // needs a name of its own.
        const std::string context = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(run.status, c.status) << context << ": " << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << context;
        // A failed command writes nothing to standard output, so that a pipe behind it does not
        // take an error for a result.
        EXPECT_EQ(run.out, "") << context;
        // Without --verbose no assertion report reaches the user.
        EXPECT_THAT(run.err, Not(HasSubstr("QUARN"))) << context;
    }
}

TEST(ToolErrors, VerbosePassesTheAssertionReportOn) {
    // The same bad text without the option, for comparison. The loop below then gives --verbose
    // before and after the verb, and both places must work.
    const ToolRun quiet = RunTool({"show", "Every 5 minute(s), Mon - Fry, all day"});
    EXPECT_THAT(quiet.err, Not(HasSubstr("QUARN ASSRETION FAILED")));
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--verbose", "show", "Every 5 minute(s), Mon - Fry, all day"},
             {"show", "--verbose", "Every 5 minute(s), Mon - Fry, all day"}}) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, kBadInput);
        EXPECT_THAT(run.err, HasSubstr("QUARN ASSRETION FAILED"));
        EXPECT_THAT(run.err, HasSubstr("unknown day name \"Fry\""));
        // Beside the fixed report, the library's own parse result.
        EXPECT_THAT(run.err,
                    HasSubstr("note: the library's parse result: check 8 (end-day), offset 25, "
                              "length 3\n"));
    }
    // The note about the parse result belongs to --verbose too, so the first run must not hold it.
    EXPECT_THAT(quiet.err, Not(HasSubstr("parse result")));
}

// A refused text with the two lines that change from case to case: the reason, and the marker
// under the text. The echoed text between them is built from the first field.
struct CaretCase {
    const char* text;
    const char* message;  // the first line, after "schedconv: cannot read the schedule text: "
    const char* caret;    // the third line
};

TEST(ToolShow, CaretMarksTheRefusedPart) {
    // The echoed text is indented by two blanks, so a part at offset n has its caret after n + 2
    // blanks: "Fry" at offset 25 stands after 27. One "~" follows for each further byte of the
    // part. When something is missing at the end, a single caret stands one place past the last
    // character: "Every 5 minute(s)" has 17 characters and its caret follows 19 blanks. Leading
    // blanks of the text count as part of it.
    const CaretCase cases[] = {
        {"Every 5 minute(s), Mon - Fry, all day", "unknown day name \"Fry\"",
         "                           ^~~"},
        {"Every 5 minute(s), Fry - Mon, all day", "unknown day name \"Fry\"",
         "                     ^~~"},
        {"  every 5 minute(s), Mon, all day",
         "\"every 5 minute(s)\" is no interval: expected an interval such as "
         "\"Every 5 minute(s)\"",
         "    ^~~~~~~~~~~~~~~~~"},
        {"bad", "\"bad\" is no interval: expected an interval such as \"Every 5 minute(s)\"",
         "  ^~~"},
        // The place where the delimiter was expected, not the end of the text.
        {"Every 5 minute(s); Mon - Fri; 08:00 - 17:00",
         "expected the field delimiter \",\" after the interval, found \";\"",
         "                   ^"},
        {"Every 5 minute(s) Mon - Fri, all day",
         "expected the field delimiter \",\" after the interval, found \"M\"",
         "                    ^"},
        {"Every 5 minute(s), Mon - Fri; 08:00 - 17:00",
         "expected the field delimiter \",\" after the days, found \";\"",
         "                              ^"},
        // Refused as the text's rules say, with how to write it.
        {"Every 5 minute(s),  Mon-Fri , all day",
         "day name \"Mon-Fri\" is not as long as the day names (3 characters): write the range "
         "as \"Mon - Fri\"",
         "                      ^~~~~~~"},
        {"Every 5 minute(s), mon-fri, all day",
         "day name \"mon-fri\" is not as long as the day names (3 characters): write the range "
         "as \"Mon - Fri\"",
         "                     ^~~~~~~"},
        {"Every 5 minute(s), mon - Fri, all day",
         "unknown day name \"mon\": day names are written Sun, Mon, Tue, Wed, Thu, Fri, Sat",
         "                     ^~~"},
        {"Every 5 minute(s), Monday, all day",
         "day name \"Monday\" is not as long as the day names (3 characters): day names are "
         "written Sun, Mon, Tue, Wed, Thu, Fri, Sat",
         "                     ^~~~~~"},
        {"Every 5 minute(s), Mon- Fri, all day",
         "\"Mon- Fri\" is no day field: expected a day name (Sun, Mon, Tue, Wed, Thu, Fri, "
         "Sat), a range such as \"Mon - Fri\" or \"all week\": write the range as \"Mon - Fri\"",
         "                     ^~~~~~~~"},
        {"Every 5 minute(s), Mon, 8 - 17",
         "\"8 - 17\" is no daily window: expected a time range such as \"08:00 - 17:00\" or "
         "\"all day\"",
         "                          ^~~~~~"},
        {"Every 5 minute(s), Mon, all day, GMT+2",
         "\"GMT+2\" is no GMT field: expected \"GMT\" alone or with an offset such as "
         "\"GMT+02:00\"",
         "                                   ^~~~~"},
        {"Every 5 minute(s), Mon, all day,",
         "missing GMT field: expected \"GMT\" alone or with an offset such as \"GMT+02:00\"",
         "                                  ^"},
        {"Every 5 minute(s)",
         "the text ends after the interval: expected the field delimiter \",\" and then the days",
         "                   ^"},
        {"Every 5 minute(s),", "the text ends after the field delimiter \",\": expected the days",
         "                    ^"},
        {"Every 5 minute(s), Mon",
         "the text ends after the days: expected the field delimiter \",\" and then the daily "
         "window",
         "                        ^"},
        {"Invalid schedule data",
         "\"Invalid schedule data\" is the text of an invalid schedule and holds none",
         "  ^~~~~~~~~~~~~~~~~~~~~"},
    };
    for (const CaretCase& c : cases) {
        const ToolRun run = RunTool({"show", c.text});
        EXPECT_EQ(run.status, kBadInput) << c.text;
        EXPECT_EQ(run.out, "") << c.text;
        // Three lines in a fixed order: message, echoed text, marker. Building them here keeps the
        // cases free of the prefix and of the repeated text.
        const std::string expected = std::string("schedconv: cannot read the schedule text: ") +
                                     c.message + "\n  " + c.text + "\n" + c.caret + "\n";
        // Only the start of standard error is compared, so further lines after the marker are
        // accepted. If the output is shorter than expected, substr returns what there is and the
        // comparison fails without an exception.
        EXPECT_EQ(run.err.substr(0, expected.size()), expected) << c.text;
    }
}

TEST(ToolShow, ControlBytesAreShownEscapedAndTheCaretFollows) {
    // "M\x1bn" is three bytes shown as six columns; the escape never reaches the terminal.
    const ToolRun run = RunTool({"show", "Every 5 minute(s), M\x1bn, all day"});
    // In the literal above, the escape ends before "n" because that is no hexadecimal digit; a
    // letter from a to f there would become part of the escape. The name starts at offset 19, so
    // the marker stands after 21 blanks and covers the six columns shown, not the three bytes
    // given.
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
    ":2:26: error: unknown day name \"Fry\"\n"
    "  Every 5 minute(s), Mon - Fry, all day\n"
    "                           ^~~\n"
    "%:5:1: error: out of range: the interval is 0 minutes, expected 1 to 10080 (one week)\n"
    "  Every 0 minute(s), Mon, all day\n"
    "%:6:34: error: \"GMT+2\" is no GMT field: expected \"GMT\" alone or with an offset such "
    "as \"GMT+02:00\"\n"
    "  Every 5 minute(s), Mon, all day, GMT+2\n"
    "                                   ^~~~~\n"
    "%: 3 of 5 schedule lines failed\n";

// The report with every "%" and the start replaced by the file's name.
std::string ReportFor(const std::string& name) {
    // The report begins with ":2:26", so the first name is put in front and not in place of a "%".
    std::string report = name + kCheckReport;
    // The search starts again from the beginning after each replacement and ends when no "%" is
    // left. A name given to this function must therefore not hold a "%" itself, or the loop would
    // keep finding it.
    for (std::size_t at = report.find('%'); at != std::string::npos; at = report.find('%')) {
        report.replace(at, 1, name);
    }
    return report;
}

TEST(ToolCheck, ReportsEachFailedLineWithItsPlace) {
    const std::string path = WriteScratchFile("schedules.txt", kCheckFile);
    const ToolRun run = RunTool({"check", path});
    EXPECT_EQ(run.status, kBadInput);
    // Findings are the result of check and go to standard output, although the status tells of
    // failed lines. Standard error stays free for failures of the run itself, such as a file that
    // cannot be opened.
    EXPECT_EQ(run.out, ReportFor(path));
    EXPECT_EQ(run.err, "");
}

TEST(ToolCheck, ReadsStandardInputWithoutFileOrWithDash) {
    ToolInput input;
    input.stdinText = kCheckFile;
    // Both ways of asking for standard input must give the same report, under the name "<stdin>"
    // in place of a path.
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"check"}, {"check", "-"}}) {
        const ToolRun run = RunTool(arguments, input);
        EXPECT_EQ(run.status, kBadInput);
        EXPECT_EQ(run.out, ReportFor("<stdin>"));
    }
}

// Several files, like other linters: each file's findings and summary, then one over all;
// a directory or a missing file is named and makes the status 2.
TEST(ToolCheck, SeveralFilesWithASummaryOverAll) {
    const std::string first = WriteScratchFile("first.txt", kCheckFile);
    // The byte-order mark is a literal of its own, joined to the next one. Written together, the
    // "E" of "Every" would be read as a further digit of the last escape.
    const std::string second = WriteScratchFile(
        "second.txt",
        "\xEF\xBB\xBF"
        "Every 5 minute(s), Mon, all day\nEvery 5 minute(s), Mon, 08:61 - 09:00\n");
    const ToolRun run = RunTool({"check", first, second});
    EXPECT_EQ(run.status, kBadInput);
    // The first file gives 3 failed lines of 5 and the second 1 of 2, hence 4 of 7 in the total.
    // The mark is shown as three escapes of four columns each, so its marker is 12 columns wide.
    // The minutes 61 are accepted and carried over: 8 * 60 + 61 = 541 is 09:01. The warning points
    // to column 25, where the given text and the canonical one first differ.
    EXPECT_EQ(run.out,
              ReportFor(first) + second +
                  ":1:1: error: the text starts with a byte-order mark (the bytes EF BB BF); "
                  "save it without one\n"
                  "  \\xef\\xbb\\xbfEvery 5 minute(s), Mon, all day\n"
                  "  ^~~~~~~~~~~~\n" +
                  second +
                  ":2:25: warning: not in canonical form: the library writes it as \"Every 5 "
                  "minute(s), Mon, all day\"; the window 09:01 - 09:00 is the whole day, so it "
                  "runs from 00:00, not 09:01\n"
                  "  Every 5 minute(s), Mon, 08:61 - 09:00\n"
                  "                          ^\n" +
                  second + ": 1 of 2 schedule lines failed, 1 not in canonical form\n" +
                  "total over 2 files: 4 of 7 schedule lines failed, 1 not in canonical form\n");
    // The first file has failed lines, which alone would give status 1, but the folder that could
    // not be read outweighs them. The readable file is still checked and counted, so the total
    // speaks of 3 of 5 lines and of one file not read.
    const ToolRun folder = RunTool({"check", first, "/tmp"});
    EXPECT_EQ(folder.status, kUsage);
    EXPECT_THAT(folder.err, HasSubstr("cannot read \"/tmp\": it is a directory"));
    EXPECT_THAT(folder.out, HasSubstr("total over 2 files (1 not read): 3 of 5 schedule lines"));
}

TEST(ToolCheck, AllGoodLinesPass) {
    ToolInput input;
    input.stdinText =
        "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00\n"
        "Every 2 hour(s), Sat, all day, GMT\n";
    const ToolRun run = RunTool({"check"}, input);
    EXPECT_EQ(run.status, 0);
    // Without findings the summary is the whole output, and with a single input there is no "total
    // over" line.
    EXPECT_EQ(run.out, "<stdin>: 2 schedule lines, all read\n");
}

// Comments, blank lines and texts as the library writes them; two that read otherwise.
const char kLintFile[] =
    "# schedules of the night jobs\n"
    "\n"
    "   \t\n"
    "  # indented comment\n"
    "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00\n"
    "Every 5 minute(s), Mon, 08:61 - 10:00\n"
    "Every 2 hour(s), Sat, all day, GMT\r\n"
    "Every 90 minute(s),Sat - Sun,00:00 - 24:00\n";

TEST(ToolCheck, SkipsCommentsAndWarnsOfTextsNotInCanonicalForm) {
    ToolInput input;
    input.stdinText = kLintFile;
    const ToolRun run = RunTool({"check"}, input);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out,
              "<stdin>:6:26: warning: not in canonical form: the library writes it as "
              "\"Every 5 minute(s), Mon, 09:01 - 10:00\"\n"
              "  Every 5 minute(s), Mon, 08:61 - 10:00\n"
              "                           ^\n"
              "<stdin>:8:7: warning: not in canonical form: the library writes it as "
              "\"Every 1:30 hour(s), Sat - Sun, all day\"\n"
              "  Every 90 minute(s),Sat - Sun,00:00 - 24:00\n"
              "        ^\n"
              "<stdin>: 4 schedule lines, all read, 2 not in canonical form\n");
    // The same input, where --strict makes the warnings count for the status.
    EXPECT_EQ(RunTool({"check", "--strict"}, input).status, kBadInput);
    // A comment must not count as a finding under --strict, and the summary uses the singular for
    // one line.
    input.stdinText = "# nothing but a comment\nEvery 2 hour(s), Sat, all day, GMT\n";
    const ToolRun clean = RunTool({"check", "--strict"}, input);
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "<stdin>: 1 schedule line, all read\n");
}

TEST(ToolCheck, WarnsOfAnIntervalLongerThanItsSpan) {
    ToolInput input;
    input.stdinText =
        "Every 168 hour(s), Mon - Fri, all day\n"
        "  Every 5 hour(s), Mon, 08:00 - 09:00\n"
        "Every 48 hour(s), Mon - Fri, all day\n"
        "Every 1 hour(s), Mon, 08:00 - 09:00\n";
    const ToolRun run = RunTool({"check"}, input);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out,
              "<stdin>:1:1: warning: the interval of 10080 minutes is longer than its span of "
              "7200 minutes, so it runs once a span, at its opening\n"
              "  Every 168 hour(s), Mon - Fri, all day\n"
              "  ^~~~~~~~~~~~~~~~~\n"
              "<stdin>:2:1: warning: not in canonical form: the library writes it as "
              "\"Every 5 hour(s), Mon, 08:00 - 09:00\"\n"
              "    Every 5 hour(s), Mon, 08:00 - 09:00\n"
              "  ^\n"
              "<stdin>:2:3: warning: the interval of 300 minutes is longer than its span of 60 "
              "minutes, so it runs once a span, at its opening\n"
              "    Every 5 hour(s), Mon, 08:00 - 09:00\n"
              "    ^~~~~~~~~~~~~~~\n"
              "<stdin>: 4 schedule lines, all read, 1 not in canonical form, 2 with an "
              "interval longer than its span\n");
    const ToolRun strict = RunTool({"check", "--strict", "--json"}, input);
    EXPECT_EQ(strict.status, kBadInput);
    // The keys are matched as raw text, so this also fixes their order in the output and the
    // absence of blanks between them.
    EXPECT_THAT(strict.out,
                HasSubstr("\"column\":1,\"severity\":\"warning\",\"check\":\"long-interval\""));
    EXPECT_THAT(strict.out, HasSubstr("\"severity\":\"warning\""));
    input.stdinText = "Every 48 hour(s), Mon - Fri, all day\n";
    // Two and a half intervals fit in this span, so there is nothing to warn of and --strict
    // passes it.
    EXPECT_EQ(RunTool({"check", "--strict"}, input).status, 0);
}

TEST(ToolCheck, JsonPrintsOneObjectPerFinding) {
    const std::string path = WriteScratchFile(
        "lint.txt", std::string(kLintFile) + "Every 5 minute(s), Mon - Fry, all day\n");
    const ToolRun run = RunTool({"check", "--json", path});
    EXPECT_EQ(run.status, kBadInput);
    std::vector<nlohmann::json> findings;
    std::size_t start = 0;
    // Each line is parsed as a JSON document of its own, which is how a consumer would read this
    // output. The step moves start past the newline first and then searches from there; that order
    // matters, since the search uses the new start.
    for (std::size_t end = run.out.find('\n'); end != std::string::npos;
         start = end + 1, end = run.out.find('\n', start)) {
        findings.push_back(nlohmann::json::parse(run.out.substr(start, end - start)));
    }
    // If the last object lacked its newline, the loop would stop before it and start would stand
    // in front of the rest. This check therefore also catches output that was not parsed.
    EXPECT_EQ(start, run.out.size()) << "every object ends its line";
    // The count is asserted first because the loop below indexes the expected array by the
    // findings' number. It also proves that no summary object is printed with --json.
    ASSERT_EQ(findings.size(), 3u) << run.out;
    // The columns are the same as in the plain report. A finding of severity "error" has null for
    // its canonical text, since a line that cannot be read has none; the key itself stays, so
    // consumers can rely on it.
    const nlohmann::json expected[] = {
        {{"file", path},
         {"line", 6},
         {"column", 26},
         {"severity", "warning"},
         {"check", "canonical"},
         {"message",
          "not in canonical form: the library writes it as \"Every 5 minute(s), Mon, 09:01 - "
          "10:00\""},
         {"canonical", "Every 5 minute(s), Mon, 09:01 - 10:00"}},
        {{"file", path},
         {"line", 8},
         {"column", 7},
         {"severity", "warning"},
         {"check", "canonical"},
         {"message",
          "not in canonical form: the library writes it as \"Every 1:30 hour(s), Sat - Sun, all "
          "day\""},
         {"canonical", "Every 1:30 hour(s), Sat - Sun, all day"}},
        {{"file", path},
         {"line", 9},
         {"column", 26},
         {"severity", "error"},
         {"check", "end-day"},
         {"message", "unknown day name \"Fry\""},
         {"canonical", nullptr}},
    };
    for (std::size_t i = 0; i < findings.size(); ++i) {
        EXPECT_EQ(findings[i], expected[i]) << i;
    }
}

TEST(ToolCheck, RefusesWhatTheLibraryCannotSee) {
    ToolInput input;
    // A NUL byte would end the text the library reads, so the part after it goes unchecked.
    input.stdinText = std::string("Every 5 minute(s), Mon, all day", 31) + std::string(1, '\0') +
                      "garbage\n" + std::string(70000, 'x') + "\n" +
                      "Every 5 minute(s), Mon, all day\n";
    // The first text is 31 bytes long and is built with its length, and the NUL is added as a
    // string of one character; as a plain literal the text would end at it. The second line has
    // 70000 bytes, more than the limit of 65536.
    const ToolRun run = RunTool({"check"}, input);
    EXPECT_EQ(run.status, kBadInput);
    // The NUL is the 32nd byte, right behind the 31 of the schedule. The echoed line goes on past
    // it, so the user sees the part that would otherwise be lost.
    EXPECT_THAT(run.out, HasSubstr("<stdin>:1:32: error: the text holds a NUL byte\n"
                                   "  Every 5 minute(s), Mon, all day\\x00garbage\n"));
    // A line that is too long is reported at column 1. Reading goes on with the next line, which
    // the count of three lines below confirms.
    EXPECT_THAT(run.out, HasSubstr("<stdin>:2:1: error: the line is longer than 65536 bytes\n"));
    EXPECT_THAT(run.out, HasSubstr("<stdin>: 2 of 3 schedule lines failed\n"));
}

const char kFormatted[] =
    "# schedules of the night jobs\n"
    "\n"
    "   \t\n"
    "  # indented comment\n"
    "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00\n"
    "Every 5 minute(s), Mon, 09:01 - 10:00\n"
    "Every 2 hour(s), Sat, all day, GMT\r\n"
    "Every 1:30 hour(s), Sat - Sun, all day\n";

TEST(ToolFormat, WritesCanonicalTextsAndKeepsTheRest) {
    ToolInput input;
    // A line that does not read is kept as it is; a last line gets its line end.
    input.stdinText = std::string(kLintFile) + "Every 5 minute(s), Mon - Fry, all day";
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{"format"}, {"format", "-"}}) {
        const ToolRun run = RunTool(arguments, input);
        EXPECT_EQ(run.status, kBadInput);
        // The whole input comes out even though a line failed, so redirecting the output loses no
        // text. The status of 1 is what tells that one line was not formatted.
        EXPECT_EQ(run.out, std::string(kFormatted) + "Every 5 minute(s), Mon - Fry, all day\n");
        // Standard output carries the formatted text, so here the findings go to standard error,
        // unlike those of check. Lines that were merely rewritten are not mentioned.
        EXPECT_EQ(run.err,
                  "<stdin>:9:26: error: unknown day name \"Fry\"\n"
                  "  Every 5 minute(s), Mon - Fry, all day\n"
                  "                           ^~~\n");
    }
    // Formatting its own output must change nothing and give status 0, so repeated runs are
    // stable.
    input.stdinText = kFormatted;
    const ToolRun again = RunTool({"format"}, input);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, kFormatted);
}

TEST(ToolFormat, InPlaceRewritesTheFileWithItsPermissions) {
    // Writing an empty file is the way to learn a path in the scratch folder; the name with
    // "-folder" added is then free for a folder. The test needs one of its own so that its list of
    // entries shows nothing from other tests.
    const std::string folder = WriteScratchFile("in-place", "") + "-folder";
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/schedules.txt";
    std::ofstream(path, std::ios::binary) << kLintFile;
    // The mode is set explicitly, so the check below does not depend on the umask of the test. A
    // rewrite through a new file would lose it unless the tool carried it over.
    chmod(path.c_str(), 0640);
    const ToolRun run = RunTool({"format", "-i", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBack(path), kFormatted);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask keeps the permission bits and the set-user-ID, set-group-ID and sticky bits, and
    // drops the file type that st_mode also holds.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // The schedule file must be the one entry left, so a temporary file beside it would fail the
    // test.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"schedules.txt"});
    // Standard input cannot be rewritten in place, so the option without a file is a usage error.
    // A missing file gives the same status.
    EXPECT_EQ(RunTool({"format", "-i"}).status, kUsage);
    EXPECT_EQ(RunTool({"format", "--in-place", folder + "/missing.txt"}).status, kUsage);
}

TEST(ToolFormat, InPlaceLeavesTheFileAsItWasWhenTheDiskIsFull) {
    const std::string folder = WriteScratchFile("full-disk", "") + "-folder";
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/schedules.txt";
    std::string original;
    // One line has 43 bytes, so the file has 86000. Formatted, a line has 39 bytes and the result
    // 78000, still far beyond the limit set below, so the write must fail part of the way.
    for (int i = 0; i < 2000; ++i) {
        original += "Every 90 minute(s),Sat - Sun,00:00 - 24:00\n";
    }
    std::ofstream(path, std::ios::binary) << original;
    ToolInput limited;
    // RunTool lowers the file size limit for the tool and ignores SIGXFSZ, so a write past the
    // limit returns an error and does not kill the process. The limit also holds for the captured
    // output files, which the short messages here do not fill.
    limited.fileSizeLimit = 4096;  // files cannot grow past this: a full disk for the tool
    const ToolRun run = RunTool({"format", "-i", path}, limited);
    EXPECT_EQ(run.status, kOutputLost);
    EXPECT_THAT(run.err, HasSubstr("cannot rewrite " + path));
    EXPECT_THAT(run.err, HasSubstr("the file is left as it was"));
    // The content must be the old one to the last byte, and no half-written file may stay behind.
    // Together the two checks show that a failed rewrite leaves no trace.
    EXPECT_EQ(ReadBack(path), original);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"schedules.txt"});
}

// Lines that straddle the blocks the file is read in, a line of exactly the longest length
// and one a byte longer, and a last line without its newline.
TEST(ToolCheck, ReadsLinesAcrossBlocksUpToTheLongestLength) {
    // Canonical texts of differing lengths, so line ends fall at every place in a block.
    const std::string good[] = {"Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00",
                                "Every 1:30 hour(s), all week, all day",
                                "Every 2 hour(s), Sat, 22:00 - 06:00, GMT-05:30"};
    std::string text;
    unsigned long long schedules = 0;
    // The loop fills at least 196608 bytes, three times 64 KiB. The three texts differ in length
    // and take turns, and the counter gives both the number of lines and the choice of text.
    for (; text.size() < 3 * 64 * 1024; ++schedules) {
        text += good[schedules % 3] + "\n";
    }
    // A comment of the longest length is skipped; one byte more is refused.
    text += "#" + std::string(65535, ' ') + "\n";
    // "#" and 65536 blanks make 65537 bytes, one too many. Although it begins like a comment, the
    // line is refused, so the length is judged before a comment is skipped. The text after it has
    // no newline and must still be read.
    text += "#" + std::string(65536, ' ') + "\n" + good[0];
    // Two lines are added to the count: the refused one and the last schedule. The comment of the
    // longest length is skipped and does not count.
    schedules += 2;
    // The count also happens to be the line number. After n schedules come the skipped comment as
    // line n + 1 and the refused one as line n + 2, and n + 2 is what the counter holds now.
    // Another line added to the text would break this equality.
    const unsigned long long tooLongLine = schedules;
    const std::string path = WriteScratchFile("blocks.txt", text);
    const ToolRun run = RunTool({"check", path});
    EXPECT_EQ(run.status, kBadInput);
    EXPECT_EQ(run.out, path + ":" + std::to_string(tooLongLine) +
                           ":1: error: the line is longer than 65536 bytes\n" + path + ": 1 of " +
                           std::to_string(schedules) + " schedule lines failed\n");
}

// Many blocks of input and of output, with CRLF line ends, rewritten lines and a failed line
// among them; a line too long to be a schedule leaves the file as it was.
TEST(ToolFormat, RewritesLinesAcrossBlocksAndLeavesAFileWithALineTooLong) {
    std::string input;
    std::string formatted;
    for (int i = 0; input.size() < 4 * 64 * 1024; ++i) {
        // Every seventh line ends in CRLF and every third is rewritten, so both meet in every
        // 21st. The rewritten text is shorter than the given one, which shifts the output against
        // the input from block to block.
        const char* end = i % 7 == 0 ? "\r\n" : "\n";
        input += (i % 3 == 0 ? "Every 90 minute(s),Sat - Sun,00:00 - 24:00" : kExample) +
                 std::string(end);
        formatted +=
            (i % 3 == 0 ? "Every 1:30 hour(s), Sat - Sun, all day" : kExample) + std::string(end);
    }
    // A line that fails is copied as it is, so it is the same in both strings. The text after it
    // has no newline in the input and gets one in the output.
    input += "Every 5 minute(s), Mon - Fry, all day\n";
    formatted += "Every 5 minute(s), Mon - Fry, all day\n";
    input += kExample;
    formatted += std::string(kExample) + "\n";
    const std::string path = WriteScratchFile("many-blocks.txt", input);
    const ToolRun run = RunTool({"format", path});
    EXPECT_EQ(run.status, kBadInput);
    // Both strings have hundreds of kilobytes. Comparing them to a bool keeps a failure from
    // printing them in full.
    EXPECT_TRUE(run.out == formatted) << "the output differs";
    EXPECT_THAT(run.err, HasSubstr(":26: error: unknown day name \"Fry\"\n"));

    // The input ends without a newline, so one is put in front of the "#" to start a new line.
    // That line is one byte over the limit, and a good schedule follows it, so the fault lies in
    // the middle of the file.
    const std::string tooLong = input + "\n#" + std::string(65536, ' ') + "\n" + kExample + "\n";
    const std::string longPath = WriteScratchFile("too-long.txt", tooLong);
    const ToolRun stopped = RunTool({"format", "-i", longPath});
    EXPECT_EQ(stopped.status, kBadInput);
    EXPECT_THAT(stopped.err, HasSubstr(":1: error: the line is longer than 65536 bytes\n"));
    // Many lines before the long one could have been rewritten, yet the file must be the same to
    // the last byte. A line too long thus stops format -i as a whole, while a line that does not
    // parse is passed through in the run above.
    EXPECT_TRUE(ReadBack(longPath) == tooLong) << "the file was changed";
}

// Two runs a day, at 07:00 and 07:30 UTC, since 09:00 local to the schedule is the excluded end.
// The small number makes the lists of next and prev easy to follow by hand.
const char kWeekMornings[] = "Every 30 minute(s), Mon - Fri, 08:00 - 09:00, GMT+01:00";

TEST(ToolNext, ListsRunsInLocalTimeAndUtcSkippingTheWeekend) {
    // Friday 2026-12-18 07:15 UTC: the window is 07:00 to 08:00 UTC on week days.
    const ToolRun run =
        RunTool({"next", kWeekMornings, "-n", "3", "--from", "@1797578100", "--local"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // From 07:15 on Friday the run at 07:00 has passed, so one is left that day and the next two
    // fall on Monday. With --local the times are in the zone of the test, UTC by default, and not
    // at the +01:00 of the schedule.
    EXPECT_EQ(run.out,
              "2026-12-18 Fri 07:30 +0000  (2026-12-18 07:30 UTC)\n"
              "2026-12-21 Mon 07:00 +0000  (2026-12-21 07:00 UTC)\n"
              "2026-12-21 Mon 07:30 +0000  (2026-12-21 07:30 UTC)\n");
    // 9:30 west of UTC the same runs fall on the day before; --from in UTC, with an offset
    // and in local time names the same instant.
    ToolInput west;
    west.tz = "<-0930>9:30";
    // The third form has no zone and is read in the local one: 21:45 plus 9:30 is 07:15 UTC on the
    // next day. The other two name their offset, so TZ must not affect them.
    for (const char* from : {"2026-12-18T07:15Z", "2026-12-18 08:15+01:00", "2026-12-17T21:45"}) {
        const ToolRun shifted =
            RunTool({"next", kWeekMornings, "-n", "2", "--from", from, "--local"}, west);
        ASSERT_EQ(shifted.status, 0) << from << ": " << shifted.err;
        // The week days are judged in the schedule's own offset, not by the local date. Monday
        // 07:00 UTC is therefore listed although it is Sunday 21:30 here.
        EXPECT_EQ(shifted.out,
                  "2026-12-17 Thu 22:00 -0930  (2026-12-18 07:30 UTC)\n"
                  "2026-12-20 Sun 21:30 -0930  (2026-12-21 07:00 UTC)\n")
            << from;
    }
}

TEST(ToolNext, LocalScheduleAcrossTheChangeToSummerTime) {
    ToolInput berlin;
    // The zone comes from TZ because the schedule has no offset of its own; its window then
    // follows the local clock through the change.
    berlin.tz = "Europe/Berlin";
    // On 2026-03-29 the clock goes from 02:00 CET to 03:00 CEST: the window 01:00 - 04:00
    // lasts two hours of elapsed time that day. --from is local midnight.
    for (const char* from : {"@1774738800", "2026-03-29 00:00", "2026-03-29T00:00:00"}) {
        const ToolRun run =
            RunTool({"next", "Every 1 hour(s), all week, 01:00 - 04:00", "-n", "4", "--from", from},
                    berlin);
        ASSERT_EQ(run.status, 0) << from << ": " << run.err;
        // On the day of the change the step from 01:00 goes to 03:00 on the clock, one hour of
        // elapsed time. One hour later is 04:00, the end of the window, so that day has two runs
        // and not three. On the next day the window is normal again, and the list of four stops
        // after its second run.
        EXPECT_EQ(run.out,
                  "2026-03-29 Sun 01:00 +0100  (2026-03-29 00:00 UTC)\n"
                  "2026-03-29 Sun 03:00 +0200  (2026-03-29 01:00 UTC)\n"
                  "2026-03-30 Mon 01:00 +0200  (2026-03-29 23:00 UTC)\n"
                  "2026-03-30 Mon 02:00 +0200  (2026-03-30 00:00 UTC)\n")
            << from;
    }
    // 02:30 occurs twice on 2026-10-25: a local --from means the first, in summer time.
    const ToolRun autumn = RunTool({"next", "Every 1 minute(s), all week, all day", "-n", "1",
                                    "--from", "2026-10-25 02:30", "--json"},
                                   berlin);
    ASSERT_EQ(autumn.status, 0) << autumn.err;
    const nlohmann::json json = nlohmann::json::parse(autumn.out);
    // This is 00:30 UTC. The second 02:30 of that night would be 3600 seconds later, with the
    // offset +01:00 in the text checked below.
    EXPECT_EQ(json["from"]["epoch"].get<long long>(), 1792888200);
    EXPECT_EQ(json["from"]["local"].get<std::string>(), "2026-10-25T02:30:00+02:00");
}

TEST(ToolNext, LocalTimesInTheGapMeanItsEndAndRepeatedOnesTheFirst) {
    ToolInput berlin;
    berlin.tz = "Europe/Berlin";
    struct GapCase {
        const char* from;
        long long epoch;
    };
    // A skipped time is moved to the end of the gap, so 02:00, 02:30 and 03:00 name one instant,
    // and 01:59:59 is exactly one second before it. In autumn the first 02:30 and the following
    // 03:00 are 5400 seconds apart, not 1800, because the repeated hour lies between them.
    const GapCase cases[] = {
        {"2026-03-29 02:30", 1774746000},  // skipped: 03:00 CEST, 01:00 UTC
        {"2026-03-29T02:00", 1774746000},
        {"2026-03-29 03:00", 1774746000},
        {"2026-03-29 01:59:59", 1774745999},
        {"2026-10-25 02:30", 1792888200},  // twice: the first, CEST, 00:30 UTC
        {"2026-10-25 03:00", 1792893600},
    };
    for (const GapCase& c : cases) {
        const ToolRun run = RunTool(
            {"next", "Every 1 minute(s), all week, all day", "-n", "1", "--from", c.from, "--json"},
            berlin);
        ASSERT_EQ(run.status, 0) << c.from << ": " << run.err;
        // The instant is read from the "from" object, which shows how the option was understood.
        // The schedule runs each minute and serves merely to have something to list.
        EXPECT_EQ(nlohmann::json::parse(run.out)["from"]["epoch"], c.epoch) << c.from;
    }
}

TEST(ToolPrev, ListsTheRunsBeforeNewestFirst) {
    // Monday 2026-12-21 07:15 UTC: the window is 07:00 to 08:00 UTC on week days.
    const ToolRun run =
        RunTool({"prev", kWeekMornings, "-n", "3", "--from", "@1797837300", "--local"});
    ASSERT_EQ(run.status, 0) << run.err;
    // At 07:15 on Monday the run at 07:30 is still to come, so the list starts with 07:00 and then
    // goes back over the weekend to Friday's two runs, the later one first.
    EXPECT_EQ(run.out,
              "2026-12-21 Mon 07:00 +0000  (2026-12-21 07:00 UTC)\n"
              "2026-12-18 Fri 07:30 +0000  (2026-12-18 07:30 UTC)\n"
              "2026-12-18 Fri 07:00 +0000  (2026-12-18 07:00 UTC)\n");
    // Strictly before: a run at --from itself is not listed.
    const ToolRun json = RunTool({"prev", kWeekMornings, "-n2", "--from", "@1797836400", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json listed = nlohmann::json::parse(json.out);
    // The start time is Monday 07:00 UTC, itself a run. It is left out, so the first entry is
    // Friday 07:30. The command also gives the count as "-n2" with no blank, a further accepted
    // form.
    EXPECT_EQ(listed["record"]["text"], kWeekMornings);
    EXPECT_EQ(listed["from"]["epoch"], 1797836400);
    // The size is asserted before the entries are read by index.
    ASSERT_EQ(listed["runs"].size(), 2u);
    EXPECT_EQ(listed["runs"][0]["epoch"], 1797579000);
    EXPECT_EQ(listed["runs"][0]["utc"], "2026-12-18T07:30:00Z");
    EXPECT_EQ(listed["runs"][1]["epoch"], 1797577200);
    // A negative time is valid after "@", so this is no usage error. It lies so far back that no
    // run comes before it, and the schedule, though readable, gives status 1.
    const ToolRun none = RunTool({"prev", kWeekMornings, "--from", "@-1200000000000000"});
    EXPECT_EQ(none.status, kBadInput);
    EXPECT_THAT(none.err, HasSubstr("schedconv: the schedule has no runs before "));
}

TEST(ToolActive, ExitStatusTellsWhetherAWindowIsOpen) {
    // The options after the schedule, the expected status, and the whole output line with its end.
    struct ActiveCase {
        std::vector<std::string> arguments;
        int status;
        const char* out;
    };
    // The start of the window belongs to it and the end does not: 07:00 UTC is open, 08:00 is
    // closed. Saturday at 07:15 is closed although the time of day fits. The last case gives an
    // instant with an offset; it is shown again in local time.
    const ActiveCase cases[] = {
        {{"--at", "2026-12-21T07:15Z"},
         0,
         "open at 2026-12-21 Mon 07:15 +0000  (2026-12-21 07:15 UTC)\n"},
        {{"--at", "2026-12-21T07:00Z"},
         0,
         "open at 2026-12-21 Mon 07:00 +0000  (2026-12-21 07:00 UTC)\n"},
        {{"--at", "2026-12-21T08:00Z"},
         kClosed,
         "closed at 2026-12-21 Mon 08:00 +0000  (2026-12-21 08:00 UTC)\n"},
        {{"--at", "2026-12-19T07:15Z"},
         kClosed,
         "closed at 2026-12-19 Sat 07:15 +0000  (2026-12-19 07:15 UTC)\n"},
        {{"--at", "2026-12-21 08:15+01:00"},
         0,
         "open at 2026-12-21 Mon 07:15 +0000  (2026-12-21 07:15 UTC)\n"},
    };
    for (const ActiveCase& c : cases) {
        std::vector<std::string> arguments{"active", kWeekMornings, "--local"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.back() << ": " << run.err;
        EXPECT_EQ(run.out, c.out);
    }
    const ToolRun json =
        RunTool({"active", kWeekMornings, "--at", "@1797840900", "--json", "--local"});
    EXPECT_EQ(json.status, kClosed);
    nlohmann::json answer = nlohmann::json::parse(json.out);
    EXPECT_EQ(answer["record"]["text"], kWeekMornings);
    // The record is checked by its text and then removed, so the rest can be compared as a whole.
    // The answer so holds no keys besides the time and the result.
    answer.erase("record");
    EXPECT_EQ(answer, nlohmann::json({{"at",
                                       {{"epoch", 1797840900},
                                        {"local", "2026-12-21T08:15:00+00:00"},
                                        {"utc", "2026-12-21T08:15:00Z"}}},
                                      {"active", false}}));
    // Without --at: now, whatever it is, with one of the two answers.
    const ToolRun now = RunTool({"active", "Every 1 minute(s), all week, all day"});
    // This schedule is open at every moment, so the answer does not depend on when the test runs.
    EXPECT_EQ(now.status, 0);
    // A bad text gives 1 and not 3: "closed" is an answer about a schedule that could be read. A
    // time that cannot be read is a usage error.
    EXPECT_EQ(RunTool({"active", "Every 5 minute(s), Mon - Fry, all day"}).status, kBadInput);
    EXPECT_EQ(RunTool({"active", kWeekMornings, "--at", "soon"}).status, kUsage);
}

TEST(ToolZone, TzIsTheSameAsTheEnvironmentAndUnknownZonesAreRefused) {
    // The start is given in UTC, so it names the same instant in each zone below and the lists
    // differ merely in how local time is shown.
    const std::vector<std::string> listing = {"next", kWeekMornings, "-n",
                                              "2",    "--from",      "2026-12-18T07:15Z"};
    // The forms are a zone name, the name with a leading colon, the full path of a zone file,
    // plain offsets, and POSIX rules that give the change dates by week or by day of the year. The
    // named ones need the system's zone database at the place the path shows.
    for (const char* zone : {"Europe/Berlin", ":Europe/Berlin", "/usr/share/zoneinfo/Asia/Kolkata",
                             "UTC", "<-0930>9:30", "CET-1CEST,M3.5.0,M10.5.0/3",
                             "AAA0BBB,J100/0,J101/0", "EST5EDT", "<+03>-3"}) {
        ToolInput environment;
        // The expected output comes from the tool itself with the zone in TZ, so the test compares
        // two ways of setting a zone and holds no list of its own.
        environment.tz = zone;
        const ToolRun expected = RunTool(listing, environment);
        ASSERT_EQ(expected.status, 0) << zone;
        std::vector<std::string> withOption = listing;
        withOption.insert(withOption.end(), {"--tz", zone});
        const ToolRun run = RunTool(withOption);
        EXPECT_EQ(run.status, 0) << zone << ": " << run.err;
        EXPECT_EQ(run.out, expected.out) << zone;
    }
    ToolInput berlin;
    berlin.tz = "Europe/Berlin";
    const std::vector<std::string> show = {"show", kExample, "--at", "@1797578100"};
    const std::string inBerlin = RunTool(show, berlin).out;
    std::vector<std::string> withZone = show;
    withZone.emplace_back("--tz=Europe/Berlin");
    EXPECT_EQ(RunTool(withZone).out, inBerlin);
    // The options every verb takes come before the verb too.
    withZone = show;
    withZone.insert(withZone.begin(), {"--verbose", "--tz", "Europe/Berlin"});
    EXPECT_EQ(RunTool(withZone).out, inBerlin);
    // One --tz stands before the verb and one after it. They count as the same option, so the
    // second is refused and does not replace the first.
    EXPECT_THAT(RunTool({"--tz", "Europe/Berlin", "show", kExample, "--tz", "UTC"}).err,
                HasSubstr("option --tz is given twice"));
    EXPECT_EQ(RunTool({"--tz", "Nowhere/City", "show", kExample}).status, kBadInput);
    // The C library falls back to UTC for a zone it does not know, without an error, so the tool
    // has to refuse such values itself. The list has a folder of the database, abbreviations with
    // fewer than three letters, a rule with one change date or with month 13, a change time that
    // is no number, a path that leaves the database, and a trailing blank.
    for (const char* zone : {"Nowhere/City", "Europe", "", "UT", "AB1", "CET-1CEST,M3.5.0",
                             "CET-1CEST,M13.5.0,M10.5.0", "CET-1CEST,M3.5.0,M10.5.0/x",
                             "../../etc/passwd", "Europe/Berlin "}) {
        const ToolRun run = RunTool({"next", kWeekMornings, "--tz", zone});
        // The status is 1 and not 2, as the option has a value of the right kind that names no
        // zone. Nothing is printed, so times in a wrong zone cannot slip through.
        EXPECT_EQ(run.status, kBadInput) << zone;
        EXPECT_THAT(run.err, HasSubstr("option --tz: unknown time zone \"")) << zone;
        EXPECT_EQ(run.out, "") << zone;
    }
}

// POSIX counts GMT+2 west of Greenwich, the opposite of the text's GMT+02:00.
TEST(ToolZone, GmtOffsetZonesWarnOfTheirSign) {
    const ToolRun west = RunTool({"--tz", "GMT+2", "show", kExample, "--at", "@1797578100"});
    // The value is valid, so the command runs as asked and the sign is merely pointed out on
    // standard error. The local time shown is UTC-02:00, which confirms the direction the warning
    // gives.
    EXPECT_EQ(west.status, 0);
    EXPECT_THAT(west.err, HasSubstr("warning: --tz \"GMT+2\" is 2 hours west of Greenwich"));
    EXPECT_THAT(west.err, HasSubstr("for 2 hours east write --tz GMT-2"));
    EXPECT_THAT(west.out, HasSubstr("local time is UTC-02:00"));
    // Names in the Etc area use the same reversed sign, so they get the warning too: GMT-5 is
    // east.
    const ToolRun east = RunTool({"show", kExample, "--tz", "Etc/GMT-5"});
    EXPECT_THAT(east.err, HasSubstr("is 5 hours east of Greenwich"));
    // No warning for zones where the sign is not easily misread: names, plain "GMT" without a
    // number, and a full rule such as CET-1CEST although it holds an offset.
    for (const char* quiet : {"UTC", "Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3", "GMT"}) {
        EXPECT_EQ(RunTool({"show", kExample, "--tz", quiet}).err, "") << quiet;
    }
}

// Digits as the options take them: no sign, no blank; a count or time beyond its type is
// refused, an interval beyond int saturates and is then out of range.
TEST(ToolErrors, NumbersRefuseSignsAndOverflow) {
    // Functions such as strtol would skip the blank and accept the signs, so these cases show that
    // the tool is stricter. For --from a minus is allowed after "@", but it needs digits behind
    // it, and a plus is refused. A date part must have its full width, so "2026-12-1-" does not
    // pass as a day.
    const ErrorCase cases[] = {
        {{"next", kExample, "-n", "+5"}, kUsage, "option -n cannot take \"+5\""},
        {{"next", kExample, "-n", "-5"}, kUsage, "option -n cannot take \"-5\""},
        {{"next", kExample, "-n", " 5"}, kUsage, "option -n cannot take \" 5\""},
        {{"next", kExample, "-n", "99999999999999999999"}, kUsage, "option -n cannot take"},
        {{"next", kExample, "--from", "@99999999999999999999"},
         kUsage,
         "option --from cannot take"},
        {{"next", kExample, "--from", "@+5"}, kUsage, "option --from cannot take"},
        {{"next", kExample, "--from", "@-"}, kUsage, "option --from cannot take"},
        {{"next", kExample, "--from", "2026-12-1-T08:00"}, kUsage, "option --from cannot take"},
        {{"next", kExample, "--from", "2026-12-18T08:-5"}, kUsage, "option --from cannot take"},
        {{"make", "--every", "-5", "--days", "Mon", "--window", "all-day"},
         kUsage,
         "option --every cannot take \"-5\""},
        {{"make", "--every", "+5", "--days", "Mon", "--window", "all-day"},
         kUsage,
         "option --every cannot take \"+5\""},
    };
    for (const ErrorCase& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.back() << ": " << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << c.arguments.back();
    }
    // Leading zeros are fine, since they are digits and the value stays 3.
    EXPECT_EQ(RunTool({"next", kExample, "-n", "00003", "--from", "@1797578100"}).status, 0);
    // One day before the epoch. Negative times are ordinary input for next, not just for the
    // limits.
    const ToolRun early = RunTool({"next", kExample, "-n", "1", "--from", "@-86400"});
    EXPECT_EQ(early.status, 0) << early.err;
}

TEST(ToolErrors, JsonErrorsGoToStandardOutputWithTheSameStatus) {
    struct JsonErrorCase {
        std::vector<std::string> arguments;
        int status;
        // The content of the "error" object; the wrapper around it is added in the comparison.
        nlohmann::json error;
    };
    // The "check" key names the kind of fault, so a consumer need not parse the message. The
    // column counts from 1, as in the report of check, and is null where no place in the text can
    // be named. Usage errors are in JSON too, even when the fault is an unknown option after
    // --json. Without --local the message about no runs gives the time at the schedule's own
    // +01:00.
    const JsonErrorCase cases[] = {
        {{"show", "--json", "Every 5 minute(s), Mon - Fry, all day"},
         kBadInput,
         {{"message", "cannot read the schedule text: unknown day name \"Fry\""},
          {"check", "end-day"},
          {"column", 26}}},
        {{"next", "--json", "Every 0 minute(s), Mon, all day"},
         kBadInput,
         {{"message",
           "the schedule text holds values out of range: the interval is 0 minutes, expected 1 "
           "to 10080 (one week)"},
          {"check", "out-of-range"},
          {"column", nullptr}}},
        {{"next", "--json", kWeekMornings, "-n", "0"},
         kUsage,
         {{"message", "option -n cannot take \"0\": expected a number of runs from 1 to 10000"},
          {"check", "usage"},
          {"column", nullptr}}},
        {{"prev", "--json", kWeekMornings, "--bogus"},
         kUsage,
         {{"message", "unknown option \"--bogus\""}, {"check", "usage"}, {"column", nullptr}}},
        {{"next", "--json", kWeekMornings, "--from", "@1200000000000000"},
         kBadInput,
         {{"message",
           "the schedule has no runs after 38028456-03-16 Thu 22:20 +0100 (38028456-03-16 21:20 "
           "UTC)"},
          {"check", "no-runs"},
          {"column", nullptr}}},
        {{"active", "--json", "Every 5 minute(s), Mon, all day", "--tz", "Nowhere/City"},
         kBadInput,
         {{"message",
           "option --tz: unknown time zone \"Nowhere/City\" (expected a zone name such as "
           "Europe/Berlin or a POSIX rule such as CET-1CEST,M3.5.0,M10.5.0/3)"},
          {"check", "time-zone"},
          {"column", nullptr}}},
        {{"check", "--json", "/nonexistent/schedules.txt"},
         kUsage,
         {{"message", "cannot open \"/nonexistent/schedules.txt\": No such file or directory"},
          {"check", "file"},
          {"column", nullptr}}},
    };
    for (const JsonErrorCase& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.front() << ": " << run.out;
        EXPECT_EQ(run.err, "") << c.arguments.front();
        // back() below is undefined on an empty string, so this has to stop the test first.
        ASSERT_FALSE(run.out.empty()) << c.arguments.front();
        EXPECT_EQ(run.out.back(), '\n');
        // The whole document is compared, so an error carries no partial result such as a record
        // beside it.
        EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json({{"error", c.error}}))
            << c.arguments.front();
    }
}

TEST(ToolNext, JsonHoldsTheTextFromAndEachRun) {
    ToolInput input;
    input.tz = "<+03>-3";
    // Tuesday 2026-12-22 06:59:30 UTC, half a minute before a window opens.
    const ToolRun run = RunTool({"next", "--json", "--from", "@1797922770",
                                 "Every 30 minute(s), Mon - Fri, 08:00 - "
                                 "09:00, GMT+01:00",
                                 "-n=2", "--local"},
                                input);
    // The command mixes the order on purpose: options come before and after the text, and the
    // count is written as "-n=2".
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    // The text, split into two literals in the command, arrives as one argument and comes out the
    // same, as it is canonical already.
    EXPECT_EQ(json["record"]["text"].get<std::string>(), kWeekMornings);
    EXPECT_EQ(json["from"]["epoch"].get<long long>(), 1797922770);
    EXPECT_EQ(json["from"]["local"].get<std::string>(), "2026-12-22T09:59:30+03:00");
    EXPECT_EQ(json["from"]["utc"].get<std::string>(), "2026-12-22T06:59:30Z");
    const auto& runs = json["runs"];
    ASSERT_EQ(runs.size(), 2u);
    // The start is 30 seconds before the window opens, so the first run is at 1797922770 + 30 and
    // the second 1800 seconds later. A start with seconds is so not rounded before the search.
    EXPECT_EQ(runs[0]["epoch"].get<long long>(), 1797922800);
    EXPECT_EQ(runs[0]["local"].get<std::string>(), "2026-12-22T10:00:00+03:00");
    EXPECT_EQ(runs[0]["utc"].get<std::string>(), "2026-12-22T07:00:00Z");
    EXPECT_EQ(runs[1]["epoch"].get<long long>(), 1797924600);
    EXPECT_EQ(runs[1]["utc"].get<std::string>(), "2026-12-22T07:30:00Z");
}

TEST(ToolNext, CountDefaultsToTenAndReachesItsLimit) {
    const char every[] = "Every 1 minute(s), all week, all day";
    // Each pair has the options to add and the number of lines expected. Without options the count
    // is 10; 10000 is the largest one allowed, and 10001 is refused in the test of bad values.
    for (const auto& [count, lines] : std::vector<std::pair<std::vector<std::string>, size_t>>{
             {{}, 10}, {{"-n", "1"}, 1}, {{"-n", "10000"}, 10000}}) {
        std::vector<std::string> arguments{"next", every, "--from", "@0"};
        arguments.insert(arguments.end(), count.begin(), count.end());
        const ToolRun run = RunTool(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        // Lines are counted by their ends, so a last line without one would make the count too
        // small.
        EXPECT_EQ(static_cast<size_t>(std::count(run.out.begin(), run.out.end(), '\n')), lines);
        // 51 is the length of one such line with its end. The start is the epoch, itself a run of
        // this schedule, yet the list begins one minute later: next lists runs strictly after its
        // start, as prev lists those strictly before.
        EXPECT_EQ(run.out.substr(0, 51), "1970-01-01 Thu 00:01 +0000  (1970-01-01 00:01 UTC)\n");
    }
}

TEST(ToolNext, RefusesBadValuesTextsAndSchedulesWithoutRuns) {
    const char text[] = "Every 5 minute(s), Mon, all day";
    // The first group has times and counts of the wrong form. It includes dates that look right
    // but do not exist, such as 29 February in 2026, and 24:00, which a window may have but a time
    // may not. The second group has good options and gives 1 for what is wrong with the schedule,
    // or for a time after which it has no run.
    const ErrorCase cases[] = {
        {{"next"}, kUsage, "missing argument\nUsage: schedconv next TEXT"},
        {{"next", text, "-n", "0"},
         kUsage,
         "option -n cannot take \"0\": expected a number of runs from 1 to 10000"},
        {{"next", text, "-n", "10001"}, kUsage, "option -n cannot take \"10001\""},
        {{"next", text, "-n", "-3"}, kUsage, "option -n cannot take \"-3\""},
        {{"next", text, "-n", "ten"}, kUsage, "option -n cannot take \"ten\""},
        {{"next", text, "--from", "tomorow"},
         kUsage,
         "option --from cannot take \"tomorow\": expected @SECONDS since the epoch, now, today, "
         "tomorrow, a time from now such as +2h or -1d, or a date and time such as 2026-12-22"},
        {{"next", text, "--from", "@12x"}, kUsage, "option --from cannot take \"@12x\""},
        {{"next", text, "--from", "@99999999999999999999"}, kUsage, "cannot take \"@9999"},
        {{"next", text, "--from", "2026-02-29T08:00"}, kUsage, "cannot take \"2026-02-29T08:00\""},
        {{"next", text, "--from", "2026-12-22T24:00"}, kUsage, "cannot take \"2026-12-22T24:00\""},
        {{"next", text, "--from", "2026-12-2"}, kUsage, "cannot take \"2026-12-2\""},
        {{"next", text, "--from", "2026-12-22T"}, kUsage, "cannot take \"2026-12-22T\""},
        {{"next", text, "--from", "2026-12-22T08:00+1"}, kUsage, "cannot take"},
        {{"next", text, "--from", "2026-12-22T08:00Z "}, kUsage, "cannot take"},
        // Texts without a schedule in range, and a schedule with no run after the time.
        {{"next", "Every 5 minute(s), Mon - Fry, all day"},
         kBadInput,
         "schedconv: cannot read the schedule text: unknown day name \"Fry\"\n"
         "  Every 5 minute(s), Mon - Fry, all day\n"
         "                           ^~~\n"},
        {{"next", "Every 0 minute(s), Mon, all day"},
         kBadInput,
         "schedconv: the schedule text holds values out of range: the interval is 0 minutes, "
         "expected 1 to 10080 (one week)\n"},
        {{"next", "Invalid schedule data"},
         kBadInput,
         "is the text of an invalid schedule and holds none"},
        {{"next", text, "--from", "@1200000000000000"},
         kBadInput,
         "schedconv: the schedule has no runs after 38028456-03-16 Thu 21:20 +0000 "
         "(38028456-03-16 21:20 UTC)\n  Every 5 minute(s), Mon, all day\n"},
    };
    for (const ErrorCase& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        const std::string context = c.arguments.back();
        EXPECT_EQ(run.status, c.status) << context << ": " << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << context;
        // No header or partial list is printed before the fault is found.
        EXPECT_EQ(run.out, "") << context;
    }
}

TEST(ToolOutput, LostOutputIsReportedByEveryVerb) {
    const char every[] = "Every 1 minute(s), all week, all day";
    // 81 runs fill more than the output buffer: the loss happens before the final flush.
    const std::vector<std::vector<std::string>> commands = {
        {"next", every, "-n", "81", "--from", "@0"},
        {"next", every, "-n", "81", "--from", "@0", "--json"},
        {"next", every, "-n", "1", "--from", "@0"},
        {"next", every, "-n", "1", "--from", "@0", "--json"},
        {"show", kExample},
        {"show", kExample, "--json"},
        {"make", "--every", "5", "--days", "Mon", "--window", "all-day"},
        {"prev", every, "-n", "81", "--from", "@100000"},
        {"active", every, "--at", "@0"},
        {"active", every, "--at", "@0", "--json"},
        {"check", "-"},
        {"check", "--json", "-"},
        {"format", "-"},
        {"--help"},
        {"show", "--help"},
        {"--version"},
    };
    ToolInput full;
    // This device refuses writes with "no space left", so the loss can be tested without filling a
    // disk. RunTool opens it as standard output and then leaves the captured output empty.
    full.stdoutPath = "/dev/full";
    // Input for check and format. The second line is not canonical on purpose: check --json prints
    // findings only, so with good lines alone it would write nothing and could lose nothing.
    full.stdinText = std::string(every) + "\nEvery 90 minute(s),Sat - Sun,00:00 - 24:00\n";
    for (const auto& command : commands) {
        const ToolRun run = RunTool(command, full);
        // These commands would otherwise end with 0, so the lost output decides the status. One
        // list of 81 lines has 81 * 51 = 4131 bytes, while the cases with one run stay small and
        // lose their output when it is finally written out.
        EXPECT_EQ(run.status, kOutputLost) << command.front() << " " << command.back();
        EXPECT_THAT(run.err, HasSubstr("schedconv: cannot write the output")) << command.back();
    }
}

// A schedule in a named zone through the verbs, with TZ elsewhere: the zone and its clock, the
// runs in its wall time, the rules naming it, and an unknown name with the closest known one.
TEST(ToolZones, EveryVerbTakesANamedZone) {
    const std::string berlin = "Every 30 minute(s), Mon - Fri, 08:00 - 09:00, Europe/Berlin";
    ToolInput newYork;
    // A zone far from Berlin, so that a time computed in the zone of the process instead of the
    // schedule's would be hours off and fail the checks.
    newYork.tz = "America/New_York";
    const ToolRun show = RunTool({"show", berlin}, newYork);
    EXPECT_EQ(show.status, 0);
    // These two lines depend on the day of the test. The match stops after "UTC+0", which fits
    // both +01:00 and +02:00, and after the first two digits of the year.
    EXPECT_THAT(show.out, HasSubstr("zone      Europe/Berlin, now UTC+0"));
    EXPECT_THAT(show.out, HasSubstr("; next change 20"));
    const nlohmann::json json = nlohmann::json::parse(RunTool({"show", "--json", berlin}).out);
    EXPECT_EQ(json["record"]["timeZone"], "Europe/Berlin");
    // Winter or summer time, depending on when the test runs.
    EXPECT_TRUE(json["timeZoneOffset"] == 60 || json["timeZoneOffset"] == 120);
    EXPECT_TRUE(
        nlohmann::json::parse(RunTool({"show", "--json", kExample}).out)["record"]["timeZone"]
            .is_null());

    // 2026-12-18 is a Friday: 08:00 and 08:30 in Berlin are 07:00 and 07:30 UTC.
    const ToolRun next =
        RunTool({"next", berlin, "-n", "2", "--from", "2026-12-18T06:00Z"}, newYork);
    // Runs must fall at 07:00 and 07:30 UTC; 08:00 in New York would be 13:00 UTC.
    EXPECT_EQ(next.status, 0);
    EXPECT_THAT(next.out, HasSubstr("2026-12-18 07:00 UTC"));
    EXPECT_THAT(next.out, HasSubstr("2026-12-18 07:30 UTC"));
    EXPECT_EQ(RunTool({"active", berlin, "--at", "2026-12-18T07:10Z"}, newYork).status, 0);
    // The fields of ToolInput are given by position: standard input, zone, output path, size
    // limit. A field added or moved in that struct changes what these values mean.
    EXPECT_EQ(RunTool({"check"}, ToolInput{berlin + "\n", "UTC0", "", 0}).status, 0);

    const ToolRun systemd = RunTool({"export", "--to", "systemd", "--json", berlin}, newYork);
    ASSERT_EQ(systemd.status, 0) << systemd.err;
    const nlohmann::json rules = nlohmann::json::parse(systemd.out);
    EXPECT_EQ(rules["zone"], "Europe/Berlin");
    // The zone is part of the systemd rule itself, while cron takes it from a line of its own
    // before the rule. Both write the two starts in the hour of 08:00 and leave out 09:00, the end
    // of the window.
    EXPECT_EQ(rules["rules"][0], "Mon..Fri *-*-* 8:0,30:00 Europe/Berlin");
    const ToolRun cron = RunTool({"export", "--to", "cron", berlin});
    EXPECT_EQ(cron.out, "CRON_TZ=Europe/Berlin\n0,30 8 * * 1-5\n");

    const ToolRun unknown =
        RunTool({"show", "Every 30 minute(s), Mon - Fri, 08:00 - 09:00, Europe/Berln"});
    EXPECT_EQ(unknown.status, kBadInput);
    // A close name is suggested, and the marker covers the 12 characters of the unknown one. The
    // closest match is not used in its place: the command fails.
    EXPECT_THAT(unknown.err,
                HasSubstr("unknown time zone \"Europe/Berln\"; did you mean Europe/Berlin?"));
    EXPECT_THAT(unknown.err, HasSubstr("^~~~~~~~~~~~"));
}

TEST(ToolZones, MakeTakesAZoneName) {
    const ToolRun made = RunTool(
        {"make", "--every", "30", "--days", "Mon-Fri", "--window", "08:00-17:00", "--zone", "UTC"});
    EXPECT_EQ(made.status, 0);
    // The zone name is written as given. "UTC" here is a zone and not the fixed offset, which
    // would be written "GMT".
    EXPECT_EQ(made.out, "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, UTC\n");
    const ToolRun unknown = RunTool(
        {"make", "--every", "30", "--days", "Mon", "--window", "all-day", "--zone", "Mars/Base"});
    EXPECT_EQ(unknown.status, kBadInput);
    EXPECT_THAT(unknown.err, HasSubstr("unknown time zone \"Mars/Base\""));
    // A schedule has either a zone or an offset, so both options together are a usage error, even
    // where they would mean the same time.
    EXPECT_EQ(RunTool({"make", "--every", "30", "--days", "Mon", "--window", "all-day", "--zone",
                       "UTC", "--gmt", "0"})
                  .status,
              kUsage);
}

TEST(ToolZones, ListsTheDatabasesNames) {
    const ToolRun all = RunTool({"zones"});
    EXPECT_EQ(all.status, 0);
    // The line ends on both sides ask for a line of its own, so a longer name that holds these
    // words does not count.
    EXPECT_THAT(all.out, HasSubstr("\nEurope/Berlin\n"));
    EXPECT_THAT(all.out, HasSubstr("\nUTC\n"));
    // The argument is the start of a name, and one zone matches this one. No match gives an empty
    // list.
    EXPECT_EQ(RunTool({"zones", "Europe/Berl"}).out, "Europe/Berlin\n");
    EXPECT_EQ(RunTool({"zones", "Nowhere/"}).out, "");
}

// The help test goes through this list. A verb added here must answer --help and -h, name --tz and
// the statuses in its help, and have a line of its own in the help of the tool.
const char* const kVerbs[] = {"show", "make", "check", "format", "next", "prev", "active"};

// A whole crontab line: the command is left out and named; the record's offset is null as in
// show.
TEST(ToolImport, CrontabLinesLeaveTheCommandOut) {
    const ToolRun run =
        RunTool({"import", "--from", "cron", "*/20 8-16 * * 1-5 /usr/bin/backup --all"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The hours 8-16 include the starts from 16:00 to 16:40, so the window ends at 17:00, one
    // interval after the last. The result stands alone on standard output and can be used as it
    // is; the note about the command goes to standard error.
    EXPECT_EQ(run.out, "Every 20 minute(s), Mon - Fri, 08:00 - 17:00\n");
    EXPECT_EQ(run.err,
              "schedconv: note: left out the command of the rule: \"/usr/bin/backup --all\"\n");
    const ToolRun json =
        RunTool({"import", "--from", "cron", "--json", "@daily  run-daily", "0 0 * * *"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto out = nlohmann::json::parse(json.out);
    // Two rules in one command are joined into one schedule: both mean midnight on each day. The
    // commands stay a list with one entry for each rule, null where a rule has none.
    EXPECT_EQ(out["record"]["text"], "Every 24 hour(s), all week, all day");
    EXPECT_TRUE(out["record"]["gmtMin"].is_null());
    EXPECT_EQ(out["commands"], nlohmann::json::parse(R"(["run-daily", null])"));
    const ToolRun offset =
        RunTool({"import", "--from", "cron", "--json", "--gmt", "+01:00", "0 9 * * *"});
    // Cron rules carry no offset, so --gmt supplies it, in minutes east: 60 for +01:00.
    EXPECT_EQ(nlohmann::json::parse(offset.out)["record"]["gmtMin"], 60);
}

// Rules the schedule does not follow through every change of the zone's clock are still
// imported (status 0), with the library's note on standard error and in the JSON; --at, read
// in the schedule's zone, is where the judgement starts.
TEST(ToolImport, RulesThatAreNotExactCarryTheNote) {
    // The rules as separate arguments, the time from which they are judged, and what is expected.
    // A null text means that it is not compared.
    struct Case {
        std::vector<std::string> rules;
        const char* at;  // nullptr: now
        const char* text;
        const char* note;  // a part of the note; nullptr when exact
    };
    const char* const berlin = "Every 2 hour(s), all week, 00:30 - 24:00, Europe/Berlin";
    // The rule runs at half past each even hour, so on 2027-03-28, when the clock jumps from 02:00
    // to 03:00, its 02:30 does not exist and an even two-hour step cannot follow it. Judged from
    // April, the first change is that of October. The rule for 09:00 on week days stays exact: its
    // window lasts one minute and holds one run, far from the hour of the change.
    const Case cases[] = {
        {{"CRON_TZ=Europe/Berlin", "30 */2 * * *"},
         "2027-01-01",
         berlin,
         "The clock of Europe/Berlin changes at 2027-03-28T01:00:00Z"},
        {{"CRON_TZ=Europe/Berlin 30 */2 * * *"},
         "2027-04-01T00:00Z",
         berlin,
         "changes at 2027-10-31T01:00:00Z"},
        {{"CRON_TZ = Europe/Berlin 30 */2 * * *"}, "2027-01-01", berlin, "2027-03-28"},
        // 02:30 in Berlin, before that day's change at 01:00 UTC (in UTC it would be after).
        {{"CRON_TZ=Europe/Berlin", "30 */2 * * *"},
         "2027-10-31T02:30",
         berlin,
         "changes at 2027-10-31T01:00:00Z"},
        {{"CRON_TZ=Europe/Berlin", "30 */2 * * *"}, nullptr, berlin, "The clock of Europe/Berlin"},
        {{"*-*-* *:00/20 Europe/Berlin"}, "2027-01-01", nullptr, "changes at 2027-10-31"},
        {{"CRON_TZ=Europe/Berlin", "0 9 * * 1-5"},
         "2027-01-01",
         "Every 24 hour(s), Mon - Fri, 09:00 - 09:01, Europe/Berlin",
         nullptr},
        {{"*/20 8-16 * * 1-5"}, nullptr, "Every 20 minute(s), Mon - Fri, 08:00 - 17:00", nullptr},
    };
    for (const Case& c : cases) {
        const bool systemd = c.rules.front().find('*') == 0 && c.rules.front()[1] == '-';
        std::vector<std::string> command = {"import", "--from", systemd ? "systemd" : "cron"};
        if (c.at != nullptr) {
            // The option must go in before the rules are added, as both are appended to one list.
            command.insert(command.end(), {"--at", c.at});
        }
        command.insert(command.end(), c.rules.begin(), c.rules.end());
        const std::string label = c.rules.back() + " at " + (c.at != nullptr ? c.at : "now");
        const ToolRun run = RunTool(command);
        EXPECT_EQ(run.status, 0) << label << run.err;
        if (c.text != nullptr) {
            EXPECT_EQ(run.out, std::string(c.text) + "\n") << label;
        }
        command.push_back("--json");
        const ToolRun json = RunTool(command);
        ASSERT_EQ(json.status, 0) << label << json.err;
        const auto out = nlohmann::json::parse(json.out);
        // Exactness is expected just where a case has no note, so the two keys cannot contradict
        // each other.
        EXPECT_EQ(out["exact"], c.note == nullptr) << label;
        const std::string note = out["note"];
        if (c.note == nullptr) {
            EXPECT_EQ(note, "") << label;
            EXPECT_EQ(run.err, "") << label;
        } else {
            EXPECT_THAT(note, HasSubstr(c.note)) << label;
            // The same note must appear in both forms. Comparing the whole of standard error also
            // shows that nothing else is reported.
            EXPECT_EQ(run.err, "schedconv: note: the rules are not exact: " + note + "\n") << label;
        }
    }
    EXPECT_EQ(RunTool({"import", "--from", "cron", "--at", "soon", "0 9 * * *"}).status, kUsage);

    // A rules file: each rule line with its own judgement, the other lines with none.
    ToolInput input;
    // The first line is a setting that applies to the rules after it, so both lines below it are
    // read in Berlin time.
    input.stdinText = "CRON_TZ=Europe/Berlin\n30 */2 * * *\n0 9 * * *\n";
    const ToolRun file =
        RunTool({"import", "--from", "cron", "--at", "2027-01-01", "--rules", "-"}, input);
    EXPECT_EQ(file.status, 0) << file.err;
    // The note follows the rule it belongs to, with the same line number. In a rules file it goes
    // to standard output with the results, not to standard error as for a single rule.
    EXPECT_THAT(file.out, HasSubstr("<stdin>:2: " + std::string(berlin) +
                                    "\n<stdin>:2: note: the rules are not exact: The clock of "
                                    "Europe/Berlin changes at 2027-03-28T01:00:00Z"));
    EXPECT_THAT(file.out, HasSubstr("\n<stdin>:3: Every 24 hour(s), all week, 09:00 - 09:01, "
                                    "Europe/Berlin\n"));
    const ToolRun lines = RunTool(
        {"import", "--from", "cron", "--at", "2027-01-01", "--rules", "-", "--json"}, input);
    ASSERT_EQ(lines.status, 0) << lines.err;
    std::vector<nlohmann::json> objects;
    std::size_t begin = 0;
    // The position of the newline is searched in the condition and used in the body, and the step
    // moves past it. Text after the last newline would be left out, which the count below would
    // show if it were a missing object.
    for (std::size_t end; (end = lines.out.find('\n', begin)) != std::string::npos;
         begin = end + 1) {
        objects.push_back(nlohmann::json::parse(lines.out.substr(begin, end - begin)));
    }
    ASSERT_EQ(objects.size(), 3u) << lines.out;
    // The line with the setting gets an object too, so the lines can be matched by position. It is
    // no rule, hence null and not false; an exact rule has an empty note instead.
    EXPECT_TRUE(objects[0]["exact"].is_null());
    EXPECT_TRUE(objects[0]["note"].is_null());
    EXPECT_EQ(objects[1]["exact"], false);
    EXPECT_THAT(objects[1]["note"].get<std::string>(), HasSubstr("2027-03-28"));
    EXPECT_EQ(objects[2]["exact"], true);
    EXPECT_EQ(objects[2]["note"], "");
}

// A zone before the rule, in the spaced form too, is found where the library finds it, so a
// fault in it is shown under the rule as it was typed.
TEST(ToolImport, AZoneBeforeTheRuleIsShownAsTyped) {
    const ToolRun run = RunTool({"import", "--from", "cron", "CRON_TZ = Europe/Berln 0 9 * * *"});
    EXPECT_EQ(run.status, kBadInput);
    // "CRON_TZ = " has 10 characters, so the name starts at column 11, and its marker follows 12
    // blanks with the indent. The column counts in the argument as typed, blanks around "="
    // included.
    EXPECT_THAT(run.err, HasSubstr("column 11: unknown time zone \"Europe/Berln\""));
    EXPECT_THAT(run.err, HasSubstr("\n  CRON_TZ = Europe/Berln 0 9 * * *\n"
                                   "            ^~~~~~~~~~~~\n"));
    const ToolRun command =
        RunTool({"import", "--from", "cron", "CRON_TZ =  Asia/Tokyo\t0 9 * * 1-5 /bin/job"});
    EXPECT_EQ(command.status, 0) << command.err;
    // Two blanks after "=" and a tab before the rule are accepted, and the zone ends up in the
    // text. One run a day is written as a window of one minute.
    EXPECT_EQ(command.out, "Every 24 hour(s), Mon - Fri, 09:00 - 09:01, Asia/Tokyo\n");
    EXPECT_THAT(command.err, HasSubstr("\"/bin/job\""));
}

// One rule a line from a file or standard input, each with its own result.
TEST(ToolImport, RulesFromAFileOneALine) {
    ToolInput input;
    input.stdinText =
        "SHELL=/bin/sh\n"
        "# m h dom mon dow command\n"
        "\n"
        "*/20 8-16 * * 1-5 /usr/bin/backup\n"
        "0 9,12,17 * * * report\n"
        "*/5 * * *\n";
    const ToolRun run = RunTool({"import", "--from", "cron", "--rules", "-"}, input);
    EXPECT_EQ(run.status, kBadInput);
    // The lines of results go to standard output and this summary to standard error. One good rule
    // does not make up for the failed ones: the status is 1.
    EXPECT_EQ(run.err,
              "schedconv: <stdin>: 1 rule imported, 2 failed; left out 1 command and 1 setting "
              "(SHELL=/bin/sh)\n");
    EXPECT_THAT(run.out, HasSubstr("<stdin>:1: left out the setting \"SHELL=/bin/sh\"\n"));
    EXPECT_THAT(run.out, HasSubstr("<stdin>:4: Every 20 minute(s), Mon - Fri, 08:00 - 17:00  "
                                   "(command left out: \"/usr/bin/backup\")\n"
                                   "<stdin>:5: error: no single schedule runs at these times: "));
    EXPECT_THAT(run.out, HasSubstr("\n<stdin>:6: error: cannot read the rule: "));
    // Six lines go in and four come out, as the comment and the blank line give no result.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4);

    const std::string path = WriteScratchFile("timers.txt", "Mon..Fri *-*-* 08..16:00/5:00\n");
    const ToolRun json =
        RunTool({"import", "--from", "systemd", "--gmt", "+01:00", "--rules", path, "--json"});
    // With a fixed offset there are no clock changes to judge, and --gmt applies to the rules of a
    // file as well. The output is one JSON object, since the file has one line.
    EXPECT_EQ(json.status, 0) << json.err;
    const auto line = nlohmann::json::parse(json.out);
    EXPECT_EQ(line["line"], 1);
    EXPECT_EQ(line["record"]["text"], "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+01:00");
    EXPECT_TRUE(line["error"].is_null());
    // Rules come either from a file or as arguments. Both at once is a usage error, and so is
    // neither.
    EXPECT_EQ(RunTool({"import", "--from", "cron", "--rules", path, "0 9 * * *"}).status, kUsage);
    EXPECT_EQ(RunTool({"import", "--from", "cron"}).status, kUsage);
}

TEST(ToolHelp, EveryVerbHasHelpAndTheToolAVersion) {
    for (const char* verb : kVerbs) {
        for (const char* help : {"--help", "-h"}) {
            const ToolRun run = RunTool({verb, help});
            EXPECT_EQ(run.status, 0) << verb;
            // The usage line names the verb, so help that was printed for another verb would fail.
            EXPECT_THAT(run.out, HasSubstr(std::string("Usage: schedconv ") + verb)) << verb;
            EXPECT_THAT(run.out, HasSubstr("--tz ZONE")) << verb;
            EXPECT_THAT(run.out, HasSubstr("4 output lost")) << verb;
            // Only active has status 3, and its help says so to the end.
            EXPECT_EQ(run.out.find("3 no window open") != std::string::npos,
                      std::string(verb) == "active")
                << verb;
        }
    }
    // Both spellings must print the same text for the tool itself too.
    EXPECT_EQ(RunTool({"-h"}).out, RunTool({"--help"}).out);
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* verb : kVerbs) {
        // The line end and two blanks in front, and the blank behind, make this match an entry of
        // the verb list and not a mention in running text.
        EXPECT_THAT(help.out, HasSubstr(std::string("\n  ") + verb + " ")) << verb;
    }
    const ToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.status, 0);
    // The macro must expand to a string literal, because it is joined with the literals around it
    // at compile time. Test and tool have to be built with the same value.
    EXPECT_EQ(version.out, "schedconv " SCHEDCONV_VERSION "\n");
}

}  // namespace

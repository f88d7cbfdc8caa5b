// Import of cron rules and systemd calendar events through the public header: the texts of
// accepted sets, the reasons of refused ones, the positions of malformed rules, and a
// property over random schedules (rules listing a schedule's own runs import back to it).
#include <algorithm>
#include <cstddef>
#include <ctime>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <schedconv/Interop.h>
#include <schedconv/SchedConv.h>

namespace {

// One import case: a set of rules in one format and the whole string that Imported should return
// for it, either the schedule's text or "refused: " with the reason. The text is left empty where
// a test compares against a string of its own.
struct Accepted {
    scRuleFormat format;
    std::vector<std::string> rules;
    const char* text;
};

// Folds both outcomes of an import into one string, so a single table can hold accepted and
// refused sets. A status other than 0 returns the reason behind "refused: ", and no schedule text
// starts that way, so the two cannot be confused. gmtTime and gmtMin are passed straight on and
// stand for a fixed offset in minutes, given beside the rules.
std::string Imported(const Accepted& c, bool gmtTime = false, int gmtMin = 0) {
    CSchedConv schedule;
    CSchedConvImportResult result;
    const int status = ImportSchedConv(c.rules, c.format, gmtTime, gmtMin, schedule, result);
    if (status != 0) {
        return "refused: " + result.m_Reason;
    }
    // An EXPECT and not an ASSERT, since googletest's fatal assertions need a function returning
    // void and this one returns the text.
    EXPECT_EQ(result.m_Status, scImportOK);
    std::string text;
    schedule.GetString(text);
    return text;
}

TEST(ImportTest, AcceptedCronSetsGiveThePlainestText) {
    const Accepted cases[] = {
        {scCronRules, {"*/20 8-16 * * 1-5"}, "Every 20 minute(s), Mon - Fri, 08:00 - 17:00"},
        {scCronRules, {"*/5 * * * *"}, "Every 5 minute(s), all week, all day"},
        {scCronRules, {"* * * * *"}, "Every 1 minute(s), all week, all day"},
        {scCronRules, {"  0,15,30,45 *  * * *\t"}, "Every 15 minute(s), all week, all day"},
        {scCronRules, {"5-59/10 * * * *"}, "Every 10 minute(s), all week, 00:05 - 24:00"},
        {scCronRules, {"0 9 * * *"}, "Every 24 hour(s), all week, 09:00 - 09:01"},
        {scCronRules, {"30 23 * * MON-fri"}, "Every 24 hour(s), Mon - Fri, 23:30 - 23:31"},
        {scCronRules, {"@daily"}, "Every 24 hour(s), all week, all day"},
        {scCronRules, {"@midnight"}, "Every 24 hour(s), all week, all day"},
        {scCronRules, {"@hourly"}, "Every 1 hour(s), all week, all day"},
        {scCronRules, {"@weekly"}, "Every 24 hour(s), Sun, all day"},
        {scCronRules, {"0 9 * * 7"}, "Every 24 hour(s), Sun, 09:00 - 09:01"},
        {scCronRules, {"0 9 * * 0,7"}, "Every 24 hour(s), Sun, 09:00 - 09:01"},
        {scCronRules, {"0 9 * * 5-7"}, "Every 24 hour(s), Fri - Sun, 09:00 - 09:01"},
        {scCronRules, {"0 9 * * sat,SUN"}, "Every 24 hour(s), Sat - Sun, 09:00 - 09:01"},
        {scCronRules,
         {"0 9 * * 1,3,5", "0 9 * * 2,4"},
         "Every 24 hour(s), Mon - Fri, 09:00 - 09:01"},
        // Restarting at each midnight: "all day" would step on through it (Tuesday 01:00).
        {scCronRules, {"0 */5 * * *"}, "Every 5 hour(s), all week, 00:00 - 20:01"},
        // A whole-day span of several days at an interval of two days.
        {scCronRules, {"0 0 * * 1,3,5"}, "Every 48 hour(s), Mon - Fri, all day"},
        {scCronRules, {"0 0 * * 1,3,5,0"}, "Every 48 hour(s), all week, all day"},
        {scCronRules, {"0 8-20/4 * * *"}, "Every 4 hour(s), all week, 08:00 - 24:00"},
        {scCronRules, {"*/20 20-23 * * *"}, "Every 20 minute(s), all week, 20:00 - 24:00"},
        // A window across midnight written as two lines.
        {scCronRules,
         {"*/20 22-23 * * 5-6", "*/20 0-5 * * 6,0"},
         "Every 20 minute(s), Fri - Sat, 22:00 - 06:00"},
        {scCronRules,
         {"*/20 22-23 * * *", "*/20 0-5 * * *"},
         "Every 20 minute(s), all week, 22:00 - 06:00"},
        {scCronRules, {"0,30 23 * * 6", "0 0 * * 0"}, "Every 30 minute(s), Sat, 23:00 - 00:30"},
        // 90 minutes written as two lines.
        {scCronRules,
         {"0 0-21/3 * * *", "30 1-22/3 * * *"},
         "Every 1:30 hour(s), all week, all day"},
        {scCronRules,
         {"0 9-15/3 * * 1-5", "30 10-16/3 * * 1-5"},
         "Every 1:30 hour(s), Mon - Fri, 09:00 - 18:00"},
        // Full fields that are written out stand for "*".
        {scCronRules, {"0 9 */1 1-12 mon-fri"}, "Every 24 hour(s), Mon - Fri, 09:00 - 09:01"},
        {scCronRules, {"0 9 1-31 jan-dec 0-6"}, "Every 24 hour(s), all week, 09:00 - 09:01"},
    };
    // The first rule labels a failure, which is enough to find the row in the table.
    for (const Accepted& c : cases) {
        EXPECT_EQ(Imported(c), c.text) << c.rules.front();
    }
}

// Steps that run on through midnight from Monday 00:00 to Saturday 00:00, at 7 minutes: each
// day runs at other minutes of the hour, 00:00 Monday, 00:02 Tuesday, 00:04 Wednesday, ...
TEST(ImportTest, RulesOfAWholeDaySpanImportAsIt) {
    // Exports a schedule and imports the result in both formats that import reads. The numbers
    // behind the drift: 205 steps of 7 minutes reach 1435, which is 23:55 on Monday, and the next
    // step, 1442, is 00:02 on Tuesday. The rules therefore differ from day to day, and the
    // importer has to recognise one span running on from Monday 00:00 instead of five daily
    // windows.
    for (const scRuleFormat format : {scCronRules, scSystemdRules}) {
        const CSchedConv schedule("Every 7 minute(s), Mon - Fri, all day, GMT+00:00");
        CSchedConvRules rules;
        // The instant is a constant, so the outcome does not hang on the day the test is run.
        ASSERT_TRUE(ExportSchedConv(schedule, format, 1700000000, rules));
        // At a fixed offset no clock change can part the rules from the schedule. Were the rules
        // inexact, the round trip below would prove nothing.
        ASSERT_TRUE(rules.m_Exact);
        // The exported rules name UTC themselves and the offset given is 0, so the times stay
        // where they are. The text read back writes that offset as plain "GMT", not as the
        // "GMT+00:00" it was built from.
        EXPECT_EQ(Imported({format, rules.m_Rules, ""}, true, 0),
                  "Every 7 minute(s), Mon - Fri, all day, GMT");
    }
    // Monday's and Tuesday's first runs, as an operator would list them: not all of the span.
    EXPECT_EQ(Imported({scCronRules, {"0-56/7 0 * * 1", "2-58/7 0 * * 2"}, ""}).rfind("refused", 0),
              0u);
}

// A window across midnight needs two events whose days are one apart: Sat,Sun from 22:00 and
// Sun,Mon up to 05:40 make one window that opens on Sat - Sun and ends at 06:00, one interval
// after 05:40. The shorthand names follow systemd, whose weekly falls on Monday, while cron's
// @weekly falls on Sunday.
TEST(ImportTest, AcceptedSystemdSetsGiveThePlainestText) {
    const Accepted cases[] = {
        {scSystemdRules,
         {"Mon..Fri *-*-* 08..16:00/5:00"},
         "Every 5 minute(s), Mon - Fri, 08:00 - 17:00"},
        {scSystemdRules, {"*:0/15"}, "Every 15 minute(s), all week, all day"},
        {scSystemdRules, {"hourly"}, "Every 1 hour(s), all week, all day"},
        {scSystemdRules, {"Daily"}, "Every 24 hour(s), all week, all day"},
        {scSystemdRules, {"weekly"}, "Every 24 hour(s), Mon, all day"},
        {scSystemdRules, {"minutely"}, "Every 1 minute(s), all week, all day"},
        {scSystemdRules, {"mon,TUE..wednesday 9:0"}, "Every 24 hour(s), Mon - Wed, 09:00 - 09:01"},
        {scSystemdRules,
         {"  Sat,Sun 22,23:00/20 ", "Sun,Mon 00..05:00/20"},
         "Every 20 minute(s), Sat - Sun, 22:00 - 06:00"},
        {scSystemdRules,
         {"*-*-* 0/3:00", "1..22/3:30:00"},
         "Every 1:30 hour(s), all week, all day"},
        {scSystemdRules,
         {"Fri *-01..12-01..31 9:00:00.000"},
         "Every 24 hour(s), Fri, 09:00 - 09:01"},
        // Events in UTC give a schedule at GMT+00:00 when no offset is given.
        {scSystemdRules,
         {"Mon..Fri 9:00 UTC", "Mon..Fri 10:00 utc"},
         "Every 1 hour(s), Mon - Fri, 09:00 - 11:00, GMT"},
        {scSystemdRules, {"daily UTC"}, "Every 24 hour(s), all week, all day, GMT"},
    };
    for (const Accepted& c : cases) {
        EXPECT_EQ(Imported(c), c.text) << c.rules.front();
    }
}

TEST(ImportTest, EventsInUtcMoveToTheOffset) {
    // Mixes events that end in UTC with one that names no zone. At +120 minutes, Fri 23:00 and
    // 23:30 UTC become Sat 01:00 and 01:30, and Sat 00:00 UTC becomes 02:00. The last event is
    // taken as already in the target offset and stays at 02:30. That makes four runs 30 minutes
    // apart, ending at 03:00.
    const Accepted c{scSystemdRules, {"Fri 23:00/30 UTC", "Sat 00:00 UTC", "Sat 02:30"}, ""};
    EXPECT_EQ(Imported(c, true, 120), "Every 30 minute(s), Sat, 01:00 - 03:00, GMT+02:00");
    // The move can change the day as well as the time: Sunday 00:10 UTC is Saturday 23:10 at an
    // offset of -60 minutes.
    EXPECT_EQ(Imported(Accepted{scSystemdRules, {"Sun 00:10 UTC"}, ""}, true, -60),
              "Every 24 hour(s), Sat, 23:10 - 23:11, GMT-01:00");
}

TEST(ImportTest, TheOffsetOnlyNamesTheZone) {
    // These rules name no zone, so their times are read as wall time at the offset given: 08:00
    // stays 08:00 under each offset, where an event marked UTC would be moved. The offset is in
    // minutes and keeps its sign, so -330 is written GMT-05:30.
    const Accepted c{scCronRules, {"*/20 8-16 * * 1-5"}, ""};
    EXPECT_EQ(Imported(c, true, 120), "Every 20 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00");
    EXPECT_EQ(Imported(c, true, -330), "Every 20 minute(s), Mon - Fri, 08:00 - 17:00, GMT-05:30");
    EXPECT_EQ(Imported(c, true, 0), "Every 20 minute(s), Mon - Fri, 08:00 - 17:00, GMT");
}

// A zone named by the rules (systemd's last word, cron's CRON_TZ= line or prefix) becomes the
// schedule's named zone; two zones, an unknown one, or a zone beside UTC or --gmt are refused.
TEST(ImportTest, RulesInANamedZoneGiveASchedulesInThatZone) {
    // The zone may stand on a line of its own, before each rule, or as an event's last word. Two
    // rules that repeat the same zone count as one zone. In the Lord_Howe row the runs at 03:00
    // and 22:00 lie 19 hours apart, and 22:00 plus 19 hours passes midnight, so the window is cut
    // at 24:00.
    const Accepted accepted[] = {
        {scSystemdRules,
         {"Mon..Fri *-*-* 8..16:0,30:00 Europe/Berlin"},
         "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin"},
        {scCronRules,
         {"CRON_TZ=Europe/Berlin", "*/30 8-16 * * 1-5"},
         "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin"},
        {scCronRules,
         {"CRON_TZ=Australia/Lord_Howe  0 22 * * *", "CRON_TZ=Australia/Lord_Howe 0 3 * * *"},
         "Every 19 hour(s), all week, 03:00 - 24:00, Australia/Lord_Howe"},  // 03:00 and 22:00
        {scSystemdRules, {"daily UTC"}, "Every 24 hour(s), all week, all day, GMT"},
    };
    for (const Accepted& c : accepted) {
        EXPECT_EQ(Imported(c), c.text) << c.rules.front();
    }
    // Here the text is the complete reason, so a change in the wording of these messages fails the
    // test, unlike in the Refusal tables, which look for a part of it.
    const Accepted refused[] = {
        {scSystemdRules,
         {"Mon *-*-* 8:00 Europe/Berlin", "Tue *-*-* 8:00 Europe/Paris"},
         "refused: the rules name two zones, Europe/Berlin and Europe/Paris; a schedule has one "
         "zone"},
        {scCronRules,
         {"CRON_TZ=Europe/Berln", "0 8 * * 1"},
         "refused: unknown time zone \"Europe/Berln\" in CRON_TZ="},
        {scSystemdRules,
         {"Mon *-*-* 8:00 Europe/Berlin", "Tue *-*-* 8:00 UTC"},
         "refused: some events end in UTC and others in the zone Europe/Berlin; a schedule has "
         "one zone"},
    };
    for (const Accepted& c : refused) {
        EXPECT_EQ(Imported(c), c.text) << c.rules.front();
    }
    // A fixed offset beside a named zone is refused instead of converted: the distance between the
    // two changes with the zone's clock, so no single shift of the times would be right all year.
    // Events in UTC have a constant distance and are moved.
    EXPECT_EQ(Imported({scSystemdRules, {"Mon *-*-* 8:00 Europe/Berlin"}, ""}, true, 60),
              "refused: the rules are in the zone Europe/Berlin, and a fixed offset was given as "
              "well");
    // Positions are those of the rule as given, the zone's prefix included.
    CSchedConv schedule;
    // Refusals carry a position so that a host can mark the faulty part. Cutting the original
    // string with the offset and length checks this directly, without counting characters by hand.
    CSchedConvImportResult result;
    const std::string unknown = "CRON_TZ=Europe/Berln 0 8 * * 1";
    ASSERT_EQ(ImportSchedConv({unknown}, scCronRules, false, 0, schedule, result), 1);
    // The zone's name starts at 8, right after "CRON_TZ=", and is 12 characters long.
    EXPECT_EQ(unknown.substr(result.m_Offset, result.m_Length), "Europe/Berln");
    const std::string prefixed = "CRON_TZ=Europe/Berlin 0 8 * * 1-5x";
    // The stray "x" is at offset 33 of the whole string, 11 characters into the rule behind the
    // prefix. A parser that counted from the start of the five fields would report 11 and mark a
    // part of the zone's name.
    ASSERT_EQ(ImportSchedConv({"0 9 * * 1", prefixed}, scCronRules, false, 0, schedule, result), 1);
    // Rules are counted from 0, so this is the second one.
    EXPECT_EQ(result.m_Rule, 1u);
    EXPECT_EQ(prefixed.substr(result.m_Offset, result.m_Length), "x");
}

// Rules exported in a named zone read back as the same schedule (texts in their plainest form).
TEST(ImportTest, ExportsInANamedZoneImportBack) {
    // The texts must already be in the form the importer chooses, since they are compared as
    // strings. Both windows therefore end one interval after the last run: 16:30 plus 30 minutes
    // is 17:00, and 05:30 plus 30 minutes is 06:00. The second window also crosses midnight, so
    // its rules carry two sets of days.
    for (const char* text : {"Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin",
                             "Every 30 minute(s), Sat - Sun, 22:00 - 06:00, America/New_York"}) {
        const CSchedConv schedule(text);
        // RRULE lines are left out because the importer refuses that format.
        for (const scRuleFormat format : {scCronRules, scSystemdRules}) {
            CSchedConvRules rules;
            ASSERT_TRUE(ExportSchedConv(schedule, format, 1797578100, rules));
            CSchedConv back;
            CSchedConvImportResult result;
            // No offset is passed: the zone has to come from the rules themselves, from cron's
            // CRON_TZ= line or the last word of the systemd event.
            ASSERT_EQ(ImportSchedConv(rules.m_Rules, format, false, 0, back, result), 0)
                << result.m_Reason;
            std::string got;
            back.GetString(got);
            EXPECT_EQ(got, text) << format;
        }
    }
}

TEST(ImportTest, SuccessSetsTheScheduleFieldsAndKeepsTheBias) {
    // Starts from a record that differs from the expected one in interval, days, minutes and
    // offset, so a field the import failed to write would show. The bias of -120 is the one value
    // that has to survive.
    CSchedConv schedule(5, scMonday, scFriday, 0, 60, true, 60, -120);
    CSchedConvImportResult result;
    // A result object may be used again after a refusal, so success has to clear the reason left
    // in it.
    result.m_Reason = "stale";
    ASSERT_EQ(ImportSchedConv({"*/20 22-23 * * 5-6", "*/20 0-5 * * 6,0"}, scCronRules, false, 0,
                              schedule, result),
              0);
    EXPECT_EQ(result.m_Status, scImportOK);
    EXPECT_EQ(result.m_Reason, "");
    EXPECT_EQ(schedule.GetFreq(), 20);
    EXPECT_EQ(schedule.GetStartDay(false), scFriday);
    EXPECT_EQ(schedule.GetEndDay(false), scSaturday);
    // Minutes count from midnight: 1320 is 22:00 and 360 is 06:00. An end below the start marks a
    // window that runs on into the next day, and the days are those on which it opens, Friday and
    // Saturday, although its last runs fall on Sunday.
    EXPECT_EQ(schedule.GetStartMin(false), 1320);
    EXPECT_EQ(schedule.GetEndMin(false), 360);
    EXPECT_FALSE(schedule.IsGMT_Time());
    // The offset of 60 from the old record must go along with its GMT flag, since a local-time
    // schedule has none.
    EXPECT_EQ(schedule.GetGMT_Min(), scNoOffset);
    EXPECT_EQ(schedule.GetLocalBias(), -120);
}

struct Refusal {
    scRuleFormat format;
    std::vector<std::string> rules;
    const char* reason;  // a part of the reason
    std::size_t rule;
    std::size_t offset;
    std::size_t length;
};

// Checks a refusal from every side: the return value, the status, the reason, the position, and
// that the schedule passed in is left as it was. The status keeps two kinds apart: scImportSyntax
// for rules that cannot be read, scImportInexpressible for rules that can be read but fit no
// schedule.
void ExpectRefused(const Refusal& c, scImportStatus status) {
    // The record has to be valid and unlike anything the rules describe, so that a half-written
    // import would alter its text. The comparison below goes through GetString, so it covers what
    // the text shows.
    const CSchedConv before(7, scTuesday, scWednesday, 60, 120, true, 60, 0);
    CSchedConv schedule = before;
    CSchedConvImportResult result;
    EXPECT_EQ(ImportSchedConv(c.rules, c.format, false, 0, schedule, result), 1) << c.rules.front();
    EXPECT_EQ(result.m_Status, status) << c.rules.front();
    EXPECT_NE(result.m_Reason.find(c.reason), std::string::npos)
        << c.rules.front() << ": " << result.m_Reason;
    EXPECT_EQ(result.m_Rule, c.rule) << c.rules.front();
    EXPECT_EQ(result.m_Offset, c.offset) << c.rules.front();
    EXPECT_EQ(result.m_Length, c.length) << c.rules.front();
    std::string text;
    std::string expected;
    schedule.GetString(text);
    before.GetString(expected);
    EXPECT_EQ(text, expected) << "the schedule was changed by a refusal";
}

TEST(ImportTest, InexpressibleCronSetsAreRefusedWithTheirReason) {
    const Refusal cases[] = {
        {scCronRules,
         {"*/7 * * * *"},
         "restart every hour: each hour from 00:00 to 23:56 runs at minutes :00, :07, ..., :56, "
         "7 minutes apart, but from :56 to the next hour's :00 it is 4 minutes",
         0,
         0,
         0},
        {scCronRules, {"0-30/15 8-10 * * *"}, "minutes :00, :15 and :30", 0, 0, 0},
        {scCronRules,
         {"0 9,12,17 * * *"},
         "the run times 09:00, 12:00 and 17:00 are not evenly spaced (3 hours and 5 hours apart)",
         0,
         0,
         0},
        // Runs an hour apart and one between: no hourly pattern, so the times themselves.
        {scCronRules,
         {"0 7,8 * * *", "30 8 * * *"},
         "the run times 07:00, 08:00 and 08:30 are not evenly spaced",
         0,
         0,
         0},
        {scCronRules, {"0 9 * * 1,3,5"}, "run on Mon, Wed and Fri, which are no range", 0, 0, 0},
        {scCronRules, {"0 9 * * */2"}, "run on Tue, Thu, Sat and Sun, which are no range", 0, 0, 0},
        {scCronRules,
         {"*/30 8-9,14-15 * * *"},
         "2 separate windows a day, every 30 minutes from 08:00 to 09:30 and from 14:00 to 15:30",
         0,
         0,
         0},
        {scCronRules,
         {"0 9 * * 1-5", "0 10 * * 6"},
         "other times on other days (Mon at 09:00, Sat at 10:00)",
         0,
         0,
         0},
        {scCronRules,
         {"*/10 * * * 1-5", "*/20 * * * 6"},
         "Mon every 10 minutes from 00:00 to 23:50, Sat every 20 minutes",
         0,
         0,
         0},
        {scCronRules, {"0 9 1 * *"}, "the day-of-month field \"1\" limits the rule", 0, 4, 1},
        {scCronRules,
         {"0 9 * * *", "0 9 1,15 * 1-5"},
         "\"1,15\" and the day-of-week field \"1-5\" are both restricted",
         1,
         4,
         4},
        {scCronRules, {"0 9 1-31 * 1-5"}, "that is every day", 0, 4, 4},
        {scCronRules, {"0 9 * 6-8 *"}, "the month field \"6-8\" limits the rule", 0, 6, 3},
        {scCronRules, {" @monthly"}, "@monthly runs on the first day of each month", 0, 1, 8},
        {scCronRules, {"@reboot"}, "when the machine starts", 0, 0, 7},
    };
    for (const Refusal& c : cases) {
        ExpectRefused(c, scImportInexpressible);
    }
}

TEST(ImportTest, InexpressibleSystemdSetsAreRefusedWithTheirReason) {
    // Where one word or field stands in the way, the position covers exactly that part: in "Mon
    // 9:00:30" the seconds begin at 9 and are 2 long. The last row mixes UTC and local events with
    // no offset to bring them together. EventsInUtcMoveToTheOffset accepts such a mix because it
    // gives one.
    const Refusal cases[] = {
        {scSystemdRules, {"*:0/7"}, "restart every hour", 0, 0, 0},
        {scSystemdRules,
         {"*-*-* 07,08:00", "*-*-* 08:30"},
         "the run times 07:00, 08:00 and 08:30 are not evenly spaced",
         0,
         0,
         0},
        {scSystemdRules, {"Mon,Wed 9:00"}, "run on Mon and Wed, which are no range", 0, 0, 0},
        {scSystemdRules, {"Mon 9:00:30"}, "the seconds \"30\" are not 0", 0, 9, 2},
        {scSystemdRules, {"*:*:*"}, "the seconds \"*\" are not 0", 0, 4, 1},
        {scSystemdRules, {"9:00:00/30"}, "the seconds \"00/30\"", 0, 5, 5},
        {scSystemdRules, {"9:00:00.5"}, "the seconds \"00.5\"", 0, 5, 4},
        {scSystemdRules, {"*-*-1 9:00"}, "the date \"*-*-1\" limits the rule", 0, 0, 5},
        {scSystemdRules, {"12-* 9:00"}, "the date \"12-*\" limits the rule", 0, 0, 4},
        {scSystemdRules, {"2030-*-* 9:00"}, "the date \"2030-*-*\"", 0, 0, 8},
        {scSystemdRules, {"Mon *-*~1"}, "from the end of the month", 0, 4, 5},
        {scSystemdRules, {"9:00", "monthly"}, "monthly runs on the first day", 1, 0, 7},
        {scSystemdRules, {"@1700000000"}, "a single instant", 0, 0, 11},
        // a word after the time that is no zone of the database (named zones are imported)
        {scSystemdRules, {"9:00 Mars/Olympus"}, "unknown time zone \"Mars/Olympus\"", 0, 5, 12},
        {scSystemdRules, {"9:00 UTC", "10:00"}, "others are in local time", 0, 0, 0},
    };
    for (const Refusal& c : cases) {
        ExpectRefused(c, scImportInexpressible);
    }
}

TEST(ImportTest, MalformedSystemdEventsGiveTheirPosition) {
    // Position rules worth knowing: a range that runs backwards is marked whole, as are a time
    // with too many parts and a bad repetition with its slash. A missing part is marked with
    // length 0 where it should stand, as after the comma in "Mon, Wed". A week day after the time
    // is a syntax error, whereas a word shaped like a zone name there counts as an unknown zone
    // and is reported as inexpressible.
    const Refusal cases[] = {
        {scSystemdRules,
         {"Sat..Mon 9:00"},
         "runs backwards: week days run from Mon to Sun",
         0,
         0,
         8},
        {scSystemdRules, {"Tues 9:00"}, "unknown week day \"Tues\"", 0, 0, 4},
        {scSystemdRules, {"Mon, Wed 9:00"}, "expected a week day name", 0, 4, 0},
        {scSystemdRules, {"Mon 25:00"}, "the hour 25 is outside 0..23", 0, 4, 2},
        {scSystemdRules, {"*:60"}, "the minute 60 is outside 0..59", 0, 2, 2},
        {scSystemdRules, {"*:0/60"}, "repetition in the minute must be from 1 to 59", 0, 3, 3},
        {scSystemdRules, {"*:*/15"}, "expected a number in the minute, found \"*\"", 0, 2, 1},
        {scSystemdRules, {"*:5..1"}, "the range \"5..1\" in the minute runs backwards", 0, 2, 4},
        {scSystemdRules, {"9:00,"}, "expected a number in the minute, found nothing", 0, 5, 0},
        {scSystemdRules, {"9:00:00:00"}, "a time is HOUR:MINUTE", 0, 0, 10},
        {scSystemdRules, {"9:00 Mon"}, "unexpected \"Mon\"", 0, 5, 3},
        {scSystemdRules, {"Mon 9:00 UTC extra"}, "unexpected \"extra\"", 0, 13, 5},
        {scSystemdRules, {"10"}, "expected week days, a date or a time", 0, 0, 2},
        {scSystemdRules, {""}, "empty", 0, 0, 0},
    };
    for (const Refusal& c : cases) {
        ExpectRefused(c, scImportSyntax);
    }
}

TEST(ImportTest, MalformedCronRulesGiveTheirPosition) {
    const Refusal cases[] = {
        {scCronRules, {"61 * * * *"}, "minute 61 is out of range 0-59", 0, 0, 2},
        {scCronRules, {"* 24 * * *"}, "hour 24 is out of range 0-23", 0, 2, 2},
        {scCronRules, {"* * 0 * *"}, "day-of-month 0 is out of range 1-31", 0, 4, 1},
        {scCronRules, {"* * * 13 *"}, "month 13 is out of range 1-12", 0, 6, 2},
        {scCronRules, {"* * * * 8"}, "day-of-week 8 is out of range 0-7", 0, 8, 1},
        {scCronRules, {"*/5 * * *"}, "five fields", 0, 9, 0},
        {scCronRules, {"*/5 * * * * /bin/job"}, "this one has 6", 0, 12, 8},
        {scCronRules, {"   "}, "empty", 0, 3, 0},
        {scCronRules, {"0 9 * * *", "5/10 * * * *"}, "a step needs a range or *", 1, 0, 2},
        {scCronRules,
         {"*/0 * * * *"},
         "step in the minute field must be a number from 1 to 60",
         0,
         1,
         2},
        {scCronRules,
         {"30-10 * * * *"},
         "range \"30-10\" in the minute field runs backwards",
         0,
         0,
         5},
        {scCronRules, {"0 9 * * Fry"}, "unknown name \"Fry\" in the day-of-week field", 0, 8, 3},
        {scCronRules, {"0 jan * * *"}, "unknown name \"jan\" in the hour field", 0, 2, 3},
        {scCronRules, {"0 9,,10 * * *"}, "expected a number or * in the hour field", 0, 4, 1},
        {scCronRules,
         {"0 9 * * 1-"},
         "expected a number, a name or * in the day-of-week",
         0,
         10,
         0},
        {scCronRules, {"0 9 ? * *"}, "found \"?\"", 0, 4, 1},
        {scCronRules, {"0 9 * * 1;2"}, "unexpected \";\"", 0, 9, 1},
        {scCronRules, {"@every5m"}, "unknown rule name \"@every5m\"", 0, 0, 8},
        {scCronRules, {"@daily /bin/job"}, "nothing may follow @daily", 0, 7, 8},
        // A malformed rule is reported before a refused one.
        {scCronRules, {"0 9 1 * *", "0 9 * * 9"}, "day-of-week 9", 1, 8, 1},
        {scRRuleRules, {"FREQ=DAILY"}, "cron rules and systemd calendar events only", 0, 0, 0},
    };
    for (const Refusal& c : cases) {
        ExpectRefused(c, scImportSyntax);
    }
}

TEST(ImportTest, WhatNoRuleSetCanMeanIsRefused) {
    CSchedConv schedule;
    CSchedConvImportResult result;
    // An empty set is refused as inexpressible, not as a syntax error, because there is no text in
    // which to mark a fault.
    EXPECT_EQ(ImportSchedConv({}, scCronRules, false, 0, schedule, result), 1);
    EXPECT_EQ(result.m_Status, scImportInexpressible);
    EXPECT_NE(result.m_Reason.find("no rules"), std::string::npos);
    // 781 minutes is 13:01. The rule itself is fine, so the refusal comes from the offset alone,
    // and the reason quotes it.
    EXPECT_EQ(ImportSchedConv({"* * * * *"}, scCronRules, true, 781, schedule, result), 1);
    EXPECT_EQ(result.m_Status, scImportInexpressible);
    EXPECT_NE(result.m_Reason.find("GMT offset 781"), std::string::npos);
}

// Whether the record is the one its own text reads back as, field by field.
::testing::AssertionResult ReadsBackAsItself(const CSchedConv& record) {
    // Goes from record to text and back to a record. Comparing two texts would not do, since two
    // different records may be written alike. The local bias is not among the fields compared.
    std::string text;
    record.GetString(text);
    CSchedConv back;
    if (back.SetString(text.c_str()) != 0) {
        return ::testing::AssertionFailure() << text << " does not read back";
    }
    const char* zone = record.GetTimeZone();
    const char* backZone = back.GetTimeZone();
    // The order of the last two conditions matters: once the null checks agree, a zone that is not
    // null guarantees that backZone is not null either, and only then may the two be compared as
    // strings.
    if (back.GetFreq() != record.GetFreq() ||
        back.GetStartDay(false) != record.GetStartDay(false) ||
        back.GetEndDay(false) != record.GetEndDay(false) ||
        back.GetStartMin(false) != record.GetStartMin(false) ||
        back.GetEndMin(false) != record.GetEndMin(false) ||
        back.IsGMT_Time() != record.IsGMT_Time() || back.GetGMT_Min() != record.GetGMT_Min() ||
        (zone == nullptr) != (backZone == nullptr) ||
        (zone != nullptr && std::string(zone) != backZone)) {
        return ::testing::AssertionFailure()
               << text << " reads back as another record: days " << back.GetStartDay(false) << "-"
               << back.GetEndDay(false) << " for " << record.GetStartDay(false) << "-"
               << record.GetEndDay(false) << ", minutes " << back.GetStartMin(false) << "-"
               << back.GetEndMin(false) << " for " << record.GetStartMin(false) << "-"
               << record.GetEndMin(false);
    }
    return ::testing::AssertionSuccess();
}

// The runs of a schedule, minute by minute of one week at GMT+00:00, as cron rules: one rule
// a minute of the day, listing the days with a run at it. Their union is the schedule's runs.
std::vector<std::string> CronRulesOfRuns(const CSchedConv& schedule) {
    // The epoch fell on a Thursday, so three days later is a Sunday. Counting from it makes the
    // day index 0 for Sunday, which is cron's own numbering, and it can be written into the rules
    // unchanged.
    constexpr std::time_t kSunday = 3 * 86400;  // 1970-01-04 00:00 UTC
    std::map<int, std::string> days;            // minute of the day -> day list
    // GetNextRun looks for a run after the instant given, so starting one second early lets a run
    // at exactly Sunday 00:00 be counted.
    std::time_t at = kSunday - 1;
    std::time_t next = 0;
    while (schedule.GetNextRun(at, next) && next < kSunday + 7 * 86400) {
        // A run on Tuesday at 09:30 is minute 3450 of the week: 3450 % 1440 is 570, the minute of
        // the day, and 3450 / 1440 is 2, the day. It ends up in the rule "30 9 * * 2".
        const long long minute = (next - kSunday) / 60;
        std::string& list = days[static_cast<int>(minute % 1440)];
        // Runs arrive in time order, so each list of days is ascending and has no duplicates.
        list += (list.empty() ? "" : ",") + std::to_string(minute / 1440);
        at = next;
    }
    std::vector<std::string> rules;
    // The map is ordered by minute of the day, so the rules come out from the earliest time to the
    // latest. A schedule without runs in the week would give an empty set, which the importer
    // refuses.
    for (const auto& [minute, list] : days) {
        rules.push_back(std::to_string(minute % 60) + " " + std::to_string(minute / 60) + " * * " +
                        list);
    }
    return rules;
}

// The runs the rules "M H * * D,D,..." name over two weeks from the Sunday, read off their
// text: the minute, the hour and the week days they list, each week alike.
std::vector<std::time_t> RunsListedBy(const std::vector<std::string>& rules, std::time_t sunday) {
    // Computes the expected runs without asking a schedule for them, so that a fault in GetNextRun
    // cannot hide on both sides of a comparison. It reads just the form that CronRulesOfRuns
    // writes: plain numbers for the minute and hour, and a comma-separated list of days without
    // names, ranges or steps.
    std::vector<std::time_t> runs;
    for (const std::string& rule : rules) {
        std::istringstream fields(rule);
        int minute = 0;
        int hour = 0;
        std::string dayOfMonth;
        std::string month;
        std::string days;
        // The day of month and the month are read to get past them; they are "*" in these rules.
        fields >> minute >> hour >> dayOfMonth >> month >> days;
        std::istringstream list(days);
        for (std::string day; std::getline(list, day, ',');) {
            for (int week = 0; week < 2; ++week) {
                // For "30 9 * * 2" this adds 2 days, 9 hours and 30 minutes to the Sunday, and the
                // same again a week later.
                runs.push_back(sunday + (week * 7 + std::stoi(day)) * 86400 + hour * 3600 +
                               minute * 60);
            }
        }
    }
    // The loops go by rule, then day, then week, so the runs are out of order until here. RunsOf
    // returns them ascending, and the vectors are compared element by element.
    std::sort(runs.begin(), runs.end());
    return runs;
}

// The schedule's runs in [from, until).
std::vector<std::time_t> RunsOf(const CSchedConv& schedule, std::time_t from, std::time_t until) {
    std::vector<std::time_t> runs;
    // One second before the start, so that a run at from itself is included. A run at until is
    // not.
    std::time_t at = from - 1;
    std::time_t next = 0;
    while (schedule.GetNextRun(at, next) && next < until) {
        runs.push_back(next);
        at = next;
    }
    return runs;
}

// The imported text may differ from the original, since several schedules can have the same runs
// and the importer picks its own. What has to agree is therefore the runs. Both sides use a fixed
// offset of 0, which keeps the machine's zone and its clock changes out of the comparison.
TEST(ImportTest, TheRunsOfEverySchedulePlainlyListedImportBackToTheSameRuns) {
    // The fixed seed makes a failing case come back when the same build is run again.
    std::mt19937 random(20261222);
    // Intervals at which the arithmetic turns: divisors of an hour and of a day, values that
    // divide neither, one minute to each side of a boundary such as 719 and 1439, and 10080, which
    // is a full week in minutes.
    const int intervals[] = {1, 5, 7, 20, 45, 60, 90, 100, 719, 720, 1439, 1440, 2000, 10080};
    for (int i = 0; i < 400; ++i) {
        // Every third schedule takes its interval from the list, and the others draw one from 1 to
        // 10080.
        const int freq = i % 3 == 0 ? intervals[random() % std::size(intervals)]
                                    : static_cast<int>(random() % 10080) + 1;
        // Days run from 1 to 7 and may come out with the end before the start, which makes a range
        // around the week's end. Minutes run from 0 to 1440 with both ends included, so 24:00 is
        // drawn as well, and an end below the start gives a window across midnight.
        const CSchedConv schedule(freq, static_cast<scWeekDay>(random() % 7 + 1),
                                  static_cast<scWeekDay>(random() % 7 + 1),
                                  static_cast<int>(random() % 1441),
                                  static_cast<int>(random() % 1441), true, 0, 0);
        std::string text;
        schedule.GetString(text);
        const std::vector<std::string> rules = CronRulesOfRuns(schedule);
        CSchedConv imported;
        CSchedConvImportResult result;
        ASSERT_EQ(ImportSchedConv(rules, scCronRules, true, 0, imported, result), 0)
            << text << ": " << result.m_Reason;
        std::string importedText;
        imported.GetString(importedText);
        // Compared with what the rules' text lists, over two weeks: the second is read by
        // neither the listing nor the fit.
        constexpr std::time_t kSunday = 3 * 86400;  // 1970-01-04 00:00 UTC
        ASSERT_EQ(RunsOf(imported, kSunday, kSunday + 14 * 86400), RunsListedBy(rules, kSunday))
            << text << " imported as " << importedText;
        ASSERT_TRUE(ReadsBackAsItself(imported)) << text;
    }
}

// The record imported is the one its text reads back as, with the rules' runs: a record whose
// text read back as another (24:00 - 00:00 of the day before, the whole week) would be stored
// otherwise by a host that keeps the text.
TEST(ImportTest, TheRecordImportedIsTheOneItsTextReadsBackAs) {
    // An empty text leaves the outcome open: the set may be refused, or accepted with any text, as
    // long as the record passes the read-back checks below. A row with a text must be accepted and
    // give exactly that. In the rows of two runs, 00:00 and 23:59 are 23:59 hours apart, hence the
    // odd interval.
    const Accepted cases[] = {
        {scSystemdRules, {"*-*", "*-*-* 23:59"}, "Every 23:59 hour(s), all week, 24:00 - 00:00"},
        {scCronRules, {"0,59 0 * * *", "59 23 * * *"}, ""},
        {scCronRules, {"0 0 * * *", "59 23 * * *"}, "Every 23:59 hour(s), all week, 24:00 - 00:00"},
        {scCronRules, {"0 0 * * 1-5", "59 23 * * 1-5"}, ""},
        {scSystemdRules, {"*-*-* 00,23:59 Europe/Berlin", "*-*-* 00:00 Europe/Berlin"}, ""},
    };
    constexpr std::time_t kSunday = 3 * 86400;  // 1970-01-04 00:00 UTC
    for (const Accepted& c : cases) {
        CSchedConv schedule;
        CSchedConvImportResult result;
        if (ImportSchedConv(c.rules, c.format, false, 0, schedule, result) != 0) {
            // A refusal passes only for the rows that leave the outcome open.
            EXPECT_STREQ(c.text, "") << c.rules.front() << ": " << result.m_Reason;
            continue;
        }
        std::string text;
        schedule.GetString(text);
        if (*c.text != '\0') {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_TRUE(ReadsBackAsItself(schedule)) << c.rules.front();
        const CSchedConv back(text.c_str());
        // Records in a named zone are compared by their fields alone; for the others the runs over
        // two weeks have to agree as well.
        if (schedule.GetTimeZone() == nullptr) {
            EXPECT_EQ(RunsOf(schedule, kSunday, kSunday + 14 * 86400),
                      RunsOf(back, kSunday, kSunday + 14 * 86400))
                << c.rules.front();
        }
    }
    CSchedConv schedule;
    CSchedConvImportResult result;
    // The fields are checked here too, because the runs cannot tell the week's possible day ranges
    // apart: shifted by one day, a range of seven days still covers the whole week.
    ASSERT_EQ(ImportSchedConv({"*-*", "*-*-* 23:59"}, scSystemdRules, false, 0, schedule, result),
              0);
    EXPECT_EQ(schedule.GetStartDay(false), scMonday);
    EXPECT_EQ(schedule.GetEndDay(false), scSunday);
    // Two runs a day, at 00:00 and 23:59.
    std::vector<std::time_t> expected;
    // Minute 1439 is 23:59, so each day adds two instants, and they are already in ascending
    // order.
    for (int day = 0; day < 14; ++day) {
        expected.push_back(kSunday + day * 86400);
        expected.push_back(kSunday + day * 86400 + 1439 * 60);
    }
    EXPECT_EQ(RunsOf(schedule, kSunday, kSunday + 14 * 86400), expected);
}

// Names of the database that the schedule text would read back as its GMT field, and UTC
// itself, put the rules in UTC: a schedule at GMT+00:00, or moved to the offset given.
TEST(ImportTest, GmtNamedZonesImportAsTheOffsetGmt) {
    const char* const daily = "Every 24 hour(s), all week, 09:00 - 09:01, GMT";
    // These names count as one and the same zone, so "GMT" beside "UTC" is no conflict, though
    // either beside Europe/Berlin is. The refusal for cron speaks of UTC although the line says
    // GMT, since the name has been replaced by then. Etc/UTC keeps its name and becomes a named
    // zone.
    const Accepted cases[] = {
        {scSystemdRules, {"*-*-* 9:00 GMT"}, daily},
        {scSystemdRules, {"*-*-* 9:00 GMT0"}, daily},
        {scSystemdRules, {"*-*-* 9:00 GMT+0"}, daily},
        {scSystemdRules, {"*-*-* 9:00 GMT-0"}, daily},
        {scSystemdRules, {"9:00 GMT", "9:00 UTC"}, daily},
        {scCronRules, {"CRON_TZ=GMT", "0 9 * * *"}, daily},
        {scCronRules, {"CRON_TZ=GMT0 0 9 * * *"}, daily},
        {scCronRules, {"CRON_TZ=GMT+0", "0 9 * * *"}, daily},
        {scCronRules, {"CRON_TZ=GMT-0", "0 9 * * *"}, daily},
        {scCronRules, {"CRON_TZ=UTC", "0 9 * * *"}, daily},
        {scCronRules, {"CRON_TZ=UTC", "CRON_TZ=GMT 0 9 * * *"}, daily},
        // Etc/UTC reads back as itself: a named zone.
        {scCronRules,
         {"CRON_TZ=Etc/UTC", "0 9 * * *"},
         "Every 24 hour(s), all week, 09:00 - 09:01, Etc/UTC"},
        {scSystemdRules,
         {"Mon..Fri 9:00 GMT", "Mon..Fri 9:00 Europe/Berlin"},
         "refused: some events end in UTC and others in the zone Europe/Berlin; a schedule has "
         "one zone"},
        {scCronRules,
         {"CRON_TZ=GMT", "CRON_TZ=Europe/Berlin 0 9 * * *"},
         "refused: the rules name two zones, UTC and Europe/Berlin; a schedule has one zone"},
    };
    for (const Accepted& c : cases) {
        EXPECT_EQ(Imported(c), c.text) << c.rules.front() << " " << c.rules.back();
    }
    // Since CRON_TZ=GMT puts the rule in UTC, the offset moves it: 09:00 becomes 10:00 at +60
    // minutes. The same rule without the line would stay at 09:00, as TheOffsetOnlyNamesTheZone
    // shows.
    EXPECT_EQ(Imported({scCronRules, {"CRON_TZ=GMT", "0 9 * * *"}, ""}, true, 60),
              "Every 24 hour(s), all week, 10:00 - 10:01, GMT+01:00");
    EXPECT_EQ(Imported({scSystemdRules, {"Sat 23:30 GMT0"}, ""}, true, -60),
              "Every 24 hour(s), Sat, 22:30 - 22:31, GMT-01:00");
}

// Settings of CRON_TZ as crontabs write them: alone or before a rule, with or without blanks
// around "=".
TEST(ImportTest, CronZoneSettingsAreFoundAsCrontabsWriteThem) {
    // The name and the rest are what the reported positions should cut out of the line. They are
    // not looked at where no setting is expected.
    struct Case {
        const char* line;
        bool found;
        const char* name;
        const char* rest;
    };
    // The setting has to come first on the line and be spelled in full: a longer name such as
    // CRON_TZX does not count, nor does one after the fields or one without "=". With nothing
    // after the "=" the setting is still found, with an empty name, so judging the name is left to
    // the caller.
    const Case cases[] = {
        {"CRON_TZ=Europe/Berlin", true, "Europe/Berlin", ""},
        {"  CRON_TZ = Asia/Tokyo  ", true, "Asia/Tokyo", ""},
        {"CRON_TZ =Asia/Tokyo", true, "Asia/Tokyo", ""},
        {"CRON_TZ=America/New_York 0 9 * * 1-5 /bin/job", true, "America/New_York",
         "0 9 * * 1-5 /bin/job"},
        {"\tCRON_TZ=UTC\t*/5 * * * *", true, "UTC", "*/5 * * * *"},
        {"CRON_TZ=", true, "", ""},
        {"CRON_TZX=UTC", false, "", ""},
        {"SHELL=/bin/sh", false, "", ""},
        {"0 9 * * * CRON_TZ=UTC", false, "", ""},
        {"CRON_TZ", false, "", ""},
    };
    for (const Case& c : cases) {
        const std::string line = c.line;
        CSchedConvCronZone zone;
        ASSERT_EQ(FindSchedConvCronZone(line, zone), c.found) << line;
        if (c.found) {
            // The finder reports positions in the line, not copies of the text.
            EXPECT_EQ(line.substr(zone.m_Name, zone.m_NameLength), c.name) << line;
            // For a setting that stands alone the rest must begin no later than the line's end:
            // substr at exactly the length gives an empty string, while one past it throws.
            EXPECT_EQ(line.substr(zone.m_Rest), c.rest) << line;
        }
    }
    // The spaced setting names the set's zone as the plain one does; its unknown zone is
    // refused at the name.
    EXPECT_EQ(Imported({scCronRules, {"CRON_TZ = Asia/Tokyo", "0 9 * * 1-5"}, ""}),
              "Every 24 hour(s), Mon - Fri, 09:00 - 09:01, Asia/Tokyo");
    EXPECT_EQ(Imported({scCronRules, {"CRON_TZ =Asia/Tokyo 0 9 * * 1-5"}, ""}),
              "Every 24 hour(s), Mon - Fri, 09:00 - 09:01, Asia/Tokyo");
    // With blanks around "=" the name starts at 10 instead of 8, and the position has to follow. A
    // relative path is treated like any other name the zone database does not have, and is marked
    // over its full 16 characters. An unknown zone counts as inexpressible, not as a syntax error.
    const Refusal unknown[] = {
        {scCronRules, {"CRON_TZ = Europe/Berln", "0 9 * * *"}, "unknown time zone", 0, 10, 12},
        {scCronRules, {"0 9 * * *", "CRON_TZ=../../etc/passwd"}, "unknown time zone", 1, 8, 16},
        {scSystemdRules,
         {"Mon 9:00", "Tue 9:00 Europe/Berln"},
         "unknown time zone \"Europe/Berln\"",
         1,
         9,
         12},
    };
    for (const Refusal& c : unknown) {
        ExpectRefused(c, scImportInexpressible);
    }
}

// Import says whether the schedule runs as the rules do through the zone's changes of the
// clock, as export says it of its rules, and names the first instant where they differ.
TEST(ImportTest, ExactnessIsDecidedOverTheZonesChanges) {
    // A fixed starting point for the search. The first change of Berlin's clock after it is the
    // one in March 2027 that the notes below name.
    constexpr std::time_t kChristmas = 1798156800;  // 2026-12-25 00:00 UTC
    struct Case {
        scRuleFormat format;
        std::vector<std::string> rules;
        bool exact;
        const char* note;  // a part of the note
    };
    const Case cases[] = {
        // After 2027-03-28 01:00 UTC the clock shows 03:00: cron runs 04:30 (02:30 is skipped),
        // the schedule 03:30, two hours after 00:30.
        {scCronRules,
         {"CRON_TZ=Europe/Berlin 30 */2 * * *"},
         false,
         "The clock of Europe/Berlin changes at 2027-03-28T01:00:00Z (UTC offset +01:00 to "
         "+02:00); there the rules' runs differ from the schedule's, first at "
         "2027-03-28T01:30:00Z, where the schedule runs and the rules do not"},
        {scSystemdRules, {"*-*-* 00/2:30 Europe/Berlin"}, false, "first at 2027-03-28T01:30:00Z"},
        {scCronRules, {"CRON_TZ=Europe/Berlin", "0 9 * * 1-5"}, true, ""},
        {scCronRules, {"CRON_TZ=Asia/Tokyo", "30 */2 * * *"}, true, ""},
        {scCronRules, {"CRON_TZ=UTC", "30 */2 * * *"}, true, ""},
        {scSystemdRules, {"*-*-* 00/2:30 GMT"}, true, ""},
        // The tests' own zone is UTC.
        {scCronRules, {"30 */2 * * *"}, true, ""},
    };
    for (const Case& c : cases) {
        CSchedConv schedule;
        CSchedConvImportResult result;
        // This overload also takes the instant from which the zone's coming changes are examined.
        ASSERT_EQ(ImportSchedConv(c.rules, c.format, false, 0, kChristmas, schedule, result), 0)
            << c.rules.front() << ": " << result.m_Reason;
        EXPECT_EQ(result.m_Exact, c.exact) << c.rules.front() << ": " << result.m_Note;
        // An empty note is found in any string, so for the exact rows this proves nothing by
        // itself; the check that the note is empty exactly when the import is exact covers them.
        EXPECT_NE(result.m_Note.find(c.note), std::string::npos)
            << c.rules.front() << ": " << result.m_Note;
        EXPECT_EQ(result.m_Note.empty(), c.exact) << c.rules.front();
        // Export of the schedule decides alike, for the same engine.
        CSchedConvRules exported;
        // Export has to start from the same instant, or it could meet another clock change first
        // and name that one in its note.
        ASSERT_TRUE(ExportSchedConv(schedule, c.format, kChristmas, exported));
        EXPECT_EQ(exported.m_Exact, result.m_Exact) << c.rules.front();
        EXPECT_EQ(exported.m_Note, result.m_Note) << c.rules.front();
    }
    // A fixed offset is exact whatever the rules' zone would do.
    CSchedConv schedule;
    CSchedConvImportResult result;
    // The same rule that is inexact in Berlin is exact here, since a fixed offset has no clock
    // changes to meet.
    ASSERT_EQ(
        ImportSchedConv({"30 */2 * * *"}, scCronRules, true, 60, kChristmas, schedule, result), 0);
    EXPECT_TRUE(result.m_Exact);
    EXPECT_EQ(result.m_Note, "");
}

// Rules in local time replace the schedule's named zone, not only its offset.
TEST(ImportTest, LocalRulesLeaveNoZoneBehind) {
    // The old zone has to be there to begin with, or finding none after the import would show
    // nothing.
    CSchedConv schedule("Every 5 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin");
    ASSERT_NE(schedule.GetTimeZone(), nullptr);
    CSchedConvImportResult result;
    ASSERT_EQ(ImportSchedConv({"0 9 * * *"}, scCronRules, false, 0, schedule, result), 0);
    // A zone left behind would keep the new times tied to Berlin although the rules are in local
    // time, and the text would still end in its name.
    EXPECT_EQ(schedule.GetTimeZone(), nullptr);
    EXPECT_FALSE(schedule.IsGMT_Time());
    std::string text;
    schedule.GetString(text);
    EXPECT_EQ(text, "Every 24 hour(s), all week, 09:00 - 09:01");
}

}  // namespace

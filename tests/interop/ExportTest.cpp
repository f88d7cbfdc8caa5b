// Export through the public header: refusals, the lines of each format for a fixed-offset
// schedule, and local-time schedules with and without clock changes that touch them.
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <schedconv/Interop.h>
#include <schedconv/SchedConv.h>

#if !defined(_WIN32)
#include "support/ZoneScope.h"
#endif

namespace {

// 2026-12-18 07:15 UTC, a Friday.
constexpr std::time_t kFriday = 1797578100;
// 2026-10-20 00:00 UTC, five days before the clock is set back in Europe/Berlin.
constexpr std::time_t kBeforeAutumn = 1792454400;

TEST(ExportTest, RefusesInvalidRecordsAndUnknownFormats) {
    CSchedConvRules rules;
    rules.m_Rules = {"left over"};
    rules.m_Exact = true;
    rules.m_Note = "left over";
    const CSchedConv invalid(0, scMonday, scFriday, 480, 1020, true, 60, 0);
    EXPECT_FALSE(ExportSchedConv(invalid, scCronRules, kFriday, rules));
    EXPECT_TRUE(rules.m_Rules.empty());
    EXPECT_FALSE(rules.m_Exact);
    EXPECT_TRUE(rules.m_Note.empty());

    const CSchedConv valid("Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00");
    EXPECT_FALSE(ExportSchedConv(valid, static_cast<scRuleFormat>(0), kFriday, rules));
    EXPECT_TRUE(rules.m_Rules.empty());
    EXPECT_TRUE(ExportSchedConv(valid, scCronRules, kFriday, rules));
}

TEST(ExportTest, WritesEachFormatInUtcForAFixedOffset) {
    // 08:00, 09:30, ..., 15:30 at GMT+01:00: 07:00, 08:30, ..., 14:30 UTC.
    const CSchedConv schedule("Every 90 minute(s), Mon - Fri, 08:00 - 17:00, GMT+01:00");
    struct Case {
        scRuleFormat format;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {scCronRules, {"CRON_TZ=UTC", "0 7-13/3 * * 1-5", "30 8-14/3 * * 1-5"}},
        {scSystemdRules, {"Mon..Fri *-*-* 7..13/3:0:00 UTC", "Mon..Fri *-*-* 8..14/3:30:00 UTC"}},
        {scRRuleRules,
         {"DTSTART:20261218T070000Z",
          "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;BYHOUR=7,10,13;BYMINUTE=0;BYSECOND=0",
          "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;BYHOUR=8,11,14;BYMINUTE=30;BYSECOND=0"}},
    };
    for (const Case& c : cases) {
        CSchedConvRules rules;
        ASSERT_TRUE(ExportSchedConv(schedule, c.format, kFriday, rules));
        EXPECT_EQ(rules.m_Rules, c.lines) << c.format;
        EXPECT_TRUE(rules.m_UTC);
        EXPECT_TRUE(rules.m_Exact);
        EXPECT_EQ(rules.m_Note, "");
    }
}

TEST(ExportTest, WindowsAcrossMidnightAndTheWeekEnd) {
    // At GMT-01:00 the Fri window runs Fri 23:00, Sat 00:30 and 02:00 UTC; the Sat window
    // Sat 23:00, then past the week's end Sun 00:30 and 02:00 UTC.
    const CSchedConv schedule("Every 1:30 hour(s), Fri - Sat, 22:00 - 02:00, GMT-01:00");
    CSchedConvRules rules;
    ASSERT_TRUE(ExportSchedConv(schedule, scCronRules, kFriday, rules));
    EXPECT_EQ(rules.m_Rules, (std::vector<std::string>{"CRON_TZ=UTC", "30 0 * * 0,6", "0 2 * * 0",
                                                       "0 23 * * 5", "0 2,23 * * 6"}));
    EXPECT_TRUE(rules.m_Exact);
}

// Named zones through TZ are the POSIX C library's.
#if !defined(_WIN32)
TEST(ExportTest, LocalTimeWithoutClockChangesIsExact) {
    const ZoneScope zone("UTC0");
    const CSchedConv schedule("Every 20 minute(s), all week, 22:00 - 01:00");
    CSchedConvRules rules;
    ASSERT_TRUE(ExportSchedConv(schedule, scSystemdRules, kFriday, rules));
    EXPECT_EQ(rules.m_Rules, (std::vector<std::string>{"*-*-* 0,22,23:0..40/20:00"}));
    EXPECT_FALSE(rules.m_UTC);
    EXPECT_TRUE(rules.m_Exact);
    ASSERT_TRUE(ExportSchedConv(schedule, scRRuleRules, kFriday, rules));
    EXPECT_EQ(rules.m_Rules.front(), "DTSTART:20261218T004000");  // floating: local wall time
}

TEST(ExportTest, LocalTimeAtClockChanges) {
    const ZoneScope zone("Europe/Berlin");
    // Office hours never meet the changes at night.
    const CSchedConv office("Every 15 minute(s), Mon - Fri, 08:00 - 17:00");
    // An all-day window holds each change: the autumn day has 25 hourly runs, the rules 24.
    const CSchedConv hourly("Every 1 hour(s), all week, all day");
    // Inside the skipped hour: the schedule and systemd do not run there, while a rule set
    // runs a skipped time an hour later.
    const CSchedConv skipped("Every 30 minute(s), Sun, 02:15 - 02:45");
    for (const scRuleFormat format : {scCronRules, scSystemdRules, scRRuleRules}) {
        CSchedConvRules rules;
        ASSERT_TRUE(ExportSchedConv(office, format, kBeforeAutumn, rules));
        EXPECT_TRUE(rules.m_Exact) << format << rules.m_Note;
        ASSERT_TRUE(ExportSchedConv(hourly, format, kBeforeAutumn, rules));
        EXPECT_FALSE(rules.m_Exact) << format;
        EXPECT_NE(rules.m_Note.find("changes at 2026-10-25T01:00:00Z (UTC offset +02:00 to "
                                    "+01:00)"),
                  std::string::npos)
            << rules.m_Note;
        EXPECT_NE(rules.m_Note.find("first at 2026-10-25T01:00:00Z, where the schedule runs"),
                  std::string::npos)
            << rules.m_Note;
        ASSERT_TRUE(ExportSchedConv(skipped, format, kBeforeAutumn, rules));
        EXPECT_EQ(rules.m_Exact, format == scSystemdRules) << format << rules.m_Note;
    }
}

// A local-time schedule exported at instants whose years ahead, or days before, lie beyond
// what time_t holds: the rules, not exact, since the zone cannot be read there.
TEST(ExportTest, AtTheEndsOfTimeTheRulesAreNotExact) {
    const ZoneScope zone("Europe/Berlin");
    const CSchedConv hourly("Every 1 hour(s), all week, all day");
    constexpr std::time_t kMax = std::numeric_limits<std::time_t>::max();
    constexpr std::time_t kMin = std::numeric_limits<std::time_t>::min();
    constexpr std::time_t kYear = 31556952;
    for (const std::time_t from :
         {kMax, kMax - 10 * kYear, kMax - 28 * kYear, kMin, kMin + 1, kMin + 2 * 86400}) {
        for (const scRuleFormat format : {scCronRules, scSystemdRules, scRRuleRules}) {
            CSchedConvRules rules;
            ASSERT_TRUE(ExportSchedConv(hourly, format, from, rules)) << from;
            EXPECT_FALSE(rules.m_Rules.empty()) << from;
            EXPECT_FALSE(rules.m_Exact) << from << " " << format;
            EXPECT_FALSE(rules.m_Note.empty()) << from << " " << format;
        }
    }
}

// Each format's rules from before Berlin's autumn change are exact or not, as expected.
void ExpectExactnessBeforeAutumn(const char* text, bool exact) {
    const CSchedConv schedule(text);
    for (const scRuleFormat format : {scCronRules, scSystemdRules, scRRuleRules}) {
        CSchedConvRules rules;
        ASSERT_TRUE(ExportSchedConv(schedule, format, kBeforeAutumn, rules)) << text;
        EXPECT_EQ(rules.m_Exact, exact) << text << " " << format << rules.m_Note;
    }
}

TEST(ExportTest, WholeDaysOfEverySpellingMeetTheChangesOfTheirDays) {
    const ZoneScope zone("Europe/Berlin");
    // A whole day opens at midnight whatever its start, so Sun 08:00 - 08:00 holds the
    // change at 03:00 on Sunday; 24:00 - 00:00 runs the next day from midnight to midnight.
    const struct {
        const char* text;
        bool exact;
    } cases[] = {
        {"Every 1 hour(s), Sun, 08:00 - 08:00", false},
        {"Every 1 hour(s), Sun, 08:00 - 07:59", false},
        {"Every 1 hour(s), Mon, 08:00 - 08:00", true},
        {"Every 30 minute(s), Sat, 24:00 - 00:00", false},
        {"Every 30 minute(s), Sun, 24:00 - 00:00", true},
    };
    for (const auto& c : cases) {
        ExpectExactnessBeforeAutumn(c.text, c.exact);
    }
}

// Whole days of the range run as one span, stepping by elapsed time through the changes of
// its nights: exact where the span holds no change (Berlin's clock changes on Sundays), not
// where it does and the interval does not divide the shift.
TEST(ExportTest, WholeDaySpansMeetTheChangesInsideThem) {
    const ZoneScope zone("Europe/Berlin");
    const struct {
        const char* text;
        bool exact;
    } cases[] = {
        {"Every 7 minute(s), Mon - Fri, all day", true},
        {"Every 48 hour(s), all week, all day", true},  // Sunday 00:00, before the change
        // The hour shown twice runs twice in elapsed time, once in the rules.
        {"Every 20 minute(s), all week, all day", false},
        {"Every 7 minute(s), all week, all day", false},
        // Friday 00:00 and Sunday 00:00, and 96 hours after the opening: Monday 23:00, as the
        // span lasts 97 hours.
        {"Every 48 hour(s), Fri - Mon, all day", false},
        {"Every 100 minute(s), Fri - Mon, all day", false},
    };
    for (const auto& c : cases) {
        ExpectExactnessBeforeAutumn(c.text, c.exact);
    }
}

// Every instant gives an answer: at the ends of time_t the zone cannot be read over the
// coming years, which makes a local-time export inexact, never undefined.
TEST(ExportTest, TheEndsOfTimeGiveADefinedAnswer) {
    const ZoneScope zone("Europe/Berlin");
    const CSchedConv schedule("Every 15 minute(s), Mon - Fri, 08:00 - 17:00");
    for (const std::time_t from :
         {std::numeric_limits<std::time_t>::max(), std::numeric_limits<std::time_t>::min(),
          std::numeric_limits<std::time_t>::max() - 86400}) {
        for (const scRuleFormat format : {scCronRules, scSystemdRules}) {
            CSchedConvRules rules;
            ASSERT_TRUE(ExportSchedConv(schedule, format, from, rules));
            EXPECT_FALSE(rules.m_Exact) << from;
            EXPECT_NE(rules.m_Note.find("cannot be read"), std::string::npos) << rules.m_Note;
        }
    }
}

// A schedule in a named zone is written in its wall time, as a machine-zone schedule is under
// TZ naming that zone, with the zone named in each format's own way, and is exact or not as
// that one is (but cron's, below); the machine's TZ does not matter.
// A daemon that honours CRON_TZ= runs no time of a gap and both of a repeated one: Berlin's
// clock goes back from 03:00 to 02:00 on 2026-10-25 (00:30 and 01:30 UTC both show 02:30).
TEST(ExportTest, CronInANamedZoneRunsARepeatedTimeTwice) {
    const ZoneScope zone("UTC0");
    CSchedConvRules rules;
    const CSchedConv hourly("Every 1 hour(s), Sun, 02:30 - 02:45, Europe/Berlin");
    ASSERT_TRUE(ExportSchedConv(hourly, scCronRules, kBeforeAutumn, rules));
    EXPECT_EQ(rules.m_Rules, (std::vector<std::string>{"CRON_TZ=Europe/Berlin", "30 2 * * 0"}));
    EXPECT_FALSE(rules.m_Exact);
    EXPECT_NE(rules.m_Note.find("first at 2026-10-25T01:30:00Z, where the rules run and the "
                                "schedule does not"),
              std::string::npos)
        << rules.m_Note;
    // The same in systemd's reckoning is exact: it runs the first showing only.
    ASSERT_TRUE(ExportSchedConv(hourly, scSystemdRules, kBeforeAutumn, rules));
    EXPECT_TRUE(rules.m_Exact) << rules.m_Note;
}

TEST(ExportTest, ANamedZoneIsWrittenAsThatZonesLocalTimeWithItsName) {
    const std::string kLocal[] = {
        "Every 30 minute(s), Sun, 02:00 - 03:30",
        "Every 90 minute(s), Mon - Fri, 08:00 - 17:00",
        "Every 1 hour(s), all week, all day",
        "Every 45 minute(s), Sat - Mon, 22:00 - 06:00",
    };
    for (const std::string& text : kLocal) {
        SCOPED_TRACE(text);
        CSchedConv named((text + ", Europe/Berlin").c_str());
        ASSERT_STREQ(named.GetTimeZone(), "Europe/Berlin");
        const CSchedConv local(text.c_str());
        for (const scRuleFormat format : {scCronRules, scSystemdRules, scRRuleRules}) {
            CSchedConvRules expected;
            {
                const ZoneScope zone("Europe/Berlin");
                ASSERT_TRUE(ExportSchedConv(local, format, kBeforeAutumn, expected));
            }
            const ZoneScope elsewhere("America/New_York");
            CSchedConvRules rules;
            ASSERT_TRUE(ExportSchedConv(named, format, kBeforeAutumn, rules));
            std::vector<std::string> lines = expected.m_Rules;
            if (format == scCronRules) {
                lines.insert(lines.begin(), "CRON_TZ=Europe/Berlin");
            } else if (format == scSystemdRules) {
                for (std::string& line : lines) {
                    line += " Europe/Berlin";
                }
            } else {
                ASSERT_EQ(lines[0].rfind("DTSTART:", 0), 0u);
                lines[0] = "DTSTART;TZID=Europe/Berlin:" + lines[0].substr(8);
            }
            EXPECT_EQ(rules.m_Rules, lines) << format;
            EXPECT_FALSE(rules.m_UTC);
            if (format == scCronRules) {
                continue;  // a daemon with CRON_TZ= runs a repeated time twice: another reckoning
            }
            EXPECT_EQ(rules.m_Exact, expected.m_Exact);
            const std::string localNote = "The local clock changes at ";
            if (!expected.m_Exact) {
                ASSERT_EQ(expected.m_Note.rfind(localNote, 0), 0u);
                EXPECT_EQ(rules.m_Note, "The clock of Europe/Berlin changes at " +
                                            expected.m_Note.substr(localNote.size()));
            }
        }
    }
}

// A named zone is read at every instant a host may pass: at the ends of time_t the rules come
// with an answer on their exactness, never an overflow.
TEST(ExportTest, ANamedZoneAtTheEndsOfTimeGivesADefinedAnswer) {
    const CSchedConv schedule("Every 15 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin");
    ASSERT_TRUE(schedule.IsValid());
    constexpr std::time_t kMax = std::numeric_limits<std::time_t>::max();
    constexpr std::time_t kMin = std::numeric_limits<std::time_t>::min();
    for (const std::time_t from : {kMin, kMin + 1, kMin + 2 * 86400, kMax - 28 * 31556952, kMax}) {
        for (const scRuleFormat format : {scCronRules, scSystemdRules, scRRuleRules}) {
            CSchedConvRules rules;
            ASSERT_TRUE(ExportSchedConv(schedule, format, from, rules)) << from;
            EXPECT_FALSE(rules.m_Rules.empty()) << from;
            EXPECT_EQ(rules.m_Exact, rules.m_Note.empty()) << from << " " << format;
        }
    }
}

#endif  // !_WIN32

}  // namespace

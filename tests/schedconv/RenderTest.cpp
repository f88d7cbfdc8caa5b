// Rendering a record as its schedule text.
#include <string>

#include <gtest/gtest.h>
#include <schedconv/Rules.h>
#include <schedconv/SchedConv.h>

#include "support/RecordingLog.h"

namespace {

// Checks the text CSchedConv::GetString writes for a record: the interval, the days, the window
// and, when the GMT flag is set, the offset, or one fixed message when a field is out of range.
// Most tests are tables of raw numbers passed through Render, varying one field while the others
// stay valid, so a mismatch points to that field. The day and window tables also hold the public
// rules IsWholeWeek and IsWholeDay to the same rows, and later tests hold the setters and IsValid
// to the same bounds. Days count from Sunday as 1 to Saturday as 7, and times are minutes after
// midnight.
scWeekDay Day(int day) {
    return static_cast<scWeekDay>(day);
}

std::string Render(int freq, int startDay, int endDay, int startMin, int endMin, bool gmt,
                   int gmtMin, int bias = 0) {
    const CSchedConv s(freq, Day(startDay), Day(endDay), startMin, endMin, gmt, gmtMin, bias);
    // The string starts non-empty so that a GetString that appended, or returned without writing,
    // would fail each comparison made through this helper.
    std::string text = "something the host had before";
    s.GetString(text);
    return text;
}

constexpr const char* kInvalid = "Invalid schedule data";

// Below 60 the interval reads in minutes, from 60 on in hours, with a minute part only when one is
// left over: 61 is 1 * 60 + 1 and gives 1:01, while 120 gives a plain 2. 10079 is 167 * 60 + 59.
TEST(Render, IntervalForms) {
    const struct {
        int freq;
        const char* field;
    } cases[] = {
        {1, "Every 1 minute(s)"},        {59, "Every 59 minute(s)"},   {60, "Every 1 hour(s)"},
        {61, "Every 1:01 hour(s)"},      {90, "Every 1:30 hour(s)"},   {120, "Every 2 hour(s)"},
        {10079, "Every 167:59 hour(s)"}, {10080, "Every 168 hour(s)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Render(c.freq, 1, 7, 0, 1440, false, 0),
                  std::string(c.field) + ", all week, all day");
    }
    // One step outside either end; the longest interval, 10080, is seven days of 1440 minutes.
    EXPECT_EQ(Render(0, 1, 7, 0, 1440, false, 0), kInvalid);
    EXPECT_EQ(Render(10081, 1, 7, 0, 1440, false, 0), kInvalid);
}

// The range wraps past Saturday, and it is the whole week when the end day is the one just before
// the start day: 4 to 3 runs Wed through Tue. 7 to 1 also wraps but covers two days, and equal
// days show a single name.
TEST(Render, DayForms) {
    const struct {
        int start, end;
        const char* field;
    } cases[] = {
        {1, 7, "all week"},  {2, 1, "all week"},  {7, 6, "all week"},  {4, 3, "all week"},
        {2, 6, "Mon - Fri"}, {7, 1, "Sat - Sun"}, {6, 2, "Fri - Mon"}, {3, 3, "Tue"},
        {1, 1, "Sun"},       {7, 7, "Sat"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Render(5, c.start, c.end, 0, 1440, false, 0),
                  std::string("Every 5 minute(s), ") + c.field + ", all day");
        // The public rule says what the text shows.
        EXPECT_EQ(schedconv::rules::IsWholeWeek(c.start, c.end), std::string(c.field) == "all week")
            << c.field;
    }
    EXPECT_EQ(Render(5, 0, 3, 0, 1440, false, 0), kInvalid);
    EXPECT_EQ(Render(5, 3, 8, 0, 1440, false, 0), kInvalid);
}

// A window reads as all day when it is 0 to 1440, when both ends are equal, or when the end is one
// minute before the start, as in 480 to 479 or, across midnight, 0 to 1439. A start of 1440 is the
// exception and keeps its 24:00, even with an equal end. 1 to 1439 falls short of a day and stays
// a window.
TEST(Render, WindowForms) {
    const struct {
        int start, end;
        const char* field;
    } cases[] = {
        {0, 1440, "all day"},         {0, 1439, "all day"},         {0, 0, "all day"},
        {480, 479, "all day"},        {600, 600, "all day"},        {1440, 1440, "24:00 - 24:00"},
        {1440, 0, "24:00 - 00:00"},   {480, 1020, "08:00 - 17:00"}, {1320, 360, "22:00 - 06:00"},
        {780, 1440, "13:00 - 24:00"}, {0, 24, "00:00 - 00:24"},     {0, 480, "00:00 - 08:00"},
        {1, 1439, "00:01 - 23:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Render(5, 2, 2, c.start, c.end, false, 0),
                  std::string("Every 5 minute(s), Mon, ") + c.field);
        EXPECT_EQ(schedconv::rules::IsWholeDay(c.start, c.end), std::string(c.field) == "all day")
            << c.field;
    }
    EXPECT_EQ(Render(5, 2, 2, 0, 1441, false, 0), kInvalid);
    EXPECT_EQ(Render(5, 2, 2, -1, 60, false, 0), kInvalid);
}

// The ranges hosts compile against are the setters' own: each setter takes both bounds
// without a report and reports one step beyond either.
TEST(Render, EachSetterTakesThePublicBoundsAndReportsOneBeyond) {
    namespace rules = schedconv::rules;
    using Setter = void (*)(CSchedConv&, int);
    // The lambdas capture nothing, so they convert to the plain function pointer type and one loop
    // can drive setters with different parameter types.
    const struct {
        const char* setter;
        Setter set;
        int min, max;
    } cases[] = {
        {"SetFreq", [](CSchedConv& s, int v) { s.SetFreq(v); }, rules::kMinFreq, rules::kMaxFreq},
        {"SetStartDay", [](CSchedConv& s, int v) { s.SetStartDay(Day(v)); }, rules::kMinDay,
         rules::kMaxDay},
        {"SetEndDay", [](CSchedConv& s, int v) { s.SetEndDay(Day(v)); }, rules::kMinDay,
         rules::kMaxDay},
        {"SetStartMin", [](CSchedConv& s, int v) { s.SetStartMin(v); }, rules::kMinMinute,
         rules::kMaxMinute},
        {"SetEndMin", [](CSchedConv& s, int v) { s.SetEndMin(v); }, rules::kMinMinute,
         rules::kMaxMinute},
        {"SetGMT", [](CSchedConv& s, int v) { s.SetGMT(true, v); }, rules::kMinGMT, rules::kMaxGMT},
    };
    for (const auto& c : cases) {
        // Derived from the bounds themselves, so a changed constant moves the probes with it.
        const struct {
            int value;
            std::size_t reports;
        } values[] = {{c.min - 1, 1}, {c.min, 0}, {c.max, 0}, {c.max + 1, 1}};
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(c.setter) + "(" + std::to_string(v.value) + ")");
            // Each value gets its own log and record, so the count belongs to one call. The log is
            // made before the record, so an expected 0 also requires that constructing an empty
            // record reports nothing.
            RecordingLog log;
            CSchedConv s;
            c.set(s, v.value);
            EXPECT_EQ(log.Count(), v.reports);
        }
    }
}

// The sign is shown apart from the hours and minutes of the absolute value: -330 is 5 * 60 + 30
// behind, and -1 keeps its minus although the hours are 00. Zero shows no digits.
TEST(Render, GMTForms) {
    const struct {
        int offset;
        const char* field;
    } cases[] = {
        {0, "GMT"},          {120, "GMT+02:00"}, {-330, "GMT-05:30"}, {780, "GMT+13:00"},
        {-720, "GMT-12:00"}, {1, "GMT+00:01"},   {-1, "GMT-00:01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Render(5, 2, 2, 0, 1440, true, c.offset),
                  std::string("Every 5 minute(s), Mon, all day, ") + c.field);
    }
    EXPECT_EQ(Render(5, 2, 2, 0, 1440, true, 781), kInvalid);
    EXPECT_EQ(Render(5, 2, 2, 0, 1440, true, scNoOffset), kInvalid);
    // With the flag clear the offset is not looked at.
    CSchedConv s(5, scMonday, scMonday, 0, 1440, false, 0, 0);
    std::string text;
    s.GetString(text);
    EXPECT_EQ(text, "Every 5 minute(s), Mon, all day");
}

TEST(Render, WholeTexts) {
    EXPECT_EQ(Render(5, 2, 6, 480, 1020, true, 120),
              "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00");
    EXPECT_EQ(Render(90, 1, 7, 0, 1440, false, 0), "Every 1:30 hour(s), all week, all day");
    EXPECT_EQ(Render(90, 7, 1, 1320, 360, true, -330),
              "Every 1:30 hour(s), Sat - Sun, 22:00 - 06:00, GMT-05:30");
}

// The window is printed as stored: 480 stays 08:00 whatever the bias or offset. -700 is 11 * 60 +
// 40, hence GMT-11:40.
TEST(Render, TheBiasAndTheOffsetDoNotMoveWhatIsShown) {
    EXPECT_EQ(Render(5, 2, 6, 480, 1020, true, 120, -600),
              Render(5, 2, 6, 480, 1020, true, 120, 0));
    EXPECT_EQ(Render(5, 2, 6, 480, 1020, true, -700, 0),
              "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT-11:40");
}

// One string is reused from invalid to valid and back, and starts longer than either result, so a
// leftover tail would show.
TEST(Render, ReplacesWhatTheTextHeldOnEveryPath) {
    const CSchedConv unset;
    std::string text(500, 'x');
    unset.GetString(text);
    EXPECT_EQ(text, kInvalid);
    const CSchedConv valid(5, scMonday, scMonday, 0, 1440, false, 0, 0);
    valid.GetString(text);
    EXPECT_EQ(text, "Every 5 minute(s), Mon, all day");
    unset.GetString(text);
    EXPECT_EQ(text, kInvalid);
}

// A host asks IsValid instead of rendering; both must agree at every bound.
TEST(Render, IsValidAgreesWithTheText) {
    // Valid rows sit on the bounds, such as 10080, 1440, 780 and -720; each invalid row breaks a
    // single field by one step.
    const struct {
        int freq, startDay, endDay, startMin, endMin;
        bool gmt;
        int gmtMin;
        bool valid;
    } cases[] = {
        {1, 1, 7, 0, 1440, false, scNoOffset, true},
        {10080, 7, 1, 1440, 0, true, 780, true},
        {5, 2, 6, 480, 1020, true, -720, true},
        {5, 2, 6, 480, 1020, false, 5000, true},  // the offset counts only with the flag
        {0, 2, 6, 480, 1020, false, 0, false},
        {10081, 2, 6, 480, 1020, false, 0, false},
        {5, 0, 6, 480, 1020, false, 0, false},
        {5, 2, 8, 480, 1020, false, 0, false},
        {5, 2, 6, -1, 1020, false, 0, false},
        {5, 2, 6, 480, 1441, false, 0, false},
        {5, 2, 6, 480, 1020, true, -721, false},
        {5, 2, 6, 480, 1020, true, 781, false},
    };
    for (const auto& c : cases) {
        const CSchedConv s(c.freq, Day(c.startDay), Day(c.endDay), c.startMin, c.endMin, c.gmt,
                           c.gmtMin, 0);
        std::string text;
        s.GetString(text);
        EXPECT_EQ(s.IsValid(), c.valid) << text;
        EXPECT_EQ(text != kInvalid, c.valid) << text;
    }
    EXPECT_FALSE(CSchedConv().IsValid());
}

}  // namespace

// Rendering and reading back, built once per catalogue: the same code serves every language.
#include <iterator>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <schedconv/Refusal.h>
#include <schedconv/SchedConv.h>

#include "support/AllDay.h"
#include "support/RecordingLog.h"

namespace {

#if defined(SCHEDCONV_TEST_LANGUAGE_DE)
// Render's output is compared with these texts character for character, so every separator, blank
// and leading zero must match what the catalogue writes as well as what it accepts.
constexpr const char* kExample = "Alle 5 Minute(n); Mo bis Fr; von 08:00 bis 17:00; UTC+02:00";
constexpr const char* kAllWeekAllDay = "Alle 1:30 Stunde(n); ganze Woche; ganztags";
constexpr const char* kSingleDay = "Alle 2 Stunde(n); Sa; ganztags; UTC";
// Three letters where the German day names have two. The English branch errs the other way, with
// two letters for three.
constexpr const char* kWrongWidth = "Alle 2 Stunde(n); Sam; ganztags";
constexpr const char* kInvalid = "Ungueltiger Zeitplan";
constexpr const char* kNamedZone =
    "Alle 30 Minute(n); Mo bis Fr; von 08:00 bis 17:00; Europe/Berlin";
#else
constexpr const char* kExample = "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00";
// 90 minutes are written as 1:30 in hours, not as 90 minutes.
constexpr const char* kAllWeekAllDay = "Every 1:30 hour(s), all week, all day";
constexpr const char* kSingleDay = "Every 2 hour(s), Sat, all day, GMT";
constexpr const char* kWrongWidth = "Every 2 hour(s), Sa, all day";
constexpr const char* kInvalid = "Invalid schedule data";
constexpr const char* kNamedZone = "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin";
#endif

// A refused text, the place the description is about and the description, in the
// catalogue's words.
struct Refused {
    // Offset and length count bytes of the text as passed, not characters. A length of 0 marks a
    // place and not a part, as when the text ends too early.
    const char* text;
    std::size_t offset;
    std::size_t length;
    const char* message;
};

#if defined(SCHEDCONV_TEST_LANGUAGE_DE)
// "Alle 5 Minute(n)" takes 16 bytes, so a wrong delimiter after it is at offset 16 and the day
// field starts at 18.
const Refused kRefused[] = {
    {"Alle 5 Minute(n), Mo bis Fr; ganztags", 16, 1,
     "expected the field delimiter \";\" after the interval, found \",\""},
    {"Alle 5 Minute(n); mo bis Fr; ganztags", 18, 2,
     "unknown day name \"mo\": day names are written So, Mo, Di, Mi, Do, Fr, Sa"},
    {"Alle 5 Minute(n); Mo-Fr; ganztags", 18, 5,
     "day name \"Mo-Fr\" is not as long as the day names (2 characters): write the range as "
     "\"Mo bis Fr\""},
    {"Alle 5 Minute(n); Mo; 8 - 17", 22, 6,
     "\"8 - 17\" is no daily window: expected a time range such as \"von 08:00 bis 17:00\" or "
     "\"ganztags\""},
    {"Alle 5 Minute(n); Mo; ganztags; UTC+2", 32, 5,
     "\"UTC+2\" is no GMT field: expected \"UTC\" alone or with an offset such as \"UTC+02:00\""},
    {"Ungueltiger Zeitplan", 0, 20,
     "\"Ungueltiger Zeitplan\" is the text of an invalid schedule and holds none"},
};
#else
// "Every 5 minute(s)" takes 17 bytes, so a wrong delimiter is at 17 and the day field starts at
// 19. The ellipsis is one character but three bytes, hence its length of 3. The literal with the
// byte-order mark is split because the E of "Every" is a hex digit and would otherwise be taken
// into the escape \xBF.
const Refused kRefused[] = {
    {"Every 5 minute(s); Mon - Fri; 08:00 - 17:00", 17, 1,
     "expected the field delimiter \",\" after the interval, found \";\""},
    {"bad", 0, 3, "\"bad\" is no interval: expected an interval such as \"Every 5 minute(s)\""},
    {"Every 5 minute(s), Mon", 22, 0,
     "the text ends after the days: expected the field delimiter \",\" and then the daily "
     "window"},
    {"Every 5 minute(s)\xE2\x80\xA6 Mon, all day", 17, 3,
     "expected the field delimiter \",\" after the interval, found \"\xE2\x80\xA6\""},
    {"Every 5 minute(s), mon - Fri, all day", 19, 3,
     "unknown day name \"mon\": day names are written Sun, Mon, Tue, Wed, Thu, Fri, Sat"},
    {"Every 5 minute(s), Mon - Fry, all day", 25, 3, "unknown day name \"Fry\""},
    {"Every 5 minute(s), Mon-Fri, all day", 19, 7,
     "day name \"Mon-Fri\" is not as long as the day names (3 characters): write the range as "
     "\"Mon - Fri\""},
    {"\xEF\xBB\xBF"
     "Every 5 minute(s), Mon, all day",
     0, 3, "the text starts with a byte-order mark (the bytes EF BB BF); save it without one"},
    {"Every 5 minute(s), Mon, all day, GMT+2", 33, 5,
     "\"GMT+2\" is no GMT field: expected \"GMT\" alone or with an offset such as \"GMT+02:00\""},
    {"Invalid schedule data", 0, 21,
     "\"Invalid schedule data\" is the text of an invalid schedule and holds none"},
};
#endif

// One log spans the whole loop, so the count after it must equal the number of rows: one report
// for each refused SetString and none added by the description.
TEST(Language, RefusalsAreDescribedInTheCataloguesWords) {
    RecordingLog log;
    for (const Refused& c : kRefused) {
        SCOPED_TRACE(c.text);
        CSchedConv s;
        CSchedConvParseResult result;
        // Stops the test if the text is read after all, since the result would then hold no
        // refusal to describe.
        ASSERT_EQ(s.SetString(c.text, result), 1);
        // The text is passed again along with the result because the messages quote pieces of it.
        const CSchedConvRefusal refusal = DescribeSchedConvRefusal(c.text, result);
        EXPECT_EQ(refusal.m_Message, c.message);
        EXPECT_EQ(refusal.m_Offset, c.offset);
        EXPECT_EQ(refusal.m_Length, c.length);
    }
    // The description itself reads nothing and reports nothing.
    EXPECT_EQ(log.Count(), std::size(kRefused));
    // A result that no parse has filled in counts as a text that was read, and a null text is
    // accepted with it.
    CSchedConvParseResult read;
    EXPECT_EQ(DescribeSchedConvRefusal(kExample, read).m_Message, "the text was read");
    EXPECT_EQ(DescribeSchedConvRefusal(nullptr, read).m_Offset, 0u);
}

// Days count from 1 for Sunday to 7 for Saturday. The cast checks no range, so callers keep to
// those values.
scWeekDay Day(int day) {
    return static_cast<scWeekDay>(day);
}

// An invalid record gives the catalogue's invalid text here, so a comparison with a schedule text
// fails plainly instead of seeing an empty string.
std::string Render(const CSchedConv& s) {
    std::string text;
    s.GetString(text);
    return text;
}

TEST(Language, RendersAndReadsTheExample) {
    // Times are minutes after midnight: 480 is 08:00 and 1020 is 17:00. The offset of 120 minutes
    // gives +02:00, and the last argument is the local bias, which the text does not show.
    const CSchedConv s(5, scMonday, scFriday, 480, 1020, true, 120, 0);
    EXPECT_EQ(Render(s), kExample);
    CSchedConv back;
    EXPECT_EQ(back.SetString(kExample), 0);
    EXPECT_EQ(Render(back), kExample);
    EXPECT_EQ(back.GetGMT_Min(), 120);
}

TEST(Language, AllWeekAndAllDayReadBackNormalised) {
    // Thursday to Wednesday covers seven days and 10:00 to 09:59 wraps round the clock, so both
    // are written as "all". The text no longer holds the original start, which is why reading it
    // yields Monday to Sunday and 0 to 1440.
    const CSchedConv s(90, scThursday, scWednesday, 600, 599, false, 0, 0);
    EXPECT_EQ(Render(s), kAllWeekAllDay);
    CSchedConv back;
    ASSERT_EQ(back.SetString(kAllWeekAllDay), 0);
    EXPECT_EQ(back.GetStartDay(false), scMonday);
    EXPECT_EQ(back.GetEndDay(false), scSunday);
    EXPECT_EQ(back.GetStartMin(false), 0);
    EXPECT_EQ(back.GetEndMin(false), 1440);
    EXPECT_EQ(Render(back), kAllWeekAllDay);
}

TEST(Language, DayNamesHaveTheCatalogueWidth) {
    CSchedConv s;
    // A single day name sets both the start and the end day.
    ASSERT_EQ(s.SetString(kSingleDay), 0);
    EXPECT_EQ(s.GetStartDay(false), scSaturday);
    EXPECT_EQ(s.GetEndDay(false), scSaturday);
    CSchedConvParseResult result;
    EXPECT_EQ(s.SetString(kWrongWidth, result), 1);
    // The width is checked before the name is looked up, so the refusal is about the length and
    // not about an unknown day.
    EXPECT_EQ(result.m_Check, scDayNameWidthCheck);
}

// Zone names are the database's in every language.
TEST(Language, AZoneNameIsWrittenAndReadUntranslated) {
    CSchedConv s(30, scMonday, scFriday, 480, 1020, false, 0, 0);
    s.SetTimeZone("Europe/Berlin");
    EXPECT_EQ(Render(s), kNamedZone);
    CSchedConv back;
    ASSERT_EQ(back.SetString(kNamedZone), 0);
    EXPECT_STREQ(back.GetTimeZone(), "Europe/Berlin");
    EXPECT_EQ(Render(back), kNamedZone);
}

TEST(Language, TheInvalidTextIsNeverReadAsASchedule) {
    EXPECT_EQ(Render(CSchedConv()), kInvalid);
    // Created after the rendering above, so the count covers only the refused read.
    RecordingLog log;
    CSchedConv s;
    CSchedConvParseResult result;
    EXPECT_EQ(s.SetString(kInvalid, result), 1);
    EXPECT_EQ(result.m_Check, scInvalidTextCheck);
    EXPECT_EQ(log.Count(), 1u);
}

// Any valid record renders, reads back to the same values (but for the two normalisations)
// with no report, and renders to the same text.
TEST(Language, RandomValidRecordsRoundTrip) {
    RecordingLog log;
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(20261222);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int i = 0; i < 20000; ++i) {
        // One draw in four goes up to 10080 minutes, a whole week. The others stay at 130 or
        // below, so values on both sides of one and two hours turn up often.
        const int freq = pick(0, 3) == 0 ? pick(1, 10080) : pick(1, 130);
        const int startDay = pick(1, 7);
        const int endDay = pick(1, 7);
        const int startMin = pick(0, 1440);
        // One record in nine gets equal start and end minutes, which independent draws would give
        // only about once in 1441.
        const int endMin = pick(0, 8) == 0 ? startMin : pick(0, 1440);
        const bool gmt = pick(0, 1) == 1;
        // A zero offset is forced in one draw of six so that the form without digits is covered
        // too. The range is -12:00 to +13:00.
        const int gmtMin = pick(0, 5) == 0 ? 0 : pick(-720, 780);
        const int bias = pick(-900, 900);
        const CSchedConv record(freq, Day(startDay), Day(endDay), startMin, endMin, gmt, gmtMin,
                                bias);
        const std::string text = Render(record);
        SCOPED_TRACE(text);
        // The bias 4242 lies outside the range drawn above and is not part of the text, so finding
        // it again later shows that SetString leaves the bias alone.
        CSchedConv back(1, scSunday, scSunday, 0, 0, false, 0, 4242);
        // Ends the whole test at the first bad record, so one fault does not print thousands of
        // failures.
        ASSERT_EQ(back.SetString(text.c_str()), 0);
        ASSERT_EQ(Render(back), text);

        // True when the day after the end day is the start day. The remainder wraps Saturday to
        // Sunday: an end of 7 gives 7 % 7 + 1 = 1, and an end of 4 gives 5.
        const bool wholeWeek = endDay % 7 + 1 == startDay;
        const bool wholeDay = ShownAsAllDay(startMin, endMin);
        EXPECT_EQ(back.GetFreq(), freq);
        EXPECT_EQ(back.GetStartDay(false), wholeWeek ? scMonday : startDay);
        EXPECT_EQ(back.GetEndDay(false), wholeWeek ? scSunday : endDay);
        EXPECT_EQ(back.GetStartMin(false), wholeDay ? 0 : startMin);
        EXPECT_EQ(back.GetEndMin(false), wholeDay ? 1440 : endMin);
        EXPECT_EQ(back.IsGMT_Time(), gmt);
        // An offset given to a record without the GMT flag is not written, so it comes back as
        // scNoOffset.
        EXPECT_EQ(back.GetGMT_Min(), gmt ? gmtMin : scNoOffset);
        EXPECT_EQ(back.GetLocalBias(), 4242);
    }
    // Covers the rendering and reading of all the records, as the log was created before the loop.
    EXPECT_EQ(log.Count(), 0u);
}

}  // namespace

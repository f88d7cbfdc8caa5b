// The names of the checks and the words for a record whose values lie outside their ranges.
#include <climits>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <schedconv/Refusal.h>
#include <schedconv/SchedConv.h>

namespace {

// The loop steps through the checks by number, so it relies on the enumerators running without
// gaps from scParseOK to scTimeZoneCheck. A check numbered after scTimeZoneCheck is not visited,
// and the list of unknown values further down expects scTimeZoneCheck + 1 to have no name.
TEST(CheckName, EveryCheckHasADistinctLowerCaseName) {
    std::set<std::string> names;
    for (int check = scParseOK; check <= scTimeZoneCheck; ++check) {
        const std::string name = GetSchedConvCheckName(static_cast<scParseCheck>(check));
        // The fallback would pass the letter and hyphen rules below, so a check without a name of
        // its own has to be caught by this comparison.
        EXPECT_NE(name, "unknown-check") << check;
        // The bindings respell the names word by word ("startDay", "start_day").
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string::npos) << name;
        // Splitting at hyphens must give no empty word: "start-day" gives two words, while
        // "-start" or "start--day" would give an empty one.
        EXPECT_TRUE(name.front() != '-' && name.back() != '-' && name.find("--") == name.npos)
            << name;
        // insert() returns false in second when the name is already in the set, so a duplicate is
        // reported at the later of the two checks.
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    // Programs read these: the tool's JSON errors, the bindings' checks.
    EXPECT_STREQ(GetSchedConvCheckName(scParseOK), "ok");
    EXPECT_STREQ(GetSchedConvCheckName(scDayNameWidthCheck), "day-name-width");
    EXPECT_STREQ(GetSchedConvCheckName(scStartDayCheck), "start-day");
    EXPECT_STREQ(GetSchedConvCheckName(scGMTFieldCheck), "gmt-field");
    EXPECT_STREQ(GetSchedConvCheckName(scTimeZoneCheck), "time-zone");
    for (const int other : {-1, scTimeZoneCheck + 1, 100, INT_MIN}) {
        EXPECT_STREQ(GetSchedConvCheckName(static_cast<scParseCheck>(other)), "unknown-check")
            << other;
    }
}

// One record and what must be said of it. The days are plain ints so that a row can hold 0, 8 or
// 9, and an empty message goes together with scParseOK.
struct RangeCase {
    int freq, startDay, endDay, startMin, endMin;
    bool gmt;
    int gmtMin;
    const char* message;
    scParseCheck check;
};

// Each row is compared with the whole message, so wording, order and the "; " between problems are
// all fixed here. The order is interval, first day, last day, window start, window end, GMT
// offset, and the check belongs to the first problem present: with interval 5 and first day 9 it
// is scStartDayCheck.
TEST(RangeProblems, NameEachValueOutsideItsRangeAndTheFirstCheck) {
    // Minutes are also written as hours and minutes with the sign in front: -721 is 12 * 60 + 1
    // below zero, so -12:01. For INT_MIN the magnitude 2147483648 is 35791394 * 60 + 8, one more
    // than a 32-bit int can hold, so a plain int negation would overflow.
    const RangeCase cases[] = {
        // Every bound itself is in range.
        {1, 1, 7, 0, 1440, true, -720, "", scParseOK},
        {10080, 7, 1, 1440, 0, true, 780, "", scParseOK},
        // Without the GMT flag the offset is not a value of the record.
        {5, 2, 6, 480, 1020, false, scNoOffset, "", scParseOK},
        // Each bound missed by one.
        {0, 2, 6, 480, 1020, false, scNoOffset,
         "the interval is 0 minutes, expected 1 to 10080 (one week)", scIntervalCheck},
        {10081, 2, 6, 480, 1020, false, scNoOffset,
         "the interval is 10081 minutes, expected 1 to 10080 (one week)", scIntervalCheck},
        {5, 0, 6, 480, 1020, false, scNoOffset,
         "the first day is 0, expected 1 (Sunday) to 7 (Saturday)", scStartDayCheck},
        {5, 8, 6, 480, 1020, false, scNoOffset,
         "the first day is 8, expected 1 (Sunday) to 7 (Saturday)", scStartDayCheck},
        {5, 2, 0, 480, 1020, false, scNoOffset,
         "the last day is 0, expected 1 (Sunday) to 7 (Saturday)", scEndDayCheck},
        {5, 2, 8, 480, 1020, false, scNoOffset,
         "the last day is 8, expected 1 (Sunday) to 7 (Saturday)", scEndDayCheck},
        {5, 2, 6, -1, 1020, false, scNoOffset,
         "the window starts at -00:01 (minute -1), expected 00:00 to 24:00", scWindowCheck},
        {5, 2, 6, 1441, 1020, false, scNoOffset,
         "the window starts at 24:01 (minute 1441), expected 00:00 to 24:00", scWindowCheck},
        {5, 2, 6, 480, -1, false, scNoOffset,
         "the window ends at -00:01 (minute -1), expected 00:00 to 24:00", scWindowCheck},
        {5, 2, 6, 480, 1441, false, scNoOffset,
         "the window ends at 24:01 (minute 1441), expected 00:00 to 24:00", scWindowCheck},
        {5, 2, 6, 480, 1020, true, -721,
         "the GMT offset is -12:01 (-721 minutes), expected -12:00 to +13:00", scGMTFieldCheck},
        {5, 2, 6, 480, 1020, true, 781,
         "the GMT offset is +13:01 (781 minutes), expected -12:00 to +13:00", scGMTFieldCheck},
        // The extremes a setter stores are written without overflow.
        {INT_MIN, 2, 6, INT_MIN, 1020, false, scNoOffset,
         "the interval is -2147483648 minutes, expected 1 to 10080 (one week); the window starts "
         "at -35791394:08 (minute -2147483648), expected 00:00 to 24:00",
         scIntervalCheck},
        // Several at once, in the record's order; the check is the first one's.
        {5, 9, 0, 1500, 1560, true, 840,
         "the first day is 9, expected 1 (Sunday) to 7 (Saturday); the last day is 0, expected 1 "
         "(Sunday) to 7 (Saturday); the window starts at 25:00 (minute 1500), expected 00:00 to "
         "24:00; the window ends at 26:00 (minute 1560), expected 00:00 to 24:00; the GMT offset "
         "is +14:00 (840 minutes), expected -12:00 to +13:00",
         scStartDayCheck},
        {5, 2, 6, 480, 1560, true, -800,
         "the window ends at 26:00 (minute 1560), expected 00:00 to 24:00; the GMT offset is "
         "-13:20 (-800 minutes), expected -12:00 to +13:00",
         scWindowCheck},
    };
    for (const RangeCase& c : cases) {
        // The constructor stores out-of-range values as given, which is what lets the bad rows
        // reach the description. The last argument, the local bias, stays 0 because no row varies
        // it.
        const CSchedConv record(c.freq, static_cast<scWeekDay>(c.startDay),
                                static_cast<scWeekDay>(c.endDay), c.startMin, c.endMin, c.gmt,
                                c.gmtMin, 0);
        const CSchedConvRangeProblems problems = DescribeSchedConvRangeProblems(record);
        EXPECT_EQ(problems.m_Message, c.message);
        EXPECT_EQ(problems.m_Check, c.check) << c.message;
        // The description and the record's own judgement agree.
        EXPECT_EQ(problems.m_Message.empty(), record.IsValid()) << c.message;
    }
}

TEST(RangeProblems, NameARefusedZone) {
    // Every value here is in range, so the zone set next is the only reason for the record to be
    // refused.
    CSchedConv record(5, scMonday, scFriday, 480, 1020, false, scNoOffset, 0);
    record.SetTimeZone("Mars/Olympus");
    ASSERT_FALSE(record.IsValid());
    const CSchedConvRangeProblems problems = DescribeSchedConvRangeProblems(record);
    EXPECT_EQ(problems.m_Check, scTimeZoneCheck);
    // rfind() with position 0 can match only at the start of the message, so this tests the prefix
    // and leaves the words after it open.
    EXPECT_EQ(problems.m_Message.rfind("the named zone is not one the record takes", 0), 0u)
        << problems.m_Message;
    // With another value out of range both are named; the first value names the check.
    record.SetFreq(0);
    // The refused zone is still in the record, so the new description has two problems, and the
    // interval comes before the zone.
    const CSchedConvRangeProblems both = DescribeSchedConvRangeProblems(record);
    EXPECT_EQ(both.m_Check, scIntervalCheck);
    // The leading "; " shows that the zone's text follows another problem instead of opening the
    // message.
    EXPECT_NE(both.m_Message.find("; the named zone is not one"), std::string::npos)
        << both.m_Message;
}

}  // namespace

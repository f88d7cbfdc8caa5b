// A schedule in a named zone: the record's accessors, the text, and the view in local time.
// The program runs with TZ=America/New_York, so the machine's zone differs from every zone
// named here.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>

#include "support/RecordingLog.h"

namespace {

// This is the English form, so the tests that compare with it need the English catalogue.
constexpr const char* kBerlinText = "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin";

std::string Render(const CSchedConv& s) {
    std::string text;
    s.GetString(text);
    return text;
}

// Every 30 minutes from 480 (08:00) to 1020 (17:00), with neither an offset nor a zone. The bias
// stored is 0, not that of the machine, which matters to the tests of the local view.
CSchedConv OfficeHours() {
    return CSchedConv(30, scMonday, scFriday, 480, 1020, false, 0, 0);
}

// A record holds either a fixed offset or a named zone. Each setter must clear what the other
// wrote, or the text and the local view would have two zones to choose from.
TEST(NamedZoneRecord, SettingAZoneReplacesTheOffsetAndTheOffsetReplacesTheZone) {
    RecordingLog log;
    CSchedConv s(30, scMonday, scFriday, 480, 1020, true, 120, 0);
    s.SetTimeZone("Europe/Berlin");
    EXPECT_TRUE(s.IsNamedZone());
    EXPECT_STREQ(s.GetTimeZone(), "Europe/Berlin");
    EXPECT_FALSE(s.IsGMT_Time());
    EXPECT_EQ(s.GetGMT_Min(), scNoOffset);
    EXPECT_EQ(Render(s), kBerlinText);

    // Copy construction and assignment are tried separately, since both have to carry the zone
    // name along.
    const CSchedConv copy = s;
    EXPECT_STREQ(copy.GetTimeZone(), "Europe/Berlin");
    CSchedConv assigned;
    assigned = s;
    EXPECT_EQ(Render(assigned), kBerlinText);

    s.SetGMT(true, 60);
    EXPECT_FALSE(s.IsNamedZone());
    EXPECT_EQ(s.GetTimeZone(), nullptr);
    EXPECT_EQ(Render(s), "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, GMT+01:00");

    // "UTC" is a zone name here and not the GMT field. Setting a null name then removes the zone
    // without a report, and the schedule has no last field any more.
    s.SetTimeZone("UTC");
    s.SetTimeZone(nullptr);
    EXPECT_FALSE(s.IsNamedZone());
    EXPECT_FALSE(s.IsGMT_Time());
    EXPECT_EQ(Render(s), "Every 30 minute(s), Mon - Fri, 08:00 - 17:00");
    EXPECT_EQ(log.Count(), 0u);
}

TEST(NamedZoneRecord, ARefusedNameReportsOnceAndLeavesTheRecordInvalid) {
    // Unknown, of the wrong case, malformed, outside the tree, and names the text would read
    // as the GMT field.
    for (const char* name : {"Europe/Berln", "europe/berlin", "CEST", "Europe/Berlin ",
                             "../../etc/passwd", "GMT0", "GMT+0", "GMT"}) {
        SCOPED_TRACE(name);
        RecordingLog log;
        CSchedConv s = OfficeHours();
        s.SetTimeZone(name);
        // Counted straight after SetTimeZone, before the calls below, so the single report belongs
        // to the setter.
        EXPECT_EQ(log.Count(), 1u);
        // A refused name still counts as a named zone although GetTimeZone returns null. Thus a
        // null name alone does not mean that the record has no zone; IsNamedZone tells the two
        // apart. The record stays invalid and does not quietly fall back to the machine's own
        // time.
        EXPECT_TRUE(s.IsNamedZone());
        EXPECT_EQ(s.GetTimeZone(), nullptr);
        EXPECT_FALSE(s.IsValid());
        EXPECT_EQ(Render(s), "Invalid schedule data");
        std::time_t t = 0;
        // With no usable zone there is no instant to compute, so the run queries return false and
        // the schedule is never active.
        EXPECT_FALSE(s.GetNextRun(1700000000, t));
        EXPECT_FALSE(s.GetPrevRun(1700000000, t));
        EXPECT_FALSE(s.IsActive(1700000000));
        // The refusal is not final: a good name set later makes the same record valid again.
        s.SetTimeZone("Etc/GMT");  // a name that begins otherwise
        EXPECT_TRUE(s.IsValid());
    }
}

struct TextCase {
    const char* text;
    // 0 when the text is read, 1 when it is refused.
    int result;
    scParseCheck check;
    const char* zone;     // the zone read, or nullptr
    const char* refused;  // the part the result points at, for a refusal
};

// The rows separate two refusals. Text that is neither a GMT field nor shaped like a zone name
// fails scGMTFieldCheck, while a well-formed name that the database does not hold fails
// scTimeZoneCheck. "GMT+0" belongs to the first group, "CST" to the second.
TEST(NamedZoneText, TheLastFieldIsAZoneUnlessItIsTheGMTField) {
    const TextCase cases[] = {
        {kBerlinText, 0, scParseOK, "Europe/Berlin", nullptr},
        {"Every 30 minute(s),Mon - Fri,08:00 - 17:00,  Asia/Kathmandu  ", 0, scParseOK,
         "Asia/Kathmandu", nullptr},
        {"Every 1 hour(s), all week, all day, UTC", 0, scParseOK, "UTC", nullptr},
        {"Every 1 hour(s), all week, all day, Etc/UTC", 0, scParseOK, "Etc/UTC", nullptr},
        {"Every 1 hour(s), all week, all day, Etc/GMT-14", 0, scParseOK, "Etc/GMT-14", nullptr},
        // the GMT field as ever
        {"Every 1 hour(s), all week, all day, GMT", 0, scParseOK, nullptr, nullptr},
        {"Every 1 hour(s), all week, all day, GMT+2", 1, scGMTFieldCheck, nullptr, "GMT+2"},
        {"Every 1 hour(s), all week, all day, GMT+0", 1, scGMTFieldCheck, nullptr, "GMT+0"},
        {"Every 1 hour(s), all week, all day, ", 1, scGMTFieldCheck, nullptr, ""},
        {"Every 1 hour(s), all week, all day, gmt+02:00", 1, scGMTFieldCheck, nullptr, "gmt+02:00"},
        // not of a zone name's form
        {"Every 1 hour(s), all week, all day, ../../etc/passwd", 1, scGMTFieldCheck, nullptr,
         "../../etc/passwd"},
        {"Every 1 hour(s), all week, all day, Europe/Berlin extra", 1, scGMTFieldCheck, nullptr,
         "Europe/Berlin extra"},
        // names that are no zone: the case counts, no abbreviation is guessed
        {"Every 1 hour(s), all week, all day,  Europe/Berln ", 1, scTimeZoneCheck, nullptr,
         "Europe/Berln"},
        {"Every 1 hour(s), all week, all day, europe/berlin", 1, scTimeZoneCheck, nullptr,
         "europe/berlin"},
        {"Every 1 hour(s), all week, all day, CST", 1, scTimeZoneCheck, nullptr, "CST"},
        {"Every 1 hour(s), all week, all day, localtime", 1, scTimeZoneCheck, nullptr, "localtime"},
        {"Every 1 hour(s), all week, all day, Europe/Berlin, GMT", 1, scGMTFieldCheck, nullptr,
         "Europe/Berlin, GMT"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingLog log;
        CSchedConv s;
        s.SetTimeZone("Asia/Tokyo");  // a zone read before must not survive the parse
        CSchedConvParseResult result;
        ASSERT_EQ(s.SetString(c.text, result), c.result);
        EXPECT_EQ(result.m_Check, c.check);
        // The log also covers the setting of Asia/Tokyo above, which must therefore report
        // nothing.
        EXPECT_EQ(log.Count(), c.result == 0 ? 0u : 1u);
        if (c.zone != nullptr) {
            EXPECT_STREQ(s.GetTimeZone(), c.zone);
            EXPECT_FALSE(s.IsGMT_Time());
            // Takes what follows the last ", " of the rendered text. In the Asia/Kathmandu row the
            // blanks around the name are gone by then.
            EXPECT_EQ(Render(s).substr(Render(s).rfind(", ") + 2), c.zone);
        } else {
            // Also reached by the accepted GMT row, where the field that was read has to displace
            // Asia/Tokyo.
            EXPECT_EQ(s.GetTimeZone(), nullptr);
        }
        if (c.refused != nullptr) {
            // The place is counted in the text as passed, without the blanks around the field. For
            // an empty field the offset may equal the text's size, which substr allows and answers
            // with an empty string.
            EXPECT_EQ(std::string(c.text).substr(result.m_Offset, result.m_Length), c.refused);
            EXPECT_FALSE(s.IsValid());
        }
    }
}

TEST(NamedZoneText, ARecordInAZoneReadsBackAsItself) {
    // Chosen for their forms: a name in three parts, one that contains "GMT+12" without being the
    // GMT field, and one without a slash.
    for (const char* zone : {"Europe/Berlin", "America/Argentina/ComodRivadavia", "Etc/GMT+12",
                             "Pacific/Chatham", "UTC"}) {
        // Days and window both wrap: Saturday to Monday, and 22:00 to 06:00 across midnight. The
        // 95 minutes need the form with hours and minutes.
        CSchedConv s(95, scSaturday, scMonday, 1320, 360, false, 0, 0);
        s.SetTimeZone(zone);
        const std::string text = Render(s);
        CSchedConv back;
        ASSERT_EQ(back.SetString(text.c_str()), 0) << text;
        EXPECT_EQ(Render(back), text);
        EXPECT_STREQ(back.GetTimeZone(), zone);
    }
}

struct ViewCase {
    // An instant in seconds since the epoch. The minutes below are New York wall-clock minutes
    // after midnight.
    std::time_t at;
    int startDay, endDay, startMin, endMin;
};

// Monday to Friday 08:00 - 17:00 in Berlin, seen in New York. Offsets from zdump: Berlin
// +01:00 until 2024-03-31, +02:00 after; New York -05:00 until 2024-03-10, -04:00 after.
TEST(NamedZoneView, TheLocalViewFollowsBothZonesAtTheInstant) {
    CSchedConv s = OfficeHours();
    s.SetTimeZone("Europe/Berlin");
    // New York changes its clocks three weeks before Berlin, so the gap shrinks to 5 hours in
    // between. At 6 hours 08:00 becomes 02:00 (120) and 17:00 becomes 11:00 (660); at 5 hours they
    // become 180 and 720.
    const ViewCase cases[] = {
        {1705320000, scMonday, scFriday, 120, 660},  // 2024-01-15: 6 hours apart
        {1710936000, scMonday, scFriday, 180, 720},  // 2024-03-20: 5 hours apart
        {1719835200, scMonday, scFriday, 120, 660},  // 2024-07-01: 6 hours apart
    };
    for (const ViewCase& c : cases) {
        int freq = 0, startMin = 0, endMin = 0;
        scWeekDay startDay{}, endDay{};
        // The record's stored bias of 0 plays no part here. If it did, the January window would
        // start at 07:00 (420) and not at 120.
        ASSERT_TRUE(s.GetLocalSchedule(c.at, freq, startDay, endDay, startMin, endMin));
        EXPECT_EQ(freq, 30);
        EXPECT_EQ(startDay, c.startDay);
        EXPECT_EQ(endDay, c.endDay);
        EXPECT_EQ(startMin, c.startMin) << c.at;
        EXPECT_EQ(endMin, c.endMin) << c.at;
    }
    // Late evening in Tokyo is the morning before in New York (-14 or -13 hours).
    CSchedConv tokyo(60, scMonday, scMonday, 1380, 1439, false, 0, 0);
    tokyo.SetTimeZone("Asia/Tokyo");
    int freq = 0, startMin = 0, endMin = 0;
    scWeekDay startDay{}, endDay{};
    // In January the gap is 14 hours, so 23:00 becomes 09:00 (540) and 23:59 becomes 09:59 (599),
    // both still on Monday.
    ASSERT_TRUE(tokyo.GetLocalSchedule(1705320000, freq, startDay, endDay, startMin, endMin));
    EXPECT_EQ(startDay, scMonday);
    EXPECT_EQ(startMin, 540);
    EXPECT_EQ(endMin, 599);
}

TEST(NamedZoneView, TheGettersShowTheZoneAtItsOffsetNow) {
    CSchedConv s = OfficeHours();
    s.SetTimeZone("Europe/Berlin");
    // The getters use the record's bias, and OfficeHours stores 0. Without this line they would
    // show the window as on a machine at GMT and differ from GetLocalSchedule.
    s.SetLocalBias(scSystemBias);
    int freq = 0, startMin = 0, endMin = 0;
    scWeekDay startDay{}, endDay{};
    // The getters take no instant and use the present offset, so the comparison has to ask for the
    // current time as well.
    ASSERT_TRUE(s.GetLocalSchedule(std::time(nullptr), freq, startDay, endDay, startMin, endMin));
    EXPECT_EQ(s.GetStartMin(true), startMin);
    EXPECT_EQ(s.GetEndMin(true), endMin);
    EXPECT_EQ(s.GetStartDay(true), startDay);
    EXPECT_EQ(s.GetEndDay(true), endDay);
    // Asking for the stored value bypasses the zone.
    EXPECT_EQ(s.GetStartMin(false), 480);
    // A schedule in the machine's zone reads as stored in both.
    const CSchedConv local = OfficeHours();
    ASSERT_TRUE(local.GetLocalSchedule(1705320000, freq, startDay, endDay, startMin, endMin));
    EXPECT_EQ(startMin, 480);
    EXPECT_EQ(local.GetStartMin(true), 480);
}

// Offsets and changes from zdump -v Europe/Berlin: +01:00 until 2024-03-31 01:00 UTC, +02:00
// until 2024-10-27 01:00 UTC.
TEST(NamedZoneClock, TheZoneSaysItsOffsetAndNextChange) {
    CSchedConv s = OfficeHours();
    // Marker values that no call below should produce, to show that a call returning false leaves
    // its output untouched.
    int east = 42;
    std::time_t change = 42;
    EXPECT_FALSE(s.GetTimeZoneOffset(1705320000, east));
    EXPECT_FALSE(s.GetNextTimeZoneChange(1705320000, change));
    EXPECT_EQ(east, 42);
    EXPECT_EQ(change, 42);
    s.SetTimeZone("Europe/Berlin");
    ASSERT_TRUE(s.GetTimeZoneOffset(1705320000, east));
    // Minutes east of GMT, so +01:00 is 60. The sign is the opposite of the local bias, which is
    // negative east of GMT.
    EXPECT_EQ(east, 60);
    // The new offset already holds in the very second of the change.
    ASSERT_TRUE(s.GetTimeZoneOffset(1711846800, east));  // the change itself
    EXPECT_EQ(east, 120);
    ASSERT_TRUE(s.GetNextTimeZoneChange(1705320000, change));
    EXPECT_EQ(change, 1711846800);
    // The change returned lies strictly after the instant asked about, so a caller can feed each
    // result back in and move forward without getting stuck.
    ASSERT_TRUE(s.GetNextTimeZoneChange(1711846800, change));
    EXPECT_EQ(change, 1729990800);
    s.SetTimeZone("Asia/Kolkata");  // no change since 1945
    EXPECT_FALSE(s.GetNextTimeZoneChange(1705320000, change));
    // Having no later change is not an error: the zone still has its offset, 330 minutes for
    // +05:30.
    ASSERT_TRUE(s.GetTimeZoneOffset(1705320000, east));
    EXPECT_EQ(east, 330);

    std::vector<std::string> names;
    CSchedConv::GetTimeZoneNames(names);
    // Looks for one well-known name and the order only, because the full list depends on the zone
    // database in use.
    EXPECT_NE(std::find(names.begin(), names.end(), "Europe/Berlin"), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

}  // namespace

// Reading schedule texts: results, the fields each check leaves written, reports, and where
// a refused text was refused.
#include <climits>
#include <string>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>

#include "support/RecordingLog.h"

namespace {

// Values no text below writes, so a field that keeps one was not written.
constexpr int kFreq = 77, kStartDay = 4, kEndDay = 5, kStartMin = 100, kEndMin = 200, kGMT = 300,
              kBias = 11;
constexpr bool kGMTFlag = true;

CSchedConv Prefilled() {
    return CSchedConv(kFreq, static_cast<scWeekDay>(kStartDay), static_cast<scWeekDay>(kEndDay),
                      kStartMin, kEndMin, kGMTFlag, kGMT, kBias);
}

struct Fields {
    int freq, startDay, endDay, startMin, endMin;
    bool gmtTime;
    int gmtMin;
};

bool operator==(const Fields& a, const Fields& b) {
    return a.freq == b.freq && a.startDay == b.startDay && a.endDay == b.endDay &&
           a.startMin == b.startMin && a.endMin == b.endMin && a.gmtTime == b.gmtTime &&
           a.gmtMin == b.gmtMin;
}

std::ostream& operator<<(std::ostream& out, const Fields& f) {
    return out << "{" << f.freq << ", " << f.startDay << ", " << f.endDay << ", " << f.startMin
               << ", " << f.endMin << ", " << f.gmtTime << ", " << f.gmtMin << "}";
}

Fields Read(const CSchedConv& s) {
    return {s.GetFreq(),        s.GetStartDay(false), s.GetEndDay(false), s.GetStartMin(false),
            s.GetEndMin(false), s.IsGMT_Time(),       s.GetGMT_Min()};
}

constexpr int K = -999999;  // "keeps the prefilled value"

Fields Expect(int freq, int startDay, int endDay, int startMin, int endMin, int gmtTime,
              int gmtMin) {
    return {freq == K ? kFreq : freq,       startDay == K ? kStartDay : startDay,
            endDay == K ? kEndDay : endDay, startMin == K ? kStartMin : startMin,
            endMin == K ? kEndMin : endMin, gmtTime == K ? kGMTFlag : gmtTime != 0,
            gmtMin == K ? kGMT : gmtMin};
}

struct Case {
    const char* text;
    int result;
    Fields fields;
};

void Check(const Case& c) {
    SCOPED_TRACE(c.text);
    RecordingLog log;
    CSchedConv s = Prefilled();
    log.Clear();
    EXPECT_EQ(s.SetString(c.text), c.result);
    EXPECT_EQ(Read(s), c.fields);
    EXPECT_EQ(s.GetLocalBias(), kBias);
    EXPECT_EQ(log.Count(), c.result == 0 ? 0u : 1u);
}

constexpr int N = scNoOffset;

TEST(Parse, TextsThatAreRead) {
    const Case cases[] = {
        {"Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00", 0,
         Expect(5, 2, 6, 480, 1020, 1, 120)},
        {"Every 1:30 hour(s), all week, all day", 0, Expect(90, 2, 1, 0, 1440, 0, N)},
        {"Every 2 hour(s), Sat, all day, GMT", 0, Expect(120, 7, 7, 0, 1440, 1, 0)},
        {"Every 2 hour(s), Sat, all day, GMT-05:30", 0, Expect(120, 7, 7, 0, 1440, 1, -330)},
        // White space around fields and the text, or none.
        {"Every 5 minute(s),Mon - Fri,08:00 - 17:00", 0, Expect(5, 2, 6, 480, 1020, 0, N)},
        {" \t Every 5 minute(s) ,  Mon - Fri\n,08:00 - 17:00 , GMT  ", 0,
         Expect(5, 2, 6, 480, 1020, 1, 0)},
        // Numbers: no blank, no leading zeros, signs.
        {"Every5minute(s), Sun, all day", 0, Expect(5, 1, 1, 0, 1440, 0, N)},
        {"Every 1:05 hour(s), Sun, all day", 0, Expect(65, 1, 1, 0, 1440, 0, N)},
        {"Every 0:45 hour(s), Sun, all day", 0, Expect(45, 1, 1, 0, 1440, 0, N)},
        {"Every -5 minute(s), Sun, all day", 0, Expect(-5, 1, 1, 0, 1440, 0, N)},
        {"Every +05 minute(s), Sun, all day", 0, Expect(5, 1, 1, 0, 1440, 0, N)},
        // Left-over text that begins with a number is ignored.
        {"Every 5 minute(s) 10, Sun, all day", 0, Expect(5, 1, 1, 0, 1440, 0, N)},
        {"Every 5 minute(s) 10 apples, Sun, all day", 0, Expect(5, 1, 1, 0, 1440, 0, N)},
        // Day fields.
        {"Every 5 minute(s), Mon -Fri, all day", 0, Expect(5, 2, 6, 0, 1440, 0, N)},
        {"Every 5 minute(s), Fri - Mon, all day", 0, Expect(5, 6, 2, 0, 1440, 0, N)},
        {"Every 5 minute(s), Mon 5, all day", 0, Expect(5, 2, 2, 0, 1440, 0, N)},
        {"Every 5 minute(s), unM, all day", 0, Expect(5, 1, 1, 0, 1440, 0, N)},
        {"Every 5 minute(s), at3, all day", 0, Expect(5, 7, 7, 0, 1440, 0, N)},
        // Window fields.
        {"Every 5 minute(s), Mon, 8:00-17:00", 0, Expect(5, 2, 2, 480, 1020, 0, N)},
        {"Every 5 minute(s), Mon, 08: 00 - 17:00", 0, Expect(5, 2, 2, 480, 1020, 0, N)},
        {"Every 5 minute(s), Mon, 24:00 - 24:00", 0, Expect(5, 2, 2, 1440, 1440, 0, N)},
        // Out-of-range numbers are stored as read.
        {"Every 0 minute(s), Mon, 25:00 - 26:00, GMT+14:00", 0,
         Expect(0, 2, 2, 1500, 1560, 1, 840)},
        // GMT fields.
        {"Every 5 minute(s), Mon, all day, GMT=05:30", 0, Expect(5, 2, 2, 0, 1440, 1, 330)},
        {"Every 5 minute(s), Mon, all day, GMT +02:00", 0, Expect(5, 2, 2, 0, 1440, 1, 120)},
        {"Every 5 minute(s), Mon, all day, GMT+02:00 5", 0, Expect(5, 2, 2, 0, 1440, 1, 120)},
        {"Every 5 minute(s), Mon, all day, GMT-05:30", 0, Expect(5, 2, 2, 0, 1440, 1, -330)},
        // A minus on the hours makes the whole offset west, minutes included.
        {"Every 5 minute(s), Mon, all day, GMT -05:30", 0, Expect(5, 2, 2, 0, 1440, 1, -330)},
        {"Every 5 minute(s), Mon, all day, GMT+-05:30", 0, Expect(5, 2, 2, 0, 1440, 1, -330)},
        {"Every 5 minute(s), Mon, all day, GMT -00:30", 0, Expect(5, 2, 2, 0, 1440, 1, -30)},
    };
    for (const Case& c : cases) {
        Check(c);
    }
}

TEST(Parse, TextsThatAreRefusedAndWhatTheyLeaveWritten) {
    const Case cases[] = {
        // invalid text; with a blank in front it has no delimiter instead
        {"Invalid schedule data", 1, Expect(K, K, K, K, K, K, K)},
        {" Invalid schedule data", 1, Expect(K, K, K, K, K, K, K)},
        // first delimiter
        {"", 1, Expect(K, K, K, K, K, K, K)},
        {"Every 5 minute(s)", 1, Expect(K, K, K, K, K, K, K)},
        {"Every 5 minute(s),", 1, Expect(K, K, K, K, K, K, K)},
        // interval: the number stays when the field begins with it
        {"every 5 minute(s), Mon, all day", 1, Expect(K, K, K, K, K, K, K)},
        {"Every 7 days, Mon, all day", 1, Expect(7, K, K, K, K, K, K)},
        {"Every 5 minutes, Mon, all day", 1, Expect(5, K, K, K, K, K, K)},
        {"Every 5 minute(s) now, Mon, all day", 1, Expect(5, K, K, K, K, K, K)},
        // second delimiter
        {"Every 5 minute(s), Mon", 1, Expect(5, K, K, K, K, K, K)},
        {"Every 5 minute(s), Mon,", 1, Expect(5, K, K, K, K, K, K)},
        // day field
        {"Every 5 minute(s), Mon- Fri, all day", 1, Expect(5, K, K, K, K, K, K)},
        {"Every 5 minute(s), All week, all day", 1, Expect(5, K, K, K, K, K, K)},
        {"Every 5 minute(s), all  week, all day", 1, Expect(5, K, K, K, K, K, K)},
        {"Every 5 minute(s), , all day", 1, Expect(5, K, K, K, K, K, K)},
        // day-name width
        {"Every 5 minute(s), Mon-Fri, all day", 1, Expect(5, K, K, K, K, K, K)},
        {"Every 5 minute(s), Monday, all day", 1, Expect(5, K, K, K, K, K, K)},
        // start day, end day
        {"Every 5 minute(s), mon, all day", 1, Expect(5, K, K, K, K, K, K)},
        {"Every 5 minute(s), Mon - fri, all day", 1, Expect(5, 2, K, K, K, K, K)},
        // window: the GMT flag and offset are already written
        {"Every 5 minute(s), Mon, 08 :00 - 17:00", 1, Expect(5, 2, 2, K, K, 0, N)},
        {"Every 5 minute(s), Mon, All day, GMT", 1, Expect(5, 2, 2, K, K, 1, N)},
        // GMT field
        {"Every 5 minute(s), Mon, all day,", 1, Expect(5, 2, 2, 0, 1440, 1, N)},
        {"Every 5 minute(s), Mon, all day, GMT+2", 1, Expect(5, 2, 2, 0, 1440, 1, N)},
        {"Every 5 minute(s), Mon, all day, GMT+0200", 1, Expect(5, 2, 2, 0, 1440, 1, N)},
        {"Every 5 minute(s), Mon, all day, gmt+02:00", 1, Expect(5, 2, 2, 0, 1440, 1, N)},
        {"Every 5 minute(s), Mon, all day, GMT+02:00, extra", 1, Expect(5, 2, 2, 0, 1440, 1, N)},
    };
    for (const Case& c : cases) {
        Check(c);
    }
}

// A blank before each of the first three delimiters: the fields the text splits into are the
// same, but none of them is then read as the renderer writes it.
std::string WithBlanksBeforeDelimiters(std::string text) {
    std::size_t at = 0;
    for (int i = 0; i < 3 && (at = text.find(',', at)) != std::string::npos; ++i, at += 2) {
        text.insert(at, " ");
    }
    return text;
}

// Canonical texts of every form, which are read before the text is split, and near misses of
// them, read as the split fields are: the same result, fields and check either way.
TEST(Parse, TextsReadAsTheirSplitFieldsAre) {
    const char* const texts[] = {
        "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00",
        "Every 2 hour(s), all week, all day",
        "Every 1:30 hour(s), Sat, 22:00 - 06:00, GMT-05:30",
        "Every 168 hour(s), Sun, all day, Europe/Berlin",
        "Every 999999999 hour(s), Mon, all day",
        "Every 1:99 hour(s), Mon, all day",
        "Every 2 hour(s), all week",
        "Every 2 hour(s),",
        "Every 2 hours, Mon, all day",
        "Every 2 hour(s) 5, Mon, all day",
        "Every 5 minute(s), all weekend, all day",
        "Every 5 minute(s), all week, all days",
        "Every 5 minute(s), all week, all day,",
        "Every 5 minute(s), all week, all day, GMT",
        "Every 5 minute(s), Mon, all day",
        "Every 5 minute(s), unM, all day",
        "Every 5 minute(s), Mox, all day",
        "Every 5 minute(s), Monday, all day",
        "Every 5 minute(s), mon, all day",
        "Every 5 minute(s), Mon, all day, Europe/Nowhere",
    };
    for (const char* text : texts) {
        const std::string spaced = WithBlanksBeforeDelimiters(text);
        SCOPED_TRACE(spaced);
        RecordingLog log;
        CSchedConv written = Prefilled();
        CSchedConv split = Prefilled();
        CSchedConvParseResult writtenResult;
        CSchedConvParseResult splitResult;
        EXPECT_EQ(written.SetString(text, writtenResult),
                  split.SetString(spaced.c_str(), splitResult));
        EXPECT_EQ(Read(written), Read(split));
        EXPECT_EQ(written.IsNamedZone(), split.IsNamedZone());
        EXPECT_EQ(writtenResult.m_Check, splitResult.m_Check);
    }
}

TEST(Parse, ANullTextReadsAsEmpty) {
    RecordingLog log;
    CSchedConv s = Prefilled();
    log.Clear();
    EXPECT_EQ(s.SetString(nullptr), 1);
    EXPECT_EQ(Read(s), Expect(K, K, K, K, K, K, K));
    EXPECT_EQ(log.Count(), 1u);
}

// Numbers beyond 32 bits, and minute counts made from them, are stored saturated.
TEST(Parse, NumbersThatDoNotFitAreSaturated) {
    const Case cases[] = {
        {"Every 99999999999999999999 minute(s), Mon, all day", 0,
         Expect(INT_MAX, 2, 2, 0, 1440, 0, N)},
        {"Every -99999999999999999999 minute(s), Mon, all day", 0,
         Expect(INT_MIN, 2, 2, 0, 1440, 0, N)},
        {"Every 2147483647 hour(s), Mon, all day", 0, Expect(INT_MAX, 2, 2, 0, 1440, 0, N)},
        {"Every -2147483648 hour(s), Mon, all day", 0, Expect(INT_MIN, 2, 2, 0, 1440, 0, N)},
        {"Every 35791394:8 hour(s), Mon, all day", 0, Expect(INT_MAX, 2, 2, 0, 1440, 0, N)},
        // Leading zeros of any length, with or without a sign, read as their value.
        {"Every 00000000000000000000000005 minute(s), Mon, all day", 0,
         Expect(5, 2, 2, 0, 1440, 0, N)},
        {"Every -00000000000000000000000005 minute(s), Mon, all day", 0,
         Expect(-5, 2, 2, 0, 1440, 0, N)},
        {"Every +000000000000000000000002147483647 minute(s), Mon, all day", 0,
         Expect(INT_MAX, 2, 2, 0, 1440, 0, N)},
        {"Every -000000000000000000000002147483648 minute(s), Mon, all day", 0,
         Expect(INT_MIN, 2, 2, 0, 1440, 0, N)},
        {"Every 000000000000000000000002147483648 minute(s), Mon, all day", 0,
         Expect(INT_MAX, 2, 2, 0, 1440, 0, N)},
        {"Every 0000000000000000000000000 minute(s), Mon, all day", 0,
         Expect(0, 2, 2, 0, 1440, 0, N)},
        {"Every 5 minute(s), Mon, 00000000000000000000008:0000000000000000000030 - 17:00, "
         "GMT-000000000000000000005:000000000000000000030",
         0, Expect(5, 2, 2, 510, 1020, 1, -330)},
        {"Every 5 minute(s), Mon, 99999999999:00 - -99999999999:00", 0,
         Expect(5, 2, 2, INT_MAX, INT_MIN, 0, N)},
        {"Every 5 minute(s), Mon, all day, GMT-99999999999:00", 0,
         Expect(5, 2, 2, 0, 1440, 1, INT_MIN)},
        {"Every 5 minute(s), Mon, all day, GMT+1:99999999999", 0,
         Expect(5, 2, 2, 0, 1440, 1, INT_MAX)},
    };
    for (const Case& c : cases) {
        Check(c);
    }
}

TEST(Parse, TheTextConstructorStartsUnsetAndKeepsTheSystemBias) {
    RecordingLog log;
    const CSchedConv read("Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00");
    EXPECT_EQ(Read(read), Expect(5, 2, 6, 480, 1020, 1, 120));
    EXPECT_EQ(read.GetLocalBias(), 0);  // TZ=UTC0
    EXPECT_EQ(log.Count(), 0u);
    const CSchedConv refused("Every 5 minute(s), Mon - fri, all day");
    EXPECT_EQ(Read(refused), Expect(5, 2, -1, -1, -1, 0, N));
    EXPECT_EQ(log.Count(), 1u);
    const CSchedConv empty(nullptr);
    EXPECT_EQ(Read(empty), Expect(-1, -1, -1, -1, -1, 0, N));
}

// Which check refused the text, and the part it refused, counted in the text as passed.
TEST(ParseResult, NamesTheCheckAndThePlace) {
    const struct {
        const char* text;
        scParseCheck check;
        const char* part;  // the refused part, or nullptr for the end of the text
    } cases[] = {
        {"Every 5 minute(s), Mon, all day", scParseOK, nullptr},
        {"Invalid schedule data", scInvalidTextCheck, "Invalid schedule data"},
        {"  Every 5 minute(s)", scFirstDelimiterCheck, nullptr},
        {"Every 5 minute(s),", scFirstDelimiterCheck, nullptr},
        {"  every 5 minute(s) , Mon, all day", scIntervalCheck, "every 5 minute(s)"},
        {"Every 5 minute(s), Mon", scSecondDelimiterCheck, nullptr},
        {"Every 5 minute(s),  Mon- Fri , all day", scDayFieldCheck, "Mon- Fri"},
        {"Every 5 minute(s), Mon - Friday, all day", scDayNameWidthCheck, "Friday"},
        {"Every 5 minute(s), Mo - Friday, all day", scDayNameWidthCheck, "Mo"},
        {"Every 5 minute(s), Mon-Fri, all day", scDayNameWidthCheck, "Mon-Fri"},
        {"Every 5 minute(s), Fry - Mon, all day", scStartDayCheck, "Fry"},
        {"Every 5 minute(s), Mon - Fry, all day", scEndDayCheck, "Fry"},
        {"Every 5 minute(s), Mon,\t08 :00 - 17:00 ", scWindowCheck, "08 :00 - 17:00"},
        {"Every 5 minute(s), Mon, all day,  GMT+2  ", scGMTFieldCheck, "GMT+2"},
        {"Every 5 minute(s), Mon, all day, ", scGMTFieldCheck, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CSchedConv s;
        CSchedConvParseResult result;
        result.m_Check = scGMTFieldCheck;
        const int code = s.SetString(c.text, result);
        EXPECT_EQ(code, c.check == scParseOK ? 0 : 1);
        EXPECT_EQ(result.m_Check, c.check);
        const std::string text = c.text;
        if (c.check == scParseOK) {
            EXPECT_EQ(result.m_Offset, 0u);
            EXPECT_EQ(result.m_Length, 0u);
        } else if (c.part == nullptr) {
            EXPECT_EQ(result.m_Offset, text.size());
            EXPECT_EQ(result.m_Length, 0u);
        } else {
            EXPECT_EQ(text.substr(result.m_Offset, result.m_Length), c.part);
            // The first occurrence, except for the end token named twice.
            if (c.check != scEndDayCheck) {
                EXPECT_EQ(result.m_Offset, text.find(c.part));
            } else {
                EXPECT_EQ(result.m_Offset, text.rfind(c.part));
            }
        }
    }
}

TEST(ParseResult, TheOverloadWritesWhatSetStringWrites) {
    const char* const texts[] = {
        "Every 5 minute(s), Mon - fri, all day",
        "Every 7 days, Mon, all day",
        "Every 5 minute(s), Mon, all day, GMT+2",
        "Every 1:30 hour(s), all week, all day",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        RecordingLog log;
        CSchedConv plain = Prefilled();
        CSchedConv detailed = Prefilled();
        log.Clear();
        CSchedConvParseResult result;
        EXPECT_EQ(plain.SetString(text), detailed.SetString(text, result));
        EXPECT_EQ(Read(plain), Read(detailed));
        const std::vector<int> lines = log.Lines();
        if (!lines.empty()) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0], lines[1]);
        }
    }
}

// Megabyte texts of each hostile shape are read or refused as the checks say, with at most one
// report, the fields the refusing check leaves written, and nothing read or written outside
// the text (the sanitizer build watches the buffers).
TEST(Parse, HugeTextsAreReadOrRefusedOnce) {
    const std::size_t big = 4u << 20;
    constexpr char kHighBytes = '\x80';  // fills with 0x80, 0x81, ... 0xFF, 0x80, ...
    const std::string prefix = "Every 5 minute(s), ";
    const std::string blanks(big, ' ');
    const struct {
        std::string head;
        char fill;  // `big` of these between head and tail
        std::string tail;
        int result;
        scParseCheck check;
        Fields fields;
    } cases[] = {
        // no delimiter
        {"", 'a', "", 1, scFirstDelimiterCheck, Expect(K, K, K, K, K, K, K)},
        {"", kHighBytes, "", 1, scFirstDelimiterCheck, Expect(K, K, K, K, K, K, K)},
        // one huge day token, in either place, of any bytes
        {prefix, 'M', ", all day", 1, scDayFieldCheck, Expect(5, K, K, K, K, K, K)},
        {prefix + "Mon - ", 'F', ", all day", 1, scDayFieldCheck, Expect(5, K, K, K, K, K, K)},
        {prefix, '9', ", all day", 1, scDayFieldCheck, Expect(5, K, K, K, K, K, K)},
        {prefix, kHighBytes, ", all day", 1, scDayFieldCheck, Expect(5, K, K, K, K, K, K)},
        // huge runs of digits: read, and stored saturated
        {"Every ", '9', " minute(s), Mon, all day", 0, scParseOK,
         Expect(INT_MAX, 2, 2, 0, 1440, 0, N)},
        {prefix + "Mon, ", '9', ":00 - 17:00", 0, scParseOK, Expect(5, 2, 2, INT_MAX, 1020, 0, N)},
        {prefix + "Mon, all day, GMT-", '9', ":00", 0, scParseOK,
         Expect(5, 2, 2, 0, 1440, 1, INT_MIN)},
        // huge runs of leading zeros: the value after them
        {"Every ", '0', "5 minute(s), Mon, all day", 0, scParseOK, Expect(5, 2, 2, 0, 1440, 0, N)},
        {prefix + "Mon, all day, GMT-", '0', "2:30", 0, scParseOK,
         Expect(5, 2, 2, 0, 1440, 1, -150)},
        // runs of blanks: around the text and inside a pattern's blank they are ignored, as a
        // field they are an empty field
        {"", ' ', "Every 5 minute(s), Mon, all day" + blanks, 0, scParseOK,
         Expect(5, 2, 2, 0, 1440, 0, N)},
        {"Every 5", ' ', "minute(s), Mon, all day", 0, scParseOK, Expect(5, 2, 2, 0, 1440, 0, N)},
        {prefix, ' ', ", all day", 1, scDayFieldCheck, Expect(5, K, K, K, K, K, K)},
        // long runs of delimiters
        {"", ',', "", 1, scIntervalCheck, Expect(K, K, K, K, K, K, K)},
        {"Every 5 minute(s)", ',', "", 1, scDayFieldCheck, Expect(5, K, K, K, K, K, K)},
        {prefix + "Mon, all day", ',', "", 1, scGMTFieldCheck, Expect(5, 2, 2, 0, 1440, 1, N)},
        // bytes 0x80 to 0xFF as the other fields
        {"", kHighBytes, ", Mon, all day", 1, scIntervalCheck, Expect(K, K, K, K, K, K, K)},
        {prefix + "Mon, ", kHighBytes, "", 1, scWindowCheck, Expect(5, 2, 2, K, K, 0, N)},
        {prefix + "Mon, all day, ", kHighBytes, "", 1, scGMTFieldCheck,
         Expect(5, 2, 2, 0, 1440, 1, N)},
    };
    for (const auto& c : cases) {
        std::string text = c.head;
        if (c.fill == kHighBytes) {
            for (std::size_t i = 0; i < big; ++i) {
                text += static_cast<char>(0x80 + i % 0x80);
            }
        } else {
            text.append(big, c.fill);
        }
        text += c.tail;
        SCOPED_TRACE(c.head + "[" + std::to_string(static_cast<unsigned char>(c.fill)) + "]" +
                     c.tail.substr(0, 40));
        RecordingLog log;
        CSchedConv s = Prefilled();
        log.Clear();
        CSchedConvParseResult result;
        EXPECT_EQ(s.SetString(text.c_str(), result), c.result);
        EXPECT_EQ(result.m_Check, c.check);
        EXPECT_LE(result.m_Offset + result.m_Length, text.size());
        EXPECT_EQ(Read(s), c.fields);
        EXPECT_EQ(s.GetLocalBias(), kBias);
        EXPECT_EQ(log.Count(), c.result == 0 ? 0u : 1u);
    }
    // A day token of exactly the buffer's size is still a token; one more is not.
    for (const std::size_t length : {std::size_t{1024}, std::size_t{1025}}) {
        RecordingLog log;
        CSchedConv s;
        CSchedConvParseResult result;
        const std::string text = prefix + std::string(length, 'M') + ", all day";
        EXPECT_EQ(s.SetString(text.c_str(), result), 1);
        EXPECT_EQ(result.m_Check, length == 1024 ? scDayNameWidthCheck : scDayFieldCheck);
        EXPECT_EQ(log.Count(), 1u);
    }
}

}  // namespace

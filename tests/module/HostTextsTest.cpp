// Windows: a host program with its own string table under the ids of the library's catalogue
// still gets the library's texts and patterns, since the library loads through its own module.
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>

namespace {

std::string HostText(unsigned id) {
    char buffer[128] = {};
    const int length = LoadStringA(GetModuleHandleW(nullptr), id, buffer, sizeof buffer);
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

TEST(HostTexts, TheHostHoldsTextsOfItsOwnUnderTheCatalogueIds) {
    EXPECT_EQ(HostText(100), "Host text 100 %s; %d");
    EXPECT_EQ(HostText(127), "Host text 127 %s; %d");
    EXPECT_EQ(HostText(131), "Host text 131 %s; %d");
}

TEST(HostTexts, GetStringRendersTheLibrarysTexts) {
    std::string text;
    CSchedConv(90, scMonday, scFriday, 480, 1020, true, 120, 0).GetString(text);
    EXPECT_EQ(text, "Every 1:30 hour(s), Mon - Fri, 08:00 - 17:00, GMT+02:00");
    CSchedConv(5, scSunday, scSaturday, 0, 1440, true, -210, 0).GetString(text);
    EXPECT_EQ(text, "Every 5 minute(s), all week, all day, GMT-03:30");
    CSchedConv().GetString(text);
    EXPECT_EQ(text, "Invalid schedule data");
}

TEST(HostTexts, SetStringReadsTheLibrarysPatterns) {
    CSchedConv s;
    ASSERT_EQ(s.SetString("Every 2:15 hour(s), Tue - Thu, 09:30 - 18:00, GMT+05:45"), 0);
    int freq = 0;
    scWeekDay start = scSunday;
    scWeekDay end = scSunday;
    int startMin = 0;
    int endMin = 0;
    s.GetSchedule(freq, start, end, startMin, endMin, false);
    EXPECT_EQ(freq, 135);
    EXPECT_EQ(start, scTuesday);
    EXPECT_EQ(end, scThursday);
    EXPECT_EQ(startMin, 570);
    EXPECT_EQ(endMin, 1080);
    EXPECT_EQ(s.GetGMT_Min(), 345);
    EXPECT_EQ(s.SetString("Host text 100 %s; %d"), 1);
    EXPECT_EQ(s.SetString("Invalid schedule data"), 1);
}

// The catalogue is loaded at the first look-up; threads that race to it all get its texts.
TEST(HostTexts, ThreadsThatStartTogetherAllGetTheLibrarysTexts) {
    std::vector<std::string> texts(8);
    std::vector<std::thread> threads;
    for (std::string& text : texts) {
        threads.emplace_back(
            [&text] { CSchedConv(5, scMonday, scMonday, 0, 60, false, 0, 0).GetString(text); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::string& text : texts) {
        EXPECT_EQ(text, "Every 5 minute(s), Mon, 00:00 - 01:00");
    }
}

}  // namespace

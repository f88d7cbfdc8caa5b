// The calls an assertion report makes to the log service, and what it writes.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>

#include "diag/FakeQuarnLog.h"

namespace {

using Calls = std::vector<std::string>;

// Notes its calls in the same list that receives the "Get" and "Delete" entries, so a test can
// compare the order of acquiring, logging and releasing in one sequence. GetThreshold adds no
// entry, so a threshold query would not show there.
class CallLog final : public CQuarnLogIfs {
public:
    void SetThreshold(int) override { FakeLogCalls().push_back("SetThreshold"); }
    int GetThreshold() const override { return 0; }
    void Flush() override { FakeLogCalls().push_back("Flush"); }
    // Keeps the format unexpanded and ignores the arguments after it, so tests compare the raw
    // text, newline included. The four vectors grow together: one index describes one report.
    void Log(const char* file, int line, int severity, const char* format, ...) override {
        FakeLogCalls().push_back("Log");
        files.push_back(file);
        lines.push_back(line);
        severities.push_back(severity);
        formats.push_back(format);
    }
    std::vector<std::string> files;
    std::vector<int> lines;
    std::vector<int> severities;
    std::vector<std::string> formats;
};

class Assertion : public ::testing::Test {
protected:
    void SetUp() override { FakeLogCalls().clear(); }
    // The tests install logs that are local to their bodies, so the pointer must not stay set for
    // the next test.
    void TearDown() override { SetQuarnLogInstance(nullptr); }
};

TEST_F(Assertion, AHoldingCheckCallsNothing) {
    CallLog log;
    SetQuarnLogInstance(&log);
    CSchedConv s(5, scMonday, scFriday, 0, 1440, true, 60, 0);
    // 10080 minutes, a full week, is the largest interval accepted; 10081 is reported in
    // EveryCheckHasItsOwnLine.
    s.SetFreq(10080);
    std::string text;
    s.GetString(text);
    EXPECT_EQ(s.SetString("Every 5 minute(s), Mon - Fri, all day"), 0);
    EXPECT_EQ(FakeLogCalls(), Calls{});
}

TEST_F(Assertion, WithoutALogObjectAFailedCheckAsksOnce) {
    CSchedConv s(5, scMonday, scFriday, 0, 1440, true, 60, 0);
    // Drops whatever the constructor recorded, so the list holds the calls of SetFreq alone.
    FakeLogCalls().clear();
    s.SetFreq(0);
    EXPECT_EQ(FakeLogCalls(), Calls{"Get"});
    FakeLogCalls().clear();
    EXPECT_EQ(s.SetString("no delimiter"), 1);
    EXPECT_EQ(FakeLogCalls(), Calls{"Get"});
    // The interval reads 0 here, not the 5 given to the constructor: a reported value does not
    // bring back the earlier one.
    EXPECT_EQ(s.GetFreq(), 0);
}

TEST_F(Assertion, WithALogObjectAFailedCheckAcquiresTwiceAndLogsOnce) {
    CallLog log;
    SetQuarnLogInstance(&log);
    CSchedConv s;
    FakeLogCalls().clear();
    s.SetEndMin(1441);
    // The first Get and Delete finish before anything is logged; the second pair encloses the Log
    // call.
    EXPECT_EQ(FakeLogCalls(), (Calls{"Get", "Delete", "Get", "Log", "Delete"}));
    ASSERT_EQ(log.formats.size(), 1u);
    EXPECT_EQ(log.formats[0], "** QUARN ASSRETION FAILED **\n");
    EXPECT_EQ(log.severities[0], 3);
    EXPECT_GT(log.lines[0], 0);
    // The file as it was built: a full path to the schedule's source.
    const std::string file = log.files[0];
    const std::string suffix = "schedconv/SchedConv.cpp";
    ASSERT_GE(file.size(), suffix.size());
    // Only the end is compared, because the directories before it depend on where the build ran.
    EXPECT_EQ(file.substr(file.size() - suffix.size()), suffix);
    EXPECT_TRUE(file[0] == '/' || (file.size() > 2 && file[1] == ':')) << file;

    FakeLogCalls().clear();
    EXPECT_EQ(s.SetString("Invalid schedule data"), 1);
    EXPECT_EQ(FakeLogCalls(), (Calls{"Get", "Delete", "Get", "Log", "Delete"}));
    // Clearing the call list leaves the log's vectors alone, so this second report is at index 1.
    EXPECT_EQ(log.files[1], file);
}

// Every check of the parser and of the setters reports from a line of its own.
TEST_F(Assertion, EveryCheckHasItsOwnLine) {
    CallLog log;
    SetQuarnLogInstance(&log);
    CSchedConv s;
    s.SetFreq(0);
    s.SetFreq(10081);
    s.SetStartDay(static_cast<scWeekDay>(0));
    s.SetStartDay(static_cast<scWeekDay>(8));
    s.SetEndDay(static_cast<scWeekDay>(0));
    s.SetEndDay(static_cast<scWeekDay>(8));
    s.SetStartMin(-1);
    s.SetStartMin(1441);
    s.SetEndMin(-1);
    s.SetEndMin(1441);
    s.SetGMT(true, -721);
    s.SetGMT(true, 781);
    const char* const refused[] = {
        "Invalid schedule data",                   // invalid text
        "Every 5 minute(s)",                       // first delimiter
        "every 5 minute(s), Mon, all day",         // interval
        "Every 5 minute(s), Mon",                  // second delimiter
        "Every 5 minute(s), Mon- Fri, all day",    // day field
        "Every 5 minute(s), Mon-Fri, all day",     // day-name width
        "Every 5 minute(s), mon, all day",         // start day
        "Every 5 minute(s), Mon - fri, all day",   // end day
        "Every 5 minute(s), Mon, All day",         // window
        "Every 5 minute(s), Mon, all day, GMT+2",  // GMT field
    };
    for (const char* text : refused) {
        EXPECT_EQ(s.SetString(text), 1) << text;
    }
    std::vector<int> lines = log.lines;
    // Twelve setter calls and ten refused texts, one report each; a call reporting twice or not at
    // all changes the total.
    ASSERT_EQ(lines.size(), 22u);
    std::sort(lines.begin(), lines.end());
    // Sorting puts equal numbers side by side, so finding no adjacent pair means all 22 lines
    // differ.
    EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end());
}

}  // namespace

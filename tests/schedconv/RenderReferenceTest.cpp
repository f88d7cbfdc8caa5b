// Every shape of schedule text against a reference that writes it with the C library's
// snprintf, straight from the catalogue's patterns. Built once per catalogue.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>

#include "catalogue/Catalogue.h"
#include "support/AllDay.h"

namespace {

using schedconv::catalogue::LoadText;

std::string Text(unsigned id) {
    return std::string(LoadText(id));
}

// The pattern is read at run time, so the compiler cannot match the arguments to it. Callers must
// pass what the pattern expects, and strings as c_str(), never as std::string.
template <class... Args>
std::string Format(unsigned id, Args... args) {
    char buffer[256];
    const int length = std::snprintf(buffer, sizeof buffer, Text(id).c_str(), args...);
    // snprintf() returns the length the full text needs without the terminator, so a result of 256
    // or more means the text was cut, and a negative one means an error.
    EXPECT_TRUE(length >= 0 && static_cast<std::size_t>(length) < sizeof buffer) << id;
    return buffer;
}

std::string Reference(int freq, int startDay, int endDay, int startMin, int endMin, bool gmtTime,
                      int gmtMin) {
    std::string text;
    // Whole hours drop the minutes: 59 is written as minutes, 60 as 1 hour, 61 as 1 hour and 1
    // minute, and 10080 as 168 hours.
    if (freq < 60) {
        text = Format(IDS_FREQ_MINUTES, freq);
    } else if (freq % 60 == 0) {
        text = Format(IDS_FREQ_HOURS, freq / 60);
    } else {
        text = Format(IDS_FREQ_HOURS_MINUTES, freq / 60, freq % 60);
    }
    const std::string separator = Text(IDS_FIELD_SEPARATOR);
    text += separator;
    // endDay % 7 + 1 is the day after the last one, with 7 wrapping to 1. Monday (2) to Sunday (1)
    // gives 1 % 7 + 1 = 2, the first day again, so the whole week is covered.
    if (endDay % 7 + 1 == startDay) {
        text += Text(IDS_ALL_WEEK);
    } else if (startDay == endDay) {
        text += Text(IDS_DAY_BASE + startDay);
    } else {
        text += Format(IDS_DAY_RANGE, Text(IDS_DAY_BASE + startDay).c_str(),
                       Text(IDS_DAY_BASE + endDay).c_str());
    }
    text += separator;
    if (ShownAsAllDay(startMin, endMin)) {
        text += Text(IDS_ALL_DAY);
    } else {
        text += Format(IDS_TIME_RANGE, startMin / 60, startMin % 60, endMin / 60, endMin % 60);
    }
    if (gmtTime) {
        text += separator;
        if (gmtMin == 0) {
            text += Text(IDS_GMT);
        } else {
            // The sign is written separately, so the split works on the magnitude: -330 gives a
            // minus, 5 and 30. Dividing -330 itself would put a second sign on both parts.
            const int offset = gmtMin < 0 ? -gmtMin : gmtMin;
            const int sign = Text(gmtMin < 0 ? IDS_MINUS : IDS_PLUS)[0];
            text += Format(IDS_GMT_OFFSET, sign, offset / 60, offset % 60);
        }
    }
    return text;
}

// The loops build 13 * 7 * 7 * 7 * 8 = 35672 records. They share one text, so GetString must
// replace it completely each time.
TEST(Render, EveryShapeIsWhatThePatternsWrite) {
    const int frequencies[] = {1, 5, 10, 59, 60, 61, 90, 120, 599, 600, 1439, 10020, 10080};
    const struct {
        int start, end;
    } windows[] = {{0, 1440}, {480, 1020}, {0, 0}, {1440, 1440}, {1020, 480}, {59, 61}, {0, 1439}};
    const struct {
        bool on;
        int minutes;
    } offsets[] = {{false, 0},  {true, 0},    {true, 120}, {true, -330},
                   {true, 780}, {true, -720}, {true, 1},   {true, -1}};
    std::string text;
    for (const int freq : frequencies) {
        for (int startDay = 1; startDay <= 7; ++startDay) {
            for (int endDay = 1; endDay <= 7; ++endDay) {
                for (const auto& w : windows) {
                    for (const auto& o : offsets) {
                        const CSchedConv record(freq, static_cast<scWeekDay>(startDay),
                                                static_cast<scWeekDay>(endDay), w.start, w.end,
                                                o.on, o.minutes, 0);
                        record.GetString(text);
                        // ASSERT stops at the first mismatch; one wrong pattern would otherwise
                        // fail again for thousands of records.
                        ASSERT_EQ(text, Reference(freq, startDay, endDay, w.start, w.end, o.on,
                                                  o.minutes));
                    }
                }
            }
        }
    }
}

}  // namespace

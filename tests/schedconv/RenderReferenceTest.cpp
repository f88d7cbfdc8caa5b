// Every shape of schedule text against a reference that writes it straight from the
// catalogue's patterns, piece by piece, with the general formatting: what the renderer
// prepares ahead, and what it writes with the patterns when it cannot prepare, must be
// exactly what the patterns write. Built once per catalogue.
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>

#include "catalogue/Catalogue.h"
#include "schedconv/CataloguePatterns.h"
#include "schedconv/TextFormat.h"

namespace {

using schedconv::catalogue::LoadText;
using schedconv::text::FormatArg;

std::string Format(unsigned id, std::initializer_list<FormatArg> args) {
    schedconv::text::TextBuilder out;
    out.AppendFormat(LoadText(id), args.begin(), args.size());
    return std::string(out.View());
}

std::string Name(int day) {
    return std::string(LoadText(IDS_DAY_BASE + day));
}

std::string Reference(int freq, int startDay, int endDay, int startMin, int endMin, bool gmtTime,
                      int gmtMin) {
    std::string text;
    if (freq < 60) {
        text = Format(IDS_FREQ_MINUTES, {FormatArg::Integer(freq)});
    } else if (freq % 60 == 0) {
        text = Format(IDS_FREQ_HOURS, {FormatArg::Integer(freq / 60)});
    } else {
        text = Format(IDS_FREQ_HOURS_MINUTES,
                      {FormatArg::Integer(freq / 60), FormatArg::Integer(freq % 60)});
    }
    const std::string separator(LoadText(IDS_FIELD_SEPARATOR));
    text += separator;
    if (endDay % 7 + 1 == startDay) {
        text += LoadText(IDS_ALL_WEEK);
    } else if (startDay == endDay) {
        text += Name(startDay);
    } else {
        const std::string start = Name(startDay);
        const std::string end = Name(endDay);
        text += Format(IDS_DAY_RANGE, {FormatArg::Text(start), FormatArg::Text(end)});
    }
    text += separator;
    if ((endMin + 1) % 1440 == startMin || endMin % 1440 == startMin) {
        text += LoadText(IDS_ALL_DAY);
    } else {
        text += Format(IDS_TIME_RANGE,
                       {FormatArg::Integer(startMin / 60), FormatArg::Integer(startMin % 60),
                        FormatArg::Integer(endMin / 60), FormatArg::Integer(endMin % 60)});
    }
    if (gmtTime) {
        text += separator;
        if (gmtMin == 0) {
            text += LoadText(IDS_GMT);
        } else {
            const int offset = gmtMin < 0 ? -gmtMin : gmtMin;
            const char sign = LoadText(gmtMin < 0 ? IDS_MINUS : IDS_PLUS)[0];
            text +=
                Format(IDS_GMT_OFFSET, {FormatArg::Character(sign), FormatArg::Integer(offset / 60),
                                        FormatArg::Integer(offset % 60)});
        }
    }
    return text;
}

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
                        const std::string expected =
                            Reference(freq, startDay, endDay, w.start, w.end, o.on, o.minutes);
                        record.GetString(text);
                        ASSERT_EQ(text, expected);
                        // The patterns alone, as for a catalogue whose shapes cannot be
                        // prepared.
                        const auto& texts = schedconv::text::Patterns();
                        texts.shapes.WriteWithPatterns(
                            schedconv::text::MakeShapedRecord(texts, freq, startDay, endDay,
                                                              w.start, w.end, o.on, o.minutes),
                            text);
                        ASSERT_EQ(text, expected);
                    }
                }
            }
        }
    }
}

}  // namespace

// The catalogue's entries as the renderer and the parser use them: patterns prepared once per
// process, plain texts as views. Built from the catalogue at first use, so a translated
// catalogue needs no change here.
#ifndef SCHEDCONV_SCHEDCONV_CATALOGUEPATTERNS_H
#define SCHEDCONV_SCHEDCONV_CATALOGUEPATTERNS_H

#include <cstddef>
#include <string_view>

#include "schedconv/TextPattern.h"

namespace schedconv::text {

struct CataloguePatterns {
    CataloguePatterns() noexcept;

    // The day whose place in the day list, dayNameWidth characters a name, holds the first
    // occurrence of `token`; 0 when the list does not hold it.
    std::size_t FindDay(std::string_view token) const noexcept;

    // Patterns of both directions; the parser reads the hours-and-minutes interval, the
    // window and the offset with patterns of their own.
    Pattern freqMinutes;
    Pattern freqHours;
    Pattern freqHoursMinutes;
    Pattern freqHoursMinutesIn;
    Pattern dayRange;
    Pattern singleDayIn;
    Pattern timeRange;
    Pattern timeRangeIn;
    Pattern gmtOffset;
    Pattern gmtOffsetIn;

    std::string_view dayNames[8];  // by week day, 1 = Sunday; [0] is empty
    std::string_view allWeek;
    std::string_view dayList;
    std::size_t dayNameWidth = 0;  // the day list's last character, a digit; 0 for none
    // By character, where the day list first holds it (255 for none or a later place): a
    // search for a name starts there, which saves 6 % of the example's parse ("Fri" is at 15).
    unsigned char firstPlace[256] = {};
    std::string_view allDay;
    std::string_view gmt;
    std::string_view invalidSchedule;
    std::string_view minus;
    std::string_view plus;
    std::string_view fieldSeparator;
    std::string_view fieldDelimiter;
    // The room rendering any valid record takes.
    std::size_t renderRoom = 0;
};

// The library's catalogue, prepared on the first call; safe to call from any thread and in
// any phase of the process, static destruction included.
const CataloguePatterns& Patterns() noexcept;

}  // namespace schedconv::text

#endif  // SCHEDCONV_SCHEDCONV_CATALOGUEPATTERNS_H

// The catalogue's entries as the renderer and the parser use them: patterns read once per
// process into steps, the plain texts as views. Built from the catalogue at first use, so a
// translated catalogue needs no change here.
#ifndef SCHEDCONV_SCHEDCONV_CATALOGUEPATTERNS_H
#define SCHEDCONV_SCHEDCONV_CATALOGUEPATTERNS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "schedconv/TextFormat.h"
#include "schedconv/TextScan.h"
#include "schedconv/TextShapes.h"

namespace schedconv::text {

struct CataloguePatterns {
    CataloguePatterns() noexcept;

    // Output patterns; those of the later fields begin with the field separator.
    FormatPattern freqMinutes;
    FormatPattern freqHours;
    FormatPattern freqHoursMinutes;
    FormatPattern separatedDayRange;
    FormatPattern separatedTimeRange;
    FormatPattern separatedGmtOffset;

    // Input patterns; the first two are shared with the output.
    ScanPattern freqMinutesIn;
    ScanPattern freqHoursIn;
    ScanPattern freqHoursMinutesIn;
    ScanPattern dayRangeIn;
    ScanPattern singleDayIn;
    ScanPattern timeRangeIn;
    ScanPattern gmtOffsetIn;

    // The longest text a valid record can give, when every output pattern has steps and
    // that text fits kFixedTextRoom with the writes' spare room; 0 otherwise.
    static constexpr std::size_t kFixedTextRoom = 256;
    std::size_t longestText = 0;

    // Whole texts by shape, for the renderer.
    TextShapes shapes;

    // The day whose place in the day list, dayNameWidth characters a name, holds the first
    // occurrence of `token`; 0 when the list does not hold it.
    std::size_t FindDay(std::string_view token) const noexcept;

    // Plain texts.
    std::string_view dayNames[8];  // by week day, 1 = Sunday; [0] is empty
    std::string_view allWeek;
    std::string_view dayList;
    std::size_t dayNameWidth = 0;  // the day list's last character, a digit; 0 for none
    std::string_view allDay;
    std::string_view gmt;
    std::string_view invalidSchedule;
    std::string_view minus;
    std::string_view plus;
    std::string_view fieldSeparator;
    std::string_view fieldDelimiter;

private:
    std::size_t LongestText() const noexcept;

    // The names of the day list packed into words, for those whose first occurrence in the
    // list is their own place; 0 where that does not hold.
    std::uint64_t m_PackedNames[7] = {};
    bool m_Packed = false;  // the names fit a word each
};

// The library's catalogue, prepared on the first call; safe to call from any thread.
const CataloguePatterns& Patterns() noexcept;

}  // namespace schedconv::text

#endif  // SCHEDCONV_SCHEDCONV_CATALOGUEPATTERNS_H

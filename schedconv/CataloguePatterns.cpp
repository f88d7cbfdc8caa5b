#include "schedconv/CataloguePatterns.h"

#include <algorithm>

#include "catalogue/Catalogue.h"

namespace schedconv::text {

using catalogue::LoadText;

namespace {

// Up to eight characters in one word, built in a register: a word stored byte by byte and
// read back whole would stall the read.
std::uint64_t Pack(std::string_view text) {
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        packed |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return packed;
}

}  // namespace

CataloguePatterns::CataloguePatterns() noexcept
    : freqMinutes(LoadText(IDS_FREQ_MINUTES)),
      freqHours(LoadText(IDS_FREQ_HOURS)),
      freqHoursMinutes(LoadText(IDS_FREQ_HOURS_MINUTES)),
      separatedDayRange(LoadText(IDS_DAY_RANGE), LoadText(IDS_FIELD_SEPARATOR)),
      separatedTimeRange(LoadText(IDS_TIME_RANGE), LoadText(IDS_FIELD_SEPARATOR)),
      separatedGmtOffset(LoadText(IDS_GMT_OFFSET), LoadText(IDS_FIELD_SEPARATOR)),
      freqMinutesIn(LoadText(IDS_FREQ_MINUTES)),
      freqHoursIn(LoadText(IDS_FREQ_HOURS)),
      freqHoursMinutesIn(LoadText(IDS_FREQ_HOURS_MINUTES_IN)),
      dayRangeIn(LoadText(IDS_DAY_RANGE)),
      singleDayIn(LoadText(IDS_SINGLE_DAY_IN)),
      timeRangeIn(LoadText(IDS_TIME_RANGE_IN)),
      gmtOffsetIn(LoadText(IDS_GMT_OFFSET_IN)),
      allWeek(LoadText(IDS_ALL_WEEK)),
      dayList(LoadText(IDS_DAY_LIST)),
      allDay(LoadText(IDS_ALL_DAY)),
      gmt(LoadText(IDS_GMT)),
      invalidSchedule(LoadText(IDS_INVALID_SCHEDULE)),
      minus(LoadText(IDS_MINUS)),
      plus(LoadText(IDS_PLUS)),
      fieldSeparator(LoadText(IDS_FIELD_SEPARATOR)),
      fieldDelimiter(LoadText(IDS_FIELD_DELIMITER)) {
    for (unsigned day = 1; day <= 7; ++day) {
        dayNames[day] = LoadText(IDS_DAY_BASE + day);
    }
    longestText = LongestText();
    shapes.Prepare(*this);
    // The day list ends in the width of its names, one digit.
    const char widthDigit = dayList.empty() ? '0' : dayList.back();
    dayNameWidth = widthDigit >= '0' && widthDigit <= '9' ? widthDigit - '0' : 0;
    const std::size_t width = dayNameWidth;
    if (width == 0 || width > 8 || dayList.size() < 7 * width) {
        return;  // names that do not fit a word are found by searching the list
    }
    for (std::size_t day = 0; day < 7; ++day) {
        const std::string_view name = dayList.substr(day * width, width);
        if (FindShort(dayList, name) == day * width) {
            m_PackedNames[day] = Pack(name);
        }
    }
    m_Packed = true;
}

std::size_t CataloguePatterns::LongestText() const noexcept {
    const FormatPattern* const patterns[] = {&freqMinutes,        &freqHours,
                                             &freqHoursMinutes,   &separatedDayRange,
                                             &separatedTimeRange, &separatedGmtOffset};
    std::size_t longestName = 0;
    for (unsigned day = 1; day <= 7; ++day) {
        longestName = std::max(longestName, dayNames[day].size());
    }
    // Any conversion writes a number (11 characters at most), a character or a day name.
    const std::size_t longestConversion = std::max<std::size_t>(11, longestName);
    std::size_t longest[6];
    for (std::size_t i = 0; i < 6; ++i) {
        const FormatPattern& pattern = *patterns[i];
        if (!pattern.HasSteps()) {
            return 0;
        }
        std::size_t conversions = 0;
        for (std::size_t s = 0; s < pattern.StepCount(); ++s) {
            conversions += pattern.Steps()[s].op != FormatPattern::Step::Op::kLiteral ? 1 : 0;
        }
        longest[i] = pattern.LiteralLength() + conversions * longestConversion;
    }
    const std::size_t separator = fieldSeparator.size();
    const std::size_t interval = std::max({longest[0], longest[1], longest[2]});
    const std::size_t days =
        std::max({separator + allWeek.size(), separator + longestName, longest[3]});
    const std::size_t window = std::max(separator + allDay.size(), longest[4]);
    const std::size_t offset = std::max(separator + gmt.size(), longest[5]);
    const std::size_t total = interval + days + window + offset;
    return total + FormatPattern::kSpareRoom <= kFixedTextRoom ? total : 0;
}

std::size_t CataloguePatterns::FindDay(std::string_view token) const noexcept {
    const std::size_t width = dayNameWidth;
    if (m_Packed && token.size() == width) {
        const std::uint64_t packed = Pack(token);
        for (std::size_t day = 0; day < 7; ++day) {
            if (packed == m_PackedNames[day]) {
                return day + 1;
            }
        }
    }
    const std::size_t at = FindShort(dayList, token);
    return at == std::string_view::npos || width == 0 ? 0 : at / width + 1;
}

const CataloguePatterns& Patterns() noexcept {
    // The catalogue's texts live as long as the library, and so do the views into them.
    static const CataloguePatterns patterns;
    return patterns;
}

}  // namespace schedconv::text

#include "schedconv/CataloguePatterns.h"

#include "catalogue/Catalogue.h"

namespace schedconv::text {

using catalogue::LoadText;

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
}

const CataloguePatterns& Patterns() noexcept {
    // The catalogue's texts live as long as the library, and so do the views into them.
    static const CataloguePatterns patterns;
    return patterns;
}

}  // namespace schedconv::text

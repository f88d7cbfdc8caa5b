/*
 * Prepares the catalogue's patterns and texts once, and decides from the texts themselves which
 * shortcuts the parser may take. The constructor first fills the patterns and views, then the room
 * for rendering, the flags for fields read before the split, and last the table of day keys. Each
 * step uses members set before it, so their order matters. A condition that fails leaves its flag
 * false or the table empty, and callers then take the slower route.
 */
#include "schedconv/CataloguePatterns.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "catalogue/Catalogue.h"
#include "platform/NamedZone.h"

namespace schedconv::text {

using catalogue::LoadText;

namespace {

// The length all day names share, or 0.
std::size_t SharedDayNameLength() {
    const std::size_t width = LoadText(IDS_DAY_BASE + 1).size();
    for (unsigned day = 2; day <= 7; ++day) {
        if (LoadText(IDS_DAY_BASE + day).size() != width) {
            return 0;
        }
    }
    return width;
}

// Whether no text that `pattern` writes with `count` numbers is read by one of `earlier`.
// Tried with numbers of one, two and nine digits: a pattern of literal runs and numbers reads
// a number of any of those widths alike.
bool NoneReadBefore(const Pattern& pattern, std::size_t count,
                    std::initializer_list<const Pattern*> earlier) {
    // Room for the pattern and two numbers of nine digits.
    if (pattern.Kinds() != std::string_view("dd").substr(0, count) || pattern.Bound() > 200) {
        // False is the cautious answer here: the caller then leaves its flag off and such texts
        // are read after the split.
        return false;
    }
    for (const int number : {7, 42, 123456789}) {
        // The second number stays below 60, as minutes do: 7, 42 and, for 123456789, 9.
        const Arg args[] = {Arg::Integer(number), Arg::Integer(number % 60)};
        char text[256];
        const char* const end = WriteConversions(pattern, args, count, text);
        const std::string_view written(text, static_cast<std::size_t>(end - text));
        for (const Pattern* before : earlier) {
            Scanned v[4];
            std::size_t made = 0;
            if (Scan(*before, written, before->Kinds(), v, made)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

CataloguePatterns::CataloguePatterns() noexcept
    : freqMinutes(LoadText(IDS_FREQ_MINUTES)),
      freqHours(LoadText(IDS_FREQ_HOURS)),
      freqHoursMinutes(LoadText(IDS_FREQ_HOURS_MINUTES)),
      freqHoursMinutesIn(LoadText(IDS_FREQ_HOURS_MINUTES_IN)),
      dayRange(LoadText(IDS_DAY_RANGE), SharedDayNameLength()),
      singleDayIn(LoadText(IDS_SINGLE_DAY_IN)),
      timeRange(LoadText(IDS_TIME_RANGE)),
      timeRangeIn(LoadText(IDS_TIME_RANGE_IN)),
      gmtOffset(LoadText(IDS_GMT_OFFSET)),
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
    std::size_t longestDay = 0;
    for (unsigned day = 1; day <= 7; ++day) {
        dayNames[day] = LoadText(IDS_DAY_BASE + day);
        longestDay = std::max(longestDay, dayNames[day].size());
    }
    // Four fields are joined by three separators, so this adds the longest form of each field. A
    // day range counts two names on top of its pattern's bound.
    renderRoom = std::max({freqMinutes.Bound(), freqHours.Bound(), freqHoursMinutes.Bound()}) +
                 3 * fieldSeparator.size() +
                 std::max({allWeek.size(), longestDay, dayRange.Bound() + 2 * longestDay}) +
                 std::max(allDay.size(), timeRange.Bound()) +
                 std::max({gmt.size(), gmtOffset.Bound(), schedconv::platform::kMaxZoneName});
    // The list ends in its own width: a last character '3' means names of three characters.
    // Without a digit the width is 0 and SearchDay finds no day.
    const char widthDigit = dayList.empty() ? '0' : dayList.back();
    dayNameWidth = widthDigit >= '0' && widthDigit <= '9' ? widthDigit - '0' : 0;
    for (unsigned char& place : firstPlace) {
        place = 255;
    }
    // Walking backwards lets the earliest place overwrite later ones. Places past 255 are stored
    // as 255, so a search never starts beyond the first occurrence.
    for (std::size_t at = dayList.size(); at-- > 0;) {
        firstPlace[static_cast<unsigned char>(dayList[at])] =
            static_cast<unsigned char>(at < 255 ? at : 255);
    }
    if (fieldDelimiter.size() == 1) {
        const char delimiter = fieldDelimiter.front();
        // This must be set before readsWhole is called and before the flags below, which all
        // depend on it.
        readsWritten = !IsSpace(delimiter) && !(delimiter >= '0' && delimiter <= '9') &&
                       !LiteralsHold(freqMinutes, delimiter) &&
                       !LiteralsHold(dayRange, delimiter) && !LiteralsHold(timeRangeIn, delimiter);
        fieldStops.of[static_cast<unsigned char>(delimiter)] = true;
        // The reader tries its pattern before comparing the whole text, so a text which that
        // pattern also reads would give other values than the shortcut.
        const auto readsWhole = [this, delimiter](std::string_view text, const Pattern& first,
                                                  std::string_view kinds) {
            Scanned v[4];
            std::size_t made = 0;
            return readsWritten && !text.empty() && Trim(text) == text &&
                   text.find(delimiter) == std::string_view::npos &&
                   !Scan(first, text, kinds, v, made);
        };
        allWeekWritten = readsWhole(allWeek, dayRange, "ss");
        allDayWritten = readsWhole(allDay, timeRangeIn, "dddd");
        singleDayWritten = readsWritten && !LiteralsHold(singleDayIn, delimiter);
        // ReadDays tries a range and the whole week before a single day, so one name that reads as
        // either turns the shortcut off for all seven.
        for (unsigned day = 1; day <= 7; ++day) {
            Scanned v[2];
            std::size_t made = 0;
            singleDayWritten = singleDayWritten && dayNames[day] != allWeek &&
                               !Scan(dayRange, dayNames[day], "ss", v, made);
        }
        hoursWritten = readsWritten && !LiteralsHold(freqHours, delimiter) &&
                       NoneReadBefore(freqHours, 1, {&freqMinutes});
        hoursMinutesWritten = readsWritten && !LiteralsHold(freqHoursMinutesIn, delimiter) &&
                              NoneReadBefore(freqHoursMinutesIn, 2, {&freqMinutes, &freqHours});
    }
    // The keyed look-up, where the width fits a key and every stretch a slot (two in three
    // left empty, so that a probe ends soon; each of the English and German names takes one).
    const std::size_t width = dayNameWidth;
    // The size is compared with the width first because the unsigned subtraction would otherwise
    // wrap. A list of 22 characters with width 3 has 20 stretches, within the limit of 42.
    if (width >= 1 && width <= 8 && dayList.size() >= width &&
        dayList.size() - width + 1 <= kDaySlots / 3) {
        // Every offset is entered, not just the starts of names, so that the table answers as
        // SearchDay does, even for a token that straddles two names.
        for (std::size_t at = 0; at + width <= dayList.size(); ++at) {
            const std::uint64_t key = DayKey(dayList.data() + at);
            std::size_t slot = DaySlotOf(key);
            // Probing ends because the limit above keeps empty slots; KeyedDay relies on them too
            // when a name is absent.
            while (daySlots[slot].day != 0 && daySlots[slot].key != key) {
                slot = (slot + 1) % kDaySlots;
            }
            if (daySlots[slot].day == 0) {  // the first occurrence counts
                daySlots[slot] = DaySlot{key, static_cast<unsigned char>(at / width + 1)};
                ++dayKeys;
            }
        }
    }
}

std::size_t CataloguePatterns::SearchDay(std::string_view token) const noexcept {
    const std::size_t n = token.size();
    // An empty token has no first character to look up, and one longer than the list would make
    // `last` wrap.
    if (dayNameWidth == 0 || n == 0 || n > dayList.size()) {
        return 0;
    }
    const char* const list = dayList.data();
    const char* const name = token.data();
    const std::size_t last = dayList.size() - n;
    for (std::size_t at = firstPlace[static_cast<unsigned char>(name[0])]; at <= last;) {
        if (list[at] == name[0]) {
            std::size_t i = 1;
            while (i < n && list[at + i] == name[i]) {
                ++i;
            }
            if (i == n) {
                // With width 3, a match at 15 gives 15 / 3 + 1 = 6, and one at 16 gives 6 as well.
                return at / dayNameWidth + 1;
            }
        }
        // Steps at least once, so a failed comparison is not repeated, then skips to the next
        // place holding the first character.
        do {
            ++at;
        } while (at <= last && list[at] != name[0]);
    }
    return 0;
}

const CataloguePatterns& Patterns() noexcept {
    // Views into the catalogue, which lives as long as the library; nothing to destroy, so
    // a host's static destructors may still read and write texts.
    static_assert(std::is_trivially_destructible_v<CataloguePatterns>);
    // The language runs this initialisation once, even when several threads make the first call
    // together.
    static const CataloguePatterns patterns;
    return patterns;
}

}  // namespace schedconv::text

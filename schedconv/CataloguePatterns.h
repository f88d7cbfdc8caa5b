// The catalogue's entries as the renderer and the parser use them: patterns prepared once per
// process, plain texts as views. Built from the catalogue at first use, so a translated
// catalogue needs no change here.
#ifndef SCHEDCONV_SCHEDCONV_CATALOGUEPATTERNS_H
#define SCHEDCONV_SCHEDCONV_CATALOGUEPATTERNS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "schedconv/TextPattern.h"

namespace schedconv::text {

struct CataloguePatterns {
    CataloguePatterns() noexcept;

    // The day whose place in the day list, dayNameWidth characters a name, holds the first
    // occurrence of `token`; 0 when the list does not hold it.
    std::size_t FindDay(std::string_view token) const noexcept {
        return token.size() == dayNameWidth && dayKeys != 0 ? KeyedDay(token.data())
                                                            : SearchDay(token);
    }
    // FindDay by searching the list.
    std::size_t SearchDay(std::string_view token) const noexcept;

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
    // Whether the fields as the renderer writes them can be read before the text is split:
    // the delimiter is one character, neither white space nor a digit, and none of the
    // patterns read so (the first each field's reader tries) holds it.
    bool readsWritten = false;
    // Whether the whole week's and the whole day's texts are read so too: each is of no white
    // space at its ends and holds no delimiter, and the pattern its reader tries first does not
    // read it.
    bool allWeekWritten = false;
    bool allDayWritten = false;
    // Whether intervals in hours, and in hours and minutes, are read so too: their patterns
    // hold no delimiter, and no text of theirs is read by a pattern the reader tries before.
    bool hoursWritten = false;
    bool hoursMinutesWritten = false;
    // Whether one day's name is read so too: the pattern of one day holds no delimiter, and
    // no day's name is the whole week's text or read as a range.
    bool singleDayWritten = false;
    // White space and the delimiter: where a field read before the split ends a token.
    SpaceTable fieldStops = kSpaces;
    // The room rendering any valid record takes.
    std::size_t renderRoom = 0;

    // Every stretch of dayNameWidth characters of the day list, by a key made of its bytes,
    // with the day of its first occurrence: a name is then found in a probe or two (each
    // English and German name in one), where the search takes a twentieth of a parse. Used
    // where the width is 1 to 8 (dayKeys the slots in use, 0 otherwise). Last, so that the
    // texts above keep their places.
    static constexpr std::size_t kDaySlots = 128;
    struct DaySlot {
        std::uint64_t key;
        unsigned char day;  // 0: empty
    };
    DaySlot daySlots[kDaySlots] = {};
    std::size_t dayKeys = 0;
    // The key of the dayNameWidth bytes at `name`: the first and the last bytes of it, half
    // the width of the key each, which together hold all of them.
    std::uint64_t DayKey(const char* name) const noexcept {
        const std::size_t n = dayNameWidth;
        if (n >= 4) {
            std::uint32_t first, last;
            std::memcpy(&first, name, 4);
            std::memcpy(&last, name + n - 4, 4);
            return first | std::uint64_t{last} << 32;
        }
        if (n >= 2) {
            std::uint16_t first, last;
            std::memcpy(&first, name, 2);
            std::memcpy(&last, name + n - 2, 2);
            return first | std::uint64_t{last} << 16;
        }
        return static_cast<unsigned char>(*name);
    }
    static std::size_t DaySlotOf(std::uint64_t key) noexcept {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 57);  // 128 slots
    }
    std::size_t KeyedDay(const char* name) const noexcept {
        const std::uint64_t key = DayKey(name);
        for (std::size_t slot = DaySlotOf(key);; slot = (slot + 1) % kDaySlots) {
            const DaySlot& at = daySlots[slot];
            if (at.day == 0 || at.key == key) {
                return at.day;
            }
        }
    }
};

// The library's catalogue, prepared on the first call; safe to call from any thread and in
// any phase of the process, static destruction included.
const CataloguePatterns& Patterns() noexcept;

}  // namespace schedconv::text

#endif  // SCHEDCONV_SCHEDCONV_CATALOGUEPATTERNS_H

#include <cstdint>
#include <ctime>
#include <limits>

#include <gtest/gtest.h>
#include <schedconv/Calendar.h>
#include <schedconv/SchedConv.h>
#include <schedconv/WeekDay.h>

namespace {

using schedconv::calendar::WeekDay;

#ifdef _WIN32
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Each day in its three numberings, with the C library's week day of a date that falls on it.
const struct {
    scWeekDay record;
    int index;
    int mondayIndex;
    std::int64_t day;  // days since 1970-01-01
} kDays[] = {
    {scSunday, 0, 6, 3},   {scMonday, 1, 0, 19723}, {scTuesday, 2, 1, -2}, {scWednesday, 3, 2, -1},
    {scThursday, 4, 3, 0}, {scFriday, 5, 4, 1},     {scSaturday, 6, 5, 2},
};

TEST(WeekDay, NumberingsNameTheSameDay) {
    for (const auto& d : kDays) {
        SCOPED_TRACE(d.record);
        const WeekDay day = WeekDay::FromRecord(d.record);
        EXPECT_EQ(day, WeekDay::FromIndex(d.index));
        EXPECT_EQ(day, WeekDay::FromMondayIndex(d.mondayIndex));
        EXPECT_EQ(day, WeekDay::OfDay(d.day));
        EXPECT_EQ(day.Record(), d.record);
        EXPECT_EQ(day.Index(), d.index);
        EXPECT_EQ(day.MondayIndex(), d.mondayIndex);
        EXPECT_EQ(day.Bit(), 1U << d.index);
        // The C library agrees on the day of the date (Windows' converts no instant before 1970).
        const std::time_t at = static_cast<std::time_t>(d.day * 86400 + 43200);
        const std::tm* utc = std::gmtime(&at);  // one thread: the shared result is safe here
        ASSERT_TRUE(utc != nullptr || (kOnWindows && at < 0));
        if (utc != nullptr) {
            EXPECT_EQ(utc->tm_wday, d.index);
        }
    }
    EXPECT_EQ(WeekDay(), WeekDay::FromRecord(scSunday));
}

TEST(WeekDay, WrapsAtBothEndsOfTheWeek) {
    const WeekDay sunday = WeekDay::FromRecord(scSunday);
    const WeekDay saturday = WeekDay::FromRecord(scSaturday);
    const struct {
        WeekDay got;
        WeekDay expected;
    } cases[] = {
        {++WeekDay(saturday), sunday},
        {--WeekDay(sunday), saturday},
        {saturday + 1, sunday},
        {1 + saturday, sunday},
        {sunday - 1, saturday},
        {sunday + -1, saturday},
        {saturday - -1, sunday},
        {sunday + 7, sunday},
        {sunday - 7 * 1000 - 1, saturday},
        {saturday + 7 * 1000 + 2, WeekDay::FromRecord(scMonday)},
        // Numbers outside a numbering's range count on or back from it.
        {WeekDay::FromRecord(0), saturday},
        {WeekDay::FromRecord(8), sunday},
        {WeekDay::FromRecord(-6), sunday},
        {WeekDay::FromIndex(7), sunday},  // cron's second Sunday
        {WeekDay::FromIndex(-1), saturday},
        {WeekDay::FromMondayIndex(7), WeekDay::FromRecord(scMonday)},
        {WeekDay::FromMondayIndex(-1), sunday},
        // Extreme counts wrap without overflow: 2^63 - 1 is a multiple of 7.
        {WeekDay::FromIndex(kMax), sunday},
        {WeekDay::FromIndex(kMin), saturday},
        {WeekDay::FromRecord(kMin), WeekDay::FromRecord(scFriday)},
        {WeekDay::FromMondayIndex(kMax), WeekDay::FromRecord(scMonday)},
        {WeekDay::OfDay(kMax), WeekDay::OfDay(0)},
        {WeekDay::OfDay(kMin), WeekDay::OfDay(-1)},
        {saturday + kMax, saturday},
        {sunday + kMin, saturday},
        {sunday - kMax, sunday},
        {sunday - kMin, WeekDay::FromRecord(scMonday)},
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        EXPECT_EQ(cases[i].got.Record(), cases[i].expected.Record()) << "case " << i;
    }
    // The postfix forms give the day before the step.
    WeekDay day = saturday;
    EXPECT_EQ(day++, saturday);
    EXPECT_EQ(day, sunday);
    EXPECT_EQ(day--, sunday);
    EXPECT_EQ(day, saturday);
}

TEST(WeekDay, DifferenceCountsForwardModuloTheWeek) {
    const struct {
        scWeekDay later, earlier;
        int days;
    } cases[] = {
        {scFriday, scMonday, 4},   {scMonday, scFriday, 3},     {scSunday, scSaturday, 1},
        {scSaturday, scSunday, 6}, {scTuesday, scTuesday, 0},   {scMonday, scSunday, 1},
        {scSunday, scMonday, 6},   {scThursday, scSaturday, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeekDay::FromRecord(c.later) - WeekDay::FromRecord(c.earlier), c.days)
            << c.later << " - " << c.earlier;
    }
    // Stepping the difference on from the earlier day reaches the later one, for every pair.
    for (int a = 0; a < 7; ++a) {
        for (int b = 0; b < 7; ++b) {
            const WeekDay later = WeekDay::FromIndex(a);
            const WeekDay earlier = WeekDay::FromIndex(b);
            const int days = later - earlier;
            EXPECT_TRUE(days >= 0 && days < 7);
            EXPECT_EQ(earlier + days, later);
            EXPECT_EQ(later - days, earlier);
        }
    }
}

TEST(Calendar, DatesHoldAtTheEndsOfTheRange) {
    // The lowest and highest days have a date (computed without overflow); far days go back
    // and forth between the two forms.
    for (const std::int64_t day : {kMin, kMin + 1, kMax - 1, kMax}) {
        SCOPED_TRACE(day);
        const schedconv::calendar::CivilDate date = schedconv::calendar::CivilFromDays(day);
        EXPECT_GE(date.month, 1);
        EXPECT_LE(date.month, 12);
        EXPECT_GE(date.day, 1);
        EXPECT_LE(date.day, 31);
    }
    for (const std::int64_t day : {std::int64_t{-3652424999999999}, std::int64_t{-719469},
                                   std::int64_t{0}, std::int64_t{3652424999999999}}) {
        SCOPED_TRACE(day);
        const schedconv::calendar::CivilDate date = schedconv::calendar::CivilFromDays(day);
        EXPECT_EQ(schedconv::calendar::DaysFromCivil(date.year, date.month, date.day), day);
    }
}

// Usable where a constant is needed.
static_assert(WeekDay::FromRecord(scSaturday) + 1 == WeekDay::FromRecord(scSunday));
static_assert(WeekDay::FromRecord(scMonday) - WeekDay::FromRecord(scSaturday) == 2);

}  // namespace

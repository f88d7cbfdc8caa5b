// The zones' answers to the run search and export: the next change of the clock and which case
// a wall time is, in a zone of the zone database (the instants from zdump -v), in a POSIX rule
// and at a fixed offset.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <schedconv/Calendar.h>

#include "platform/FixedZone.h"
#include "platform/LocalZone.h"
#include "platform/NamedZone.h"

namespace {

using schedconv::calendar::DaysFromCivil;
using schedconv::calendar::kSecondsPerDay;
using schedconv::platform::FixedZone;
using schedconv::platform::LocalZone;
using schedconv::platform::WallKind;
using schedconv::platform::WallLookup;

constexpr std::int64_t kHour = 3600;

// Seconds of a date and time, as an instant in UTC or as a wall time.
std::int64_t At(int year, int month, int day, int hour, int minute) {
    return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * kHour + minute * 60;
}

class ZoneQuery : public ::testing::Test {
protected:
    void SetTZ(const char* tz) {
        ASSERT_EQ(setenv("TZ", tz, 1), 0);
        tzset();
    }
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
};

TEST_F(ZoneQuery, TheNextChangeOfTheClock) {
    SetTZ("Europe/Berlin");
    LocalZone zone;
    std::int64_t change = 0;
    // 2024-03-31 01:00 UTC forward to CEST, 2024-10-27 01:00 UTC back to CET.
    ASSERT_TRUE(zone.NextChange(At(2024, 1, 1, 0, 0), At(2025, 1, 1, 0, 0), change));
    EXPECT_EQ(change, At(2024, 3, 31, 1, 0));
    ASSERT_TRUE(zone.NextChange(change, At(2025, 1, 1, 0, 0), change));
    EXPECT_EQ(change, At(2024, 10, 27, 1, 0));
    // The instant of a change itself is not after it; none up to the limit gives limit + 1.
    ASSERT_TRUE(zone.NextChange(At(2024, 10, 27, 1, 0) - 1, At(2024, 10, 27, 1, 0), change));
    EXPECT_EQ(change, At(2024, 10, 27, 1, 0));
    ASSERT_TRUE(zone.NextChange(change, At(2024, 12, 31, 0, 0), change));
    EXPECT_EQ(change, At(2024, 12, 31, 0, 0) + 1);
    // Beyond what the C library converts there is no answer.
    const std::int64_t end = std::numeric_limits<std::int64_t>::max() - 1;
    EXPECT_FALSE(zone.NextChange(end - kHour, end, change));
}

TEST_F(ZoneQuery, WhichCaseAWallTimeIs) {
    struct Case {
        const char* tz;
        std::int64_t wall;
        WallLookup expected;
    };
    const Case cases[] = {
        // Berlin: 02:30 skipped in spring (01:30 UTC with the winter offset, 00:30 with the
        // summer one), shown twice in autumn; a summer noon once.
        {"Europe/Berlin",
         At(2024, 3, 31, 2, 30),
         {WallKind::kSkipped, At(2024, 3, 31, 1, 30), At(2024, 3, 31, 1, 0),
          At(2024, 3, 31, 0, 30)}},
        {"Europe/Berlin",
         At(2024, 10, 27, 2, 30),
         {WallKind::kRepeated, At(2024, 10, 27, 0, 30), At(2024, 10, 27, 1, 0),
          At(2024, 10, 27, 1, 30)}},
        {"Europe/Berlin",
         At(2024, 6, 1, 12, 0),
         {WallKind::kUnique, At(2024, 6, 1, 10, 0), At(2024, 6, 1, 10, 0), At(2024, 6, 1, 10, 0)}},
        // A POSIX rule at +05:45 and +06:45, changing at 03:17 on 2024-03-10 and back at 19:43
        // on 2024-10-05, local time.
        {"AAA-5:45BBB-6:45,M3.2.0/3:17,M10.1.6/19:43",
         At(2024, 3, 10, 3, 50),
         {WallKind::kSkipped, At(2024, 3, 9, 22, 5), At(2024, 3, 9, 21, 32),
          At(2024, 3, 9, 21, 5)}},
        {"AAA-5:45BBB-6:45,M3.2.0/3:17,M10.1.6/19:43",
         At(2024, 10, 5, 19, 0),
         {WallKind::kRepeated, At(2024, 10, 5, 12, 15), At(2024, 10, 5, 12, 58),
          At(2024, 10, 5, 13, 15)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.wall));
        SetTZ(c.tz);
        LocalZone zone;
        WallLookup found{};
        ASSERT_TRUE(zone.LookUpWall(c.wall, found));
        EXPECT_EQ(found.kind, c.expected.kind);
        EXPECT_EQ(found.before, c.expected.before);
        EXPECT_EQ(found.change, c.expected.change);
        EXPECT_EQ(found.after, c.expected.after);
        // FromWall gives the first instant that shows the wall time or a later one.
        std::int64_t first = 0;
        ASSERT_TRUE(zone.FromWall(c.wall, first));
        EXPECT_EQ(first,
                  c.expected.kind == WallKind::kSkipped ? c.expected.change : c.expected.before);
    }
}

// The machine's zone read through the C library, query by query, answers as the same zone
// read whole from its file: forward and backward through the years, with jumps far enough
// that the thread's window starts again, and sweeps long enough that it holds many changes.
// The zones: two changes a year, a half-hour change, a day skipped (Apia, 2011-12-30), a
// two-hour change (Troll).
TEST_F(ZoneQuery, TheMachinesZoneAnswersAsTheDatabasesTable) {
    using schedconv::platform::FindNamedZone;
    using schedconv::platform::NamedZoneOf;
    for (const char* name : {"Europe/Berlin", "Australia/Lord_Howe", "Pacific/Apia",
                             "Antarctica/Troll", "America/St_Johns"}) {
        SCOPED_TRACE(name);
        const auto* named = NamedZoneOf(FindNamedZone(name, std::strlen(name)));
        ASSERT_NE(named, nullptr);
        SetTZ(name);
        LocalZone zone;
        // Steps of about thirteen hours forward for forty years, then back, then jumps.
        std::vector<std::int64_t> instants;
        for (std::int64_t at = At(1990, 1, 1, 0, 0); at < At(2050, 1, 1, 0, 0);
             at += 9 * kHour + 7) {
            instants.push_back(at);
        }
        for (std::int64_t at = At(2012, 6, 1, 0, 0); at > At(2009, 1, 1, 0, 0);
             at -= 5 * kHour + 11) {
            instants.push_back(at);
        }
        std::uint32_t seed = 12345;
        for (int i = 0; i < 1000; ++i) {
            seed = seed * 1103515245U + 12345U;
            instants.push_back(At(1980, 1, 1, 0, 0) +
                               static_cast<std::int64_t>(seed % (80U * 365U * 24U)) * kHour +
                               (seed >> 20) % 3600);
        }
        // Each query first, in a window that may have started at it, and then the others.
        for (const std::int64_t at : instants) {
            std::int64_t local = 0;
            std::int64_t expected = 0;
            ASSERT_TRUE(zone.FromWall(at, local));
            ASSERT_TRUE(named->FromWall(at, expected));
            ASSERT_EQ(local, expected) << at;
            WallLookup found{};
            WallLookup want{};
            ASSERT_TRUE(zone.LookUpWall(at, found));
            ASSERT_TRUE(named->LookUpWall(at, want));
            ASSERT_EQ(found.kind, want.kind) << at;
            ASSERT_EQ(found.before, want.before) << at;
            ASSERT_EQ(found.change, want.change) << at;
            ASSERT_EQ(found.after, want.after) << at;
            ASSERT_TRUE(zone.ToWall(at, local));
            ASSERT_TRUE(named->ToWall(at, expected));
            ASSERT_EQ(local, expected) << at;
            ASSERT_TRUE(zone.HighestWallUpTo(at, local));
            ASSERT_TRUE(named->HighestWallUpTo(at, expected));
            ASSERT_EQ(local, expected) << at;
            ASSERT_TRUE(zone.NextChange(at, at + 10 * kSecondsPerDay, local));
            ASSERT_TRUE(named->NextChange(at, at + 10 * kSecondsPerDay, expected));
            ASSERT_EQ(local, expected) << at;
        }
    }
}

TEST(FixedZoneQuery, NeverChanges) {
    FixedZone zone{-5 * kHour};
    WallLookup found{};
    ASSERT_TRUE(zone.LookUpWall(At(2024, 3, 31, 2, 30), found));
    EXPECT_EQ(found.kind, WallKind::kUnique);
    EXPECT_EQ(found.before, At(2024, 3, 31, 7, 30));
    std::int64_t change = 0;
    ASSERT_TRUE(zone.NextChange(0, At(2030, 1, 1, 0, 0), change));
    EXPECT_EQ(change, At(2030, 1, 1, 0, 0) + 1);
}

}  // namespace

// Named zones of the database: which names are looked for, loading once and from every thread,
// and the zone's answers against the C library's reading of the same zone file (TZ set to the
// zone only while the expected values are taken).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <schedconv/Refusal.h>
#include <schedconv/SchedConv.h>

#include "platform/NamedZone.h"
#include "support/ZoneScope.h"

namespace {

using schedconv::platform::FindNamedZone;
using schedconv::platform::kNoZone;
using schedconv::platform::NamedZone;
using schedconv::platform::NamedZoneOf;
using schedconv::platform::WallKind;
using schedconv::platform::ZoneHandle;

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kDay = 86400;

ZoneHandle Find(const std::string& name) {
    return FindNamedZone(name.data(), name.size());
}

TEST(ZoneName, OnlyNamesOfTheDatabasesFormAreLookedFor) {
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"Europe/Berlin", true},
        {"America/Argentina/ComodRivadavia", true},  // a component of 14 characters
        {"Etc/GMT+5", true},
        {"America/Port-au-Prince", true},
        {"UTC", true},
        {"America/Argentina/ComodRivadaviaX", false},  // 15 characters
        {"", false},
        {"/etc/passwd", false},       // absolute
        {"../../etc/passwd", false},  // out of the tree
        {"Europe/../Berlin", false},
        {"./Europe/Berlin", false},
        {"Europe//Berlin", false},
        {"Europe/Berlin/", false},
        {"Europe/Berlin ", false},
        {"Europe\\Berlin", false},
        {"Europe/Berl%n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(schedconv::platform::IsZoneName(c.name, std::strlen(c.name)), c.accepted)
            << c.name;
    }
    const std::string longName = std::string(13, 'a') + "/" + std::string(13, 'b') + "/" +
                                 std::string(13, 'c') + "/" + std::string(13, 'd') + "/abcdefghijk";
    EXPECT_FALSE(schedconv::platform::IsZoneName(longName.data(), longName.size()));
}

TEST(ZoneName, UnknownAndMalformedNamesFindNoZone) {
    for (const char* name :
         {"Europe/Berln", "europe/berlin", "CEST", "../zoneinfo/UTC", "localtime", "zone1970.tab",
          "Europe", "Etc/UTC\n", "posix/Europe/Berlin", "right/UTC", "posixrules"}) {
        EXPECT_EQ(Find(name), kNoZone) << name;
    }
    EXPECT_EQ(NamedZoneOf(kNoZone), nullptr);
    EXPECT_EQ(NamedZoneOf(4000), nullptr);
}

TEST(ZoneName, AZoneIsLoadedOnceAndSharedByEveryThread) {
    std::vector<ZoneHandle> handles(8);
    std::vector<std::thread> threads;
    for (ZoneHandle& handle : handles) {
        threads.emplace_back([&handle] { handle = Find("America/Sao_Paulo"); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_NE(handles[0], kNoZone);
    EXPECT_TRUE(
        std::all_of(handles.begin(), handles.end(), [&](ZoneHandle h) { return h == handles[0]; }));
    EXPECT_STREQ(NamedZoneOf(handles[0])->Name(), "America/Sao_Paulo");
    EXPECT_NE(Find("Europe/Berlin"), handles[0]);
}

// TZDIR names the database, read once per process: so in a child process of its own. A tree
// of one zone file and no list of names: that zone is found, the system's are not.
TEST(ZoneName, TZDIRNamesAnotherDatabase) {
    // The child runs this test alone in a fresh program, not a copy of this one's zones; it
    // finds the tree the parent made through the environment.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const char* made = std::getenv("ZONE_DATABASE_TEST_TREE");
    char dir[] = "/tmp/zone_database_test_XXXXXX";
    if (made == nullptr) {
        ASSERT_NE(mkdtemp(dir), nullptr);
        setenv("ZONE_DATABASE_TEST_TREE", dir, 1);
    }
    const std::string tree = made != nullptr ? made : dir;
    ASSERT_EQ(std::system(("mkdir -p " + tree + "/Test && cp /usr/share/zoneinfo/Asia/Tokyo " +
                           tree + "/Test/Zone")
                              .c_str()),
              0);
    EXPECT_EXIT(
        {
            setenv("TZDIR", (tree + "/").c_str(), 1);
            const NamedZone* zone = NamedZoneOf(Find("Test/Zone"));
            std::int64_t east = 0;
            const bool tokyo = zone != nullptr && zone->OffsetAt(0, east) && east == 9 * 3600;
            std::exit(tokyo && Find("Europe/Berlin") == kNoZone ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    unsetenv("ZONE_DATABASE_TEST_TREE");
    std::system(("rm -rf " + tree).c_str());
}

TEST(ZoneName, TheListHasTheDatabasesZonesAndLinksInOrder) {
    const std::vector<std::string> names = schedconv::platform::ZoneNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* name : {"Europe/Berlin", "Etc/UTC", "UTC", "Asia/Kolkata", "US/Eastern"}) {
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name;
    }
    EXPECT_GT(names.size(), 400U);
    EXPECT_FALSE(std::binary_search(names.begin(), names.end(), "localtime"));
}

// The database's names without an area hide what the writer meant ("EST" keeps no summer
// time, unlike New York): each is refused with what it is and what to write.
TEST(ZoneName, LegacyNamesAreRefusedWithWhatToWrite) {
    const struct {
        const char* name;
        const char* hint;
    } cases[] = {
        {"EST", "a fixed UTC-05:00 zone, not New York: write America/New_York, or GMT-05:00"},
        {"MST", "America/Denver"},
        {"CET", "Europe/Berlin"},
        {"EST5EDT", "America/New_York"},
        {"GMT", "write UTC"},
        {"GMT0", "write UTC"},
        {"GMT+0", "write UTC"},
        {"GMT-0", "write UTC"},
        {"Japan", "Asia/Tokyo"},
        {"Zulu", "write UTC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Find(c.name), kNoZone);
        EXPECT_NE(schedconv::platform::LegacyZoneHint(c.name).find(c.hint), std::string::npos)
            << schedconv::platform::LegacyZoneHint(c.name);
        if (std::strncmp(c.name, "GMT", 3) == 0) {
            continue;  // a text reads these as its GMT field
        }
        CSchedConvParseResult result;
        const std::string text =
            std::string("Every 30 minute(s), Mon - Fri, 08:00 - 17:00, ") + c.name;
        CSchedConv s;
        EXPECT_NE(s.SetString(text.c_str(), result), 0);
        EXPECT_NE(DescribeSchedConvRefusal(text.c_str(), result).m_Message.find(c.hint),
                  std::string::npos);
    }
    for (const char* name : {"UTC", "Etc/UTC", "Etc/GMT-5", "US/Eastern", "Europe/Berlin"}) {
        EXPECT_NE(Find(name), kNoZone) << name;
        EXPECT_EQ(schedconv::platform::LegacyZoneHint(name), "") << name;
    }
}

// The names offered are exactly those a record takes.
TEST(ZoneName, TheNamesListedAreExactlyThoseARecordTakes) {
    std::vector<std::string> names;
    CSchedConv::GetTimeZoneNames(names);
    ASSERT_GT(names.size(), 400U);
    for (const char* refused : {"GMT", "GMT0", "GMT+0", "GMT-0", "EST", "CET", "EST5EDT"}) {
        EXPECT_FALSE(std::binary_search(names.begin(), names.end(), refused)) << refused;
    }
    for (const std::string& name : names) {
        CSchedConv s;
        s.SetTimeZone(name.c_str());
        ASSERT_NE(s.GetTimeZone(), nullptr) << name;
    }
}

// The C library's offset of the zone at each minute of a span.
std::vector<std::int64_t> CLibraryOffsets(const char* zone, std::int64_t first,
                                          std::int64_t count) {
    const ZoneScope scope(zone);
    std::vector<std::int64_t> offsets;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::time_t when = first + i * kMinute;
        std::tm local{};
        localtime_r(&when, &local);
        offsets.push_back(local.tm_gmtoff);
    }
    return offsets;
}

struct Span {
    const char* zone;
    std::int64_t first;  // a midnight UTC; the span runs ten days from it
};

// Spans around changes of the clock, from zdump -v: 30-minute changes, a skipped day, summer
// time abolished, two-hour changes, 45-minute offsets, and a change after the table's years.
const Span kSpans[] = {
    {"Australia/Lord_Howe", 1712275200},  // 2024-04-05: back from +11:00 to +10:30
    {"Pacific/Apia", 1324944000},         // 2011-12-27: Dec 30 skipped
    {"Europe/Moscow", 1413849600},        // 2014-10-21: +04:00 to +03:00 for good
    {"Antarctica/Troll", 1711497600},     // 2024-03-27: +00:00 to +02:00
    {"Asia/Kathmandu", 504748800},        // 1985-12-31: +05:30 to +05:45
    {"Pacific/Chatham", 1711756800},      // 2024-03-30: +13:45 to +12:45
    {"America/New_York", 7288963200},     // 2200-12-25 .. 2201-01-04: no change, past the table
    {"America/New_York", 7292937600},     // 2201-02-09 .. 2201-02-19, past the table
    {"America/New_York", 7295961600},     // 2201-03-16: spring forward, past the table
};

TEST(NamedZoneConversions, AgreeWithTheCLibraryAroundChanges) {
    constexpr std::int64_t kCount = 10 * kDay / kMinute;
    for (const Span& span : kSpans) {
        SCOPED_TRACE(std::string(span.zone) + " from " + std::to_string(span.first));
        const std::vector<std::int64_t> offsets = CLibraryOffsets(span.zone, span.first, kCount);
        const NamedZone* zone = NamedZoneOf(Find(span.zone));
        ASSERT_NE(zone, nullptr);
        std::int64_t highest = std::numeric_limits<std::int64_t>::min();
        for (std::int64_t i = 0; i < kCount; ++i) {
            const std::int64_t t = span.first + i * kMinute;
            std::int64_t east = 0;
            std::int64_t wall = 0;
            ASSERT_TRUE(zone->OffsetAt(t, east));
            ASSERT_EQ(east, offsets[i]) << t;
            ASSERT_TRUE(zone->ToWall(t, wall));
            ASSERT_EQ(wall, t + offsets[i]);
            // Changes fall on whole minutes: the second before one shows the old offset.
            if (i > 0 && offsets[i] != offsets[i - 1]) {
                highest = std::max(highest, t - 1 + offsets[i - 1]);
            }
            highest = std::max(highest, wall);
            if (i > 2 * kDay / kMinute) {  // the highest before the span is known
                std::int64_t got = 0;
                ASSERT_TRUE(zone->HighestWallUpTo(t, got));
                ASSERT_EQ(got, highest) << t;
            }
        }
        // From wall times, every minute of the clock: the first instant showing it or later.
        for (std::int64_t w = span.first + 2 * kDay; w < span.first + 8 * kDay; w += kMinute) {
            std::int64_t expected = 0;
            for (std::int64_t i = 0; i < kCount; ++i) {
                if (span.first + i * kMinute + offsets[i] >= w) {
                    expected = span.first + i * kMinute;
                    break;
                }
            }
            std::int64_t got = 0;
            ASSERT_TRUE(zone->FromWall(w, got));
            ASSERT_EQ(got, expected) << "wall " << w;
            std::int64_t shown = 0;
            for (std::int64_t i = 0; i < kCount; ++i) {
                shown += span.first + i * kMinute + offsets[i] == w ? 1 : 0;
            }
            const WallKind kind = shown == 0   ? WallKind::kSkipped
                                  : shown == 1 ? WallKind::kUnique
                                               : WallKind::kRepeated;
            ASSERT_EQ(zone->KindOf(w), kind) << "wall " << w;
        }
        // The next change: the first minute whose offset differs from the one before it.
        for (std::int64_t i = 0; i + 1 < kCount; i += 97) {
            std::int64_t j = i + 1;
            while (j < kCount && offsets[j] == offsets[i]) {
                ++j;
            }
            std::int64_t change = 0;
            const bool found = zone->NextChange(span.first + i * kMinute, change);
            if (j < kCount) {
                ASSERT_TRUE(found);
                ASSERT_EQ(change, span.first + j * kMinute);
            } else if (found) {
                ASSERT_GE(change, span.first + kCount * kMinute);
            }
        }
    }
}

TEST(NamedZoneConversions, AZoneWithoutChangesHasNoNextChange) {
    const NamedZone* zone = NamedZoneOf(Find("Etc/GMT-14"));
    ASSERT_NE(zone, nullptr);
    std::int64_t change = 0;
    EXPECT_FALSE(zone->NextChange(0, change));
    std::int64_t east = 0;
    EXPECT_TRUE(zone->OffsetAt(std::int64_t{1} << 40, east));
    EXPECT_EQ(east, 14 * 3600);
}

}  // namespace

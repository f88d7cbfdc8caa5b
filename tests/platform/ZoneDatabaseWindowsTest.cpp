// The Windows DLL's zone database: the zoneinfo tree beside the module, or the one TZDIR
// names, and never the zone files of the system the program happens to run on (under Wine,
// the Linux host's /usr/share/zoneinfo). The expected offsets are those zdump prints for the
// tzdata the tree is compiled from.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/CctzApi.h"
#include "platform/ZoneDirectory.h"

namespace {

namespace cctz = schedconv::platform::cctz;

cctz::time_point<cctz::seconds> Instant(std::int64_t secondsSinceEpoch) {
    return std::chrono::time_point_cast<cctz::seconds>(std::chrono::system_clock::from_time_t(0)) +
           cctz::seconds(secondsSinceEpoch);
}

std::int64_t OffsetAt(const cctz::time_zone& zone, std::int64_t instant) {
    return zone.lookup(Instant(instant)).offset;
}

std::wstring Widen(const char* utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), size);
    wide.pop_back();  // the terminator
    return wide;
}

std::string Narrow(const std::wstring& wide) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

// TZDIR set for one scope, and unset again after it.
class ScopedTzDir {
public:
    explicit ScopedTzDir(const std::wstring& value) {
        SetEnvironmentVariableW(L"TZDIR", value.c_str());
    }
    ~ScopedTzDir() { SetEnvironmentVariableW(L"TZDIR", nullptr); }
    ScopedTzDir(const ScopedTzDir&) = delete;
    ScopedTzDir& operator=(const ScopedTzDir&) = delete;
};

struct ClockChange {
    const char* zone;
    std::int64_t instant;  // the first second of the new offset
    std::int64_t before;   // offsets east of UTC, in seconds
    std::int64_t after;
};

TEST(ZoneDatabase, ZonesChangeTheirClocksAtTheDatabasesInstants) {
    const ClockChange kChanges[] = {
        {"Europe/Berlin", 1774746000, 3600, 7200},          // 2026-03-29 01:00 UTC
        {"Europe/Berlin", 1792890000, 7200, 3600},          // 2026-10-25 01:00 UTC
        {"Australia/Lord_Howe", 1775314800, 39600, 37800},  // 2026-04-04 15:00 UTC, half an hour
        {"Australia/Lord_Howe", 1791041400, 37800, 39600},  // 2026-10-03 15:30 UTC
        {"America/New_York", 1772953200, -18000, -14400},   // 2026-03-08 07:00 UTC
    };
    for (const ClockChange& change : kChanges) {
        cctz::time_zone zone;
        ASSERT_TRUE(cctz::load_time_zone(change.zone, &zone)) << change.zone;
        EXPECT_EQ(OffsetAt(zone, change.instant - 1), change.before) << change.zone;
        EXPECT_EQ(OffsetAt(zone, change.instant), change.after) << change.zone;
    }
}

TEST(ZoneDatabase, WallTimesAreSkippedAndRepeatedAtTheChanges) {
    cctz::time_zone berlin;
    ASSERT_TRUE(cctz::load_time_zone("Europe/Berlin", &berlin));
    const auto skipped = berlin.lookup(cctz::civil_second(2026, 3, 29, 2, 30, 0));
    EXPECT_EQ(skipped.kind, cctz::time_zone::civil_lookup::SKIPPED);
    EXPECT_EQ(skipped.trans, Instant(1774746000));
    const auto repeated = berlin.lookup(cctz::civil_second(2026, 10, 25, 2, 30, 0));
    EXPECT_EQ(repeated.kind, cctz::time_zone::civil_lookup::REPEATED);
    EXPECT_EQ(repeated.pre, Instant(1792888200));   // 00:30 UTC, the first 02:30
    EXPECT_EQ(repeated.post, Instant(1792891800));  // 01:30 UTC, the second
    EXPECT_EQ(berlin.lookup(cctz::civil_second(2026, 7, 1, 12, 0, 0)).kind,
              cctz::time_zone::civil_lookup::UNIQUE);
}

TEST(ZoneDatabase, IsTheTreeBesideTheModule) {
    std::wstring program(MAX_PATH, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
    ASSERT_FALSE(program.empty());
    program.resize(program.find_last_of(L"\\/"));
    EXPECT_EQ(schedconv::platform::ZoneDirectory(), Narrow(program + L"\\zoneinfo"));
}

// The library loads a zone by its file's path below the directory, as on every platform.
TEST(ZoneDatabase, AZoneIsReadByItsFilesPathToo) {
    cctz::time_zone zone;
    ASSERT_TRUE(
        cctz::load_time_zone(schedconv::platform::ZoneDirectory() + "/Asia/Kathmandu", &zone));
    EXPECT_EQ(OffsetAt(zone, 1774746000), 20700);  // +05:45
}

// The file system ignores case; the database's names do not.
TEST(ZoneDatabase, NamesAreCaseSensitive) {
    const std::string directory = schedconv::platform::ZoneDirectory();
    cctz::time_zone zone;
    EXPECT_FALSE(cctz::load_time_zone("europe/berlin", &zone));
    EXPECT_FALSE(cctz::load_time_zone("Europe/BERLIN", &zone));
    EXPECT_FALSE(cctz::load_time_zone(directory + "/asia/tokyo", &zone));
    EXPECT_TRUE(cctz::load_time_zone(directory + "/Asia/Tokyo", &zone));
    EXPECT_EQ(OffsetAt(zone, 1774746000), 32400);  // +09:00
}

// The fixture database holds one zone of its own, Fixture/Plus0545, and nothing else. It lies
// in a folder with letters outside ASCII, at a path longer than the classic limit of 260.
TEST(ZoneDatabase, TZDIRNamesAnotherDatabase) {
    const std::wstring fixture = Widen(SCHEDCONV_TEST_ZONE_FIXTURE);
    ASSERT_GT(fixture.size(), std::size_t{MAX_PATH});
    const ScopedTzDir tzdir(fixture + L"\\");
    EXPECT_EQ(schedconv::platform::ZoneDirectory(), Narrow(fixture));
    cctz::time_zone zone;
    ASSERT_TRUE(cctz::load_time_zone("Fixture/Plus0545", &zone));
    EXPECT_EQ(OffsetAt(zone, 1774746000), 20700);
    // A zone that only the tree beside the module has is not found there.
    EXPECT_FALSE(cctz::load_time_zone("Asia/Tokyo", &zone));
}

// Run from a folder without a zoneinfo tree and without TZDIR: no named zone is found, so a
// DLL shipped without its tree fails the zone tests rather than reading some other database.
TEST(WithoutDatabase, NoNamedZoneIsFound) {
    cctz::time_zone zone;
    EXPECT_FALSE(cctz::load_time_zone("Europe/Berlin", &zone));
    EXPECT_FALSE(cctz::load_time_zone("America/New_York", &zone));
    EXPECT_TRUE(cctz::load_time_zone("UTC", &zone));  // built into the zone library
}

}  // namespace

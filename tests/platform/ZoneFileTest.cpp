// Zone files as hostile input: files the test writes into a zone directory of its own (TZDIR),
// broken, huge, unusual or not files at all. Each is refused, or loads and answers as cctz
// does; none makes the library throw, block or hold more than its changes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CctzApi.h"
#include "platform/NamedZone.h"
#include "platform/ZoneFile.h"
#include "support/TzifWriter.h"

namespace {

namespace cctz = schedconv::platform::cctz;
using schedconv::platform::FindNamedZone;
using schedconv::platform::kNoZone;
using schedconv::platform::LoadNamedZone;
using schedconv::platform::NamedZone;

constexpr std::int64_t kHour = 3600;

class ZoneFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char dir[] = "/tmp/zone_file_test_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        s_Root = dir;
        s_Directory = s_Root + "/zoneinfo";
        ASSERT_EQ(mkdir(s_Directory.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((s_Directory + "/Test").c_str(), 0700), 0);
        setenv("TZDIR", s_Directory.c_str(), 1);
    }
    static void TearDownTestSuite() {
        unsetenv("TZDIR");
        ASSERT_EQ(std::system(("rm -rf " + s_Root).c_str()), 0);
    }

    static std::string PathOf(const std::string& name) { return s_Directory + "/" + name; }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good()) << path;
    }
    // Through the registry, as every caller finds a zone: each name is loaded once.
    static const NamedZone* Load(const std::string& name) {
        return schedconv::platform::NamedZoneOf(FindNamedZone(name.data(), name.size()));
    }
    static std::string SystemZone(const char* name) {
        std::ifstream in(std::string("/usr/share/zoneinfo/") + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::string s_Root;
    static std::string s_Directory;
};

std::string ZoneFileTest::s_Root;
std::string ZoneFileTest::s_Directory;

// A zone of standard time at `east` with summer time an hour ahead from each change on
// alternately, as a writer of the database's files gives it.
TzifZone Alternating(std::int32_t east, const std::vector<std::int64_t>& changes,
                     const std::string& footer) {
    TzifZone zone;
    zone.types = {{east, false, 0}, {east + 3600, true, 4}};
    zone.abbreviations = std::string("XXX") + '\0' + "YYY" + '\0';
    zone.times = changes;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        zone.indices.push_back(static_cast<std::uint8_t>(i % 2 == 0 ? 1 : 0));
    }
    zone.footer = footer;
    return zone;
}

// The zone answers as cctz does, reading the same file itself, at instants over the years
// given, on either side of each change cctz lists.
void ExpectAgreesWithCctz(const NamedZone& zone, const std::string& path, std::int64_t first,
                          std::int64_t last) {
    cctz::time_zone reference;
    ASSERT_TRUE(cctz::load_time_zone(path, &reference)) << path;
    const auto at = [](std::int64_t s) {
        return cctz::time_point<cctz::seconds>(cctz::seconds(s));
    };
    std::vector<std::int64_t> instants;
    for (std::int64_t t = first; t <= last; t += 7 * kHour + 13) {
        instants.push_back(t);
    }
    cctz::time_zone::civil_transition transition;
    for (auto point = at(first); reference.next_transition(point, &transition);) {
        const std::int64_t change = reference.lookup(transition.to).post.time_since_epoch().count();
        if (change > last || change <= point.time_since_epoch().count()) {
            break;
        }
        instants.insert(instants.end(), {change - 1, change, change + 1});
        point = at(change);
    }
    for (const std::int64_t t : instants) {
        std::int64_t east = 0;
        ASSERT_TRUE(zone.OffsetAt(t, east)) << t;
        ASSERT_EQ(east, reference.lookup(at(t)).offset) << t;
        std::int64_t instant = 0;
        const std::int64_t wall = t + east;
        ASSERT_TRUE(zone.FromWall(wall, instant));
        const auto found = reference.lookup(cctz::civil_second(1970, 1, 1, 0, 0, 0) + wall);
        const auto expected =
            found.kind == cctz::time_zone::civil_lookup::SKIPPED ? found.trans : found.pre;
        ASSERT_EQ(instant, expected.time_since_epoch().count()) << "wall " << wall;
    }
}

TEST_F(ZoneFileTest, BrokenFilesAreRefusedBeforeTheirCountsAreBelieved) {
    const std::string berlin = SystemZone("Europe/Berlin");
    ASSERT_GT(berlin.size(), 1000U);
    TzifZone claimsAll = Alternating(0, {0}, "XXX0");
    claimsAll.claimedTimes = 0x7FFFFFFF;  // some 19 GB for a reader that believes it
    TzifZone claimsMany = Alternating(0, {0}, "XXX0");
    claimsMany.claimedTimes = 200000000;
    TzifZone noTypes = Alternating(0, {}, "XXX0");
    noTypes.claimedTypes = 0;
    std::vector<std::int64_t> dense;
    for (std::int64_t t = 0; dense.size() < 8000; t += 2 * kHour) {
        dense.push_back(t);
    }
    std::string wrongVersion = WriteTzif(Alternating(0, {0}, "XXX0"));
    wrongVersion[4] = '9';
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Test/ClaimsAll", WriteTzif(claimsAll)},
        {"Test/ClaimsMany", WriteTzif(claimsMany)},
        {"Test/NoTypes", WriteTzif(noTypes)},
        {"Test/Truncated", berlin.substr(0, berlin.size() / 2)},
        {"Test/NoFooter", berlin.substr(0, berlin.rfind('\n', berlin.size() - 2))},
        {"Test/Version", wrongVersion},
        {"Test/NotTzif", "TZix" + berlin.substr(4)},
        {"Test/Empty", ""},
        {"Test/Huge", WriteTzif(Alternating(0, dense, "XXX0"))},  // over 64 KiB
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(PathOf(c.name), c.bytes);
        EXPECT_EQ(LoadNamedZone(c.name, PathOf(c.name), s_Directory), nullptr);
        EXPECT_EQ(Load(c.name), nullptr);
    }
    // The same zone whole and within the bound loads.
    Write(PathOf("Test/Whole"), berlin);
    EXPECT_NE(FindNamedZone("Test/Whole", 10), kNoZone);
}

// Each check in a child, under an alarm: a look-up that blocks is killed and fails.
TEST_F(ZoneFileTest, AFifoOrDeviceWhereAFileShouldBeNeverBlocks) {
    ASSERT_EQ(mkfifo(PathOf("Test/Fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", PathOf("Test/Zero").c_str()), 0);
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            alarm(10);
            const bool refused = FindNamedZone("Test/Fifo", 9) == kNoZone &&
                                 FindNamedZone("Test/Zero", 9) == kNoZone;
            std::exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The database's list is read the same way.
    ASSERT_EQ(mkfifo(PathOf("tzdata.zi").c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            alarm(10);
            std::exit(schedconv::platform::ZoneNames().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_EQ(unlink(PathOf("tzdata.zi").c_str()), 0);
}

TEST_F(ZoneFileTest, LinksAreFollowedOnlyWithinTheDirectory) {
    const std::string tokyo = SystemZone("Asia/Tokyo");
    Write(s_Root + "/Outside", tokyo);
    ASSERT_EQ(mkdir(PathOf("Real").c_str(), 0700), 0);
    Write(PathOf("Real/Zone"), tokyo);
    ASSERT_EQ(symlink("../Real/Zone", PathOf("Test/Inside").c_str()), 0);
    ASSERT_EQ(symlink((s_Root + "/Outside").c_str(), PathOf("Test/Outside").c_str()), 0);
    ASSERT_EQ(symlink("../../Outside", PathOf("Test/Relative").c_str()), 0);
    ASSERT_EQ(symlink("/etc/passwd", PathOf("Test/Passwd").c_str()), 0);
    EXPECT_NE(Load("Test/Inside"), nullptr);
    for (const char* name : {"Test/Outside", "Test/Relative", "Test/Passwd"}) {
        EXPECT_EQ(Load(name), nullptr) << name;
    }
}

// The table costs memory per change, not per span: a change at -2^58 s once asked for some
// 256 GiB of index.
TEST_F(ZoneFileTest, FarChangesCostNoMoreThanNearOnes) {
    const struct {
        const char* name;
        std::int64_t far;
    } cases[] = {
        {"Test/Far58", -(std::int64_t{1} << 58)},
        {"Test/Far50", -(std::int64_t{1} << 50)},
        {"Test/Far40", std::int64_t{1} << 40},
    };
    for (const auto& [name, far] : cases) {
        SCOPED_TRACE(name);
        TzifZone zone;
        zone.types = {{3600, false, 0}, {7200, false, 4}};
        zone.abbreviations = std::string("XXX") + '\0' + "YYY" + '\0';
        zone.times =
            far < 0 ? std::vector<std::int64_t>{far, 0} : std::vector<std::int64_t>{0, far};
        zone.indices = {1, 0};
        zone.footer = "XXX-1";
        Write(PathOf(name), WriteTzif(zone));
        const NamedZone* loaded = Load(name);
        ASSERT_NE(loaded, nullptr);
        std::int64_t east = 0;
        ASSERT_TRUE(loaded->OffsetAt(far < 0 ? far + 1 : 1, east));
        EXPECT_EQ(east, 7200);
        ASSERT_TRUE(loaded->OffsetAt(far < 0 ? 1 : far + 1, east));
        EXPECT_EQ(east, 3600);
    }
}

// Files no database has: the library refuses each, or answers exactly as cctz does.
TEST_F(ZoneFileTest, UnusualFilesAreRefusedOrAnswerAsCctzDoes) {
    constexpr std::int64_t k2023 = 1672531200;
    constexpr std::int64_t k2201 = 7289654400;
    std::vector<std::int64_t> secondApart;
    std::vector<std::int64_t> secondApartLate;
    for (std::int64_t i = 0; i < 6; ++i) {
        secondApart.push_back(k2023 + i);
        secondApartLate.push_back(k2201 + i);
    }
    TzifZone sameInstant = Alternating(-13 * 3600, {k2023 - 86400, k2023, k2023}, "");
    const struct {
        const char* name;
        TzifZone zone;
    } cases[] = {
        // Summer time all year, its two changes at one instant.
        {"Test/AllYear", Alternating(13 * 3600, {k2023 - 86400}, "XXX-13YYY-14,J1/0,J365/25")},
        {"Test/SecondApart", Alternating(0, secondApart, "XXX0")},
        {"Test/SecondApartLate", Alternating(0, secondApartLate, "XXX0")},
        // The last change brings summer time, the rule says there is none.
        {"Test/Contradicted", Alternating(-5 * 3600, {k2023}, "XXX5")},
        {"Test/ContradictedLate", Alternating(-5 * 3600, {k2201}, "XXX5")},
        {"Test/SameInstant", sameInstant},
        {"Test/Regular",
         Alternating(3600, {k2023, k2023 + 180 * 86400}, "XXX-1YYY,M3.5.0,M10.5.0/3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(PathOf(c.name), WriteTzif(c.zone));
        const NamedZone* zone = Load(c.name);
        if (zone != nullptr) {
            ExpectAgreesWithCctz(*zone, PathOf(c.name), k2023 - 400 * 86400, k2201 + 800 * 86400);
        }
    }
    // A zone of the usual kind is not among the refused.
    EXPECT_NE(Load("Test/Regular"), nullptr);
}

// Every zone of the system's database loads under the same checks.
TEST_F(ZoneFileTest, EveryZoneOfTheDatabaseLoads) {
    setenv("TZDIR", "/usr/share/zoneinfo", 1);
    const std::vector<std::string> names = schedconv::platform::ZoneNames();
    setenv("TZDIR", s_Directory.c_str(), 1);
    ASSERT_GT(names.size(), 400U);
    for (const std::string& name : names) {
        EXPECT_NE(LoadNamedZone(name, "/usr/share/zoneinfo/" + name, "/usr/share/zoneinfo"),
                  nullptr)
            << name;
    }
}

}  // namespace

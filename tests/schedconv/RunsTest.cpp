// Next and previous runs and open windows: against a brute-force reference that walks every
// minute of a span in the C library's local time, and at the changes of the clock by name.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <schedconv/SchedConv.h>
#include <schedconv/Spans.h>

#include "support/AllDay.h"
#include "support/ZoneScope.h"

namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

scWeekDay Day(int day) {
    return static_cast<scWeekDay>(day);
}

CSchedConv Local(int freq, int startDay, int endDay, int startMin, int endMin) {
    return CSchedConv(freq, Day(startDay), Day(endDay), startMin, endMin, false, 0, 0);
}

CSchedConv Fixed(int freq, int startDay, int endDay, int startMin, int endMin, int gmtMin) {
    return CSchedConv(freq, Day(startDay), Day(endDay), startMin, endMin, true, gmtMin, 0);
}

std::time_t Utc(int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    return timegm(&tm);
}

// Without its file the C library silently falls back to UTC, which would test nothing.
void ExpectZoneFile(const std::string& zone) {
    struct stat info {};
    ASSERT_EQ(stat(("/usr/share/zoneinfo/" + zone).c_str(), &info), 0)
        << zone << ": no zone file (install tzdata)";
}

std::vector<std::time_t> NextRuns(const CSchedConv& s, std::time_t from, int count) {
    std::vector<std::time_t> runs;
    std::time_t t = from;
    for (int i = 0; i < count && s.GetNextRun(t, t); ++i) {
        runs.push_back(t);
    }
    return runs;
}

// ---------------------------------------------------------------------------------------------
// The reference: the meaning applied literally, minute by minute.

struct Schedule {
    int freq, startDay, endDay, startMin, endMin;
    bool gmtTime;
    int gmtMin;
    const char* zone = nullptr;  // a named zone of the database, or none
};

CSchedConv RecordOf(const Schedule& s) {
    CSchedConv c(s.freq, Day(s.startDay), Day(s.endDay), s.startMin, s.endMin, s.gmtTime, s.gmtMin,
                 0);
    if (s.zone != nullptr) {
        c.SetTimeZone(s.zone);
    }
    return c;
}

// The clock read at every minute of [first, last]: UTC plus a fixed offset, or the C
// library's local time.
class Clock {
public:
    Clock(std::int64_t first, std::int64_t last, bool fixed, int gmtMin) : m_First(first) {
        for (std::int64_t t = first; t <= last; t += kMinute) {
            std::int64_t wall = t + gmtMin * kMinute;
            if (!fixed) {
                const std::time_t when = t;
                std::tm local{};
                localtime_r(&when, &local);
                wall = t + local.tm_gmtoff;
            }
            m_FirstShowing.emplace(wall, t);  // keeps the first of two
            m_HighestSoFar.push_back(
                m_HighestSoFar.empty() ? wall : std::max(wall, m_HighestSoFar.back()));
            m_Last = wall;
        }
    }

    std::int64_t FirstWall() const { return m_HighestSoFar.front(); }
    std::int64_t LastWall() const { return m_Last; }

    // The instant at which the clock shows the wall time, the first of two; where the clock
    // skipped it, the first instant after the gap. False outside what was read.
    bool Instant(std::int64_t wall, std::int64_t& instant) const {
        const auto exact = m_FirstShowing.find(wall);
        if (exact != m_FirstShowing.end()) {
            instant = exact->second;
            return true;
        }
        const auto later = std::lower_bound(m_HighestSoFar.begin(), m_HighestSoFar.end(), wall);
        if (later == m_HighestSoFar.begin() || later == m_HighestSoFar.end()) {
            return false;
        }
        instant = m_First + (later - m_HighestSoFar.begin()) * kMinute;
        return true;
    }

private:
    std::int64_t m_First;
    std::int64_t m_Last = 0;
    std::vector<std::int64_t> m_HighestSoFar;
    std::map<std::int64_t, std::int64_t> m_FirstShowing;
};

// Every window and run of a schedule over what a clock has read.
class Reference {
public:
    Reference(const Clock& clock, const Schedule& s) {
        // Shown as "all day": midnight to midnight, the range's days joined into one span
        // from its first day (Monday for the whole week, which reads back as Mon - Sun).
        // Otherwise a window a day: the first positive length of end - start, end - start +
        // 1440 and 1440.
        const bool wholeDay = ShownAsAllDay(s.startMin, s.endMin);
        const bool wholeWeek = s.endDay % 7 + 1 == s.startDay;
        int rangeDays = 1;
        for (int d = s.startDay; d != s.endDay; d = d % 7 + 1) {
            ++rangeDays;
        }
        const int firstDay = wholeDay && wholeWeek ? 2 : s.startDay;
        const int start = wholeDay ? 0 : s.startMin;
        int length = wholeDay ? 1440 * rangeDays : s.endMin - s.startMin;
        for (int tries = 0; length <= 0; ++tries) {
            length = tries == 0 ? length + 1440 : 1440;
        }
        for (std::int64_t day = clock.FirstWall() / kDay - 8; day <= clock.LastWall() / kDay + 2;
             ++day) {
            const std::time_t midnight = day * kDay;
            std::tm date{};
            gmtime_r(&midnight, &date);
            const int weekDay = date.tm_wday + 1;  // Sunday = 1
            const bool inRange = s.startDay <= s.endDay
                                     ? weekDay >= s.startDay && weekDay <= s.endDay
                                     : weekDay >= s.startDay || weekDay <= s.endDay;
            const bool opens = wholeDay ? weekDay == firstDay : inRange || wholeWeek;
            if (!opens) {
                continue;
            }
            std::int64_t open = 0;
            std::int64_t close = 0;
            if (!clock.Instant(day * kDay + start * kMinute, open) ||
                !clock.Instant(day * kDay + (start + length) * kMinute, close)) {
                continue;  // outside what was read
            }
            m_Windows.push_back({open, close});
            for (std::int64_t run = open; run < close; run += s.freq * kMinute) {
                m_Runs.push_back(run);
            }
        }
        std::sort(m_Runs.begin(), m_Runs.end());
        m_Runs.erase(std::unique(m_Runs.begin(), m_Runs.end()), m_Runs.end());
    }

    bool Next(std::int64_t after, std::int64_t& next) const {
        const auto it = std::upper_bound(m_Runs.begin(), m_Runs.end(), after);
        if (it == m_Runs.end()) {
            return false;
        }
        next = *it;
        return true;
    }
    bool Prev(std::int64_t before, std::int64_t& prev) const {
        const auto it = std::lower_bound(m_Runs.begin(), m_Runs.end(), before);
        if (it == m_Runs.begin()) {
            return false;
        }
        prev = *(it - 1);
        return true;
    }
    bool Active(std::int64_t at) const {
        return std::any_of(m_Windows.begin(), m_Windows.end(),
                           [at](const auto& w) { return w.first <= at && at < w.second; });
    }
    const std::vector<std::int64_t>& Runs() const { return m_Runs; }

private:
    std::vector<std::pair<std::int64_t, std::int64_t>> m_Windows;
    std::vector<std::int64_t> m_Runs;
};

Schedule RandomSchedule(std::mt19937& random, bool gmtTime) {
    // Near the values that matter: the hours the clock changes at, midnight, 24:00.
    static const int kMinutes[] = {0, 60, 90, 120, 135, 150, 180, 1380, 1410, 1439, 1440};
    static const int kFreqs[] = {1, 5, 7, 30, 45, 60, 90, 1440, 1441, 10080};
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    auto minute = [&] { return pick(0, 1) ? kMinutes[pick(0, 10)] : pick(0, 1440); };
    Schedule s{};
    s.freq = pick(0, 1) ? kFreqs[pick(0, 9)] : pick(1, 10080);
    s.startDay = pick(1, 7);
    s.endDay = pick(1, 7);
    s.startMin = minute();
    s.endMin = pick(0, 3) == 0 ? s.startMin : minute();
    s.gmtTime = gmtTime;
    s.gmtMin = gmtTime ? pick(-720, 780) : 0;
    return s;
}

std::string Describe(const Schedule& s) {
    std::string text;
    RecordOf(s).GetString(text);
    return text + " (" + std::to_string(s.startMin) + "-" + std::to_string(s.endMin) + ")";
}

// Compares the three operations with the reference at random instants of the middle of a
// span, and just before, at and after runs, window edges included.
// Every answer to a query lies within a week and two spans of it (a span lasts a week at
// most), inside what is read.
constexpr std::int64_t kReach = 21 * kDay;
constexpr std::int64_t kQueried = 4 * kDay;

Clock ClockAround(std::int64_t middle, bool fixed, int gmtMin) {
    const std::int64_t first = (middle - kReach) / kMinute * kMinute;
    return Clock(first, first + 2 * kReach, fixed, gmtMin);
}

void CompareWithReference(const Clock& clock, const Schedule& s, std::int64_t middle,
                          std::mt19937& random) {
    const Reference reference(clock, s);
    const CSchedConv c = RecordOf(s);

    std::vector<std::int64_t> queries;
    std::uniform_int_distribution<std::int64_t> anywhere(middle - kQueried, middle + kQueried);
    for (int i = 0; i < 300; ++i) {
        queries.push_back(anywhere(random));
    }
    std::vector<std::int64_t> near;
    for (const std::int64_t run : reference.Runs()) {
        if (run >= middle - kQueried && run <= middle + kQueried) {
            near.push_back(run);
        }
    }
    std::shuffle(near.begin(), near.end(), random);
    near.resize(std::min<std::size_t>(near.size(), 100));
    for (const std::int64_t run : near) {
        for (const std::int64_t delta :
             {-kMinute, std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}}) {
            queries.push_back(run + delta);
        }
    }

    for (const std::int64_t q : queries) {
        SCOPED_TRACE(Describe(s) + " at " + std::to_string(q));
        std::int64_t expected = 0;
        std::time_t got = 0;
        const bool hasNext = reference.Next(q, expected);
        ASSERT_EQ(c.GetNextRun(q, got), hasNext);
        if (hasNext) {
            ASSERT_EQ(got, expected);
        }
        const bool hasPrev = reference.Prev(q, expected);
        ASSERT_EQ(c.GetPrevRun(q, got), hasPrev);
        if (hasPrev) {
            ASSERT_EQ(got, expected);
        }
        ASSERT_EQ(c.IsActive(q), reference.Active(q));
    }
}

// A zone of the zone database, a POSIX rule given in TZ, or a zone compiled here with zic.
enum class ZoneKind { kNamed, kRule, kCompiled };

struct ZoneCase {
    const char* label;
    ZoneKind kind;
    const char* zone;  // the name, the rule, or the source of the zone to compile
    // Days near which the clock changes, or any days for a zone without changes.
    std::vector<std::time_t> middles;
};

void PrintTo(const ZoneCase& zone, std::ostream* out) {
    *out << zone.label;
}

// The value of TZ for the zone; for a source, the file zic made of it in `dir`, which the
// caller removes.
std::string ZoneTZ(const ZoneCase& zone, std::string& dirMade) {
    if (zone.kind == ZoneKind::kRule) {
        return zone.zone;
    }
    if (zone.kind == ZoneKind::kNamed) {
        ExpectZoneFile(zone.zone);
        return zone.zone;
    }
    char dir[] = "/tmp/runs_test_zone_XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        ADD_FAILURE() << "no temporary directory";
        return "";
    }
    dirMade = dir;
    const std::string source = std::string(dir) + "/zone.zi";
    std::FILE* file = std::fopen(source.c_str(), "w");
    if (file == nullptr || std::fputs(zone.zone, file) < 0 || std::fclose(file) != 0) {
        ADD_FAILURE() << "cannot write " << source;
        return "";
    }
    const std::string command = "zic -d " + std::string(dir) + " " + source;
    EXPECT_EQ(std::system(command.c_str()), 0) << command << " failed (zic is in libc-bin)";
    return ":" + std::string(dir) + "/Test/Zone";
}

class RunsAgainstReference : public ::testing::TestWithParam<ZoneCase> {
protected:
    void TearDown() override {
        if (!m_Dir.empty()) {
            std::system(("rm -rf " + m_Dir).c_str());
        }
    }
    std::string m_Dir;
};

TEST_P(RunsAgainstReference, LocalSchedulesAcrossClockChanges) {
    const ZoneCase& zone = GetParam();
    const std::string tz = ZoneTZ(zone, m_Dir);
    ASSERT_FALSE(HasFailure());
    const ZoneScope scope(tz);
    std::mt19937 random(20240331);
    for (const std::time_t middle : zone.middles) {
        const Clock clock = ClockAround(middle, false, 0);
        for (int i = 0; i < 60; ++i) {
            CompareWithReference(clock, RandomSchedule(random, false), middle, random);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST_P(RunsAgainstReference, FixedOffsetSchedulesIgnoreTheLocalZone) {
    const ZoneCase& zone = GetParam();
    const std::string tz = ZoneTZ(zone, m_Dir);
    ASSERT_FALSE(HasFailure());
    const ZoneScope scope(tz);
    std::mt19937 random(7);
    for (const std::time_t middle : zone.middles) {
        for (int i = 0; i < 15; ++i) {
            const Schedule s = RandomSchedule(random, true);
            CompareWithReference(ClockAround(middle, true, s.gmtMin), s, middle, random);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// A schedule in a named zone runs in that zone's clock, whatever the machine's zone: the
// reference reads the clock with TZ naming the zone, the schedule runs with TZ elsewhere.
TEST_P(RunsAgainstReference, NamedZoneSchedulesWhateverTZSays) {
    const ZoneCase& zone = GetParam();
    if (zone.kind != ZoneKind::kNamed) {
        return;  // only the database's zones have names
    }
    ExpectZoneFile(zone.zone);
    std::mt19937 random(1999);
    for (const std::time_t middle : zone.middles) {
        const Clock clock = [&] {
            const ZoneScope scope(zone.zone);
            return ClockAround(middle, false, 0);
        }();
        const ZoneScope elsewhere("America/St_Johns");
        for (int i = 0; i < 40; ++i) {
            Schedule s = RandomSchedule(random, false);
            s.zone = zone.zone;
            CompareWithReference(clock, s, middle, random);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// Whole-day schedules, whose days join into spans: intervals that divide the day and that do
// not, of a day and more, of a span and longer than one; ranges of one day, of five, across
// the end of the week and the whole week in its stored spellings.
TEST_P(RunsAgainstReference, WholeDaySpansOfEveryIntervalThatMatters) {
    const ZoneCase& zone = GetParam();
    const std::string tz = ZoneTZ(zone, m_Dir);
    ASSERT_FALSE(HasFailure());
    const ZoneScope scope(tz);
    static const int kFreqs[] = {1,    7,    45,   60,   100,  360,  1439,  1440, 1441,
                                 2880, 4320, 7199, 7200, 7201, 8640, 10079, 10080};
    struct Range {
        int startDay, endDay;
    };
    static const Range kRanges[] = {{2, 6}, {4, 4}, {6, 2}, {2, 1}, {1, 7}, {5, 4}};
    std::mt19937 random(22);
    const std::time_t middle = zone.middles.front();
    const Clock local = ClockAround(middle, false, 0);
    const Clock fixed = ClockAround(middle, true, 330);
    for (const int freq : kFreqs) {
        for (const Range& r : kRanges) {
            CompareWithReference(local, Schedule{freq, r.startDay, r.endDay, 0, 1440, false, 0},
                                 middle, random);
            CompareWithReference(fixed, Schedule{freq, r.startDay, r.endDay, 600, 599, true, 330},
                                 middle, random);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// Seven changes in five days, at odd times: a day apart, less than a day, an hour apart;
// forward and back by 1:30, 1:15, 0:45 and 1:00; one across midnight.
constexpr const char* kFlutter =
    "Zone Test/Zone  1:00 - AAA 2024 Apr  8  3:17\n"
    "                2:30 - BBB 2024 Apr  9  3:17\n"
    "                1:00 - AAA 2024 Apr 10 13:45\n"
    "               -0:15 - CCC 2024 Apr 11  0:30\n"
    "                1:00 - AAA 2024 Apr 11 23:00\n"
    "                1:45 - DDD 2024 Apr 12 12:00\n"
    "                2:45 - EEE 2024 Apr 12 14:00\n"
    "                1:45 - DDD\n";

// The days of the changes, from the zone data (zdump -v).
INSTANTIATE_TEST_SUITE_P(
    Zones, RunsAgainstReference,
    ::testing::Values(
        // Summer time in the northern hemisphere, changes at 01:00 UTC.
        ZoneCase{"Berlin",
                 ZoneKind::kNamed,
                 "Europe/Berlin",
                 {Utc(2024, 3, 31, 1, 0), Utc(2024, 10, 27, 1, 0)}},
        // Southern hemisphere: summer across the turn of the year.
        ZoneCase{"Sydney",
                 ZoneKind::kNamed,
                 "Australia/Sydney",
                 {Utc(2024, 4, 6, 16, 0), Utc(2024, 10, 5, 16, 0)}},
        // A change of 30 minutes.
        ZoneCase{"LordHowe",
                 ZoneKind::kNamed,
                 "Australia/Lord_Howe",
                 {Utc(2024, 4, 6, 15, 0), Utc(2024, 10, 5, 15, 30)}},
        // No summer time, half-hour offset.
        ZoneCase{"Kolkata", ZoneKind::kNamed, "Asia/Kolkata", {Utc(2024, 3, 31, 0, 0)}},
        // No offset at all.
        ZoneCase{"UTC", ZoneKind::kNamed, "UTC", {Utc(2024, 3, 31, 0, 0)}},
        // A calendar day skipped: 2011-12-29 24:00 became 12-31 00:00 (-10:00 to +14:00).
        ZoneCase{"Apia", ZoneKind::kNamed, "Pacific/Apia", {Utc(2011, 12, 30, 10, 0)}},
        // Summer time abolished: the last change, back from -02:00 to -03:00 for good.
        ZoneCase{"SaoPaulo", ZoneKind::kNamed, "America/Sao_Paulo", {Utc(2019, 2, 17, 2, 0)}},
        // Changes of two hours, +00:00 to +02:00 and back.
        ZoneCase{"Troll",
                 ZoneKind::kNamed,
                 "Antarctica/Troll",
                 {Utc(2024, 3, 31, 1, 0), Utc(2024, 10, 27, 1, 0)}},
        // Offsets of 45 minutes: 5:30 to 5:45 at 1986-01-01 00:00; Chatham 13:45 and 12:45.
        ZoneCase{"Kathmandu", ZoneKind::kNamed, "Asia/Kathmandu", {Utc(1985, 12, 31, 18, 30)}},
        ZoneCase{"Chatham",
                 ZoneKind::kNamed,
                 "Pacific/Chatham",
                 {Utc(2024, 4, 6, 14, 0), Utc(2024, 9, 28, 14, 0)}},
        // A change at midnight, the clock set back from 00:00 to 23:00 (Cuba's autumn).
        ZoneCase{"Havana",
                 ZoneKind::kNamed,
                 "America/Havana",
                 {Utc(2024, 11, 3, 5, 0), Utc(2024, 3, 10, 5, 0)}},
        // Summer time for one day a year: forward at 00:00 on 10 April, back 23 hours later.
        ZoneCase{
            "OneDaySummer", ZoneKind::kRule, "AAA0BBB,J100/0,J101/0", {Utc(2024, 4, 10, 12, 0)}},
        // Offsets of 5:45 and 6:45, changes at 03:17 and 19:43 local time.
        ZoneCase{"OddHours",
                 ZoneKind::kRule,
                 "AAA-5:45BBB-6:45,M3.2.0/3:17,M10.1.6/19:43",
                 {Utc(2024, 3, 9, 21, 32), Utc(2024, 10, 5, 12, 58)}},
        // The clock set forward by a whole day, and back two days later.
        ZoneCase{
            "DayJumps", ZoneKind::kRule, "AAA12BBB-12,J100/0,J103/0", {Utc(2024, 4, 11, 12, 0)}},
        ZoneCase{"Flutter", ZoneKind::kCompiled, kFlutter, {Utc(2024, 4, 10, 0, 0)}}),
    [](const ::testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------------------------
// Named cases at the changes of the clock (Europe/Berlin: 2024-03-31 02:00 CET becomes 03:00
// CEST at 01:00 UTC; 2024-10-27 03:00 CEST becomes 02:00 CET at 01:00 UTC).

class BerlinRuns : public ::testing::Test {
protected:
    void SetUp() override { ExpectZoneFile("Europe/Berlin"); }
    ZoneScope m_Zone{"Europe/Berlin"};
};

TEST_F(BerlinRuns, AWindowOpeningInTheSkippedHourOpensWhenItEnds) {
    const CSchedConv s = Local(30, 1, 7, 150, 240);  // 02:30 - 04:00
    // The day before: 02:30 CET. On the day: 02:30 does not exist, so 03:00 CEST.
    EXPECT_EQ(NextRuns(s, Utc(2024, 3, 30, 0, 0), 5),
              (std::vector<std::time_t>{Utc(2024, 3, 30, 1, 30), Utc(2024, 3, 30, 2, 0),
                                        Utc(2024, 3, 30, 2, 30), Utc(2024, 3, 31, 1, 0),
                                        Utc(2024, 3, 31, 1, 30)}));
    EXPECT_FALSE(s.IsActive(Utc(2024, 3, 31, 0, 59)));
    EXPECT_TRUE(s.IsActive(Utc(2024, 3, 31, 1, 0)));
}

TEST_F(BerlinRuns, AWindowInsideTheSkippedHourHasNoRuns) {
    const CSchedConv s = Local(5, 1, 1, 125, 170);  // Sundays 02:05 - 02:50
    std::time_t next = 0;
    ASSERT_TRUE(s.GetNextRun(Utc(2024, 3, 30, 0, 0), next));
    EXPECT_EQ(next, Utc(2024, 4, 7, 0, 5));  // a week later, 02:05 CEST
    EXPECT_FALSE(s.IsActive(Utc(2024, 3, 31, 1, 0)));
}

TEST_F(BerlinRuns, AnAmbiguousOpeningTakesTheFirstOccurrence) {
    const CSchedConv s = Local(30, 1, 1, 150, 180);  // Sundays 02:30 - 03:00
    // Opens at 02:30 CEST, closes at 03:00 CET: 90 minutes of elapsed time.
    EXPECT_EQ(NextRuns(s, Utc(2024, 10, 27, 0, 0), 4),
              (std::vector<std::time_t>{Utc(2024, 10, 27, 0, 30), Utc(2024, 10, 27, 1, 0),
                                        Utc(2024, 10, 27, 1, 30), Utc(2024, 11, 3, 1, 30)}));
}

TEST_F(BerlinRuns, RunsStepByElapsedTimeAcrossAChange) {
    const CSchedConv s = Local(90, 1, 1, 0, 360);  // Sundays 00:00 - 06:00
    // Autumn: 00:00 CEST to 06:00 CET is seven hours.
    EXPECT_EQ(NextRuns(s, Utc(2024, 10, 26, 12, 0), 5),
              (std::vector<std::time_t>{Utc(2024, 10, 26, 22, 0), Utc(2024, 10, 26, 23, 30),
                                        Utc(2024, 10, 27, 1, 0), Utc(2024, 10, 27, 2, 30),
                                        Utc(2024, 10, 27, 4, 0)}));
    // Spring: 00:00 CET to 06:00 CEST is five hours.
    EXPECT_EQ(NextRuns(s, Utc(2024, 3, 30, 12, 0), 4),
              (std::vector<std::time_t>{Utc(2024, 3, 30, 23, 0), Utc(2024, 3, 31, 0, 30),
                                        Utc(2024, 3, 31, 2, 0), Utc(2024, 3, 31, 3, 30)}));
    std::time_t prev = 0;
    ASSERT_TRUE(s.GetPrevRun(Utc(2024, 10, 27, 12, 0), prev));
    EXPECT_EQ(prev, Utc(2024, 10, 27, 4, 0));
    EXPECT_FALSE(s.IsActive(Utc(2024, 10, 27, 5, 0)));
    EXPECT_TRUE(s.IsActive(Utc(2024, 10, 27, 4, 59)));
}

TEST_F(BerlinRuns, AWholeDayWindowRunsFromMidnightToMidnightOfTheClock) {
    const CSchedConv s = Local(60, 1, 1, 480, 479);  // Sundays, all day (stored from 08:00)
    struct Day {
        std::time_t midnight, nextMidnight;
        std::size_t hours;
    };
    // Set forward: 23 hours of elapsed time. Set back: 25.
    for (const Day& day : {Day{Utc(2024, 3, 30, 23, 0), Utc(2024, 3, 31, 22, 0), 23},
                           Day{Utc(2024, 10, 26, 22, 0), Utc(2024, 10, 27, 23, 0), 25}}) {
        const std::vector<std::time_t> runs = NextRuns(s, day.midnight - 1, 26);
        ASSERT_EQ(runs.size(), 26u);
        EXPECT_EQ(runs.front(), day.midnight);
        EXPECT_EQ(runs[day.hours - 1],
                  day.midnight + static_cast<std::time_t>(day.hours - 1) * kHour);
        EXPECT_EQ(runs[day.hours], day.nextMidnight + 6 * kDay);  // the next Sunday
        EXPECT_TRUE(s.IsActive(day.nextMidnight - 1));
        EXPECT_FALSE(s.IsActive(day.nextMidnight));
    }
}

TEST_F(BerlinRuns, AWholeWeekSpanStepsByElapsedTimeThroughTheChange) {
    const CSchedConv s = Local(7, 1, 7, 0, 1440);  // all week, all day: from Monday 00:00
    // The span opens on Monday 2024-03-25 00:00 CET (23:00 UTC the day before) and closes on
    // Monday 2024-04-01 00:00 CEST (22:00 UTC), 10020 minutes later; 7-minute steps from its
    // opening, through the change at 01:00 UTC, up to 21:57 UTC.
    EXPECT_EQ(NextRuns(s, Utc(2024, 3, 31, 0, 50), 2),
              (std::vector<std::time_t>{Utc(2024, 3, 31, 0, 57), Utc(2024, 3, 31, 1, 4)}));
    EXPECT_EQ(NextRuns(s, Utc(2024, 3, 31, 21, 50), 3),
              (std::vector<std::time_t>{Utc(2024, 3, 31, 21, 57), Utc(2024, 3, 31, 22, 0),
                                        Utc(2024, 3, 31, 22, 7)}));
}

TEST_F(BerlinRuns, AWallTimeOfTheMachineIsTheInstantTheRunsTakeIt) {
    // A wall time counts the clock's seconds since 1970-01-01 00:00 as if it were UTC.
    struct Case {
        std::time_t wall, instant;
    };
    for (const Case& c : {
             Case{Utc(2024, 7, 1, 12, 0), Utc(2024, 7, 1, 10, 0)},      // CEST
             Case{Utc(2024, 3, 31, 1, 59), Utc(2024, 3, 31, 0, 59)},    // CET, before the gap
             Case{Utc(2024, 3, 31, 2, 30), Utc(2024, 3, 31, 1, 0)},     // skipped: its end
             Case{Utc(2024, 3, 31, 3, 0), Utc(2024, 3, 31, 1, 0)},      // the first after it
             Case{Utc(2024, 10, 27, 2, 30), Utc(2024, 10, 27, 0, 30)},  // twice: the first
             Case{Utc(2024, 10, 27, 3, 0), Utc(2024, 10, 27, 2, 0)},    // CET again
         }) {
        std::time_t instant = 0;
        ASSERT_TRUE(GetSchedConvLocalInstant(c.wall, instant)) << c.wall;
        EXPECT_EQ(instant, c.instant) << c.wall;
    }
    {
        // TZ is read at each call.
        const ZoneScope utc("UTC0");
        std::time_t instant = 0;
        ASSERT_TRUE(GetSchedConvLocalInstant(Utc(2024, 7, 1, 12, 0), instant));
        EXPECT_EQ(instant, Utc(2024, 7, 1, 12, 0));
    }
    // Beyond the runs' reach: refused, the output untouched.
    std::time_t untouched = 17;
    EXPECT_FALSE(GetSchedConvLocalInstant(std::int64_t{1} << 51, untouched));
    EXPECT_FALSE(GetSchedConvLocalInstant(std::numeric_limits<std::int64_t>::min(), untouched));
    EXPECT_EQ(untouched, 17);
}

TEST(LordHoweRuns, AWindowOpeningInTheSkippedHalfHourOpensWhenItEnds) {
    ExpectZoneFile("Australia/Lord_Howe");
    const ZoneScope zone("Australia/Lord_Howe");
    // 2024-10-06 02:00 LHST (+10:30) becomes 02:30 LHDT (+11), at 15:30 UTC the day before.
    const CSchedConv s = Local(60, 1, 1, 135, 240);  // Sundays 02:15 - 04:00
    EXPECT_EQ(NextRuns(s, Utc(2024, 10, 5, 0, 0), 3),
              (std::vector<std::time_t>{Utc(2024, 10, 5, 15, 30), Utc(2024, 10, 5, 16, 30),
                                        Utc(2024, 10, 12, 15, 15)}));
}

// ---------------------------------------------------------------------------------------------
// The meaning, zone aside.

TEST(Runs, FixedOffsetWindowsAreInTheScheduleZone) {
    // 08:00 - 17:00 at GMT+01:00 is 07:00 - 16:00 UTC; 2024-01-01 was a Monday.
    const CSchedConv s = Fixed(30, 2, 6, 480, 1020, 60);
    std::time_t next = 0;
    ASSERT_TRUE(s.GetNextRun(Utc(2024, 1, 1, 15, 30), next));
    EXPECT_EQ(next, Utc(2024, 1, 2, 7, 0));
    ASSERT_TRUE(s.GetNextRun(Utc(2024, 1, 5, 15, 30), next));
    EXPECT_EQ(next, Utc(2024, 1, 8, 7, 0));  // Friday evening to Monday
    std::time_t prev = 0;
    ASSERT_TRUE(s.GetPrevRun(Utc(2024, 1, 8, 7, 0), prev));
    EXPECT_EQ(prev, Utc(2024, 1, 5, 15, 30));
    EXPECT_TRUE(s.IsActive(Utc(2024, 1, 1, 7, 0)));
    EXPECT_FALSE(s.IsActive(Utc(2024, 1, 1, 16, 0)));  // the close is not in the window
}

TEST(Runs, WindowsAcrossMidnight) {
    // Saturday 22:00 - 06:00 closes on Sunday (2024-01-06 was a Saturday).
    const CSchedConv night = Fixed(120, 7, 7, 1320, 360, 0);
    EXPECT_EQ(NextRuns(night, Utc(2024, 1, 6, 0, 0), 5),
              (std::vector<std::time_t>{Utc(2024, 1, 6, 22, 0), Utc(2024, 1, 7, 0, 0),
                                        Utc(2024, 1, 7, 2, 0), Utc(2024, 1, 7, 4, 0),
                                        Utc(2024, 1, 13, 22, 0)}));
}

// Every spelling of a window, on Tuesdays (2024-01-02) at GMT+01:00: where it opens, in minutes
// after the Tuesday's midnight, and how long it lasts.
TEST(Runs, EachSpellingOfAWindowOpensAndLastsAsItsTextReads) {
    struct Case {
        int startMin, endMin;
        int open, length;
    };
    const Case cases[] = {
        {0, 1440, 0, 1440},        // all day as read from text
        {0, 0, 0, 1440},           // all day
        {0, 1439, 0, 1440},        // all day
        {480, 480, 0, 1440},       // all day, stored from 08:00: still midnight to midnight
        {480, 479, 0, 1440},       // all day
        {1, 0, 0, 1440},           // all day
        {1440, 0, 1440, 1440},     // 24:00 - 00:00: Wednesday, the whole day
        {1440, 1440, 1440, 1440},  // 24:00 - 24:00
        {1440, 1439, 1440, 1439},  // 24:00 - 23:59
        {1440, 60, 1440, 60},      // 24:00 - 01:00
        {480, 1020, 480, 540},
        {1320, 360, 1320, 480},  // across midnight
        {0, 1, 0, 1},
        {1439, 1440, 1439, 1},
    };
    const std::time_t tuesday = Utc(2024, 1, 1, 23, 0);  // 00:00 at GMT+01:00
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startMin) + " - " + std::to_string(c.endMin));
        const CSchedConv s = Fixed(10080, 3, 3, c.startMin, c.endMin, 60);
        const std::time_t open = tuesday + c.open * kMinute;
        const std::time_t close = open + c.length * kMinute;
        EXPECT_EQ(NextRuns(s, tuesday - kDay, 2),
                  (std::vector<std::time_t>{open, open + 7 * kDay}));
        std::time_t prev = 0;
        ASSERT_TRUE(s.GetPrevRun(open + 7 * kDay, prev));
        EXPECT_EQ(prev, open);
        EXPECT_FALSE(s.IsActive(open - 1));
        EXPECT_TRUE(s.IsActive(open));
        EXPECT_TRUE(s.IsActive(close - 1));
        EXPECT_FALSE(s.IsActive(close));
    }
}

TEST(Runs, AWeekIntervalRunsOnlyAtEachOpening) {
    const CSchedConv s = Fixed(10080, 1, 7, 600, 540, 0);  // all week, 10:00 - 09:00
    EXPECT_EQ(NextRuns(s, Utc(2024, 1, 1, 10, 0), 2),
              (std::vector<std::time_t>{Utc(2024, 1, 2, 10, 0), Utc(2024, 1, 3, 10, 0)}));
}

TEST(Runs, WholeDaysOfTheRangeRunAsOneSpan) {
    // 2024-01-01 was a Monday.
    struct Case {
        const char* text;
        std::time_t from;
        std::vector<std::time_t> runs;
    };
    const Case cases[] = {
        // No break at midnight: Monday 23:55, then Tuesday 00:02.
        {"Every 7 minute(s), Mon - Fri, all day, GMT+00:00",
         Utc(2024, 1, 1, 23, 50),
         {Utc(2024, 1, 1, 23, 55), Utc(2024, 1, 2, 0, 2)}},
        // The span closes at Saturday 00:00 (the last run 23:56, 7196 minutes after Monday
        // 00:00); the next opens on Monday.
        {"Every 7 minute(s), Mon - Fri, all day, GMT+00:00",
         Utc(2024, 1, 5, 23, 50),
         {Utc(2024, 1, 5, 23, 56), Utc(2024, 1, 8, 0, 0), Utc(2024, 1, 8, 0, 7)}},
        // The whole week reads back as Monday to Sunday: a span from each Monday 00:00.
        {"Every 7 minute(s), all week, all day, GMT+00:00",
         Utc(2024, 1, 7, 23, 50),
         {Utc(2024, 1, 7, 23, 53), Utc(2024, 1, 8, 0, 0)}},
        {"Every 48 hour(s), Mon - Fri, all day, GMT+00:00",
         Utc(2024, 1, 1, 0, 0) - 1,
         {Utc(2024, 1, 1, 0, 0), Utc(2024, 1, 3, 0, 0), Utc(2024, 1, 5, 0, 0),
          Utc(2024, 1, 8, 0, 0)}},
        {"Every 48 hour(s), all week, all day, GMT+00:00",
         Utc(2024, 1, 1, 0, 0) - 1,
         {Utc(2024, 1, 1, 0, 0), Utc(2024, 1, 3, 0, 0), Utc(2024, 1, 5, 0, 0),
          Utc(2024, 1, 7, 0, 0), Utc(2024, 1, 8, 0, 0)}},
        // Longer than its span: once a span, at its opening.
        {"Every 168 hour(s), Mon - Fri, all day, GMT+00:00",
         Utc(2024, 1, 1, 0, 0),
         {Utc(2024, 1, 8, 0, 0), Utc(2024, 1, 15, 0, 0)}},
        // Across the end of the week: Friday 00:00 to Tuesday 00:00, at GMT+02:00.
        {"Every 25 hour(s), Fri - Mon, all day, GMT+02:00",
         Utc(2024, 1, 4, 0, 0),
         {Utc(2024, 1, 4, 22, 0), Utc(2024, 1, 5, 23, 0), Utc(2024, 1, 7, 0, 0),
          Utc(2024, 1, 8, 1, 0), Utc(2024, 1, 11, 22, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CSchedConv s(c.text);
        ASSERT_TRUE(s.IsValid());
        EXPECT_EQ(NextRuns(s, c.from, static_cast<int>(c.runs.size())), c.runs);
        std::time_t prev = 0;
        ASSERT_TRUE(s.GetPrevRun(c.runs.back(), prev));
        EXPECT_EQ(prev, c.runs[c.runs.size() - 2]);
    }
    // Open from Monday 00:00 to Saturday 00:00, through the nights.
    const CSchedConv week("Every 10080 minute(s), Mon - Fri, all day, GMT+00:00");
    EXPECT_FALSE(week.IsActive(Utc(2024, 1, 1, 0, 0) - 1));
    EXPECT_TRUE(week.IsActive(Utc(2024, 1, 1, 0, 0)));
    EXPECT_TRUE(week.IsActive(Utc(2024, 1, 3, 0, 0)));
    EXPECT_TRUE(week.IsActive(Utc(2024, 1, 6, 0, 0) - 1));
    EXPECT_FALSE(week.IsActive(Utc(2024, 1, 6, 0, 0)));
}

// The span shape a host reads: where each opens, how long it lasts, its runs and the last.
TEST(Spans, TheShapeOfEachKindOfSpan) {
    struct Case {
        const char* text;
        int firstDay, openingDays, openMin, lengthMin, runs, lastRunMin;
    };
    const Case cases[] = {
        {"Every 1 hour(s), Mon - Fri, 08:00 - 17:00", 2, 5, 480, 540, 9, 480},
        {"Every 25 minute(s), Sat - Sun, 22:00 - 02:00", 7, 2, 1320, 240, 10, 225},
        {"Every 5 minute(s), Tue, 24:00 - 00:00", 3, 1, 1440, 1440, 288, 1435},
        {"Every 7 minute(s), Mon - Fri, all day", 2, 1, 0, 7200, 1029, 7196},
        {"Every 48 hour(s), all week, all day", 2, 1, 0, 10080, 4, 8640},
        {"Every 168 hour(s), Fri - Mon, all day", 6, 1, 0, 5760, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CSchedConvSpans spans;
        ASSERT_TRUE(GetSchedConvSpans(CSchedConv(c.text), spans));
        EXPECT_EQ(spans.m_FirstDay, c.firstDay);
        EXPECT_EQ(spans.m_OpeningDays, c.openingDays);
        EXPECT_EQ(spans.m_OpenMin, c.openMin);
        EXPECT_EQ(spans.m_LengthMin, c.lengthMin);
        EXPECT_EQ(spans.m_Runs, c.runs);
        EXPECT_EQ(spans.m_LastRunMin, c.lastRunMin);
    }
    // A whole week stored from Sunday reads back from Monday, and so opens there.
    CSchedConvSpans spans;
    ASSERT_TRUE(GetSchedConvSpans(Fixed(60, 1, 7, 0, 0, 0), spans));
    EXPECT_EQ(spans.m_FirstDay, scMonday);
    CSchedConvSpans untouched;
    untouched.m_Runs = 42;
    EXPECT_FALSE(GetSchedConvSpans(CSchedConv(), untouched));
    EXPECT_EQ(untouched.m_Runs, 42);
}

TEST(Spans, WhereATextHoldsItsInterval) {
    std::size_t offset = 99;
    std::size_t length = 99;
    ASSERT_TRUE(FindSchedConvInterval("  Every 48 hour(s) , Mon - Fri, all day", offset, length));
    EXPECT_EQ(offset, 2u);
    EXPECT_EQ(length, 16u);  // "Every 48 hour(s)", without the blanks
    EXPECT_FALSE(FindSchedConvInterval("Every 48 hour(s)", offset, length));
    EXPECT_FALSE(FindSchedConvInterval(nullptr, offset, length));
    EXPECT_EQ(offset, 2u);
}

// A random valid record, its window often one of the spellings of "all day" or of 24:00.
CSchedConv RandomRecord(std::mt19937& random, bool gmtTime) {
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int x = pick(0, 1440);
    const std::pair<int, int> windows[] = {
        {0, 1440},
        {1440, 0},
        {0, 0},
        {1440, 1440},
        {x, (x + 1439) % 1440},
        {x, x},
        {1440, 1439},
        {0, 1439},
        {x, 1440},
        {1440, x},
        {x, x == 0 ? 0 : x - 1},
        {pick(0, 1440), pick(0, 1440)},
    };
    const auto window = windows[pick(0, 11)];
    static const int kFreqs[] = {1, 7, 60, 90, 1439, 1440, 1441, 2880, 7200, 7201, 10080};
    const int freq = pick(0, 1) ? kFreqs[pick(0, 10)] : pick(1, 10080);
    return CSchedConv(freq, Day(pick(1, 7)), Day(pick(1, 7)), window.first, window.second, gmtTime,
                      gmtTime ? pick(-720, 780) : 0, 0);
}

std::string Fields(const CSchedConv& s) {
    int freq = 0;
    scWeekDay startDay{};
    scWeekDay endDay{};
    int startMin = 0;
    int endMin = 0;
    s.GetSchedule(freq, startDay, endDay, startMin, endMin, false);
    return std::to_string(freq) + " " + std::to_string(startDay) + "-" + std::to_string(endDay) +
           " " + std::to_string(startMin) + "-" + std::to_string(endMin) + " GMT " +
           std::to_string(s.GetGMT_Min());
}

// Storing a record as text and reading it back never changes when it runs, and every valid
// record has runs: in fixed offsets, and in local zones around their changes of the clock.
TEST(Runs, ARecordRunsAsItsTextReadsBack) {
    struct ZoneDays {
        const char* zone;
        std::time_t near;  // a change of the clock
    };
    const ZoneDays zones[] = {
        {"UTC0", Utc(2024, 6, 1, 0, 0)},
        {"Europe/Berlin", Utc(2024, 10, 27, 1, 0)},
        {"Australia/Lord_Howe", Utc(2024, 10, 5, 15, 30)},
        {"America/Havana", Utc(2024, 11, 3, 5, 0)},
        {"AAA0BBB,J100/0,J101/0", Utc(2024, 4, 9, 0, 0)},
    };
    std::mt19937 random(1313);
    for (const ZoneDays& zone : zones) {
        if (zone.zone[0] != 'A' && std::string(zone.zone) != "UTC0") {
            ExpectZoneFile(zone.zone);
        }
        const ZoneScope scope(zone.zone);
        std::uniform_int_distribution<std::int64_t> instant(zone.near - 9 * kDay,
                                                            zone.near + 9 * kDay);
        for (int i = 0; i < 1000; ++i) {
            const CSchedConv record = RandomRecord(random, i % 2 == 0);
            std::string text;
            record.GetString(text);
            CSchedConv back;
            SCOPED_TRACE(std::string(zone.zone) + ": " + Fields(record) + " as \"" + text + "\"");
            ASSERT_EQ(back.SetString(text.c_str()), 0);
            for (int j = 0; j < 20; ++j) {
                const std::time_t at = instant(random);
                SCOPED_TRACE(at);
                std::time_t expected = 0;
                std::time_t got = 0;
                ASSERT_TRUE(record.GetNextRun(at, expected));
                ASSERT_TRUE(back.GetNextRun(at, got));
                ASSERT_EQ(got, expected);
                ASSERT_TRUE(record.GetPrevRun(at, expected));
                ASSERT_TRUE(back.GetPrevRun(at, got));
                ASSERT_EQ(got, expected);
                ASSERT_EQ(back.IsActive(at), record.IsActive(at));
                // Just before and at a run, where a shifted window would first differ.
                ASSERT_EQ(back.IsActive(expected), record.IsActive(expected));
                ASSERT_EQ(back.IsActive(expected - 1), record.IsActive(expected - 1));
            }
        }
    }
}

TEST(Runs, InvalidRecordsHaveNoRuns) {
    const CSchedConv cases[] = {
        CSchedConv(),                  // unset
        Fixed(0, 1, 7, 0, 1440, 0),    // interval below 1
        Fixed(5, 0, 7, 0, 1440, 0),    // day 0
        Fixed(5, 1, 7, 0, 1441, 0),    // end after 24:00
        Fixed(5, 1, 7, 0, 1440, 781),  // offset beyond GMT+13:00
        CSchedConv(5, Day(1), Day(7), 0, 1440, true, scNoOffset, 0),
    };
    for (const CSchedConv& s : cases) {
        std::time_t t = 42;
        EXPECT_FALSE(s.GetNextRun(Utc(2024, 1, 1, 0, 0), t));
        EXPECT_FALSE(s.GetPrevRun(Utc(2024, 1, 1, 0, 0), t));
        EXPECT_FALSE(s.IsActive(Utc(2024, 1, 1, 0, 0)));
        EXPECT_EQ(t, 42);
    }
}

TEST(Runs, FarAwayTimes) {
    ExpectZoneFile("Europe/Berlin");
    const ZoneScope zone("Europe/Berlin");
    const CSchedConv fixed = Fixed(60, 1, 7, 0, 1440, 0);
    const CSchedConv local = Local(60, 1, 7, 0, 1440);
    // Years 10000 and -10000 still convert.
    for (const std::time_t t : {std::time_t{253402300800}, std::time_t{-377705116800}}) {
        for (const CSchedConv* s : {&fixed, &local}) {
            std::time_t next = 0;
            std::time_t prev = 0;
            ASSERT_TRUE(s->GetNextRun(t, next));
            ASSERT_TRUE(s->GetPrevRun(t, prev));
            EXPECT_GT(next, t);
            EXPECT_LE(next - t, kHour);
            EXPECT_LT(prev, t);
            EXPECT_LE(t - prev, kHour);
            EXPECT_TRUE(s->IsActive(t));
        }
    }
    // The ends of the range give no answer and leave the output alone.
    for (const std::time_t t :
         {std::numeric_limits<std::time_t>::max(), std::numeric_limits<std::time_t>::min()}) {
        for (const CSchedConv* s : {&fixed, &local}) {
            std::time_t out = 42;
            EXPECT_FALSE(s->GetNextRun(t, out));
            EXPECT_FALSE(s->GetPrevRun(t, out));
            EXPECT_FALSE(s->IsActive(t));
            EXPECT_EQ(out, 42);
        }
    }
}

// At the ends of the range (2^50 s from the epoch) a run one operation gives is a run for the
// other two; one whose neighbouring instant lies beyond is no run. Every-minute runs fall at
// 2^50 - 4 and 2^50 + 56, and at -2^50 + 4 and -2^50 - 56.
TEST(Runs, AtTheEndsOfTheRangeEveryRunGivenIsARunForAllThree) {
    const ZoneScope zone("UTC0");
    constexpr std::time_t kLastRun = 1125899906842620;
    constexpr std::time_t kFirstRun = -1125899906842620;
    for (const CSchedConv& s : {Fixed(1, 1, 7, 0, 1440, 0), Local(1, 1, 7, 0, 1440)}) {
        std::time_t run = 0;
        ASSERT_TRUE(s.GetNextRun(kLastRun - 1, run));
        EXPECT_EQ(run, kLastRun);
        EXPECT_TRUE(s.IsActive(kLastRun));
        ASSERT_TRUE(s.GetPrevRun(kLastRun + 1, run));
        EXPECT_EQ(run, kLastRun);
        ASSERT_TRUE(s.GetPrevRun(kFirstRun + 1, run));
        EXPECT_EQ(run, kFirstRun);
        EXPECT_TRUE(s.IsActive(kFirstRun));
        ASSERT_TRUE(s.GetNextRun(kFirstRun - 1, run));
        EXPECT_EQ(run, kFirstRun);

        run = 42;
        EXPECT_FALSE(s.GetNextRun(kLastRun, run));
        EXPECT_FALSE(s.GetNextRun(kLastRun + 3, run));  // 2^50 - 1
        EXPECT_FALSE(s.GetPrevRun(kFirstRun, run));
        EXPECT_FALSE(s.GetPrevRun(kFirstRun - 3, run));  // -2^50 + 1
        EXPECT_EQ(run, 42);
    }
}

// Where the C library and the zone database both can say, the machine's zone and the same
// zone by name give the same runs: a local schedule under TZ=Europe/Berlin and its text with
// ", Europe/Berlin".
TEST(Runs, AMachineZoneScheduleRunsAsTheSameTextWithTheZonesName) {
    ExpectZoneFile("Europe/Berlin");
    const ZoneScope zone("Europe/Berlin");
    std::mt19937 random(31);
    const std::time_t starts[] = {Utc(2024, 3, 30, 0, 0), Utc(2024, 10, 26, 0, 0),
                                  Utc(1980, 4, 5, 0, 0), Utc(2150, 10, 24, 0, 0)};
    for (int i = 0; i < 200; ++i) {
        const CSchedConv local = RecordOf(RandomSchedule(random, false));
        std::string text;
        local.GetString(text);
        text += ", Europe/Berlin";
        CSchedConv named;
        ASSERT_EQ(named.SetString(text.c_str()), 0) << text;
        SCOPED_TRACE(text);
        for (const std::time_t start : starts) {
            ASSERT_EQ(NextRuns(local, start, 60), NextRuns(named, start, 60));
            for (std::time_t t = start; t < start + 3 * kDay; t += 37 * kMinute) {
                std::time_t a = 0, b = 0;
                ASSERT_EQ(local.GetPrevRun(t, a), named.GetPrevRun(t, b));
                ASSERT_EQ(a, b);
                ASSERT_EQ(local.IsActive(t), named.IsActive(t));
            }
        }
    }
}

TEST(Runs, ALocalScheduleFollowsAChangeOfTZ) {
    ExpectZoneFile("Asia/Kolkata");
    const CSchedConv s = Local(60, 1, 7, 0, 1440);
    std::time_t next = 0;
    {
        const ZoneScope zone("UTC0");
        ASSERT_TRUE(s.GetNextRun(Utc(2024, 1, 1, 0, 10), next));
        EXPECT_EQ(next, Utc(2024, 1, 1, 1, 0));
    }
    const ZoneScope zone("Asia/Kolkata");  // +05:30
    ASSERT_TRUE(s.GetNextRun(Utc(2024, 1, 1, 0, 10), next));
    EXPECT_EQ(next, Utc(2024, 1, 1, 0, 30));
}

}  // namespace

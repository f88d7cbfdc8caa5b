// Fuzz target: any record (invalid ones included) exported in each format at any instant of
// time_t, in the machine's zone given by a fuzz-chosen TZ (a zone of the database or a POSIX
// rule), or in a named zone of the record's own. Export refuses exactly the invalid records;
// cron and systemd rules marked exact, read back, run at the schedule's runs of the week after
// the instant wherever the clock they run in keeps one offset over that week.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <schedconv/Interop.h>
#include <schedconv/SchedConv.h>

#include "FuzzSupport.h"
#include "interop/CronReader.h"
#include "interop/SystemdReader.h"
#include "interop/WeekRuns.h"

namespace {

namespace si = schedconv::interop;

constexpr std::time_t kHour = 3600;
constexpr std::time_t kLimit = std::time_t{1} << 50;
constexpr std::time_t kCLibraryReach = std::time_t{1} << 41;  // some 70,000 years
constexpr std::time_t kWeek = 7 * 86400;
constexpr std::size_t kMaxRule = 96;

// Zones of the database with changes of every kind: by an hour, by half an hour, a skipped
// day, offsets of quarter hours, none at all.
const char* const kZoneNames[] = {"Europe/Berlin",    "Australia/Lord_Howe", "Pacific/Apia",
                                  "America/St_Johns", "Asia/Kathmandu",      "UTC",
                                  "Antarctica/Troll", "America/Sao_Paulo"};
// Names of the zone's times in POSIX rules. They come from this list, because the C library
// keeps every name it has read for the life of the process and looks through all of them at
// each conversion: names without end would slow each input down more than the one before.
const char* const kTimeNames[] = {"AAA", "BBB", "<+0545>", "<-03>", "CET", "CEST", "<+13>", "XYZW"};

// A zone of the database, or a POSIX rule: a name from the list, then the fuzzer's offsets,
// dates and times (digits, signs, colons, commas, dots, slashes, J and M), in which the first
// D stands for the name of daylight time.
std::string ZoneOf(std::uint8_t kind, std::uint8_t names, const std::string& text) {
    if (kind % 4 == 0) {
        return kZoneNames[kind / 4 % 8];
    }
    std::string tz = kTimeNames[names % 8];
    bool daylightNamed = false;
    for (const char c : text) {
        if (c == 'D' && !daylightNamed) {
            tz += kTimeNames[names / 8 % 8];
            daylightNamed = true;
        } else if ((c >= '0' && c <= '9') || std::strchr("+-:,./JM", c) != nullptr) {
            tz += c;
        }
    }
    return tz;
}

// The offset east of UTC at the instant; false where the C library cannot say.
bool EastAt(std::time_t instant, std::time_t& east) {
    std::tm local{};
    if (localtime_r(&instant, &local) == nullptr) {
        return false;
    }
    east = local.tm_gmtoff;
    return true;
}

// One offset at every hour from a day before `from` to a day after the week.
bool OneOffsetOver(std::time_t from, std::time_t& east) {
    if (!EastAt(from, east)) {
        return false;
    }
    for (std::time_t t = from - 86400; t <= from + kWeek + 86400; t += kHour / 2) {
        std::time_t other = 0;
        if (!EastAt(t, other) || other != east) {
            return false;
        }
    }
    return true;
}

int WeekMinuteOf(std::time_t wall) {
    // 1970-01-01 was a Thursday: four days after the week's minute 0 (Sunday 00:00).
    const std::time_t minutes = (wall / 60 + 4 * 1440) % si::kMinutesPerWeek;
    return static_cast<int>(minutes < 0 ? minutes + si::kMinutesPerWeek : minutes);
}

// The rule as the readers of one rule take it: without the zone a named-zone export names
// (empty for cron's CRON_TZ= line, which names it alone, or names UTC for a fixed offset).
std::string WithoutZone(const std::string& rule, const char* zone) {
    if (rule.rfind("CRON_TZ=", 0) == 0) {
        return std::string();
    }
    if (zone == nullptr) {
        return rule;
    }
    const std::string suffix = std::string(" ") + zone;
    if (rule.size() > suffix.size() &&
        rule.compare(rule.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return rule.substr(0, rule.size() - suffix.size());
    }
    return rule;
}

void CheckExactRules(const CSchedConv& schedule, scRuleFormat format, const CSchedConvRules& rules,
                     std::time_t from) {
    si::WeekRuns ruled;
    // Rules in UTC say so to a cron daemon, as rules in a named zone name it.
    const char* zone = schedule.GetTimeZone();
    FUZZ_CHECK(format != scCronRules || rules.m_Rules.empty() ||
               rules.m_Rules.front() == (rules.m_UTC       ? std::string("CRON_TZ=UTC")
                                         : zone != nullptr ? std::string("CRON_TZ=") + zone
                                                           : rules.m_Rules.front()));
    for (const std::string& named : rules.m_Rules) {
        const std::string rule = WithoutZone(named, schedule.GetTimeZone());
        if (rule.empty()) {
            continue;
        }
        si::RuleFault fault;
        bool inUtc = false;
        FUZZ_CHECK(format == scCronRules ? si::ReadCronRule(rule, ruled, fault)
                                         : si::ReadSystemdRule(rule, ruled, inUtc, fault));
        FUZZ_CHECK(inUtc == (format == scSystemdRules && rules.m_UTC));
    }
    // Runs are given within the supported range only.
    if (from < -kLimit || from > kLimit - 2 * kWeek) {
        return;
    }
    // A named zone's offsets come from the zone library, those that the check reads from the C
    // library, which is right only within some hundred thousand years of now (beyond about the
    // year ten million it keeps summer time for ever).
    if (schedule.GetTimeZone() != nullptr && (from < -kCLibraryReach || from > kCLibraryReach)) {
        return;
    }
    std::time_t east = 0;  // rules in UTC are in its frame
    if (!rules.m_UTC && !OneOffsetOver(from, east)) {
        return;  // where the clock changes, the rules run otherwise at the change's reach only
    }
    // The whole minutes of the week after `from` and their wall minutes correspond one to one.
    si::WeekRuns runs;
    std::time_t after = from;
    std::time_t run = 0;
    while (schedule.GetNextRun(after, run) && run <= from + kWeek) {
        FUZZ_CHECK((run + east) % 60 == 0);
        FUZZ_CHECK(ruled.Has(WeekMinuteOf(run + east)));
        runs.Set(WeekMinuteOf(run + east));
        after = run;
    }
    FUZZ_CHECK(runs == ruled);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    schedconv::fuzz::InstalledLog();
    schedconv::fuzz::InputBytes in(data, size);
    const auto freq = in.Take<std::int32_t>();
    const auto startDay = in.Take<std::int32_t>();
    const auto endDay = in.Take<std::int32_t>();
    const auto startMin = in.Take<std::int32_t>();
    const auto endMin = in.Take<std::int32_t>();
    const auto gmtFlag = in.Take<std::uint8_t>();
    const auto gmtMin = in.Take<std::int32_t>();
    const auto from = in.Take<std::int64_t>();
    const auto formatByte = in.Take<std::uint8_t>();
    const auto zoneKind = in.Take<std::uint8_t>();
    const auto zoneNames = in.Take<std::uint8_t>();
    // A record in a named zone has TZ name the same zone, so that the C library reads the
    // offsets its rules run in.
    const bool named = (gmtFlag & 2U) != 0;
    const std::string tz =
        named ? kZoneNames[zoneKind % 8] : ZoneOf(zoneKind, zoneNames, in.Text(kMaxRule));
    FUZZ_CHECK(setenv("TZ", tz.c_str(), 1) == 0);
    tzset();

    CSchedConv schedule(freq, static_cast<scWeekDay>(startDay), static_cast<scWeekDay>(endDay),
                        startMin, endMin, (gmtFlag & 1U) != 0, gmtMin, 0);
    if (named) {
        schedule.SetTimeZone(tz.c_str());
    }
    // Mostly the three formats, now and then one that is none.
    const auto format =
        static_cast<scRuleFormat>(formatByte % 4 == 0 ? formatByte : formatByte % 4);
    const bool known = format == scCronRules || format == scSystemdRules || format == scRRuleRules;
    CSchedConvRules rules;
    const bool exported = ExportSchedConv(schedule, format, static_cast<std::time_t>(from), rules);
    FUZZ_CHECK(exported == (known && schedule.IsValid()));
    if (!exported) {
        FUZZ_CHECK(rules.m_Rules.empty() && !rules.m_Exact && rules.m_Note.empty());
        return 0;
    }
    FUZZ_CHECK(!rules.m_Rules.empty());
    FUZZ_CHECK(rules.m_UTC == schedule.IsGMT_Time());
    FUZZ_CHECK(rules.m_Exact == rules.m_Note.empty());
    if (rules.m_Exact && format != scRRuleRules) {
        CheckExactRules(schedule, format, rules, static_cast<std::time_t>(from));
    }
    return 0;
}

// Fuzz target: cron lines or systemd calendar events, one a line, imported as one set, in
// local time, at a fixed offset or in a zone the rules name. A schedule imported is valid, its
// text reads back as the same record, and over a week it runs exactly at the rules' minutes
// (in a named zone, of its wall clock).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include <schedconv/Interop.h>
#include <schedconv/SchedConv.h>

#include "FuzzSupport.h"
#include "interop/CronReader.h"
#include "interop/RuleZones.h"
#include "interop/SystemdReader.h"
#include "interop/WeekRuns.h"

namespace {

namespace si = schedconv::interop;

constexpr std::size_t kMaxRules = 16;
constexpr std::size_t kMaxText = 2048;
// 1970-01-04 00:00 UTC, a Sunday: minute 0 of the week's frame.
constexpr std::time_t kSunday = 3 * 86400;
constexpr std::time_t kWeek = 7 * 86400;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c != '\n') {
            lines.back() += c;
        } else if (lines.size() < kMaxRules) {
            lines.emplace_back();
        }
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The rule without the zone it names, as the readers of one rule take it: a cron rule without
// its CRON_TZ setting (empty for the setting alone), a systemd event without its zone, or
// without a name that puts it in UTC (then `inUtc` is set; cron's setting does so for the set).
std::string WithoutZone(const std::string& rule, scRuleFormat format, const std::string& zone,
                        bool& inUtc, bool& setting) {
    std::size_t begin = 0;
    while (begin < rule.size() && IsBlank(rule[begin])) {
        ++begin;
    }
    std::size_t end = rule.size();
    while (end > begin && IsBlank(rule[end - 1])) {
        --end;
    }
    std::string text = rule.substr(begin, end - begin);
    CSchedConvCronZone found;
    setting = format == scCronRules && FindSchedConvCronZone(rule, found);
    if (setting) {
        inUtc = si::KindOfRuleZone(std::string_view(rule).substr(
                    found.m_Name, found.m_NameLength)) == si::RuleZone::kUtc;
        return found.m_Rest < end ? rule.substr(found.m_Rest, end - found.m_Rest) : std::string();
    }
    const std::size_t blank = text.find_last_of(" \t");
    if (format == scSystemdRules && blank != std::string::npos) {
        const std::string last = text.substr(blank + 1);
        if ((!zone.empty() && last == zone) ||
            (last != "UTC" && si::KindOfRuleZone(last) == si::RuleZone::kUtc)) {
            inUtc = last != zone;
            text.resize(blank);
        }
    }
    return text;
}

int WeekMinuteOf(std::time_t instant) {
    const std::time_t minutes = (instant - kSunday) / 60 % (kWeek / 60);
    return static_cast<int>(minutes < 0 ? minutes + kWeek / 60 : minutes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool zoneSet = setenv("TZ", "UTC0", 1) == 0;  // local time is UTC here
    FUZZ_CHECK(zoneSet);
    schedconv::fuzz::InstalledLog();
    schedconv::fuzz::InputBytes in(data, size);
    const auto flags = in.Take<std::uint8_t>();
    const int gmtMin = in.Take<std::int16_t>();
    const scRuleFormat format = (flags & 1U) != 0 ? scSystemdRules : scCronRules;
    const bool gmtTime = (flags & 2U) != 0;
    const std::vector<std::string> rules = Lines(in.Text(kMaxText));

    CSchedConv schedule;
    CSchedConvImportResult result;
    if (ImportSchedConv(rules, format, gmtTime, gmtMin, schedule, result) != 0) {
        FUZZ_CHECK(result.m_Status != scImportOK);
        FUZZ_CHECK(!result.m_Reason.empty());
        FUZZ_CHECK(result.m_Rule < rules.size() || rules.empty());
        return 0;
    }
    FUZZ_CHECK(schedule.IsValid());
    // Inexact says where; exact says nothing more.
    FUZZ_CHECK(result.m_Exact == result.m_Note.empty());

    std::string text;
    schedule.GetString(text);
    CSchedConv back;
    FUZZ_CHECK(back.SetString(text.c_str()) == 0);
    FUZZ_CHECK(back.GetFreq() == schedule.GetFreq());
    FUZZ_CHECK(back.GetStartDay(false) == schedule.GetStartDay(false));
    FUZZ_CHECK(back.GetEndDay(false) == schedule.GetEndDay(false));
    FUZZ_CHECK(back.GetStartMin(false) == schedule.GetStartMin(false));
    FUZZ_CHECK(back.GetEndMin(false) == schedule.GetEndMin(false));
    FUZZ_CHECK(back.IsGMT_Time() == schedule.IsGMT_Time());
    FUZZ_CHECK(back.GetGMT_Min() == schedule.GetGMT_Min());
    const char* zoneName = schedule.GetTimeZone();
    const char* backZone = back.GetTimeZone();
    FUZZ_CHECK((zoneName == nullptr) == (backZone == nullptr));
    FUZZ_CHECK(zoneName == nullptr || std::string(zoneName) == backZone);
    const std::string zone = zoneName != nullptr ? zoneName : "";
    // A named zone's wall clock is UTC's here, with the zone taken off.
    CSchedConv wallSchedule = schedule;
    if (!zone.empty()) {
        wallSchedule.SetTimeZone(nullptr);
    }

    // The rules' minutes, each rule read alone: in the schedule's wall clock, or in UTC for
    // events that end in UTC.
    si::WeekRuns wall;
    si::WeekRuns utc;
    bool setInUtc = false;
    std::vector<std::string> unzoned;
    std::vector<bool> unzonedInUtc;
    for (const std::string& given : rules) {
        bool named = false;
        bool setting = false;
        const std::string rule = WithoutZone(given, format, zone, named, setting);
        setInUtc = setInUtc || (named && setting);
        if (setting && rule.empty()) {
            continue;
        }
        unzoned.push_back(rule);
        unzonedInUtc.push_back(named);
    }
    for (std::size_t i = 0; i < unzoned.size(); ++i) {
        si::RuleFault fault;
        bool inUtc = false;
        si::WeekRuns own;
        FUZZ_CHECK(format == scCronRules ? si::ReadCronRule(unzoned[i], own, fault)
                                         : si::ReadSystemdRule(unzoned[i], own, inUtc, fault));
        (inUtc || unzonedInUtc[i] || setInUtc ? utc : wall) |= own;
    }
    const std::time_t east = schedule.IsGMT_Time() ? schedule.GetGMT_Min() * std::time_t{60} : 0;
    // A run at every minute of the week that a rule names, and at no other.
    std::time_t after = kSunday - 1;
    std::time_t run = 0;
    si::WeekRuns runs;
    int count = 0;
    while (wallSchedule.GetNextRun(after, run) && run < kSunday + kWeek) {
        FUZZ_CHECK(run % 60 == 0);
        const int minute = WeekMinuteOf(run);
        FUZZ_CHECK(wall.Has(WeekMinuteOf(run + east)) || utc.Has(minute));
        runs.Set(minute);
        ++count;
        after = run;
    }
    int named = 0;
    for (int minute = 0; minute < si::kMinutesPerWeek; ++minute) {
        const bool ruled =
            wall.Has(WeekMinuteOf(kSunday + minute * std::time_t{60} + east)) || utc.Has(minute);
        FUZZ_CHECK(ruled == runs.Has(minute));
        named += ruled ? 1 : 0;
    }
    FUZZ_CHECK(named == count);
    return 0;
}

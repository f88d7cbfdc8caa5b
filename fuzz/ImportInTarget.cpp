// Fuzz target: cron lines or systemd calendar events, one a line, imported as one set, in
// local time, at a fixed offset or in a zone the rules name. A schedule imported is valid, its
// text reads back as the same record, and over a week it runs exactly at the rules' minutes
// (in a named zone, of its wall clock).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <schedconv/Interop.h>
#include <schedconv/SchedConv.h>

#include "FuzzSupport.h"
#include "interop/CronReader.h"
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
// its CRON_TZ= assignment (empty for the assignment alone), a systemd event without its zone.
std::string WithoutZone(const std::string& rule, scRuleFormat format, const std::string& zone) {
    std::size_t begin = 0;
    while (begin < rule.size() && IsBlank(rule[begin])) {
        ++begin;
    }
    std::size_t end = rule.size();
    while (end > begin && IsBlank(rule[end - 1])) {
        --end;
    }
    std::string text = rule.substr(begin, end - begin);
    if (format == scCronRules && text.rfind("CRON_TZ=", 0) == 0) {
        std::size_t at = text.find_first_of(" \t");
        while (at != std::string::npos && at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        return at == std::string::npos ? std::string() : text.substr(at);
    }
    if (format == scSystemdRules && text.size() > zone.size() &&
        text.compare(text.size() - zone.size(), zone.size(), zone) == 0 &&
        IsBlank(text[text.size() - zone.size() - 1])) {
        text.resize(text.size() - zone.size() - 1);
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
    for (const std::string& given : rules) {
        const std::string rule = zone.empty() ? given : WithoutZone(given, format, zone);
        if (!zone.empty() && rule.empty()) {
            continue;
        }
        si::RuleFault fault;
        bool inUtc = false;
        si::WeekRuns own;
        FUZZ_CHECK(format == scCronRules ? si::ReadCronRule(rule, own, fault)
                                         : si::ReadSystemdRule(rule, own, inUtc, fault));
        (inUtc ? utc : wall) |= own;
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

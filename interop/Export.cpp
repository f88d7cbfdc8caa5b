// Export of a schedule's runs as rules of the systems that run jobs: the week's runs in the
// rules' frame, grouped into products, written in the format; for a local-time schedule the
// zone's clock changes are checked against the rules.
#include <schedconv/Interop.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <schedconv/Calendar.h>

#include "interop/ClockChanges.h"
#include "interop/InstantText.h"
#include "interop/RuleWriters.h"
#include "interop/ScheduleWeek.h"
#include "interop/WeekProducts.h"
#include "platform/LocalZone.h"
#include "platform/NamedZone.h"

namespace interop = schedconv::interop;

namespace {

using schedconv::calendar::kSecondsPerMinute;

// DTSTART: a run at or before `from` (the last one), so that it is an instance of the set.
bool RuleSetStart(const CSchedConv& schedule, std::time_t from, std::int64_t& wall) {
    std::time_t start = from;
    std::time_t run = 0;
    // None before: the first run after `from` is as good a start.
    const bool before =
        from < std::numeric_limits<std::time_t>::max() && schedule.GetPrevRun(from + 1, run);
    if (before || schedule.GetNextRun(from, run)) {
        start = run;
    }
    if (schedule.IsGMT_Time()) {
        wall = start;
        return true;
    }
    if (const char* name = schedule.GetTimeZone()) {
        const schedconv::platform::NamedZone* named = schedconv::platform::NamedZoneOf(
            schedconv::platform::FindNamedZone(name, std::strlen(name)));
        return named != nullptr && named->ToWall(start, wall);
    }
    schedconv::platform::LocalZone zone;
    return zone.ToWall(start, wall);
}

// Names the zone the rules are written in, each format its own way.
void NameZone(scRuleFormat format, const char* zone, std::vector<std::string>& rules) {
    switch (format) {
        case scCronRules: {
            // Built anew with the zone's line first rather than by an insert at the front:
            // the fuzzing runtime brings its own unchecked copy of that insert, which the
            // sanitized vector checks then report as an overflow.
            std::vector<std::string> named;
            named.reserve(rules.size() + 1);
            named.push_back(std::string("CRON_TZ=") + zone);
            for (std::string& rule : rules) {
                named.push_back(std::move(rule));
            }
            rules = std::move(named);
            break;
        }
        case scSystemdRules:
            for (std::string& rule : rules) {
                rule += ' ';
                rule += zone;
            }
            break;
        case scRRuleRules: {
            // "DTSTART:<local>" becomes "DTSTART;TZID=<zone>:<local>".
            std::string& dtstart = rules.front();
            dtstart.insert(dtstart.find(':'), std::string(";TZID=") + zone);
            break;
        }
    }
}

}  // namespace

bool ExportSchedConv(const CSchedConv& schedule, scRuleFormat format, std::time_t from,
                     CSchedConvRules& rules) {
    rules.m_Rules.clear();
    rules.m_UTC = false;
    rules.m_Exact = false;
    rules.m_Note.clear();
    if (!schedule.IsValid() ||
        (format != scCronRules && format != scSystemdRules && format != scRRuleRules)) {
        return false;
    }
    const bool utc = schedule.IsGMT_Time();
    interop::WeekRuns week;
    interop::FillScheduleWeek(schedule, utc ? schedule.GetGMT_Min() : 0, week);
    interop::WeekProducts products;
    interop::GroupWeekRuns(week, products);
    rules.m_UTC = utc;
    rules.m_Exact = true;
    rules.m_Rules.reserve(static_cast<std::size_t>(products.count) + 1);  // and a DTSTART
    switch (format) {
        case scCronRules:
            interop::WriteCronRules(products, rules.m_Rules);
            break;
        case scSystemdRules:
            interop::WriteSystemdRules(products, utc, rules.m_Rules);
            break;
        case scRRuleRules: {
            std::int64_t start = 0;
            if (!RuleSetStart(schedule, from, start)) {
                start = from;
                rules.m_Exact = false;
                rules.m_Note = "The local zone cannot be read at the start instant.";
            }
            start -= start % kSecondsPerMinute;
            if (!interop::IsWritableYear(start)) {
                rules.m_Exact = false;
                rules.m_Note = "DTSTART cannot be written outside the years 0001 to 9999.";
                start = 0;
            }
            interop::WriteRRuleRules(products, utc, start, rules.m_Rules);
            break;
        }
    }
    const char* zone = schedule.GetTimeZone();
    if (zone != nullptr) {
        NameZone(format, zone, rules.m_Rules);
    } else if (utc && format == scCronRules) {
        // Rules in UTC say so, or a daemon runs them in its machine's zone.
        NameZone(format, "UTC", rules.m_Rules);
    }
    if (utc || !rules.m_Exact) {
        return true;
    }
    // A cron daemon that honours CRON_TZ= runs the zone's wall times as they occur: none in a
    // gap, both of a repeated time.
    const interop::SkippedTime skipped = format == scSystemdRules ? interop::SkippedTime::kDropped
                                         : format == scCronRules && zone != nullptr
                                             ? interop::SkippedTime::kDroppedRepeatedTwice
                                             : interop::SkippedTime::kMovedLater;
    rules.m_Exact = interop::RunsAlikeThroughChanges(schedule, week, skipped, from, rules.m_Note);
    return true;
}

// Import of cron lines and systemd calendar events as one schedule: the rules are read into
// their runs in a week, and the one schedule with exactly those runs is found.
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <schedconv/Interop.h>

#include "interop/ClockChanges.h"
#include "interop/CronReader.h"
#include "interop/RuleZones.h"
#include "interop/ScheduleFit.h"
#include "interop/SystemdReader.h"
#include "interop/WeekRuns.h"
#include "schedconv/AsciiCase.h"
#include "schedconv/RecordRules.h"

namespace si = schedconv::interop;

namespace {

int Refused(CSchedConvImportResult& result, scImportStatus status, std::size_t rule,
            const si::RuleFault& fault) {
    result = CSchedConvImportResult{};
    result.m_Status = status;
    result.m_Rule = rule;
    result.m_Offset = fault.offset;
    result.m_Length = fault.length;
    result.m_Reason = fault.reason;
    return 1;
}

int RefusedSet(CSchedConvImportResult& result, std::string reason) {
    si::RuleFault fault;
    fault.reason = std::move(reason);
    return Refused(result, scImportInexpressible, 0, fault);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsUtcWord(std::string_view word) {
    return schedconv::ascii::SameIgnoringCase(word, "utc");
}

// Where a rule handed to the readers came from: its index among the rules given, where its
// text begins in that rule, and whether it named a zone that puts it in UTC.
struct RulePlace {
    std::size_t rule = 0;
    std::size_t offset = 0;
    bool utc = false;
};

// The zone the rules name, and where it was first named.
struct SetZone {
    std::string name;  // empty for none; "UTC" for cron rules in UTC
    bool utc = false;
    std::size_t rule = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The rules with the zone they name taken out: a cron CRON_TZ setting on a line of its own or
// before a rule (the set's zone), a systemd event's last word when it is a zone a schedule
// takes or one that puts the event in UTC (" UTC" itself and unknown names stay the reader's).
// Every rule that names a zone must name the same one. False, with the rule at fault and the
// name's place in it, when they name two zones or an unknown one.
bool TakeZone(const std::vector<std::string>& rules, scRuleFormat format,
              std::vector<std::string>& rest, std::vector<RulePlace>& place, SetZone& zone,
              std::size_t& rule, si::RuleFault& fault) {
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const std::string_view text = Trimmed(rules[i]);
        std::string_view named;
        std::string_view left = text;
        si::RuleZone kind = si::RuleZone::kUnknown;
        si::CronZoneSetting setting;
        if (format == scCronRules && si::FindCronZoneSetting(rules[i], setting)) {
            named = std::string_view(rules[i]).substr(setting.name, setting.nameLength);
            left = Trimmed(std::string_view(rules[i]).substr(setting.rest));
            kind = si::KindOfRuleZone(named);
            if (kind == si::RuleZone::kUnknown) {
                rule = i;
                fault.offset = setting.name;
                fault.length = named.size();
                fault.reason = si::ZoneRefusal(named) + " in CRON_TZ=";
                return false;
            }
        } else if (format == scSystemdRules) {
            const std::size_t blank = text.find_last_of(" \t");
            const std::string_view last =
                blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
            if (!last.empty() && !IsUtcWord(last)) {
                kind = si::KindOfRuleZone(last);
                if (kind != si::RuleZone::kUnknown) {
                    named = last;
                    left = Trimmed(text.substr(0, blank));
                }
            }
        }
        const bool utc = !named.empty() && kind == si::RuleZone::kUtc;
        // A systemd event in UTC is one rule in UTC; a cron setting is the set's zone.
        if (!named.empty() && !(utc && format == scSystemdRules)) {
            const std::string name = utc ? "UTC" : std::string(named);
            if (!zone.name.empty() && zone.name != name) {
                rule = i;
                fault.offset = static_cast<std::size_t>(named.data() - rules[i].data());
                fault.length = named.size();
                fault.reason = "the rules name two zones, " + zone.name + " and " +
                               std::string(named) + "; a schedule has one zone";
                return false;
            }
            if (zone.name.empty()) {
                zone.name = name;
                zone.utc = utc;
                zone.rule = i;
                zone.offset = static_cast<std::size_t>(named.data() - rules[i].data());
                zone.length = named.size();
            }
        }
        if (!(format == scCronRules && left.empty() && !named.empty())) {
            rest.emplace_back(left);
            place.push_back({i, static_cast<std::size_t>(left.data() - rules[i].data()), utc});
        }
    }
    for (RulePlace& p : place) {
        p.utc = p.utc || zone.utc;
    }
    return true;
}

// The record the fitted schedule's text reads back as, which is the one a host that stores the
// text gets again. False when the text does not read back (then the fit is not a schedule).
bool ReadBack(const si::FittedSchedule& fit, bool gmtTime, int gmtMin, const std::string& zone,
              CSchedConv& record) {
    CSchedConv fitted(fit.freq, static_cast<scWeekDay>(fit.startDay),
                      static_cast<scWeekDay>(fit.endDay), fit.startMin, fit.endMin, gmtTime,
                      gmtTime ? gmtMin : 0, 0);
    if (!zone.empty()) {
        fitted.SetTimeZone(zone.c_str());
    }
    std::string text;
    fitted.GetString(text);
    return fitted.IsValid() && record.SetString(text.c_str()) == 0 && record.IsValid();
}

}  // namespace

bool FindSchedConvCronZone(const std::string& line, CSchedConvCronZone& zone) {
    si::CronZoneSetting setting;
    if (!si::FindCronZoneSetting(line, setting)) {
        return false;
    }
    zone.m_Name = setting.name;
    zone.m_NameLength = setting.nameLength;
    zone.m_Rest = setting.rest;
    return true;
}

int ImportSchedConv(const std::vector<std::string>& rules, scRuleFormat format, bool gmtTime,
                    int gmtMin, std::time_t from, CSchedConv& schedule,
                    CSchedConvImportResult& result) {
    if (format != scCronRules && format != scSystemdRules) {
        si::RuleFault fault;
        fault.reason = "import reads cron rules and systemd calendar events only";
        return Refused(result, scImportSyntax, 0, fault);
    }
    if (gmtTime && !schedconv::rules::IsGMTInRange(gmtMin)) {
        return RefusedSet(result, "the GMT offset " + std::to_string(gmtMin) + " is outside " +
                                      std::to_string(schedconv::rules::kMinGMT) + " to " +
                                      std::to_string(schedconv::rules::kMaxGMT) + " minutes");
    }
    std::vector<std::string> unzoned;
    std::vector<RulePlace> place;
    SetZone zone;
    {
        std::size_t rule = 0;
        si::RuleFault fault;
        if (!TakeZone(rules, format, unzoned, place, zone, rule, fault)) {
            return Refused(result, scImportInexpressible, rule, fault);
        }
    }
    if (!zone.name.empty() && !zone.utc && gmtTime) {
        return RefusedSet(result, "the rules are in the zone " + zone.name +
                                      ", and a fixed offset was given as well");
    }
    if (unzoned.empty()) {
        return RefusedSet(result, "no rules were given, so nothing runs");
    }

    // A rule that does not parse is reported before one that parses but is refused. Rules
    // in UTC are gathered apart and moved into the frame of the others.
    si::WeekRuns runs;
    si::WeekRuns utcRuns;
    std::size_t utcRules = 0;
    bool refused = false;
    std::size_t refusedRule = 0;
    si::RuleFault refusal;
    for (std::size_t i = 0; i < unzoned.size(); ++i) {
        si::RuleFault fault;
        bool inUtc = false;
        si::WeekRuns own;
        const bool read = format == scCronRules
                              ? si::ReadCronRule(unzoned[i], own, fault)
                              : si::ReadSystemdRule(unzoned[i], own, inUtc, fault);
        if (read) {
            inUtc = inUtc || place[i].utc;
            (inUtc ? utcRuns : runs) |= own;
            utcRules += inUtc ? 1 : 0;
            continue;
        }
        fault.offset += place[i].offset;
        if (fault.status == scImportSyntax) {
            return Refused(result, scImportSyntax, place[i].rule, fault);
        }
        if (!refused) {
            refused = true;
            refusedRule = place[i].rule;
            refusal = fault;
        }
    }
    if (refused) {
        return Refused(result, scImportInexpressible, refusedRule, refusal);
    }
    const std::string named = zone.utc ? std::string() : zone.name;
    if (utcRules > 0 && !named.empty()) {
        return RefusedSet(result, "some events end in UTC and others in the zone " + named +
                                      "; a schedule has one zone");
    }
    if (utcRules > 0 && !gmtTime) {
        if (utcRules < unzoned.size()) {
            return RefusedSet(result,
                              "some events end in UTC and others are in local time; a schedule "
                              "has one zone (give --gmt for events at a fixed offset)");
        }
        gmtTime = true;
        gmtMin = 0;
    }
    runs |= si::Shifted(utcRuns, gmtMin);

    si::FittedSchedule fit;
    std::string reason;
    if (!si::FitSchedule(runs, fit, reason)) {
        return RefusedSet(result, reason);
    }
    CSchedConv record;
    if (!ReadBack(fit, gmtTime, gmtMin, named, record)) {
        return RefusedSet(result, "the schedule found does not read back as itself");
    }
    // In wall time the rules run at the wall clock's minutes, the schedule by elapsed time.
    bool exact = true;
    std::string note;
    if (!gmtTime) {
        const si::SkippedTime skipped = format == scSystemdRules ? si::SkippedTime::kDropped
                                        : !named.empty() ? si::SkippedTime::kDroppedRepeatedTwice
                                                         : si::SkippedTime::kMovedLater;
        exact = si::RunsAlikeThroughChanges(record, runs, skipped, from, note);
    }
    if (record.IsGMT_Time()) {
        schedule.SetGMT(true, record.GetGMT_Min());
    } else {
        // Local time when the record names no zone: a zone the schedule held goes.
        schedule.SetTimeZone(record.GetTimeZone());
    }
    schedule.SetFreq(record.GetFreq());
    schedule.SetStartDay(record.GetStartDay(false));
    schedule.SetEndDay(record.GetEndDay(false));
    schedule.SetStartMin(record.GetStartMin(false));
    schedule.SetEndMin(record.GetEndMin(false));
    result = CSchedConvImportResult{};
    result.m_Exact = exact;
    result.m_Note = std::move(note);
    return 0;
}

int ImportSchedConv(const std::vector<std::string>& rules, scRuleFormat format, bool gmtTime,
                    int gmtMin, CSchedConv& schedule, CSchedConvImportResult& result) {
    return ImportSchedConv(rules, format, gmtTime, gmtMin, std::time(nullptr), schedule, result);
}

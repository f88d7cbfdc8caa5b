// Import of cron lines and systemd calendar events as one schedule: the rules are read into
// their runs in a week, and the one schedule with exactly those runs is found.
#include <string>
#include <string_view>
#include <vector>

#include <schedconv/Interop.h>

#include "interop/CronReader.h"
#include "interop/ScheduleFit.h"
#include "interop/SystemdReader.h"
#include "interop/WeekRuns.h"
#include "platform/NamedZone.h"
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

// Where a rule handed to the readers came from: its index among the rules given, and where
// its text begins in that rule.
struct RulePlace {
    std::size_t rule = 0;
    std::size_t offset = 0;
};

// The rules with the zone they name taken out: a cron "CRON_TZ=<zone>" line, or that
// assignment before a rule; a systemd event's last word when it is a zone of the database
// (" UTC" stays the reader's). Every rule that names a zone must name the same one. False,
// with the rule at fault and the name's place in it, when they name two zones or an unknown
// one.
bool TakeZone(const std::vector<std::string>& rules, scRuleFormat format,
              std::vector<std::string>& rest, std::vector<RulePlace>& place, std::string& zone,
              std::size_t& rule, si::RuleFault& fault) {
    static constexpr std::string_view kCronZone = "CRON_TZ=";
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const std::string_view text = Trimmed(rules[i]);
        std::string_view named;
        std::string_view left = text;
        if (format == scCronRules && text.substr(0, kCronZone.size()) == kCronZone) {
            const std::string_view assignment = text.substr(kCronZone.size());
            std::size_t end = 0;
            while (end < assignment.size() && !IsBlank(assignment[end])) {
                ++end;
            }
            named = assignment.substr(0, end);
            left = Trimmed(assignment.substr(end));
            if (named.empty() || schedconv::platform::FindNamedZone(named.data(), named.size()) ==
                                     schedconv::platform::kNoZone) {
                rule = i;
                fault.offset = static_cast<std::size_t>(named.data() - rules[i].data());
                fault.length = named.size();
                fault.reason = "unknown time zone \"" + std::string(named) + "\" in CRON_TZ=";
                return false;
            }
        } else if (format == scSystemdRules) {
            const std::size_t blank = text.find_last_of(" \t");
            const std::string_view last =
                blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
            if (!last.empty() && !IsUtcWord(last) &&
                schedconv::platform::FindNamedZone(last.data(), last.size()) !=
                    schedconv::platform::kNoZone) {
                named = last;
                left = Trimmed(text.substr(0, blank));
            }
        }
        if (!named.empty()) {
            if (!zone.empty() && zone != named) {
                rule = i;
                fault.offset = static_cast<std::size_t>(named.data() - rules[i].data());
                fault.length = named.size();
                fault.reason = "the rules name two zones, " + zone + " and " + std::string(named) +
                               "; a schedule has one zone";
                return false;
            }
            zone = std::string(named);
        }
        if (!(format == scCronRules && left.empty() && !named.empty())) {
            rest.emplace_back(left);
            place.push_back({i, static_cast<std::size_t>(left.data() - rules[i].data())});
        }
    }
    return true;
}

}  // namespace

int ImportSchedConv(const std::vector<std::string>& rules, scRuleFormat format, bool gmtTime,
                    int gmtMin, CSchedConv& schedule, CSchedConvImportResult& result) {
    if (format != scCronRules && format != scSystemdRules) {
        si::RuleFault fault;
        fault.reason = "import reads cron rules and systemd calendar events only";
        return Refused(result, scImportSyntax, 0, fault);
    }
    if (gmtTime && (gmtMin < schedconv::rules::kMinGMT || gmtMin > schedconv::rules::kMaxGMT)) {
        return RefusedSet(result, "the GMT offset " + std::to_string(gmtMin) + " is outside " +
                                      std::to_string(schedconv::rules::kMinGMT) + " to " +
                                      std::to_string(schedconv::rules::kMaxGMT) + " minutes");
    }
    std::vector<std::string> unzoned;
    std::vector<RulePlace> place;
    std::string zone;
    {
        std::size_t rule = 0;
        si::RuleFault fault;
        if (!TakeZone(rules, format, unzoned, place, zone, rule, fault)) {
            return Refused(result, scImportInexpressible, rule, fault);
        }
    }
    if (!zone.empty() && gmtTime) {
        return RefusedSet(
            result, "the rules are in the zone " + zone + ", and a fixed offset was given as well");
    }
    if (zone.empty()) {
        unzoned = rules;
        place.assign(rules.size(), RulePlace{});
        for (std::size_t i = 0; i < rules.size(); ++i) {
            place[i].rule = i;
        }
    }
    if (unzoned.empty()) {
        return RefusedSet(result, "no rules were given, so nothing runs");
    }

    // A rule that does not parse is reported before one that parses but is refused. Rules
    // that name UTC are gathered apart and moved into the frame of the others.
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
    if (utcRules > 0 && !zone.empty()) {
        return RefusedSet(result, "some events end in UTC and others in the zone " + zone +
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
    if (zone.empty()) {
        schedule.SetGMT(gmtTime, gmtMin);
    } else {
        schedule.SetTimeZone(zone.c_str());
    }
    schedule.SetFreq(fit.freq);
    schedule.SetStartDay(static_cast<scWeekDay>(fit.startDay));
    schedule.SetEndDay(static_cast<scWeekDay>(fit.endDay));
    schedule.SetStartMin(fit.startMin);
    schedule.SetEndMin(fit.endMin);
    result = CSchedConvImportResult{};
    return 0;
}

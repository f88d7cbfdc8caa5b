// Import of cron lines and systemd calendar events as one schedule: the rules are read into
// their runs in a week, and the one schedule with exactly those runs is found.
#include <string>

#include "interop/CronReader.h"
#include "interop/Interop.h"
#include "interop/ScheduleFit.h"
#include "interop/SystemdReader.h"
#include "interop/WeekRuns.h"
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
    if (rules.empty()) {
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
    for (std::size_t i = 0; i < rules.size(); ++i) {
        si::RuleFault fault;
        bool inUtc = false;
        si::WeekRuns own;
        const bool read = format == scCronRules ? si::ReadCronRule(rules[i], own, fault)
                                                : si::ReadSystemdRule(rules[i], own, inUtc, fault);
        if (read) {
            (inUtc ? utcRuns : runs) |= own;
            utcRules += inUtc ? 1 : 0;
            continue;
        }
        if (fault.status == scImportSyntax) {
            return Refused(result, scImportSyntax, i, fault);
        }
        if (!refused) {
            refused = true;
            refusedRule = i;
            refusal = fault;
        }
    }
    if (refused) {
        return Refused(result, scImportInexpressible, refusedRule, refusal);
    }
    if (utcRules > 0 && !gmtTime) {
        if (utcRules < rules.size()) {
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
    schedule.SetGMT(gmtTime, gmtMin);
    schedule.SetFreq(fit.freq);
    schedule.SetStartDay(static_cast<scWeekDay>(fit.startDay));
    schedule.SetEndDay(static_cast<scWeekDay>(fit.endDay));
    schedule.SetStartMin(fit.startMin);
    schedule.SetEndMin(fit.endMin);
    result = CSchedConvImportResult{};
    return 0;
}

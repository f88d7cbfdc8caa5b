// Rules for the systems that run jobs. A schedule is exported as cron lines, systemd
// OnCalendar= values or an iCalendar rule set; cron lines and OnCalendar= values are imported
// back into a schedule. "Exact" means the same instants as CSchedConv::GetNextRun.
//
// Example:
//   CSchedConv s("Every 90 minute(s), Mon - Fri, 08:00 - 17:00, GMT+01:00");
//   CSchedConvRules rules;
//   ExportSchedConv(s, scCronRules, std::time(nullptr), rules);
//   // rules.m_Rules: cron lines in UTC whose union runs at 07:00, 08:30, ..., 15:30 UTC
//   // rules.m_UTC true, rules.m_Exact true
//
//   CSchedConv imported;
//   CSchedConvImportResult why;
//   ImportSchedConv({"*/20 8-16 * * 1-5"}, scCronRules, false, 0, imported, why);  // 0
//   // imported renders as "Every 20 minute(s), Mon - Fri, 08:00 - 17:00"
#ifndef SCHEDCONV_INTEROP_H
#define SCHEDCONV_INTEROP_H

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include <schedconv/SchedConv.h>

// The rule languages.
enum scRuleFormat : std::int32_t {
    scCronRules = 1,     // five-field crontab lines: minute hour day-of-month month day-of-week
    scSystemdRules = 2,  // systemd calendar events, the values of OnCalendar=
    scRRuleRules = 3     // an iCalendar (RFC 5545) rule set: DTSTART, RRULE, EXDATE, RDATE lines
};

// A schedule exported: rules whose union of runs is the schedule's runs.
struct CSchedConvRules {
    std::vector<std::string> m_Rules;  // one rule a string (one line, or one OnCalendar= value)
    bool m_UTC = false;    // written in UTC (a fixed-offset schedule), else in local wall time
    bool m_Exact = false;  // the rules run exactly at the schedule's runs after the instant
    std::string m_Note;    // what differs and when, for rules that are not exact; else empty
};

// Writes the schedule's runs after `from` as rules of the format. False, with `rules`
// cleared, for an invalid record or a format not listed above.
SCHEDCONV_API bool ExportSchedConv(const CSchedConv& schedule, scRuleFormat format,
                                   std::time_t from, CSchedConvRules& rules);

// Why a set of rules was not imported.
enum scImportStatus : std::int32_t {
    scImportOK = 0,
    scImportSyntax,        // a rule does not parse
    scImportInexpressible  // the rules parse, but no single schedule has exactly their runs
};

struct CSchedConvImportResult {
    scImportStatus m_Status = scImportOK;
    std::size_t m_Rule = 0;    // which rule is at fault (index into the rules given)
    std::size_t m_Offset = 0;  // the part at fault: byte offset and length within that rule
    std::size_t m_Length = 0;
    std::string m_Reason;  // a sentence for an operator, naming the field and the value
};

// Reads the rules of the format as one set (the union of their runs) and stores the one
// schedule with exactly those runs: in the fixed offset gmtMin when gmtTime is set, else in
// local time. 0 on success; else 1 with the reason in `result` and `schedule` unchanged.
SCHEDCONV_API int ImportSchedConv(const std::vector<std::string>& rules, scRuleFormat format,
                                  bool gmtTime, int gmtMin, CSchedConv& schedule,
                                  CSchedConvImportResult& result);

#endif  // SCHEDCONV_INTEROP_H

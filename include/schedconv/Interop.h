// Rules for the systems that run jobs. A schedule is exported as cron lines, systemd
// OnCalendar= values or an iCalendar rule set; cron lines and OnCalendar= values are imported
// back into a schedule. "Exact" means the same instants as CSchedConv::GetNextRun.
//
// Example:
//   CSchedConv s("Every 90 minute(s), Mon - Fri, 08:00 - 17:00, GMT+01:00");
//   CSchedConvRules rules;
//   ExportSchedConv(s, scCronRules, std::time(nullptr), rules);
//   // rules.m_Rules: {"CRON_TZ=UTC", "0 7-13/3 * * 1-5", "30 8-14/3 * * 1-5"}: 07:00, 08:30, ...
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

// Threads: the results are plain values; export and import are safe on several threads at
// once, each with results of its own (a schedule read by several, written by one).

// A schedule exported: rules whose union of runs is the schedule's runs.
struct CSchedConvRules {
    std::vector<std::string> m_Rules;  // one rule a string (one line, or one OnCalendar= value)
    bool m_UTC = false;    // written in UTC (a fixed-offset schedule), else in local wall time
    bool m_Exact = false;  // the rules run exactly at the schedule's runs after the instant
    std::string m_Note;    // what differs and when, for rules that are not exact; else empty
};

// Writes the schedule's runs after `from` as rules of the format. False, with `rules`
// cleared, for an invalid record or a format not listed above; else true.
//
// A fixed-offset schedule is written in UTC and is always exact. A local-time schedule is
// written in the wall time of the machine's zone (TZ honoured; floating DTSTART); it is exact
// unless a change of the local clock within the coming 28 years (the zone read once an hour)
// makes the rules run otherwise: an engine runs a wall time of its rules at its first
// occurrence, and one the clock skips an hour later (cron, rrule) or not at (systemd),
// while the schedule steps by elapsed time within a span (a whole-day span of several days
// runs on through the changes of its nights). Then m_Exact is false and m_Note
// names the change and the first instant at which the runs differ; the rules still hold
// until then. DTSTART is the schedule's last run at or before `from`.
//
// Cron rules in UTC (a fixed-offset schedule's) follow a "CRON_TZ=UTC" line (m_Rules[0]),
// so that a daemon does not run them in its machine's zone.
//
// A schedule in a named zone is written in that zone's wall time and names it: cron rules
// follow a "CRON_TZ=Europe/Berlin" line (m_Rules[0]; only some cron daemons honour it), each
// systemd value ends in " Europe/Berlin", and DTSTART reads "DTSTART;TZID=Europe/Berlin:...".
// Exactness is that of a local-time schedule, with the named zone's changes of the clock;
// for cron, as a daemon honouring CRON_TZ= runs: no run in a gap, both runs of a repeated time.
//
// Allocates only the returned strings.
SCHEDCONV_API bool ExportSchedConv(const CSchedConv& schedule, scRuleFormat format,
                                   std::time_t from, CSchedConvRules& rules);

// Why a set of rules was not imported.
enum scImportStatus : std::int32_t {
    scImportOK = 0,
    scImportSyntax,        // a rule does not parse, or the format is not cron or systemd
    scImportInexpressible  // the rules parse, but no single schedule has exactly their runs
};

struct CSchedConvImportResult {
    scImportStatus m_Status = scImportOK;
    std::size_t m_Rule = 0;    // which rule is at fault (index into the rules given)
    std::size_t m_Offset = 0;  // the part at fault: byte offset and length within that rule;
    std::size_t m_Length = 0;  // length 0 (rule 0, offset 0) when the set as a whole is refused
    std::string m_Reason;      // a sentence for an operator, naming the field and the value
    // After success: whether the schedule runs exactly at the rules' runs after the instant
    // given, through the changes of its zone's clock; else the note says where they differ.
    bool m_Exact = false;
    std::string m_Note;
};

// Reads the rules of the format as one set (the union of their runs) and stores the one
// schedule with exactly those runs: in the fixed offset gmtMin when gmtTime is set, else in
// local time. 0 on success; else 1 with the reason in `result` and `schedule` unchanged.
// The schedule stored is the record its own text reads back as.
//
// Exactness after `from` (m_Exact, m_Note) is decided as export decides it: rules in a fixed
// offset or UTC are exact; rules in wall time are exact unless a change of that zone's clock
// within the coming 28 years makes the engine run otherwise than the schedule (cron in local
// time runs a skipped time an hour later; with CRON_TZ= it skips it and runs a repeated time
// twice; systemd skips it), and the note names the change and the first instant they differ.
//
// Rules are read in the wall-clock time of that zone; a systemd value ending in " UTC" is
// read in UTC (moved to the offset gmtMin; with gmtTime clear every rule must end so, and the
// schedule gets GMT+00:00). "Exactly" means the same minutes of that wall clock: in a fixed
// offset the same instants as GetNextRun; in local time the same instants except where a
// change of the clock skips or repeats a wall time, which each engine treats its own way.
// So rules exported in UTC import back with the same runs as
// ImportSchedConv(exported.m_Rules, format, exported.m_UTC, 0, schedule, result), unless no
// schedule at GMT+00:00 has them: the runs of a whole-day span that reach 23:58 or later, or
// that step on through the midnights of several days, moved off midnight by the offset (a
// whole-day span opens at midnight). Events in UTC
// then import at the schedule's own offset (gmtTime set, gmtMin that offset).
// A syntax fault of any rule is reported before a refusal of another.
//
// Accepted: cron's five fields with lists, ranges, steps, month and day names, 0 and 7 for
// Sunday, and @hourly, @daily, @midnight, @weekly; systemd's week days, times and
// repetitions, and hourly, daily, weekly, minutely. Refused, with the reason: months, days of
// the month (cron runs a rule whose day of the month and week day are both restricted on the
// days either names), dates, seconds other than 0, zones the database lacks, and run sets
// that no schedule has (steps that restart every hour, times at no single interval, days that
// are no range, two windows a day).
//
// Rules in a named zone (a systemd event whose last word is a zone of the time-zone
// database, "Mon..Fri *-*-* 8:00 Europe/Berlin"; cron rules after a "CRON_TZ=Europe/Berlin"
// or "CRON_TZ = Europe/Berlin" line or with that setting before them) are read in that zone's
// wall time and give a schedule in the named zone; every rule that names a zone must name the
// same one, and neither UTC events nor gmtTime may join them. A zone a schedule does not take
// is refused with the reason SetString gives for it, at the name. "UTC", and names that the
// schedule text would read back as its GMT field ("GMT", "GMT0", "GMT+0", "GMT-0"), put the
// rules in UTC, as a systemd event ending in " UTC" is.
//
// Runs that step on from 00:00 of a day through midnight to 00:00 after a later one import as
// a whole-day span of those days. Of the schedules with those runs the plainest is stored:
// "all week" and "all day" where they fit; an interval of 1440 minutes when each window holds one
// run, with a window of one minute (09:00 - 09:01) unless it opens at midnight (all day); else a
// window that closes one interval after its last run, or at 24:00, or one minute after the last
// run, the first of these that keeps the runs, or 24:00 - 00:00 of the day before for whole days
// that restart at each midnight. Only the schedule fields are set; the local bias is kept.
SCHEDCONV_API int ImportSchedConv(const std::vector<std::string>& rules, scRuleFormat format,
                                  bool gmtTime, int gmtMin, std::time_t from, CSchedConv& schedule,
                                  CSchedConvImportResult& result);
// The same, with exactness decided from now.
SCHEDCONV_API int ImportSchedConv(const std::vector<std::string>& rules, scRuleFormat format,
                                  bool gmtTime, int gmtMin, CSchedConv& schedule,
                                  CSchedConvImportResult& result);

// A crontab line's CRON_TZ setting: the zone's name as a byte offset and length in the line,
// and where the rest of the line begins (a rule, or the line's end).
struct CSchedConvCronZone {
    std::size_t m_Name = 0;
    std::size_t m_NameLength = 0;
    std::size_t m_Rest = 0;
};

// Whether a crontab line sets the zone of the rules after it: "CRON_TZ=Europe/Berlin",
// "CRON_TZ = Asia/Tokyo", or such a setting before a rule ("CRON_TZ=UTC 0 9 * * *"). It does
// not check the name: ImportSchedConv takes such lines among its rules and refuses a zone there.
SCHEDCONV_API bool FindSchedConvCronZone(const std::string& line, CSchedConvCronZone& zone);

#endif  // SCHEDCONV_INTEROP_H

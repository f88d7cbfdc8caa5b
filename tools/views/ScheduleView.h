// What `show` tells about a schedule at an instant: the library's numbers and text, the zone
// as it is then, and the same days and window in this machine's local time then when the
// schedule has a GMT offset or a named zone.
#ifndef SCHEDCONV_TOOLS_SCHEDULEVIEW_H
#define SCHEDCONV_TOOLS_SCHEDULEVIEW_H

#include <ctime>
#include <optional>
#include <string>

#include <schedconv/SchedConv.h>
#include <schedconv/Spans.h>
#include <nlohmann/json.hpp>

namespace schedconv::tool {

struct DaysAndWindow {
    int startDay = 0;
    int endDay = 0;
    int startMin = 0;
    int endMin = 0;
};

struct ScheduleView {
    std::string text;  // as GetString renders it
    int freq = 0;
    DaysAndWindow stored;
    bool gmtTime = false;
    int gmtMin = 0;
    int localBias = 0;
    // With a GMT offset or a named zone, and a bias from the system: the days and window in
    // local time.
    std::optional<DaysAndWindow> local;
    std::time_t at = 0;
    bool atGiven = false;  // the instant was asked for, rather than now
    // A named zone: its name, its offset at the instant in minutes east, and its next change
    // of the clock after it.
    std::optional<std::string> zoneName;
    int zoneOffset = 0;
    std::optional<std::time_t> nextChange;
    CSchedConvSpans spans;  // when each span opens and lasts, and its runs
    CSchedConv schedule;    // the record itself, for its JSON object
};

// The view at the instant `at` (`atGiven` when it was asked for rather than now).
ScheduleView ViewOf(const CSchedConv& record, std::time_t at, bool atGiven);

// The view for a person, one "name  value" line each.
std::string DescribeForPerson(const ScheduleView& view);
// The view as one JSON object: the record, then the local view, the zone at the instant and
// the spans, with null for what the record does not have.
nlohmann::ordered_json DescribeAsJson(const ScheduleView& view);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_SCHEDULEVIEW_H

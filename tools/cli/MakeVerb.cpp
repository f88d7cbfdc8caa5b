// schedconv make --every N --days D --window W [--gmt OFFSET | --zone NAME]
#include <cstdio>
#include <string>

#include <schedconv/Refusal.h>
#include <schedconv/SchedConv.h>

#include "cli/ExitStatus.h"
#include "cli/ValueParsing.h"
#include "cli/Verb.h"
#include "views/Diagnostics.h"
#include "views/JsonText.h"
#include "views/RecordJson.h"
#include "views/ZoneSuggestion.h"

namespace schedconv::tool {

namespace {

// The reference points into arguments and lasts only as long as they do. An option given with an
// empty value counts as present and goes on to its parser.
const std::string& Required(const Arguments& arguments, const char* option) {
    const std::string* value = arguments.Value(option);
    if (value == nullptr) {
        throw UsageError(std::string("missing option ") + option);
    }
    return *value;
}

// Parses every value first, so a malformed one leaves as a UsageError (status 2) before a record
// exists; values that parse but do not fit are found on the record and give kExitBadInput.
int RunMake(const Arguments& arguments) {
    const int freq = ParseInterval(Required(arguments, "--every"));
    int startDay = 0;
    int endDay = 0;
    ParseDays(Required(arguments, "--days"), startDay, endDay);
    int startMin = 0;
    int endMin = 0;
    ParseWindow(Required(arguments, "--window"), startMin, endMin);
    const std::string* gmt = arguments.Value("--gmt");
    // Without --gmt the record gets scNoOffset, together with a false flag in the constructor call
    // below.
    const int gmtMin = gmt != nullptr ? ParseOffset(*gmt) : scNoOffset;

    const std::string* zone = arguments.Value("--zone");
    if (gmt != nullptr && zone != nullptr) {
        throw UsageError("--gmt and --zone both name the schedule's zone; give one");
    }

    // The casts check nothing; the day numbers, like the other values, are judged by IsValid
    // below.
    CSchedConv record(freq, static_cast<scWeekDay>(startDay), static_cast<scWeekDay>(endDay),
                      startMin, endMin, gmt != nullptr, gmtMin, scSystemBias);
    if (zone != nullptr) {
        record.SetTimeZone(zone->c_str());
        // A null zone after SetTimeZone means the name was not taken. Testing it before IsValid
        // lets the message name the zone instead of listing range problems.
        if (record.GetTimeZone() == nullptr) {
            ReportError("cannot make a schedule: " + UnknownZone(*zone), "time-zone");
            return kExitBadInput;
        }
    }
    // Has to precede both forms of output, so that no text or JSON is printed for a record out of
    // range.
    if (!record.IsValid()) {
        ReportError("cannot make a schedule: " + DescribeSchedConvRangeProblems(record).m_Message,
                    "out-of-range");
        return kExitBadInput;
    }
    if (arguments.Has("--json")) {
        WriteJsonLine({{"record", RecordJson(record)}});
        return kExitSuccess;
    }
    std::string text;
    record.GetString(text);
    std::printf("%s\n", text.c_str());
    return kExitSuccess;
}

}  // namespace

// The verb is built on the first call and stays at one address until the program ends, which the
// tool's verb table needs because it keeps pointers. The option names here must match those
// RunMake looks up.
const Verb& MakeVerb() {
    static const Verb verb{
        "make",
        "print the schedule text for the values given",
        "schedconv make --every N --days DAYS --window WINDOW [--gmt OFFSET | --zone NAME]\n"
        "       [--json]",
        "Prints the schedule text, as the library writes it, for the values given.\n",
        {{"--every", "N", "the interval in minutes, 1 to 10080 (one week)"},
         {"--days", "DAYS",
          "one day or a range: Tue, Mon-Fri, Sat-Sun, 2-6 (1 = Sunday to\n"
          "7 = Saturday), or all-week"},
         {"--window", "WINDOW",
          "the daily window HH:MM-HH:MM (00:00 to 24:00; it may run past\n"
          "midnight, 22:00-06:00), or all-day"},
         {"--gmt", "OFFSET",
          "the schedule's zone as an offset east of GMT, +02:00, -05:30\n"
          "or 0 (-12:00 to +13:00); without it the schedule is in local time"},
         {"--zone", "NAME",
          "the schedule's zone as a name of the time-zone database, such as\n"
          "Europe/Berlin (see schedconv zones)"},
         JsonOption("print {\"record\": {...}}, the record as show --json has it")},
        "A value out of range or an unknown zone is reported with exit status 1; a value in\n"
        "no known form is a usage error (exit status 2).\n",
        0,
        0,
        RunMake};
    return verb;
}

}  // namespace schedconv::tool

// schedconv zones [PREFIX]
#include <cstdio>
#include <string>
#include <vector>

#include <schedconv/SchedConv.h>

#include "cli/ExitStatus.h"
#include "cli/Verb.h"
#include "views/Diagnostics.h"
#include "views/JsonText.h"

namespace schedconv::tool {

namespace {

int RunZones(const Arguments& arguments) {
    const std::string prefix = arguments.positional.empty() ? "" : arguments.positional.front();
    std::vector<std::string> names;
    CSchedConv::GetTimeZoneNames(names);
    // Having no names at all is an error, but a prefix that matches nothing is not: it prints no
    // lines, or an empty list with --json, and exits with success.
    if (names.empty()) {
        ReportError("the zone database has no list of its names", "zone-names");
        return kExitBadInput;
    }
    const bool json = arguments.Has("--json");
    // Made an array from the start, since a default json value is null and would print so when no
    // name matches.
    nlohmann::ordered_json listed = nlohmann::ordered_json::array();
    for (const std::string& name : names) {
        // An empty prefix matches each name; a name shorter than the prefix is compared whole and
        // differs.
        if (name.compare(0, prefix.size(), prefix) == 0) {
            if (json) {
                listed.push_back(name);
            } else {
                std::printf("%s\n", name.c_str());
            }
        }
    }
    if (json) {
        WriteJsonLine({{"zones", listed}});
    }
    return kExitSuccess;
}

}  // namespace

const Verb& ZonesVerb() {
    // Built on the first call and kept for the run, so the reference stays valid. The 0 and 1
    // before RunZones bound the positional arguments: PREFIX may be left out.
    static const Verb verb{
        "zones",
        "list the names of the time-zone database",
        "schedconv zones [PREFIX] [--json]",
        "Prints the names of the time-zone database (TZDIR, else the system's) that a\n"
        "schedule text, --zone and import accept, one a line in byte order; with PREFIX\n"
        "only those that begin with it. Any of them may end a schedule text:\n"
        "\"Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin\".\n",
        {JsonOption("print {\"zones\": [...]}, the names as one list")},
        "Exit status: 0, or 1 when the database has no list of its names (tzdata.zi).\n",
        0,
        1,
        RunZones};
    return verb;
}

}  // namespace schedconv::tool

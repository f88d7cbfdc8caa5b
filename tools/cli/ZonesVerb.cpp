// schedconv zones [PREFIX]
#include <cstdio>
#include <string>
#include <vector>

#include <schedconv/SchedConv.h>

#include "cli/ExitStatus.h"
#include "cli/Verb.h"

namespace schedconv::tool {

namespace {

int RunZones(const Arguments& arguments) {
    const std::string prefix = arguments.positional.empty() ? "" : arguments.positional.front();
    std::vector<std::string> names;
    CSchedConv::GetTimeZoneNames(names);
    if (names.empty()) {
        std::fprintf(stderr, "schedconv: the zone database has no list of its names\n");
        return kExitBadInput;
    }
    for (const std::string& name : names) {
        if (name.compare(0, prefix.size(), prefix) == 0) {
            std::printf("%s\n", name.c_str());
        }
    }
    return kExitSuccess;
}

}  // namespace

const Verb& ZonesVerb() {
    static const Verb verb{
        "zones",
        "list the names of the time-zone database",
        "schedconv zones [PREFIX]",
        "Prints the zone and link names of the time-zone database (TZDIR, else the system's),\n"
        "one a line in byte order; with PREFIX only those that begin with it. Any of them may\n"
        "end a schedule text: \"Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin\".\n"
        "\n"
        "Exit status: 0, or 1 when the database has no list of its names (tzdata.zi).\n",
        OptionSpec{{}, {}, 0, 1},
        RunZones};
    return verb;
}

}  // namespace schedconv::tool

// schedconv next TEXT [-n COUNT] [--from TIME] [--json]
#include "RunListing.h"
#include "Verb.h"

namespace schedconv::tool {

namespace {

int RunNext(const Arguments& arguments) {
    return ListRuns(arguments, Direction::kAfter);
}

}  // namespace

const Verb& NextVerb() {
    static const Verb verb{
        "next",
        "list the next runs of a schedule",
        "schedconv next TEXT [-n COUNT] [--from TIME] [--json]",
        "Reads TEXT as a schedule text and prints its next runs strictly after --from, one a\n"
        "line, soonest first, in this machine's local time (TZ or --tz) and in UTC:\n"
        "\n"
        "  2026-12-22 Tue 08:00 +0100  (2026-12-22 07:00 UTC)\n"
        "\n"
        "  -n COUNT     how many runs, 1 to 10000 (default 10)\n"
        "  --from TIME  start after TIME instead of now: @SECONDS since the epoch, or\n"
        "               2026-12-22T08:00 or \"2026-12-22 08:00\" in local time, with :SS\n"
        "               if wanted, and Z (UTC) or an offset such as +01:00 after it. A local\n"
        "               time skipped by a change of the clock means the first instant after\n"
        "               the change; one that occurs twice its first occurrence\n"
        "  --json       print one JSON object: the text, \"from\" and \"runs\", each time as\n"
        "               \"epoch\" seconds, \"local\" and \"utc\" (ISO 8601)\n"
        "\n"
        "A text that cannot be read, holds values out of range, or has no runs after TIME is\n"
        "reported with exit status 1 (with --json as {\"error\": ...} on standard output).\n",
        RunListingOptions(),
        RunNext};
    return verb;
}

}  // namespace schedconv::tool

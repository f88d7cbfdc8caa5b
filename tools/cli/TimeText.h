// Instants as the tool reads them on the command line and shows them: in this machine's
// local zone (TZ honoured) and in UTC.
#ifndef SCHEDCONV_TOOLS_TIMETEXT_H
#define SCHEDCONV_TOOLS_TIMETEXT_H

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/Options.h"

namespace schedconv::tool {

// "@SECONDS" since the epoch, or "YYYY-MM-DDTHH:MM[:SS]" (a blank may stand for the T) in
// local time, or the same followed by "Z" (UTC) or "+HH:MM" / "-HH:MM" (that offset east of
// UTC). Throws UsageError naming `option` and the value for any other form.
std::time_t ParseInstant(const char* option, std::string_view value);

// One instant written out in both zones.
struct ShownInstant {
    std::string local;     // "2026-12-22 Tue 08:00 +0100"
    std::string utc;       // "2026-12-22 07:00 UTC"
    std::string localIso;  // "2026-12-22T08:00:00+01:00"
    std::string utcIso;    // "2026-12-22T07:00:00Z"
};

// Nothing when the C library cannot convert the instant.
std::optional<ShownInstant> ShowInstant(std::time_t at);

// The instant that `option` (such as --from) gives, read as by ParseInstant, or now when the
// option is not given.
std::time_t InstantOption(const Arguments& arguments, const char* option);

struct OptionInstant {
    std::time_t at;
    ShownInstant shown;
};

// The same with both zones written out; throws UsageError when the C library cannot convert
// the instant.
OptionInstant ShownInstantOption(const Arguments& arguments, const char* option);

// The machine's bias at the instant in minutes, UTC = local time + bias, as the library
// counts it; nothing when the C library cannot say.
std::optional<int> LocalBiasAt(std::time_t at);

// A span of time for a person: "2 days 3 hours 4 minutes", "45 seconds", "now".
std::string Duration(long long seconds);

// {"epoch": seconds, "local": localIso, "utc": utcIso}
nlohmann::json ShownInstantJson(std::time_t at, const ShownInstant& shown);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_TIMETEXT_H

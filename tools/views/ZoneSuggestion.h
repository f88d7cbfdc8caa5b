// What the tool says of a zone name that names no zone, wherever one is named (a schedule
// text, --tz, make --zone, import's CRON_TZ= and systemd zones): the same words, with the
// accepted names closest to it.
#ifndef SCHEDCONV_TOOLS_ZONESUGGESTION_H
#define SCHEDCONV_TOOLS_ZONESUGGESTION_H

#include <string>
#include <string_view>

namespace schedconv::tool {

// "; did you mean Europe/Berlin?" (or "A, B or C"), or empty when no name is close.
std::string DidYouMean(std::string_view name);

// "unknown time zone "Europe/Berln"; did you mean Europe/Berlin?"
std::string UnknownZone(std::string_view name);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_ZONESUGGESTION_H

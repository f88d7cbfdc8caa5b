// Which names may name a zone of the database, and what to say of a name that may not.
#ifndef SCHEDCONV_PLATFORM_ZONENAME_H
#define SCHEDCONV_PLATFORM_ZONENAME_H

#include <cstddef>
#include <string>
#include <string_view>

namespace schedconv::platform {

// Whether a name has a zone name's shape: components of letters, digits, '.', '_', '+' and
// '-', each of 1 to 14 characters, none "." or "..", joined by '/', at most kMaxZoneName
// characters in all. Only such a name is ever looked for, so no name reaches a file outside
// the database.
constexpr std::size_t kMaxZoneName = 64;
bool IsZoneName(const char* name, std::size_t length);

// Whether a zone name is one the library takes: of the shape above, and either an
// Area/Location name or UTC. The database's other names (EST, CET, EST5EDT, GMT, Japan, ...)
// are legacy abbreviations and aliases that hide what the writer meant.
bool IsAcceptedZoneName(std::string_view name);

// For a legacy name that IsAcceptedZoneName refuses, what it is and what to write instead
// ("EST" is a fixed UTC-05:00 zone, not New York: write America/New_York, or GMT-05:00);
// empty for any other name.
std::string LegacyZoneHint(std::string_view name);

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_ZONENAME_H

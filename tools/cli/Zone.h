// --tz ZONE: the local zone of one run of the tool, as TZ=ZONE would set it.
#ifndef SCHEDCONV_TOOLS_ZONE_H
#define SCHEDCONV_TOOLS_ZONE_H

#include <string>

namespace schedconv::tool {

// A zone name of the zone database (a TZif file under $TZDIR, else /usr/share/zoneinfo, or
// an absolute path to one, with or without a leading ":"), or a POSIX rule such as
// "CET-1CEST,M3.5.0,M10.5.0/3" or "<+0530>-5:30".
bool IsKnownZone(const std::string& zone);

// Sets TZ for the rest of the run; false, TZ untouched, for a zone that IsKnownZone refuses,
// which the C library would silently read as UTC.
bool UseZone(const std::string& zone);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_ZONE_H

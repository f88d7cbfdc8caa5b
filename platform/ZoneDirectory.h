// Where the compiled zone database (a zoneinfo tree) is read from, for named zones.
#ifndef SCHEDCONV_PLATFORM_ZONEDIRECTORY_H
#define SCHEDCONV_PLATFORM_ZONEDIRECTORY_H

#include <string>

namespace schedconv::platform {

// The zoneinfo directory, without a trailing separator: TZDIR when it is set and not empty,
// else the platform's default (on POSIX /usr/share/zoneinfo; on Windows the zoneinfo folder
// beside the library's own module). Read again at each call; a zone, once loaded, stays.
std::string ZoneDirectory();

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_ZONEDIRECTORY_H

// cctz's reading of zone data the library has already read and checked: cctz is handed the
// bytes from memory, so that what it reads is exactly what was checked, and no file is read
// twice.
#ifndef SCHEDCONV_PLATFORM_ZONESOURCE_H
#define SCHEDCONV_PLATFORM_ZONESOURCE_H

#include <memory>
#include <string>

#include "platform/CctzApi.h"

namespace schedconv::platform {

// cctz's zone of the bytes, read from `path`; false where cctz cannot read them. cctz keeps
// each zone it reads for the process's life, under a name of the path and the bytes.
bool LoadCheckedZone(const std::string& path, const std::string& bytes, cctz::time_zone& zone);

// The source of the bytes LoadCheckedZone is handing cctz on this thread, for the name it
// gives them; nullptr for any other name. Every hook of cctz's for finding zone data asks this
// first (on POSIX the library's own hook does).
std::unique_ptr<cctz::ZoneInfoSource> CheckedZoneSource(const std::string& name);

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_ZONESOURCE_H

// POSIX: TZDIR, else the zoneinfo tree where the system's tzdata installs it.
#include <cstdlib>
#include <string>

#include "platform/ZoneDirectory.h"

namespace schedconv::platform {

std::string ZoneDirectory() {
    const char* tzdir = std::getenv("TZDIR");
    std::string directory = tzdir != nullptr && *tzdir != '\0' ? tzdir : "/usr/share/zoneinfo";
    while (directory.size() > 1 && directory.back() == '/') {
        directory.pop_back();
    }
    return directory;
}

}  // namespace schedconv::platform

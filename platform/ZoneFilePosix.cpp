// POSIX: zone files opened so that the open cannot block, and only regular files read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/ZoneDirectory.h"
#include "platform/ZoneFile.h"

namespace schedconv::platform {
namespace {

// The path with every symbolic link followed; empty when it cannot be resolved.
std::string Resolved(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                           &std::free);
    return real != nullptr ? std::string(real.get()) : std::string();
}

// The path resolved, and within the directory resolved when there is one; empty otherwise.
std::string ResolvedWithin(const std::string& path, const std::string& directory) {
    std::string real = Resolved(path);
    if (real.empty() || directory.empty()) {
        return real;
    }
    std::string base = Resolved(directory);
    if (base.empty()) {
        return {};
    }
    if (base.back() != '/') {
        base += '/';
    }
    return real.size() > base.size() && real.compare(0, base.size(), base) == 0 ? real
                                                                                : std::string();
}

bool Fits(const struct stat& file, std::size_t maxBytes) {
    return S_ISREG(file.st_mode) && file.st_size >= 0 &&
           static_cast<unsigned long long>(file.st_size) <= maxBytes;
}

}  // namespace

std::string ZoneFileOfSetting(const char* tz) {
    if (tz == nullptr) {
        return "/etc/localtime";
    }
    const char* name = tz[0] == ':' ? tz + 1 : tz;
    if (name[0] == '\0') {
        return {};
    }
    return name[0] == '/' ? std::string(name) : ZoneDirectory() + "/" + name;
}

bool IsRegularFileWithin(const std::string& path, const std::string& directory,
                         std::size_t maxBytes) {
    const std::string real = ResolvedWithin(path, directory);
    struct stat file {};
    return !real.empty() && stat(real.c_str(), &file) == 0 && Fits(file, maxBytes);
}

bool ReadRegularFile(const std::string& path, const std::string& directory, std::size_t maxBytes,
                     std::string& bytes) {
    const std::string real = ResolvedWithin(path, directory);
    if (real.empty()) {
        return false;
    }
    // Not blocking: a FIFO opens at once (and is then refused), whoever writes to it.
    const int fd = open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat file {};
    bool read = fstat(fd, &file) == 0 && Fits(file, maxBytes);
    if (read) {
        // One byte more than the size allows shows a file that grew since.
        bytes.resize(static_cast<std::size_t>(file.st_size) + 1);
        std::size_t have = 0;
        while (have < bytes.size()) {
            const ssize_t got = ::read(fd, &bytes[have], bytes.size() - have);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                read = got == 0;
                break;
            }
            have += static_cast<std::size_t>(got);
        }
        read = read && have <= maxBytes && have < bytes.size();
        bytes.resize(have);
    }
    close(fd);
    return read;
}

}  // namespace schedconv::platform

// cctz's source of the zone data the library has read and checked.
#include "platform/ZoneSource.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

namespace schedconv::platform {
namespace {

// The names under which cctz is given checked bytes: no name of a zone or a path.
constexpr std::string_view kCheckedPrefix = "schedconv-checked:";

// The bytes being handed to cctz on this thread, and the name they are given under; cctz asks
// for a zone's data on the thread that loads it.
struct Handing {
    const std::string* name = nullptr;
    const std::string* bytes = nullptr;
};
thread_local Handing t_handing;

class CheckedBytes : public cctz::ZoneInfoSource {
public:
    explicit CheckedBytes(std::string bytes) : m_Bytes(std::move(bytes)) {}

    std::size_t Read(void* to, std::size_t size) override {
        const std::size_t count = std::min(size, m_Bytes.size() - m_At);
        std::memcpy(to, m_Bytes.data() + m_At, count);
        m_At += count;
        return count;
    }
    int Skip(std::size_t offset) override {
        if (offset > m_Bytes.size() - m_At) {
            return -1;
        }
        m_At += offset;
        return 0;
    }

private:
    std::string m_Bytes;
    std::size_t m_At = 0;
};

// FNV-1a: the name under which cctz keeps a file's zone differs where its bytes do.
std::uint64_t Fingerprint(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

#if !defined(_WIN32)
// POSIX has no hook of its own: checked bytes first, else cctz's own search.
std::unique_ptr<cctz::ZoneInfoSource> CheckedFirst(
    const std::string& name,
    const std::function<std::unique_ptr<cctz::ZoneInfoSource>(const std::string&)>& fallback) {
    std::unique_ptr<cctz::ZoneInfoSource> source = CheckedZoneSource(name);
    return source != nullptr ? std::move(source) : fallback(name);
}

struct HookInstaller {
    HookInstaller() noexcept { cctz_extension::zone_info_source_factory = &CheckedFirst; }
} const kHookInstaller;
#endif

}  // namespace

std::unique_ptr<cctz::ZoneInfoSource> CheckedZoneSource(const std::string& name) {
    if (t_handing.name == nullptr || name != *t_handing.name) {
        return nullptr;
    }
    return std::make_unique<CheckedBytes>(*t_handing.bytes);
}

bool LoadCheckedZone(const std::string& path, const std::string& bytes, cctz::time_zone& zone) {
    char fingerprint[17];
    static_cast<void>(std::snprintf(fingerprint, sizeof fingerprint, "%016llx",
                                    static_cast<unsigned long long>(Fingerprint(bytes))));
    const std::string key = std::string(kCheckedPrefix) + path + ":" + fingerprint;
    t_handing = {&key, &bytes};
    const bool loaded = cctz::load_time_zone(key, &zone);
    t_handing = {};
    return loaded;
}

}  // namespace schedconv::platform

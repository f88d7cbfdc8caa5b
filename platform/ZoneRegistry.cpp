// The registry of loaded named zones, and their loading: the file is read once, checked, and
// handed to cctz from memory (ZoneSource.h). No file is read while the registry's lock is
// held; two threads that load the same zone at once keep the first one registered.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/NamedZone.h"
#include "platform/ZoneDirectory.h"
#include "platform/ZoneFile.h"
#include "platform/ZoneSource.h"

namespace schedconv::platform {
namespace {

// More handles than any database has names.
constexpr std::size_t kMaxZones = 4096;
// The zones loaded so far. A handle is an index + 1 into the slots, which are written once,
// under the lock, and read without it.
std::atomic<const NamedZone*> g_Zones[kMaxZones];

struct Registry {
    std::mutex lock;
    std::vector<std::pair<std::string, ZoneHandle>> byName;  // sorted by name
    // The database's own list of names, read before the first load; empty when it has none.
    bool listRead = false;
    std::vector<std::string> listed;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // never freed: reports may run at exit
    return *registry;
}

}  // namespace

std::unique_ptr<NamedZone> LoadNamedZone(std::string name, const std::string& path,
                                         const std::string& directory) {
    std::string bytes;
    if (!ReadZoneFile(path, directory, bytes)) {
        return nullptr;
    }
    cctz::time_zone zone;
    const bool loaded = LoadCheckedZone(path, bytes, zone);
    return loaded ? NamedZone::Make(std::move(name), zone) : nullptr;
}

ZoneHandle FindNamedZone(const char* name, std::size_t length) {
    const std::string_view key(name != nullptr ? name : "", name != nullptr ? length : 0);
    if (!IsAcceptedZoneName(key)) {
        return kNoZone;
    }
    const auto find = [key](const std::vector<std::pair<std::string, ZoneHandle>>& byName) {
        return std::lower_bound(byName.begin(), byName.end(), key,
                                [](const auto& entry, std::string_view k) {
                                    return std::string_view(entry.first) < k;
                                });
    };
    Registry& registry = TheRegistry();
    bool listRead = false;
    {
        const std::lock_guard<std::mutex> hold(registry.lock);
        const auto at = find(registry.byName);
        if (at != registry.byName.end() && at->first == key) {
            return at->second;
        }
        if (registry.byName.size() >= kMaxZones) {
            return kNoZone;
        }
        listRead = registry.listRead;
    }
    // Where the database lists its names, only those are zones: not the copies below posix/
    // or right/, and not a name that a file system without case finds all the same.
    if (!listRead) {
        std::vector<std::string> listed = ZoneNames();
        const std::lock_guard<std::mutex> hold(registry.lock);
        if (!registry.listRead) {
            registry.listed = std::move(listed);
            registry.listRead = true;
        }
    }
    {
        const std::lock_guard<std::mutex> hold(registry.lock);
        if (!registry.listed.empty() &&
            !std::binary_search(registry.listed.begin(), registry.listed.end(), key)) {
            return kNoZone;
        }
    }
    const std::string directory = ZoneDirectory();
    std::unique_ptr<NamedZone> zone =
        LoadNamedZone(std::string(key), directory + "/" + std::string(key), directory);
    if (zone == nullptr) {
        return kNoZone;  // not kept: a name that is no zone costs no memory
    }
    const std::lock_guard<std::mutex> hold(registry.lock);
    auto& byName = registry.byName;
    const auto at = find(byName);
    if (at != byName.end() && at->first == key) {
        return at->second;  // another thread's load came first
    }
    if (byName.size() >= kMaxZones) {
        return kNoZone;
    }
    const auto handle = static_cast<ZoneHandle>(byName.size() + 1);
    g_Zones[handle - 1].store(zone.release(), std::memory_order_release);
    byName.insert(at, {std::string(key), handle});
    return handle;
}

const NamedZone* NamedZoneOf(ZoneHandle handle) {
    if (handle == kNoZone || handle > kMaxZones) {
        return nullptr;
    }
    return g_Zones[handle - 1].load(std::memory_order_acquire);
}

std::vector<std::string> ZoneNames() {
    std::vector<std::string> names;
    const std::string directory = ZoneDirectory();
    std::string list;
    if (!ReadRegularFile(directory + "/tzdata.zi", directory, kMaxZoneListBytes, list)) {
        return names;
    }
    std::istringstream source(list);
    std::string line;
    while (std::getline(source, line)) {
        // "Z name ..." defines a zone, "L target name" a link.
        std::istringstream fields(line);
        std::string kind;
        std::string first;
        std::string second;
        fields >> kind >> first >> second;
        const std::string* name = kind == "Z" ? &first : kind == "L" ? &second : nullptr;
        if (name != nullptr && IsAcceptedZoneName(*name) &&
            IsRegularFileWithin(directory + "/" + *name, directory, kMaxZoneFileBytes)) {
            names.push_back(*name);
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace schedconv::platform

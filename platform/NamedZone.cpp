// Named zones: cctz reads the database; each zone's changes of the clock up to a far date are
// kept in a table at load, so that the conversions the runs make are a search and sums. cctz
// answers beyond the table and for the rarer questions.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <string_view>
#include <utility>

#include <schedconv/Calendar.h>

#include "platform/LocalZone.h"
#include "platform/NamedZone.h"
#include "platform/ZoneDirectory.h"

namespace schedconv::platform {
namespace {

using Seconds = cctz::time_point<cctz::seconds>;

constexpr std::size_t kMaxComponent = 14;
// 2200-01-01 00:00 UTC: the table holds the changes before it.
constexpr std::int64_t kTableEnd = 7258118400;
// More handles than any database has names.
constexpr std::size_t kMaxZones = 4096;
// A wall time is shown within this many seconds of the instant of the same count.
constexpr std::int64_t kReach = kOffsetReach;
// Instants and wall times farther from the epoch get no answer, so that no sum with an offset
// or the reach can overflow; the runs stop far short of it (2^50 s).
constexpr std::int64_t kAnswered = std::int64_t{1} << 60;

bool Answered(std::int64_t seconds) {
    return seconds >= -kAnswered && seconds <= kAnswered;
}

// The table's index holds, for each 2^22 s (some 48 days), the changes before it.
constexpr std::int64_t kBucketSeconds = std::int64_t{1} << 22;

// Rounded down, for every instant: the extremes of the 64-bit range included.
std::int64_t BucketOf(std::int64_t instant) {
    return calendar::FloorDiv(instant, kBucketSeconds);
}

const cctz::civil_second kWallEpoch(1970, 1, 1, 0, 0, 0);

Seconds AtInstant(std::int64_t instant) {
    return Seconds(cctz::seconds(instant));
}
std::int64_t InstantOf(const Seconds& point) {
    return point.time_since_epoch().count();
}
cctz::civil_second CivilOf(std::int64_t wall) {
    return kWallEpoch + wall;
}

bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '+' || c == '-';
}

// The instant of a change of the clock that cctz reports: the first instant that shows the
// wall time after it.
std::int64_t ChangeInstant(const cctz::time_zone& zone,
                           const cctz::time_zone::civil_transition& t) {
    return InstantOf(zone.lookup(t.to).post);
}

std::int64_t CctzOffsetAt(const cctz::time_zone& zone, std::int64_t instant) {
    return zone.lookup(AtInstant(instant)).offset;
}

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

// Whether the file begins as a compiled zone does; a missing file, a folder or another of the
// database's files (zone1970.tab) is not handed to cctz, which would keep its failure.
bool IsZoneFile(const std::string& path) {
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    char magic[4] = {};
    return file.read(magic, sizeof magic) && std::memcmp(magic, "TZif", sizeof magic) == 0;
}

}  // namespace

NamedZone::NamedZone(std::string name, const cctz::time_zone& zone)
    : m_Name(std::move(name)), m_Zone(zone), m_TableEnd(kTableEnd), m_Complete(true) {
    cctz::time_zone::civil_transition transition;
    Seconds point = Seconds::min();
    std::int64_t east = 0;
    bool first = true;
    while (m_Zone.next_transition(point, &transition)) {
        const std::int64_t change = ChangeInstant(m_Zone, transition);
        if (change <= InstantOf(point) && !first) {
            break;  // no progress: cctz has nothing more to say
        }
        if (change >= kTableEnd) {
            m_Complete = false;
            break;
        }
        if (first) {
            m_Offsets.push_back(CctzOffsetAt(m_Zone, change - 1));
            first = false;
        }
        point = AtInstant(change);
        east = CctzOffsetAt(m_Zone, change);
        if (east != m_Offsets.back()) {
            m_Changes.push_back(change);
            m_Offsets.push_back(east);
        }
    }
    if (m_Offsets.empty()) {
        m_Offsets.push_back(CctzOffsetAt(m_Zone, 0));
    }
    m_HighestBefore.push_back(std::numeric_limits<std::int64_t>::min());
    for (std::size_t k = 0; k < m_Changes.size(); ++k) {
        m_HighestBefore.push_back(
            std::max(m_HighestBefore.back(), m_Changes[k] - 1 + m_Offsets[k]));
    }
    if (!m_Changes.empty()) {
        m_FirstBucket = BucketOf(m_Changes.front());
        std::size_t before = 0;
        for (std::int64_t b = m_FirstBucket; b <= BucketOf(m_Changes.back()); ++b) {
            while (before < m_Changes.size() && BucketOf(m_Changes[before]) < b) {
                ++before;
            }
            m_Buckets.push_back(static_cast<std::uint32_t>(before));
        }
    }
}

std::size_t NamedZone::ChangesUpTo(std::int64_t instant) const {
    const std::int64_t b = BucketOf(instant) - m_FirstBucket;
    if (b < 0 || m_Buckets.empty()) {
        return 0;
    }
    const auto last = static_cast<std::int64_t>(m_Buckets.size()) - 1;
    std::size_t k = m_Buckets[static_cast<std::size_t>(b < last ? b : last)];
    while (k < m_Changes.size() && m_Changes[k] <= instant) {
        ++k;
    }
    return k;
}

const char* NamedZone::Name() const {
    return m_Name.c_str();
}

bool NamedZone::OffsetAt(std::int64_t instant, std::int64_t& eastSeconds) const {
    if (!Answered(instant)) {
        return false;
    }
    if (!Tabled(instant)) {
        eastSeconds = CctzOffsetAt(m_Zone, instant);
        return true;
    }
    eastSeconds = m_Offsets[ChangesUpTo(instant)];
    return true;
}

bool NamedZone::ToWall(std::int64_t instant, std::int64_t& wall) const {
    std::int64_t east = 0;
    if (!OffsetAt(instant, east)) {
        return false;
    }
    wall = instant + east;
    return true;
}

bool NamedZone::HighestWallUpTo(std::int64_t instant, std::int64_t& wall) const {
    if (!ToWall(instant, wall)) {
        return false;
    }
    if (Tabled(instant)) {
        wall = std::max(wall, m_HighestBefore[ChangesUpTo(instant)]);
        return true;
    }
    // Within one offset the wall time grows with the instant: the highest before each change
    // is shown the second before it, and changes older than twice the reach cannot beat now.
    cctz::time_zone::civil_transition transition;
    Seconds point = AtInstant(instant + 1);
    while (m_Zone.prev_transition(point, &transition)) {
        const std::int64_t change = ChangeInstant(m_Zone, transition);
        if (change <= instant - 2 * kReach || change >= InstantOf(point)) {
            break;
        }
        wall = std::max(wall, change - 1 + CctzOffsetAt(m_Zone, change - 1));
        point = AtInstant(change);
    }
    return true;
}

bool NamedZone::FromWall(std::int64_t wall, std::int64_t& instant) const {
    if (!Answered(wall)) {
        return false;
    }
    if (!Tabled(wall + kReach)) {
        const cctz::time_zone::civil_lookup found = m_Zone.lookup(CivilOf(wall));
        instant = InstantOf(found.kind == cctz::time_zone::civil_lookup::SKIPPED ? found.trans
                                                                                 : found.pre);
        return true;
    }
    // No instant before wall - reach shows the wall time or a later one; from there, the first
    // span of one offset whose clock reaches the wall time holds the answer.
    const std::size_t count = m_Changes.size();
    std::size_t k = ChangesUpTo(wall - kReach);
    for (; k < count && m_Changes[k] - 1 + m_Offsets[k] < wall; ++k) {
    }
    const std::int64_t begin = k > 0 ? m_Changes[k - 1] : std::numeric_limits<std::int64_t>::min();
    instant = std::max(begin, wall - m_Offsets[k]);
    return true;
}

bool NamedZone::NextChange(std::int64_t after, std::int64_t& change) const {
    if (!Answered(after)) {
        return false;
    }
    if (Tabled(after)) {
        const std::size_t next = ChangesUpTo(after);
        if (next < m_Changes.size()) {
            change = m_Changes[next];
            return true;
        }
        if (m_Complete) {
            return false;
        }
        after = std::max(after, m_TableEnd - 1);
    }
    cctz::time_zone::civil_transition transition;
    Seconds point = AtInstant(after);
    std::int64_t east = CctzOffsetAt(m_Zone, after);
    while (m_Zone.next_transition(point, &transition)) {
        const std::int64_t found = ChangeInstant(m_Zone, transition);
        if (found <= InstantOf(point)) {
            return false;
        }
        if (CctzOffsetAt(m_Zone, found) != east) {
            change = found;
            return true;
        }
        point = AtInstant(found);
    }
    return false;
}

WallKind NamedZone::KindOf(std::int64_t wall) const {
    switch (m_Zone.lookup(CivilOf(wall)).kind) {
        case cctz::time_zone::civil_lookup::SKIPPED:
            return WallKind::kSkipped;
        case cctz::time_zone::civil_lookup::REPEATED:
            return WallKind::kRepeated;
        default:
            return WallKind::kUnique;
    }
}

bool NamedZone::NextChange(std::int64_t after, std::int64_t until, std::int64_t& change) const {
    std::int64_t next = 0;
    change = NextChange(after, next) && next <= until ? next : until + 1;
    return true;
}

bool NamedZone::LookUpWall(std::int64_t wall, WallLookup& found) const {
    std::int64_t first = 0;
    if (!FromWall(wall, first)) {
        return false;
    }
    const WallKind kind = KindOf(wall);
    if (kind == WallKind::kUnique) {
        found = {kind, first, first, first};
        return true;
    }
    // A skipped time's first instant at or after it is the end of the gap, the change itself;
    // a repeated time's change is the next one after its first showing.
    std::int64_t change = first;
    if (kind == WallKind::kRepeated && !NextChange(first, change)) {
        return false;
    }
    std::int64_t eastBefore = 0;
    std::int64_t eastAfter = 0;
    if (!OffsetAt(change - 1, eastBefore) || !OffsetAt(change, eastAfter)) {
        return false;
    }
    if (kind == WallKind::kSkipped) {
        found = {kind, wall - eastBefore, change, wall - eastAfter};
    } else {
        found = {kind, first, change, wall - eastAfter};
    }
    return true;
}

OffsetSpan NamedZone::SpanAt(std::int64_t instant) const {
    if (!Tabled(instant)) {
        return {0, 0, 0, 0};
    }
    // Unbounded ends kept far enough from the limits that adding an offset cannot overflow.
    constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max() / 2;
    const std::size_t k = ChangesUpTo(instant);
    return {k > 0 ? m_Changes[k - 1] : -kFar,
            k < m_Changes.size() ? m_Changes[k]
            : m_Complete         ? kFar
                                 : m_TableEnd,
            m_Offsets[k], m_HighestBefore[k]};
}

bool IsZoneName(const char* name, std::size_t length) {
    if (name == nullptr || length == 0 || length > kMaxZoneName) {
        return false;
    }
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= length; ++i) {
        if (i < length && name[i] != '/') {
            if (!IsNameCharacter(name[i])) {
                return false;
            }
            continue;
        }
        const std::size_t size = i - begin;
        if (size == 0 || size > kMaxComponent) {
            return false;
        }
        if (name[begin] == '.' && (size == 1 || (size == 2 && name[begin + 1] == '.'))) {
            return false;
        }
        begin = i + 1;
    }
    return true;
}

ZoneHandle FindNamedZone(const char* name, std::size_t length) {
    // Debian's tree has "localtime", a link to the machine's zone: not a zone of the database.
    const std::string_view key(name != nullptr ? name : "", name != nullptr ? length : 0);
    if (!IsZoneName(key.data(), key.size()) || key == "localtime") {
        return kNoZone;
    }
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.lock);
    auto& byName = registry.byName;
    const auto at = std::lower_bound(
        byName.begin(), byName.end(), key,
        [](const auto& entry, std::string_view k) { return std::string_view(entry.first) < k; });
    if (at != byName.end() && at->first == key) {
        return at->second;
    }
    if (byName.size() >= kMaxZones) {
        return kNoZone;
    }
    // Where the database lists its names, only those are zones: not the copies below posix/
    // or right/, and not a name that a file system without case finds all the same.
    if (!registry.listRead) {
        registry.listed = ZoneNames();
        registry.listRead = true;
    }
    if (!registry.listed.empty() &&
        !std::binary_search(registry.listed.begin(), registry.listed.end(), key)) {
        return kNoZone;
    }
    // An absolute path, so that cctz takes it as it is: neither TZDIR nor its built-in names
    // ("UTC") are consulted a second time, and the zone is the database's file.
    const std::string path = ZoneDirectory() + "/" + std::string(key);
    cctz::time_zone zone;
    if (!IsZoneFile(path) || !cctz::load_time_zone(path, &zone)) {
        return kNoZone;  // not kept: a name that is no zone costs no memory
    }
    const auto handle = static_cast<ZoneHandle>(byName.size() + 1);
    g_Zones[handle - 1].store(new NamedZone(std::string(key), zone), std::memory_order_release);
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
    std::ifstream source(std::filesystem::u8path(ZoneDirectory() + "/tzdata.zi"));
    std::string line;
    while (std::getline(source, line)) {
        // "Z name ..." defines a zone, "L target name" a link.
        std::istringstream fields(line);
        std::string kind;
        std::string first;
        std::string second;
        fields >> kind >> first >> second;
        const std::string* name = kind == "Z" ? &first : kind == "L" ? &second : nullptr;
        if (name != nullptr && IsZoneName(name->data(), name->size())) {
            names.push_back(*name);
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace schedconv::platform

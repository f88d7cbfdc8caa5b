// Fuzz target: zone files. The input is either a zone file as it is (it begins "TZif") or the
// makings of one (version, types with their offsets, changes, abbreviations, leap records,
// indicators, a POSIX rule after the data, and now and then counts that lie), written into a
// private zone directory and loaded as every named zone is. Properties: the library neither
// crashes nor throws; a file it loads answers at the fuzzer's instants, and on either side of
// its first changes, exactly as cctz's own reading of the same bytes does: the offset, the
// wall time shown, the next change, the first instant of a wall time, and the wall time's case
// (where cctz's reading of the wall time is that of its own offsets).
// Memory and time per load are bounded by the run's options (.ci/fuzz.sh).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/CctzApi.h"
#include "platform/NamedZone.h"
#include "tests/support/TzifWriter.h"

namespace {

namespace cctz = schedconv::platform::cctz;
using Seconds = cctz::time_point<cctz::seconds>;

constexpr std::int64_t kAnswered = std::int64_t{1} << 60;
constexpr std::int64_t kReach = 26 * 3600;

const char* const kFooters[] = {
    "",
    "UTC0",
    "CET-1CEST,M3.5.0,M10.5.0/3",
    "EST5EDT,M3.2.0,M11.1.0",
    "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
    "XXX-13YYY-14,J1/0,J365/25",
    "AAA-10BBB-11,J100/0,J101/0",
    "<-03>3<-02>,M3.2.0,M11.1.0",
    "XXX5",
    "<+0545>-5:45",
    "XXX-1YYY,M3.5.0/-1,M10.5.0/167",
    "XXX0YYY,0/0,J365/25",
};

// A private zone directory for the run, removed at its end.
const std::string& Directory() {
    static const std::string* const directory = [] {
        char made[] = "/tmp/fuzz_zone_file_XXXXXX";
        if (mkdtemp(made) == nullptr) {
            std::abort();
        }
        mkdir((std::string(made) + "/Fuzz").c_str(), 0700);
        std::atexit([] { std::system(("rm -rf " + Directory()).c_str()); });
        return new std::string(made);  // never freed: the removal at exit needs it
    }();
    return *directory;
}

std::string Compose(schedconv::fuzz::InputBytes& in) {
    TzifZone zone;
    const auto shape = in.Take<std::uint8_t>();
    const char versions[] = {'\0', '2', '3', '4'};
    zone.version = versions[shape & 3];
    zone.indicators = (shape & 4) != 0;
    const std::size_t types = 1 + in.Take<std::uint8_t>() % 6;
    const std::size_t times = in.Take<std::uint8_t>() % 48;
    const std::size_t leaps = in.Take<std::uint8_t>() % 4;
    zone.types.clear();
    for (std::size_t i = 0; i < types; ++i) {
        const auto raw = in.Take<std::int32_t>();
        // Mostly offsets of a zone (quarter hours within a day), sometimes any value.
        const std::int32_t utoff = (shape & 8) != 0 ? raw : (raw % 105) * 900;
        zone.types.push_back({utoff, (raw & 1) != 0, static_cast<std::uint8_t>((i * 4) % 16)});
    }
    zone.abbreviations = std::string("AAA\0BBB\0CCC\0DDD\0", 16);
    std::int64_t at = in.Take<std::int32_t>();
    for (std::size_t i = 0; i < times; ++i) {
        const auto step = in.Take<std::int32_t>();
        // Steps of minutes up to some years, now and then of seconds or far jumps.
        at += (shape & 16) != 0 ? step : (step & 0xFFFFF) * std::int64_t{60};
        if ((shape & 32) != 0 && i == 0) {
            at = static_cast<std::int64_t>(in.Take<std::int64_t>() % kAnswered);
        }
        zone.times.push_back(at);
        const auto index = in.Take<std::uint8_t>();
        zone.indices.push_back((shape & 64) != 0 ? index
                                                 : static_cast<std::uint8_t>(index % types));
    }
    for (std::size_t i = 0; i < leaps; ++i) {
        zone.leaps.push_back({in.Take<std::int32_t>(), static_cast<std::int32_t>(i + 1)});
    }
    const auto footer = in.Take<std::uint8_t>();
    zone.footer =
        footer < 240 ? kFooters[footer % (sizeof kFooters / sizeof *kFooters)] : in.Text(64);
    if ((shape & 128) != 0) {
        zone.claimedTimes = in.Take<std::uint32_t>();
    }
    return WriteTzif(zone);
}

// cctz's first change after `after`: the first instant whose offset differs; false when
// there is none or cctz cannot list its changes so far.
bool CctzNextChange(const cctz::time_zone& zone, std::int64_t after, std::int64_t& change) {
    cctz::time_zone::civil_transition transition;
    Seconds point = Seconds(cctz::seconds(after));
    const std::int64_t east = zone.lookup(point).offset;
    for (int i = 0; i < 4096 && zone.next_transition(point, &transition); ++i) {
        const Seconds found = zone.lookup(transition.to).post;
        if (found <= point) {
            return false;
        }
        if (zone.lookup(found).offset != east) {
            change = found.time_since_epoch().count();
            return true;
        }
        point = found;
    }
    return false;
}

// Whether cctz's reading of a wall time is that of its offsets at the instants it names: far
// beyond a file's last change, where the file's rule contradicts that change, it may not be.
bool Consistent(const cctz::time_zone& zone, const cctz::time_zone::civil_lookup& civil,
                std::int64_t wall) {
    const auto shows = [&zone](const Seconds& at) {
        return at.time_since_epoch().count() + zone.lookup(at).offset;
    };
    switch (civil.kind) {
        case cctz::time_zone::civil_lookup::UNIQUE:
            return shows(civil.pre) == wall;
        case cctz::time_zone::civil_lookup::REPEATED:
            return civil.pre < civil.post && shows(civil.pre) == wall && shows(civil.post) == wall;
        default:
            return shows(civil.trans - cctz::seconds(1)) < wall && wall < shows(civil.trans);
    }
}

void Compare(const schedconv::platform::NamedZone& zone, const cctz::time_zone& reference,
             std::int64_t t) {
    if (t < -kAnswered + 4 * kReach || t > kAnswered - 4 * kReach) {
        return;
    }
    const cctz::time_zone::absolute_lookup shown = reference.lookup(Seconds(cctz::seconds(t)));
    std::int64_t east = 0;
    FUZZ_CHECK(zone.OffsetAt(t, east));
    if (east != shown.offset) {
        std::fprintf(stderr, "instant %lld: offset %lld, cctz %d\n", static_cast<long long>(t),
                     static_cast<long long>(east), shown.offset);
    }
    FUZZ_CHECK(east == shown.offset);
    std::int64_t wall = 0;
    FUZZ_CHECK(zone.ToWall(t, wall) && wall == t + east);
    std::int64_t next = 0;
    std::int64_t expected = 0;
    if (CctzNextChange(reference, t, expected) && expected < kAnswered) {
        FUZZ_CHECK(zone.NextChange(t, next));
        FUZZ_CHECK(next == expected);
    }
    const cctz::time_zone::civil_lookup civil =
        reference.lookup(cctz::civil_second(1970, 1, 1, 0, 0, 0) + wall);
    std::int64_t first = 0;
    FUZZ_CHECK(zone.FromWall(wall, first));
    if (!Consistent(reference, civil, wall)) {
        return;  // cctz's own answers disagree: the library's are those of the instants
    }
    const Seconds cctzFirst =
        civil.kind == cctz::time_zone::civil_lookup::SKIPPED ? civil.trans : civil.pre;
    if (first != cctzFirst.time_since_epoch().count()) {
        std::fprintf(stderr, "instant %lld wall %lld: first %lld, cctz %lld (case %d)\n",
                     static_cast<long long>(t), static_cast<long long>(wall),
                     static_cast<long long>(first),
                     static_cast<long long>(cctzFirst.time_since_epoch().count()),
                     static_cast<int>(civil.kind));
    }
    FUZZ_CHECK(first == cctzFirst.time_since_epoch().count());
    const schedconv::platform::WallKind kind =
        civil.kind == cctz::time_zone::civil_lookup::SKIPPED
            ? schedconv::platform::WallKind::kSkipped
        : civil.kind == cctz::time_zone::civil_lookup::REPEATED
            ? schedconv::platform::WallKind::kRepeated
            : schedconv::platform::WallKind::kUnique;
    if (zone.KindOf(wall) != kind) {
        std::fprintf(stderr, "instant %lld wall %lld: case %d, cctz %d\n",
                     static_cast<long long>(t), static_cast<long long>(wall),
                     static_cast<int>(zone.KindOf(wall)), static_cast<int>(kind));
    }
    FUZZ_CHECK(zone.KindOf(wall) == kind);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    schedconv::fuzz::InstalledLog();
    schedconv::fuzz::InputBytes in(data, size);
    const bool asIs = size >= 4 && std::string(reinterpret_cast<const char*>(data), 4) == "TZif";
    const std::string bytes =
        asIs ? std::string(reinterpret_cast<const char*>(data), size) : Compose(in);
    const std::string path = Directory() + "/Fuzz/Zone";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    if (const char* dump = std::getenv("FUZZ_ZONE_FILE_DUMP")) {
        std::ofstream(dump, std::ios::binary) << bytes;  // the file made, to look at
    }
    const std::unique_ptr<schedconv::platform::NamedZone> zone =
        schedconv::platform::LoadNamedZone("Fuzz/Zone", path, Directory());
    if (zone == nullptr) {
        return 0;
    }
    const cctz::time_zone& reference = zone->Cctz();
    std::vector<std::int64_t> instants = {0,
                                          -1,
                                          1672531200,
                                          7258118399,
                                          7258118400,
                                          7300000000,
                                          std::int64_t{1} << 40,
                                          -(std::int64_t{1} << 40)};
    for (int i = 0; i < 8; ++i) {
        instants.push_back(asIs ? in.Take<std::int32_t>() * std::int64_t{97}
                                : in.Take<std::int64_t>() % kAnswered);
    }
    std::int64_t change = -(std::int64_t{1} << 59);
    for (int i = 0; i < 12 && zone->NextChange(change, change); ++i) {
        instants.insert(instants.end(), {change - 1, change, change + 1});
    }
    for (const std::int64_t t : instants) {
        Compare(*zone, reference, t);
    }
    return 0;
}

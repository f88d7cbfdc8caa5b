// A small writer of compiled zone files (TZif), for tests and fuzzing that need zone files of
// their own: sound ones, unusual ones and broken ones, made where they are used.
#ifndef SCHEDCONV_TESTS_TZIFWRITER_H
#define SCHEDCONV_TESTS_TZIFWRITER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TzifType {
    std::int32_t utoff;  // seconds east of UTC
    bool dst;
    std::uint8_t abbreviation;  // index into the abbreviations
};

struct TzifLeap {
    std::int64_t at;
    std::int32_t correction;
};

struct TzifZone {
    char version = '2';                 // '\0' (version 1 alone), '2', '3' or '4'
    std::vector<std::int64_t> times;    // the changes, ascending
    std::vector<std::uint8_t> indices;  // each change's type
    std::vector<TzifType> types{{0, false, 0}};
    std::string abbreviations = std::string("UTC") + '\0';
    std::vector<TzifLeap> leaps;
    bool indicators = false;  // standard/wall and UT/local indicators, one per type
    std::string footer;       // the POSIX rule after the data (version 2 on), without newlines
    // Counts the header claims in place of the true ones (all blocks), for broken files.
    std::optional<std::uint32_t> claimedTimes;
    std::optional<std::uint32_t> claimedTypes;
};

namespace tzif_detail {

inline void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// One header and its block, with times of `timeBytes` (4 or 8); 32-bit blocks hold the
// changes that fit.
inline void PutBlock(std::string& out, const TzifZone& zone, int timeBytes) {
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < zone.times.size(); ++i) {
        if (timeBytes == 8 || (zone.times[i] >= INT32_MIN && zone.times[i] <= INT32_MAX)) {
            kept.push_back(i);
        }
    }
    const std::uint32_t indicators =
        zone.indicators ? static_cast<std::uint32_t>(zone.types.size()) : 0;
    out += "TZif";
    out += zone.version;
    out += std::string(15, '\0');
    Put(out, indicators, 4);
    Put(out, indicators, 4);
    Put(out, zone.leaps.size(), 4);
    Put(out, zone.claimedTimes.value_or(static_cast<std::uint32_t>(kept.size())), 4);
    Put(out, zone.claimedTypes.value_or(static_cast<std::uint32_t>(zone.types.size())), 4);
    Put(out, zone.abbreviations.size(), 4);
    for (const std::size_t i : kept) {
        Put(out, static_cast<std::uint64_t>(zone.times[i]), timeBytes);
    }
    for (const std::size_t i : kept) {
        out += static_cast<char>(i < zone.indices.size() ? zone.indices[i] : 0);
    }
    for (const TzifType& type : zone.types) {
        Put(out, static_cast<std::uint32_t>(type.utoff), 4);
        out += static_cast<char>(type.dst ? 1 : 0);
        out += static_cast<char>(type.abbreviation);
    }
    out += zone.abbreviations;
    for (const TzifLeap& leap : zone.leaps) {
        Put(out, static_cast<std::uint64_t>(leap.at), timeBytes);
        Put(out, static_cast<std::uint32_t>(leap.correction), 4);
    }
    out += std::string(2 * indicators, '\0');
}

}  // namespace tzif_detail

inline std::string WriteTzif(const TzifZone& zone) {
    std::string out;
    tzif_detail::PutBlock(out, zone, 4);
    if (zone.version != '\0') {
        tzif_detail::PutBlock(out, zone, 8);
        out += '\n' + zone.footer + '\n';
    }
    return out;
}

#endif  // SCHEDCONV_TESTS_TZIFWRITER_H

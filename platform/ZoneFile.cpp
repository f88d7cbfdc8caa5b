#include "platform/ZoneFile.h"

#include <cstdint>

namespace schedconv::platform {
namespace {

constexpr std::size_t kHeaderBytes = 44;

std::uint64_t Number(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::uint64_t Count(std::string_view bytes, std::size_t at) {
    return Number(bytes, at, 4);
}

// A time of the block, as the signed number it is.
std::int64_t Time(std::string_view bytes, std::size_t at, std::uint64_t timeBytes) {
    const std::uint64_t value = Number(bytes, at, static_cast<std::size_t>(timeBytes));
    if (timeBytes == 4) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    return static_cast<std::int64_t>(value);
}

// The size of the block after the header at `at`, with times of `timeBytes`; false when the
// header is missing or its counts are not of a zone file.
bool BlockSize(std::string_view bytes, std::size_t at, std::uint64_t timeBytes,
               std::uint64_t& size) {
    if (bytes.size() - at < kHeaderBytes || bytes.substr(at, 4) != "TZif") {
        return false;
    }
    const char version = bytes[at + 4];
    if (version != '\0' && version != '2' && version != '3' && version != '4') {
        return false;
    }
    const std::uint64_t isUt = Count(bytes, at + 20);
    const std::uint64_t isStd = Count(bytes, at + 24);
    const std::uint64_t leaps = Count(bytes, at + 28);
    const std::uint64_t times = Count(bytes, at + 32);
    const std::uint64_t types = Count(bytes, at + 36);
    const std::uint64_t chars = Count(bytes, at + 40);
    // At least one type, and the indicator counts either none or one per type.
    if (types == 0 || types > 256 || (isUt != 0 && isUt != types) ||
        (isStd != 0 && isStd != types)) {
        return false;
    }
    // Each count is below 2^32, so the sum cannot overflow.
    size = times * (timeBytes + 1) + types * 6 + chars + leaps * (timeBytes + 4) + isStd + isUt;
    if (size > bytes.size() - at - kHeaderBytes) {
        return false;
    }
    // The changes ascending, each of a type there is; before -2^59 none but the first, which
    // old files have as a marker of their beginning.
    const std::size_t data = at + kHeaderBytes;
    for (std::uint64_t i = 0; i < times; ++i) {
        const std::int64_t time = Time(bytes, data + i * timeBytes, timeBytes);
        if (i > 0 && (Time(bytes, data + (i - 1) * timeBytes, timeBytes) >= time ||
                      time <= -(std::int64_t{1} << 59))) {
            return false;
        }
        if (static_cast<unsigned char>(bytes[data + times * timeBytes + i]) >= types) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsZoneFileData(std::string_view bytes) {
    std::uint64_t first = 0;
    if (!BlockSize(bytes, 0, 4, first)) {
        return false;
    }
    if (bytes[4] == '\0') {
        return true;
    }
    // Version 2 on: a second header and block of 64-bit times, then the footer's rule
    // between two newlines.
    const std::size_t second = kHeaderBytes + static_cast<std::size_t>(first);
    std::uint64_t size = 0;
    if (!BlockSize(bytes, second, 8, size)) {
        return false;
    }
    const std::string_view footer = bytes.substr(second + kHeaderBytes + size);
    return footer.size() >= 2 && footer.front() == '\n' &&
           footer.find('\n', 1) != std::string_view::npos;
}

bool ReadZoneFile(const std::string& path, const std::string& directory, std::string& bytes) {
    return ReadRegularFile(path, directory, kMaxZoneFileBytes, bytes) && IsZoneFileData(bytes);
}

}  // namespace schedconv::platform

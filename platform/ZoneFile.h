// Zone files as the library reads them: the file a TZ value names, and the one check of a
// zone file before any of it is believed. The zone directory is the host's choice, but what
// it holds may be broken or hostile, so a file is read only if it is a regular file, reached
// within the directory (symbolic links included), no larger than kMaxZoneFileBytes, and its
// header's counts fit its size; opening it never blocks.
#ifndef SCHEDCONV_PLATFORM_ZONEFILE_H
#define SCHEDCONV_PLATFORM_ZONEFILE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace schedconv::platform {

// The database's largest zone file is a few kilobytes; a larger one is refused unread.
constexpr std::size_t kMaxZoneFileBytes = std::size_t{64} * 1024;
// The database's list of names (tzdata.zi) is some hundred kilobytes.
constexpr std::size_t kMaxZoneListBytes = std::size_t{4} * 1024 * 1024;

// The file the C library reads for a TZ value: /etc/localtime for none; the value without a
// leading ':' below ZoneDirectory() unless it is an absolute path; empty for an empty value,
// which is UTC. A value of rules ("CET-1CEST") gives a path that names no file.
std::string ZoneFileOfSetting(const char* tz);

// Reads a regular file of at most `maxBytes` into `bytes` without blocking on opening it (a
// FIFO or device is refused). With a `directory`, the file must lie within it once every
// symbolic link is followed. False, `bytes` unspecified, for anything else.
bool ReadRegularFile(const std::string& path, const std::string& directory, std::size_t maxBytes,
                     std::string& bytes);
// Whether the path is such a file, without reading it.
bool IsRegularFileWithin(const std::string& path, const std::string& directory,
                         std::size_t maxBytes);

// Whether the bytes are a compiled zone file (TZif, version 1 to 4) whose header counts, of
// each version's block, fit within the bytes, so that no count can make a reader allocate
// more than the file holds; and whose changes ascend, each of a type the file has, none but
// the first before -2^59.
bool IsZoneFileData(std::string_view bytes);

// Reads a zone file as above and checks it; false for any file refused.
bool ReadZoneFile(const std::string& path, const std::string& directory, std::string& bytes);

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_ZONEFILE_H

// The tool's exit statuses: scripts tell bad schedule input from a wrong command line.
#ifndef SCHEDCONV_TOOLS_EXITSTATUS_H
#define SCHEDCONV_TOOLS_EXITSTATUS_H

namespace schedconv::tool {

constexpr int kExitSuccess = 0;
// A schedule text that cannot be read or holds values out of range, a value out of range, or a
// zone name that names no zone (wherever it is given).
constexpr int kExitBadInput = 1;
// Unknown verb or option, a missing or malformed argument, a file that cannot be read.
constexpr int kExitUsage = 2;
// `active`: no window is open at the instant.
constexpr int kExitClosed = 3;
// Standard output, or a file being written, could not be written in full (a full disk, a
// closed pipe): what was printed is incomplete, whatever the verb found.
constexpr int kExitOutputLost = 4;

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_EXITSTATUS_H

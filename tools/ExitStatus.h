// The tool's exit statuses: scripts tell bad schedule input from a wrong command line.
#ifndef SCHEDCONV_TOOLS_EXITSTATUS_H
#define SCHEDCONV_TOOLS_EXITSTATUS_H

namespace schedconv::tool {

constexpr int kExitSuccess = 0;
// A schedule text that cannot be read or holds values out of range, or a value out of range.
constexpr int kExitBadInput = 1;
// Unknown verb or option, a missing or malformed argument, a file that cannot be read.
constexpr int kExitUsage = 2;

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_EXITSTATUS_H

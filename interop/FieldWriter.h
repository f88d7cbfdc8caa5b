// A set of field values (minutes, hours, week days) written as a cron or systemd field: the
// whole range as "*", else a list of single values, ranges and stepped ranges.
#ifndef SCHEDCONV_INTEROP_FIELDWRITER_H
#define SCHEDCONV_INTEROP_FIELDWRITER_H

#include <cstdint>
#include <string>

namespace schedconv::interop {

enum class FieldSyntax {
    kCron,     // 5   1-5   0-59/7   */15
    kSystemd,  // 5   1..5  0..21/7  3..20/7
    kList      // 5,6,7: single values only (RRULE)
};

// Appends the values set in `bits`, among 0 to count - 1 (below 100), in the syntax; value v
// as names[v] when names is given. A field of week days has no "*" and no steps. At least one
// value is set.
void AppendField(std::string& out, std::uint64_t bits, int count, FieldSyntax syntax,
                 const char* const* names = nullptr, bool days = false);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_FIELDWRITER_H

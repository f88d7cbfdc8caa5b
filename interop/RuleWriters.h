// The rule lines of each format, written from a week's products.
#ifndef SCHEDCONV_INTEROP_RULEWRITERS_H
#define SCHEDCONV_INTEROP_RULEWRITERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "interop/WeekProducts.h"

namespace schedconv::interop {

// "M H * * D" per product.
void WriteCronRules(const WeekProducts& products, std::vector<std::string>& rules);

// "D *-*-* H:M:00" per product, with " UTC" after it when utc is set.
void WriteSystemdRules(const WeekProducts& products, bool utc, std::vector<std::string>& rules);

// "DTSTART:..." at the wall time `start` (seconds since 1970-01-01 00:00 of the frame), with a
// Z when utc is set, then "RRULE:FREQ=WEEKLY;..." per product.
void WriteRRuleRules(const WeekProducts& products, bool utc, std::int64_t start,
                     std::vector<std::string>& rules);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_RULEWRITERS_H

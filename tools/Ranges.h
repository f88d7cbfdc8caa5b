// Which values of a record lie outside their ranges, in words.
#ifndef SCHEDCONV_TOOLS_RANGES_H
#define SCHEDCONV_TOOLS_RANGES_H

#include <string>

#include <schedconv/SchedConv.h>

namespace schedconv::tool {

// Complete and in range: GetString renders it as a schedule text.
bool IsInRange(const CSchedConv& record);

// Each value outside its range with the range, joined by "; "; empty when all are in range.
std::string DescribeRangeProblems(const CSchedConv& record);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_RANGES_H

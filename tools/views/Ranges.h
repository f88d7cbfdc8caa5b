// Which values of a record lie outside their ranges, in words.
#ifndef SCHEDCONV_TOOLS_RANGES_H
#define SCHEDCONV_TOOLS_RANGES_H

#include <string>

#include <schedconv/SchedConv.h>

namespace schedconv::tool {

// For a record that is not valid: each value outside its range with the range, joined by "; ".
std::string DescribeRangeProblems(const CSchedConv& record);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_RANGES_H

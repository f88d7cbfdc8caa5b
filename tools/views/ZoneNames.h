// The zone database's names as the tool offers them: all of them, or the closest to a
// misspelt one.
#ifndef SCHEDCONV_TOOLS_ZONENAMES_H
#define SCHEDCONV_TOOLS_ZONENAMES_H

#include <string>
#include <string_view>
#include <vector>

namespace schedconv::tool {

// The names nearest to `name` by edit distance (case ignored for the distance): those of the
// smallest distance, at most three, if it is at most a third of the name's length.
std::vector<std::string> ClosestZoneNames(std::string_view name);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_ZONENAMES_H

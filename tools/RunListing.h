// What `next` and `prev` share: a schedule's runs after or before an instant, listed in
// local time and UTC or as JSON.
#ifndef SCHEDCONV_TOOLS_RUNLISTING_H
#define SCHEDCONV_TOOLS_RUNLISTING_H

#include "Options.h"

namespace schedconv::tool {

enum class Direction { kAfter, kBefore };

// The options of both verbs: -n, --from, --json.
OptionSpec RunListingOptions();

// Lists the runs strictly after --from (soonest first) or strictly before it (latest first)
// and gives the exit status.
int ListRuns(const Arguments& arguments, Direction direction);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_RUNLISTING_H

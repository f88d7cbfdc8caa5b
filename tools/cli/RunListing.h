// What `next` and `prev` share: a schedule's runs after or before an instant, listed in
// local time and UTC or as JSON.
#ifndef SCHEDCONV_TOOLS_RUNLISTING_H
#define SCHEDCONV_TOOLS_RUNLISTING_H

#include "cli/Verb.h"

namespace schedconv::tool {

enum class Direction { kAfter, kBefore };

// The verb that lists the runs strictly after --from, soonest first (`next`), or strictly
// before it, latest first (`prev`).
const Verb& RunListingVerb(Direction direction);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_RUNLISTING_H

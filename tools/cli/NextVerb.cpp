// schedconv next TEXT [-n COUNT] [--from TIME] [--json]
#include "cli/RunListing.h"
#include "cli/Verb.h"

namespace schedconv::tool {

const Verb& NextVerb() {
    return RunListingVerb(Direction::kAfter);
}

}  // namespace schedconv::tool

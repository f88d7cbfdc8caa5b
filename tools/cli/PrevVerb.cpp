// schedconv prev TEXT [-n COUNT] [--from TIME] [--json]
#include "cli/RunListing.h"
#include "cli/Verb.h"

namespace schedconv::tool {

const Verb& PrevVerb() {
    return RunListingVerb(Direction::kBefore);
}

}  // namespace schedconv::tool

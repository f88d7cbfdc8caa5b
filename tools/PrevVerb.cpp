// schedconv prev TEXT [-n COUNT] [--from TIME] [--json]
#include "RunListing.h"
#include "Verb.h"

namespace schedconv::tool {

const Verb& PrevVerb() {
    return RunListingVerb(Direction::kBefore);
}

}  // namespace schedconv::tool

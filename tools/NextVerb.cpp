// schedconv next TEXT [-n COUNT] [--from TIME] [--json]
#include "RunListing.h"
#include "Verb.h"

namespace schedconv::tool {

const Verb& NextVerb() {
    return RunListingVerb(Direction::kAfter);
}

}  // namespace schedconv::tool

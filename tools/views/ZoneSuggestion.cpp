/*
 * Words the message for an unknown zone, joining the nearest names into a question that disappears
 * when there are none.
 */
#include "views/ZoneSuggestion.h"

#include <vector>

#include "views/Diagnostics.h"
#include "views/ZoneNames.h"

namespace schedconv::tool {

std::string DidYouMean(std::string_view name) {
    const std::vector<std::string> closest = ClosestZoneNames(name);
    std::string text;
    for (std::size_t i = 0; i < closest.size(); ++i) {
        // The first name takes the opening words, the last of several " or ", those between a
        // comma: three names read "A, B or C".
        text += i == 0 ? "; did you mean " : i + 1 == closest.size() ? " or " : ", ";
        text += closest[i];
    }
    return closest.empty() ? text : text + "?";
}

std::string UnknownZone(std::string_view name) {
    return "unknown time zone " + QuotedPart(name) + DidYouMean(name);
}

}  // namespace schedconv::tool

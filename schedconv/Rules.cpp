// The whole week and the whole day, as hosts ask for them: the library's own rules.
#include <schedconv/Rules.h>

#include "schedconv/RecordRules.h"

namespace schedconv::rules {

bool IsWholeWeek(int startDay, int endDay) {
    return CoversWholeWeek(startDay, endDay);
}

bool IsWholeDay(int startMin, int endMin) {
    return CoversWholeDay(startMin, endMin);
}

}  // namespace schedconv::rules

// Why no schedule has a week's runs, in words for an operator: how far the search for a start
// minute got, and the sentence that says what the runs do that a schedule cannot.
#ifndef SCHEDCONV_INTEROP_FITREFUSAL_H
#define SCHEDCONV_INTEROP_FITREFUSAL_H

#include <string>
#include <vector>

#include "interop/WeekRuns.h"

namespace schedconv::interop {

// How far a start minute got towards a schedule.
enum class Shape {
    kDaysDiffer,   // the days do not repeat one pattern from this minute
    kUneven,       // one pattern, but its runs are not one progression
    kDaysNoRange,  // one progression, on days that are no range of the week
    kNoWindow,     // all that, yet no window end gives exactly these runs
};

struct StartAnalysis {
    Shape shape = Shape::kDaysDiffer;
    unsigned days = 0;         // bit d set for day d (0 = Sunday) with a window
    std::vector<int> offsets;  // the runs of one window, minutes after its opening
};

// The reason for an operator, from the start minute that got furthest (`analysis` of `start`).
std::string NoFitReason(const WeekRuns& runs, const StartAnalysis& analysis, int start);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_FITREFUSAL_H

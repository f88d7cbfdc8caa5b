// The machine's local zone with its full daylight-saving rules at every date, from the C
// library's zone data (honouring TZ), as the run calculation needs it: a zone of the
// interface in platform/Zone.h.
//
// The zone's offsets are read into a table of its changes that the thread keeps (OffsetTable.h)
// while its memo of the machine's zone holds (ZoneMemo.h), so that a caller that asks again
// near the same dates costs no further conversions. The reading rests on
// one property of the zone data: its offset changes at least an hour apart (as in every zone of the
// tz database, and in any POSIX rule whose summer lasts an hour or more), each offset within 26
// hours of UTC. Changes may be a day apart, several in a week, at any second, by any amount.
#ifndef SCHEDCONV_PLATFORM_LOCALZONE_H
#define SCHEDCONV_PLATFORM_LOCALZONE_H

#include <cstdint>

#include "platform/Zone.h"

namespace schedconv::platform {

struct ProbedWindow;

class LocalZone {
public:
    // Takes up a changed zone: forgets the thread's offsets when TZ or the zone file changed.
    LocalZone() noexcept;

    // The offset east of UTC in force at the instant; false where the C library cannot say.
    bool OffsetAt(std::int64_t instant, std::int64_t& eastSeconds);
    // The wall time that the clock shows at the instant.
    bool ToWall(std::int64_t instant, std::int64_t& wall);
    // The highest wall time the clock has shown up to the instant, the instant included: more
    // than it shows then where the clock was set back.
    bool HighestWallUpTo(std::int64_t instant, std::int64_t& wall);
    // The first instant at which the clock shows the wall time or a later one: the only
    // instant that shows it; the first of two where the clock was set back; the end of the
    // skipped hour where it was set forward.
    bool FromWall(std::int64_t wall, std::int64_t& instant);
    // Which case the wall time is: shown once, skipped or shown twice, with its instants.
    bool LookUpWall(std::int64_t wall, WallLookup& found);
    // The first instant in (after, until] with another offset than at `after`, or until + 1
    // when there is none. Reads the zone data once an hour of the interval searched.
    bool NextChange(std::int64_t after, std::int64_t until, std::int64_t& change);

private:
    ProbedWindow* m_Window;  // the calling thread's; nullptr where it could not be made
};

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_LOCALZONE_H

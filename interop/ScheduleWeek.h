// A schedule's runs over one week, minute by minute, in a frame of wall time: UTC for a
// fixed-offset schedule, the local clock for a local-time one. Where the frame's clock never
// changes the runs repeat every week, so this set is all of them.
#ifndef SCHEDCONV_INTEROP_SCHEDULEWEEK_H
#define SCHEDCONV_INTEROP_SCHEDULEWEEK_H

#include <cstdint>

class CSchedConv;

namespace schedconv::interop {

constexpr int kDaysPerWeek = 7;
constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerHour = 60;
constexpr int kMinutesPerDay = 1440;
constexpr int kMinutesPerWeek = 10080;

// Bit m of hours[d][h] is a run at day d (0 = Sunday), h:m of the frame.
struct ScheduleWeek {
    std::uint64_t hours[kDaysPerWeek][kHoursPerDay];

    bool HasRun(int weekMinute) const {
        const int hour = weekMinute / kMinutesPerHour;
        return (hours[hour / kHoursPerDay][hour % kHoursPerDay] >> (weekMinute % kMinutesPerHour) &
                1U) != 0;
    }
};

// The windows of a valid record in its zone: each run day's window opens `open` minutes after
// its midnight (1440: the next midnight) and lasts `length` minutes; runs every `freq`.
struct DailyWindows {
    int open;
    int length;
    int freq;
    std::uint32_t days;  // bit d: a window opens on day d, 0 = Sunday
};
DailyWindows WindowsOf(const CSchedConv& schedule);

// The week of a valid record, its windows moved `shiftEast` minutes west: the frame is the
// schedule's zone minus shiftEast (its offset for UTC, 0 for the local clock).
void FillScheduleWeek(const CSchedConv& schedule, int shiftEast, ScheduleWeek& runs);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_SCHEDULEWEEK_H

// The week days' three-letter names, as cron, systemd and the schedule's own text write them.
#ifndef SCHEDCONV_INTEROP_DAYNAMES_H
#define SCHEDCONV_INTEROP_DAYNAMES_H

namespace schedconv::interop {

// Day d for d = 0 (Sunday) to 6, and Sunday again at 7 as cron counts it: kDayNames + 1 is
// the week from Monday, as systemd lists it.
inline constexpr const char* kDayNames[8] = {"Sun", "Mon", "Tue", "Wed",
                                             "Thu", "Fri", "Sat", "Sun"};

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_DAYNAMES_H

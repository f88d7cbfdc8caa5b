// The tests' statement of when a window is shown as "all day": it ends where it starts, or one
// minute before, on the clock of the day (so 00:00 - 24:00 is all day, 24:00 - 24:00 is not).
#ifndef SCHEDCONV_TESTS_ALLDAY_H
#define SCHEDCONV_TESTS_ALLDAY_H

inline bool ShownAsAllDay(int startMin, int endMin) {
    return (endMin + 1) % 1440 == startMin || endMin % 1440 == startMin;
}

#endif  // SCHEDCONV_TESTS_ALLDAY_H

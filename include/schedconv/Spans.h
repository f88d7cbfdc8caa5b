// The shape of a schedule's spans: when each opens, how long it lasts and how many runs it
// holds, in the schedule's zone and with the changes of the clock aside (the spans themselves
// are described at CSchedConv::GetNextRun).
//
// Example:
//   CSchedConv s("Every 1 hour(s), Mon - Fri, 08:00 - 17:00");
//   CSchedConvSpans spans;
//   GetSchedConvSpans(s, spans);  // true
//   // spans.m_FirstDay scMonday, m_OpeningDays 5, m_OpenMin 480, m_LengthMin 540,
//   // m_Runs 9, m_LastRunMin 480 (the last run at 16:00; 17:00 closes the span)
//
//   CSchedConv w("Every 48 hour(s), Mon - Fri, all day");
//   GetSchedConvSpans(w, spans);  // one span a week from Monday 00:00, 7200 minutes, 3 runs
#ifndef SCHEDCONV_SPANS_H
#define SCHEDCONV_SPANS_H

#include <cstddef>

#include <schedconv/SchedConv.h>

// A plain value; both functions below are safe on several threads at once.
struct CSchedConvSpans {
    scWeekDay m_FirstDay = scSunday;  // the first week day on which a span opens
    int m_OpeningDays = 0;            // spans open on this many consecutive days from it, 1 to 7
    int m_OpenMin = 0;     // the opening, minutes after midnight of its day (1440: the next)
    int m_LengthMin = 0;   // minutes of the clock from opening to closing, 1 to 10080
    int m_Runs = 0;        // runs of one span: its opening and each interval before it closes
    int m_LastRunMin = 0;  // the last of them, minutes after the opening
};

// The spans of a valid record; false, `spans` untouched, for an invalid one.
SCHEDCONV_API bool GetSchedConvSpans(const CSchedConv& schedule, CSchedConvSpans& spans);

// Where a schedule text holds its interval, to point at it: the byte offset and length of the
// field before the first field delimiter, without its blanks. False, both untouched, when the
// text (null reads as empty) has no field delimiter.
SCHEDCONV_API bool FindSchedConvInterval(const char* text, std::size_t& offset,
                                         std::size_t& length);

#endif  // SCHEDCONV_SPANS_H

// Why a schedule text or record was refused, in words a host can show its user beside the
// text, and the stable name of each check:
//
//   CSchedConvParseResult result;
//   if (s.SetString(text, result) != 0) {
//       const CSchedConvRefusal why = DescribeSchedConvRefusal(text, result);
//       // why.m_Message: "expected the field delimiter "," after the interval ..."
//       GetSchedConvCheckName(result.m_Check);   // "interval"
//   } else if (!s.IsValid()) {
//       const CSchedConvRangeProblems problems = DescribeSchedConvRangeProblems(s);
//       // problems.m_Message: "the interval is 0 minutes, expected 1 to 10080 (one week)"
//       // problems.m_Check: scIntervalCheck
//   }
#ifndef SCHEDCONV_REFUSAL_H
#define SCHEDCONV_REFUSAL_H

#include <cstddef>
#include <string>

#include <schedconv/SchedConv.h>

// A sentence naming what the failed check expected and what it found, and the part of the
// text it is about as a byte offset and length (length 0: a place between two bytes). A plain
// value; DescribeSchedConvRefusal is safe on several threads at once.
struct CSchedConvRefusal {
    std::string m_Message;
    std::size_t m_Offset = 0;
    std::size_t m_Length = 0;
};

// Describes the refusal that SetString(text, result) reported for `text` (null reads as
// empty). The sentence is English, with the schedule text's own words (day names, the field
// delimiter, the GMT text, examples) from the library's catalogue, and how to write a near
// miss such as a range without blanks or a day name in another case. The part may be more
// exact than the result's: the place where a missing delimiter was expected. Parts of the
// text are quoted as they stand: a host that shows them on a terminal escapes control bytes.
SCHEDCONV_API CSchedConvRefusal DescribeSchedConvRefusal(const char* text,
                                                         const CSchedConvParseResult& result);

// A short name of the check, the same in every version, for programs and logs: "ok",
// "invalid-text", "first-delimiter", "interval", "second-delimiter", "day-field",
// "day-name-width", "start-day", "end-day", "window", "gmt-field", "time-zone"; for a value
// that is no check, "unknown-check". Lower case words joined by "-".
SCHEDCONV_API const char* GetSchedConvCheckName(scParseCheck check);

// Which values of a record lie outside their ranges: a sentence for each, with its value and
// its range, joined by "; " in the order interval, first day, last day, window start, window
// end, GMT offset (with the GMT flag set), named zone (one that was refused), and the check of
// the first one's field (scIntervalCheck, scStartDayCheck, scEndDayCheck, scWindowCheck,
// scGMTFieldCheck, scTimeZoneCheck), for a host that marks the field at fault. A plain value.
struct CSchedConvRangeProblems {
    std::string m_Message;
    scParseCheck m_Check = scParseOK;
};

// Describes why IsValid() is false for the record, in English: for a valid record an empty
// message and scParseOK; for an invalid one with no value at fault, "the schedule is not
// valid" and scParseOK. Safe on several threads at once, as the record's const members are.
SCHEDCONV_API CSchedConvRangeProblems DescribeSchedConvRangeProblems(const CSchedConv& record);

#endif  // SCHEDCONV_REFUSAL_H

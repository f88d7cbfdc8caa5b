// Why a schedule text was refused, in words a host can show its user beside the text:
//
//   CSchedConvParseResult result;
//   if (s.SetString(text, result) != 0) {
//       const CSchedConvRefusal why = DescribeSchedConvRefusal(text, result);
//       // why.m_Message: "expected the field delimiter "," after the interval ..."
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

#endif  // SCHEDCONV_REFUSAL_H

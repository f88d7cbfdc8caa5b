// The record as every verb's JSON shows it: one object, the same keys in the same order
// wherever a schedule is printed, null for a value the record does not have.
#ifndef SCHEDCONV_TOOLS_RECORDJSON_H
#define SCHEDCONV_TOOLS_RECORDJSON_H

#include <schedconv/SchedConv.h>
#include <nlohmann/json.hpp>

namespace schedconv::tool {

// {"text", "freq", "startDay", "endDay", "startMin", "endMin", "gmtTime", "gmtMin",
// "timeZone"}: the text as the library writes it and the stored fields (days 1 = Sunday to
// 7 = Saturday, minutes after midnight, the offset in minutes east); gmtMin is null without
// the GMT flag, timeZone null without a named zone.
nlohmann::ordered_json RecordJson(const CSchedConv& record);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_RECORDJSON_H

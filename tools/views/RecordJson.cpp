/*
 * Copies a record's stored fields into one JSON object. The keys appear in the order they are
 * assigned here, since ordered_json keeps insertion order.
 */
#include "views/RecordJson.h"

#include <string>

namespace schedconv::tool {

nlohmann::ordered_json RecordJson(const CSchedConv& record) {
    std::string text;
    record.GetString(text);
    nlohmann::ordered_json json;
    json["text"] = text;
    json["freq"] = record.GetFreq();
    json["startDay"] = static_cast<int>(record.GetStartDay(false));
    json["endDay"] = static_cast<int>(record.GetEndDay(false));
    json["startMin"] = record.GetStartMin(false);
    json["endMin"] = record.GetEndMin(false);
    json["gmtTime"] = record.IsGMT_Time();
    // The library's sentinel means "none" and is shown as such.
    json["gmtMin"] = record.IsGMT_Time() ? nlohmann::ordered_json(record.GetGMT_Min())
                                         : nlohmann::ordered_json();
    // A null pointer has to become a JSON null here, because a JSON string cannot be built from
    // it.
    const char* zone = record.GetTimeZone();
    json["timeZone"] = zone != nullptr ? nlohmann::ordered_json(zone) : nlohmann::ordered_json();
    return json;
}

}  // namespace schedconv::tool

// A rule's zone is taken as the schedule text would take it: a name that text reads back as its
// GMT offset field cannot be a named zone, so such a name (a constant UTC+00:00 in the database)
// makes rules in UTC, as "UTC" does; the words of the text come from the library itself.
#include "interop/RuleZones.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <schedconv/Refusal.h>
#include <schedconv/SchedConv.h>

#include "interop/RuleReading.h"
#include "platform/NamedZone.h"

namespace schedconv::interop {

namespace {

constexpr std::string_view kCronZone = "CRON_TZ";
// Far enough back to be before every change the database holds.
constexpr std::int64_t kLongAgo = -(std::int64_t{1} << 59);

// A schedule text ending in its GMT offset field at UTC+00:00: "Every 1 minute(s), Sun, all
// day, GMT", in the words of the library's catalogue.
std::string TextAtGmt() {
    const CSchedConv schedule(1, scSunday, scSunday, 0, 24 * 60, true, 0, 0);
    std::string text;
    schedule.GetString(text);
    return text;
}

// Whether a schedule takes the zone: one of the names the library lists, where it lists any.
bool Listed(std::string_view name) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> listed;
        CSchedConv::GetTimeZoneNames(listed);
        std::sort(listed.begin(), listed.end());
        return listed;
    }();
    return names.empty() || std::binary_search(names.begin(), names.end(), name);
}

bool IsPlainText(std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool FindCronZoneSetting(std::string_view line, CronZoneSetting& setting) {
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    if (line.substr(at, kCronZone.size()) != kCronZone) {
        return false;
    }
    at += kCronZone.size();
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    if (at == line.size() || line[at] != '=') {
        return false;
    }
    ++at;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) {
        ++end;
    }
    setting.name = at;
    setting.nameLength = end - at;
    while (end < line.size() && IsBlank(line[end])) {
        ++end;
    }
    setting.rest = end;
    return true;
}

RuleZone KindOfRuleZone(std::string_view name) {
    if (name == "UTC") {
        return RuleZone::kUtc;
    }
    const std::string text = TextAtGmt();
    const std::string_view gmt = std::string_view(text).substr(text.rfind(' ') + 1);
    const bool readsAsGmt = name.substr(0, gmt.size()) == gmt;
    // The database's links to UTC of that spelling, whether or not the zones load them.
    const std::string_view suffix = readsAsGmt ? name.substr(gmt.size()) : "";
    if (readsAsGmt && (suffix.empty() || suffix == "0" || suffix == "+0" || suffix == "-0")) {
        return RuleZone::kUtc;
    }
    const platform::NamedZone* zone =
        name.empty() ? nullptr
                     : platform::NamedZoneOf(platform::FindNamedZone(name.data(), name.size()));
    if (zone == nullptr) {
        return RuleZone::kUnknown;
    }
    if (!readsAsGmt) {
        return Listed(name) ? RuleZone::kNamed : RuleZone::kUnknown;
    }
    std::int64_t east = 0;
    std::int64_t change = 0;
    return zone->OffsetAt(0, east) && east == 0 && !zone->NextChange(kLongAgo, change)
               ? RuleZone::kUtc
               : RuleZone::kUnknown;
}

std::string ZoneRefusal(std::string_view name) {
    if (!IsPlainText(name)) {
        return "unknown time zone " + Quoted(name);
    }
    std::string text = TextAtGmt();
    text.resize(text.rfind(' ') + 1);
    text += name;
    CSchedConvParseResult result;
    result.m_Check = scTimeZoneCheck;
    result.m_Offset = text.size() - name.size();
    result.m_Length = name.size();
    return DescribeSchedConvRefusal(text.c_str(), result).m_Message;
}

}  // namespace schedconv::interop

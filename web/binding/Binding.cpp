// The library's operations for the JavaScript package. Each call takes a schedule as its record
// (the fields and the zone's name) and answers from the library's public interface; the
// package's JavaScript turns the answers into its objects. Numbers that a call gives back beside
// its result are written to one small table in the module's memory, which the JavaScript reads
// in place, so that the frequent calls (reading a text, the runs) cross into the module once.
#include <malloc.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <schedconv/Interop.h>
#include <schedconv/Refusal.h>
#include <schedconv/Rules.h>
#include <schedconv/SchedConv.h>
#include <schedconv/Spans.h>

namespace {

using emscripten::val;

// The table's slots. A record is written from kFreq on; a refusal's check and part before it.
enum Slot : int {
    kCheck = 0,
    kOffset,
    kLength,
    kFreq,
    kStartDay,
    kEndDay,
    kStartMin,
    kEndMin,
    kGMT,
    kGMTMin,
    kNamed,
    kRunsAddress,  // where the runs of the last search lie, as doubles
    kSlots
};
std::int32_t g_Out[kSlots + 8];

// Beyond the checks of the text: a record read whole whose values are out of range.
constexpr int kRangeCheck = 100;

std::vector<double> g_Runs;

// The check's name as the package spells it: the library's "start-day" as "startDay".
std::string CheckName(int check) {
    if (check == kRangeCheck) {
        return "range";
    }
    std::string name;
    bool upper = false;
    for (const char* c = GetSchedConvCheckName(static_cast<scParseCheck>(check)); *c != '\0'; ++c) {
        if (*c == '-') {
            upper = true;
        } else {
            name += upper && *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
            upper = false;
        }
    }
    return name;
}

void WriteRecord(const CSchedConv& record) {
    g_Out[kFreq] = record.GetFreq();
    g_Out[kStartDay] = record.GetStartDay(false);
    g_Out[kEndDay] = record.GetEndDay(false);
    g_Out[kStartMin] = record.GetStartMin(false);
    g_Out[kEndMin] = record.GetEndMin(false);
    g_Out[kGMT] = record.IsGMT_Time() ? 1 : 0;
    g_Out[kGMTMin] = record.GetGMT_Min();
    g_Out[kNamed] = record.GetTimeZone() != nullptr ? 1 : 0;
}

// A valid record writes its text and its fields; an invalid one its range problems, with the
// check kRangeCheck and the part at fault: in a text read, the interval when it is at fault,
// else the whole text; in a record made of fields, none.
std::string Answer(const CSchedConv& record, const std::string* text = nullptr) {
    WriteRecord(record);
    if (record.IsValid()) {
        g_Out[kCheck] = scParseOK;
        g_Out[kOffset] = 0;
        g_Out[kLength] = 0;
        std::string canonical;
        record.GetString(canonical);
        return canonical;
    }
    const CSchedConvRangeProblems problems = DescribeSchedConvRangeProblems(record);
    std::size_t offset = 0;
    std::size_t length = text != nullptr ? text->size() : 0;
    if (text != nullptr && problems.m_Check == scIntervalCheck &&
        !FindSchedConvInterval(text->c_str(), offset, length)) {
        offset = 0;
        length = text->size();
    }
    g_Out[kCheck] = kRangeCheck;
    g_Out[kOffset] = static_cast<std::int32_t>(offset);
    g_Out[kLength] = static_cast<std::int32_t>(length);
    return problems.m_Message;
}

CSchedConv g_Last;

// Reads a text. The answer is the canonical text, or the refusal's sentence with its check and
// part in the table (byte offsets within the text's UTF-8).
std::string Parse(const std::string& text) {
    CSchedConvParseResult result;
    if (g_Last.SetString(text.c_str(), result) != 0) {
        const CSchedConvRefusal why = DescribeSchedConvRefusal(text.c_str(), result);
        g_Out[kCheck] = result.m_Check;
        g_Out[kOffset] = static_cast<std::int32_t>(why.m_Offset);
        g_Out[kLength] = static_cast<std::int32_t>(why.m_Length);
        return why.m_Message;
    }
    return Answer(g_Last, &text);
}

// The zone named by the last record read or made; empty for none.
std::string LastZone() {
    const char* zone = g_Last.GetTimeZone();
    return zone != nullptr ? zone : "";
}

// The record from its fields; the bias is not the runs' concern, so none is asked of the system.
CSchedConv Record(int freq, int startDay, int endDay, int startMin, int endMin, bool gmt,
                  int gmtMin, const std::string& zone) {
    CSchedConv record(freq, static_cast<scWeekDay>(startDay), static_cast<scWeekDay>(endDay),
                      startMin, endMin, gmt, gmt ? gmtMin : scNoOffset, 0);
    if (!zone.empty()) {
        record.SetTimeZone(zone.c_str());
    }
    return record;
}

// The record of the last question, kept for the next one about the same schedule (a host asks
// about one schedule many times in a row); zones, once loaded, stay, so its zone does too.
struct Question {
    int fields[7] = {};
    std::string zone;
    bool asked = false;
};
Question g_Asked;
CSchedConv g_Record;

const CSchedConv& Cached(int freq, int startDay, int endDay, int startMin, int endMin, bool gmt,
                         int gmtMin, const std::string& zone) {
    const int fields[7] = {freq, startDay, endDay, startMin, endMin, gmt ? 1 : 0, gmtMin};
    bool same = g_Asked.asked && g_Asked.zone == zone;
    for (int i = 0; same && i < 7; ++i) {
        same = g_Asked.fields[i] == fields[i];
    }
    if (!same) {
        g_Record = Record(freq, startDay, endDay, startMin, endMin, gmt, gmtMin, zone);
        std::copy(fields, fields + 7, g_Asked.fields);
        g_Asked.zone = zone;
        g_Asked.asked = true;
    }
    return g_Record;
}

// Makes a record of the fields: as Parse answers.
std::string Make(int freq, int startDay, int endDay, int startMin, int endMin, bool gmt, int gmtMin,
                 const std::string& zone) {
    g_Last = Record(freq, startDay, endDay, startMin, endMin, gmt, gmtMin, zone);
    return Answer(g_Last);
}

// The instants the library takes are the C library's time_t; beyond its range a search starts
// at its end, where every run lies on the side searched.
bool StartOfSearch(double seconds, bool forward, std::time_t& start) {
    constexpr double lowest = static_cast<double>(std::numeric_limits<std::time_t>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<std::time_t>::max());
    if (std::isnan(seconds) || (forward && seconds >= highest) || (!forward && seconds <= lowest)) {
        return false;
    }
    start = static_cast<std::time_t>(seconds < lowest    ? lowest
                                     : seconds > highest ? highest
                                                         : seconds);
    return true;
}

// Up to `count` runs after `from` (forward) or before it, as seconds since the epoch: the
// number found, the runs themselves at the table's kRunsAddress until the next call.
int Runs(bool forward, int freq, int startDay, int endDay, int startMin, int endMin, bool gmt,
         int gmtMin, const std::string& zone, double from, int count) {
    const CSchedConv& record = Cached(freq, startDay, endDay, startMin, endMin, gmt, gmtMin, zone);
    g_Runs.clear();
    std::time_t at = 0;
    if (StartOfSearch(from, forward, at)) {
        for (int i = 0; i < count; ++i) {
            std::time_t run = 0;
            if (!(forward ? record.GetNextRun(at, run) : record.GetPrevRun(at, run))) {
                break;
            }
            g_Runs.push_back(static_cast<double>(run));
            at = run;
        }
    }
    g_Out[kRunsAddress] =
        static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(g_Runs.data()));
    return static_cast<int>(g_Runs.size());
}

int Next(int freq, int startDay, int endDay, int startMin, int endMin, bool gmt, int gmtMin,
         const std::string& zone, double from, int count) {
    return Runs(true, freq, startDay, endDay, startMin, endMin, gmt, gmtMin, zone, from, count);
}

int Prev(int freq, int startDay, int endDay, int startMin, int endMin, bool gmt, int gmtMin,
         const std::string& zone, double from, int count) {
    return Runs(false, freq, startDay, endDay, startMin, endMin, gmt, gmtMin, zone, from, count);
}

// 1 open, 0 closed, -1 when the instant is beyond the C library's time range.
int Active(int freq, int startDay, int endDay, int startMin, int endMin, bool gmt, int gmtMin,
           const std::string& zone, double at) {
    constexpr double lowest = static_cast<double>(std::numeric_limits<std::time_t>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<std::time_t>::max());
    if (std::isnan(at) || at < lowest || at > highest) {
        return -1;
    }
    const CSchedConv& record = Cached(freq, startDay, endDay, startMin, endMin, gmt, gmtMin, zone);
    return record.IsActive(static_cast<std::time_t>(at)) ? 1 : 0;
}

val Spans(int freq, int startDay, int endDay, int startMin, int endMin, bool gmt, int gmtMin,
          const std::string& zone) {
    const CSchedConv& record = Cached(freq, startDay, endDay, startMin, endMin, gmt, gmtMin, zone);
    CSchedConvSpans spans;
    if (!GetSchedConvSpans(record, spans)) {
        return val::null();
    }
    val out = val::object();
    out.set("firstDay", static_cast<int>(spans.m_FirstDay));
    out.set("openingDays", spans.m_OpeningDays);
    out.set("openMinute", spans.m_OpenMin);
    out.set("lengthMinutes", spans.m_LengthMin);
    out.set("runs", spans.m_Runs);
    out.set("lastRunMinute", spans.m_LastRunMin);
    return out;
}

val Strings(const std::vector<std::string>& strings) {
    val out = val::array();
    for (std::size_t i = 0; i < strings.size(); ++i) {
        out.set(i, strings[i]);
    }
    return out;
}

// Null for an invalid record or an unknown format (the library says false).
val Export(int freq, int startDay, int endDay, int startMin, int endMin, bool gmt, int gmtMin,
           const std::string& zone, int format, double from) {
    const CSchedConv& record = Cached(freq, startDay, endDay, startMin, endMin, gmt, gmtMin, zone);
    std::time_t at = 0;
    if (!StartOfSearch(from, true, at)) {
        return val::null();
    }
    CSchedConvRules rules;
    if (!ExportSchedConv(record, static_cast<scRuleFormat>(format), at, rules)) {
        return val::null();
    }
    val out = val::object();
    out.set("rules", Strings(rules.m_Rules));
    out.set("utc", rules.m_UTC);
    out.set("exact", rules.m_Exact);
    out.set("note", rules.m_Note.empty() ? val::null() : val(rules.m_Note));
    return out;
}

// The imported record is left as the last record (its fields in the table), with the text
// and whether the rules are exact after `from`. Null when `from` is beyond the instants the
// build converts.
val Import(val jsRules, int format, bool gmt, int gmtMin, double from) {
    const std::vector<std::string> rules = emscripten::vecFromJSArray<std::string>(jsRules);
    std::time_t at = 0;
    if (!StartOfSearch(from, true, at)) {
        return val::null();
    }
    CSchedConv schedule;
    CSchedConvImportResult result;
    val out = val::object();
    const int status = ImportSchedConv(rules, static_cast<scRuleFormat>(format), gmt, gmtMin, at,
                                       schedule, result);
    out.set("status", static_cast<int>(result.m_Status));
    if (status != 0) {
        out.set("rule", static_cast<double>(result.m_Rule));
        out.set("offset", static_cast<double>(result.m_Offset));
        out.set("length", static_cast<double>(result.m_Length));
        out.set("reason", result.m_Reason);
        return out;
    }
    schedule.SetLocalBias(0);
    g_Last = schedule;
    out.set("text", Answer(g_Last));
    out.set("exact", result.m_Exact);
    out.set("note", result.m_Note.empty() ? val::null() : val(result.m_Note));
    return out;
}

val ZoneNames() {
    std::vector<std::string> names;
    CSchedConv::GetTimeZoneNames(names);
    return Strings(names);
}

val Ranges() {
    using namespace schedconv::rules;
    val out = val::object();
    out.set("minInterval", kMinFreq);
    out.set("maxInterval", kMaxFreq);
    out.set("minDay", kMinDay);
    out.set("maxDay", kMaxDay);
    out.set("minMinute", kMinMinute);
    out.set("maxMinute", kMaxMinute);
    out.set("minGmtMinutes", kMinGMT);
    out.set("maxGmtMinutes", kMaxGMT);
    return out;
}

std::string Version() {
    return std::to_string(SCHEDCONV_VERSION_MAJOR) + "." + std::to_string(SCHEDCONV_VERSION_MINOR) +
           "." + std::to_string(SCHEDCONV_VERSION_PATCH);
}

// Bytes of the module's heap in use now.
double HeapInUse() {
    return static_cast<double>(mallinfo().uordblks);
}

int OutAddress() {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(g_Out));
}

}  // namespace

EMSCRIPTEN_BINDINGS(schedconv) {
    emscripten::function("outAddress", &OutAddress);
    emscripten::function("parse", &Parse);
    emscripten::function("make", &Make);
    emscripten::function("lastZone", &LastZone);
    emscripten::function("checkName", &CheckName);
    emscripten::function("next", &Next);
    emscripten::function("prev", &Prev);
    emscripten::function("active", &Active);
    emscripten::function("spans", &Spans);
    emscripten::function("exportRules", &Export);
    emscripten::function("importRules", &Import);
    emscripten::function("zoneNames", &ZoneNames);
    emscripten::function("ranges", &Ranges);
    emscripten::function("version", &Version);
    emscripten::function("heapInUse", &HeapInUse);
}

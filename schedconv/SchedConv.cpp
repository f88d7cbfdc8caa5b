#include "schedconv/SchedConv.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string_view>

#include "diag/Assertion.h"
#include "module/Module.h"
#include "platform/NamedZone.h"
#include "platform/TimeZone.h"
#include "platform/ZoneDirectory.h"
#include "platform/ZoneFile.h"
#include "schedconv/CataloguePatterns.h"
#include "schedconv/FloorDivision.h"
#include "schedconv/Grammar.h"
#include "schedconv/RecordRules.h"
#include "schedconv/TextPattern.h"

using schedconv::text::Arg;
namespace rules = schedconv::rules;
using schedconv::platform::NamedZone;
using schedconv::platform::NamedZoneOf;

namespace {

// In m_TimeZone: a name was set that names no zone; never a handle. The field holds 0, this
// or a handle that FindNamedZone gave, which stays valid for the life of the process.
constexpr std::uint16_t kRefusedZone = 0xFFFF;

// The zone's offset east of UTC at the instant, in minutes, rounded down as a minute count;
// false where the zone gives no answer (farther from the epoch than any run).
bool ZoneMinutesAt(const NamedZone& zone, std::time_t at, int& minutes) {
    std::int64_t east = 0;
    if (!zone.OffsetAt(at, east)) {
        return false;
    }
    minutes = static_cast<int>(schedconv::FloorDiv(east, std::int64_t{60}));
    return true;
}

// Local day and minute from a day and minute of a zone at `zoneMin` minutes east of GMT, seen
// by a machine of bias `bias`. Exact arithmetic in 64 bits: for stored values in range it is
// the same as stepping a day at a time, and for any other value it cannot overflow.
void Translate(scWeekDay schedDay, int schedMin, int zoneMin, int bias, scWeekDay& localDay,
               int& localMin) {
    const std::int64_t minute = std::int64_t{schedMin} - zoneMin - bias;
    const std::int64_t days = schedconv::FloorDiv(minute, rules::kMinutesPerDay);
    const std::int64_t rest = schedconv::FloorMod(minute, rules::kMinutesPerDay);
    const std::int64_t day = std::int64_t{schedDay} + days;
    // Reduced with a remainder that takes the dividend's sign, as the week reduction is
    // defined: a day count below -6 stays below 1.
    localDay = static_cast<scWeekDay>((day + 6) % rules::kDaysPerWeek + 1);
    localMin = static_cast<int>(rest);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The record

CSchedConv::CSchedConv()
    : m_Freq(-1),
      m_StartDay(static_cast<scWeekDay>(-1)),
      m_EndDay(static_cast<scWeekDay>(-1)),
      m_StartMin(-1),
      m_EndMin(-1),
      m_GMT_Min(scNoOffset),
      m_GMT_Time(false),
      m_LocalBias(scNoOffset) {
    SetLocalBias(scSystemBias);
}

// Every field is given its value by exactly one setter, in the order that fixes the order of
// the reports: offset, interval, first day, last day, start minute, end minute.
CSchedConv::CSchedConv(int freq, scWeekDay startDay, scWeekDay endDay, int startMin, int endMin,
                       bool gmtTime, int gmtMin, int localBias) {
    SetGMT(gmtTime, gmtMin);
    SetLocalBias(localBias);
    SetFreq(freq);
    SetStartDay(startDay);
    SetEndDay(endDay);
    SetStartMin(startMin);
    SetEndMin(endMin);
}

// Starting from the unset values keeps every field defined when the parse gives up early.
CSchedConv::CSchedConv(const char* text) : CSchedConv() {
    SetString(text);
}

CSchedConv::CSchedConv(const CSchedConv& other) = default;

CSchedConv& CSchedConv::operator=(const CSchedConv& other) = default;

CSchedConv::~CSchedConv() = default;

int CSchedConv::GetFreq() const {
    return m_Freq;
}

void CSchedConv::SetFreq(int freq) {
    SCHEDCONV_ASSERT(freq >= rules::kMinFreq);
    SCHEDCONV_ASSERT(freq <= rules::kMaxFreq);
    m_Freq = freq;
}

void CSchedConv::SetStartDay(scWeekDay day) {
    SCHEDCONV_ASSERT(day >= rules::kMinDay);
    SCHEDCONV_ASSERT(day <= rules::kMaxDay);
    m_StartDay = day;
}

void CSchedConv::SetEndDay(scWeekDay day) {
    SCHEDCONV_ASSERT(day >= rules::kMinDay);
    SCHEDCONV_ASSERT(day <= rules::kMaxDay);
    m_EndDay = day;
}

void CSchedConv::SetStartMin(int minute) {
    SCHEDCONV_ASSERT(minute >= rules::kMinMinute);
    SCHEDCONV_ASSERT(minute <= rules::kMaxMinute);
    m_StartMin = minute;
}

void CSchedConv::SetEndMin(int minute) {
    SCHEDCONV_ASSERT(minute >= rules::kMinMinute);
    SCHEDCONV_ASSERT(minute <= rules::kMaxMinute);
    m_EndMin = minute;
}

void CSchedConv::SetGMT(bool gmtTime, int gmtMin) {
    m_GMT_Time = gmtTime;
    if (gmtTime) {
        m_TimeZone = 0;
        SCHEDCONV_ASSERT(gmtMin >= rules::kMinGMT);
        SCHEDCONV_ASSERT(gmtMin <= rules::kMaxGMT);
        m_GMT_Min = gmtMin;
    } else {
        m_GMT_Min = scNoOffset;
    }
}

int CSchedConv::GetGMT_Min() const {
    return m_GMT_Min;
}

bool CSchedConv::IsGMT_Time() const {
    return m_GMT_Time;
}

void CSchedConv::SetTimeZone(const char* name) {
    m_GMT_Time = false;
    m_GMT_Min = scNoOffset;
    const std::string_view zone = name != nullptr ? name : "";
    if (zone.empty()) {
        m_TimeZone = 0;
        return;
    }
    [[maybe_unused]] const schedconv::module::OwnModuleContext context;
    const std::uint16_t handle = schedconv::text::IsGMTText(zone, schedconv::text::Patterns().gmt)
                                     ? schedconv::platform::kNoZone
                                     : schedconv::platform::FindNamedZone(zone.data(), zone.size());
    SCHEDCONV_ASSERT(handle != schedconv::platform::kNoZone);
    m_TimeZone = handle != schedconv::platform::kNoZone ? handle : kRefusedZone;
}

const char* CSchedConv::GetTimeZone() const {
    const NamedZone* zone = NamedZoneOf(m_TimeZone);
    return zone != nullptr ? zone->Name() : nullptr;
}

bool CSchedConv::IsNamedZone() const {
    return m_TimeZone != 0;
}

bool CSchedConv::GetTimeZoneOffset(std::time_t at, int& eastMinutes) const {
    const NamedZone* zone = NamedZoneOf(m_TimeZone);
    return zone != nullptr && ZoneMinutesAt(*zone, at, eastMinutes);
}

bool CSchedConv::GetNextTimeZoneChange(std::time_t after, std::time_t& change) const {
    const NamedZone* zone = NamedZoneOf(m_TimeZone);
    std::int64_t next = 0;
    if (zone == nullptr || !zone->NextChange(after, next)) {
        return false;
    }
    change = static_cast<std::time_t>(next);
    return true;
}

void CSchedConv::GetTimeZoneNames(std::vector<std::string>& names) {
    names = schedconv::platform::ZoneNames();
}

bool CSchedConv::IsTimeZoneFile(const char* tz) {
    const std::string path = schedconv::platform::ZoneFileOfSetting(tz != nullptr ? tz : "");
    const char* name = tz != nullptr && tz[0] == ':' ? tz + 1 : tz;
    const bool below = name != nullptr && !path.empty() && path != name;
    std::string bytes;
    return !path.empty() &&
           schedconv::platform::ReadZoneFile(
               path, below ? schedconv::platform::ZoneDirectory() : std::string(), bytes);
}

void CSchedConv::SetLocalBias(int bias) {
    if (bias != scSystemBias) {
        m_LocalBias = bias;
        return;
    }
    using namespace schedconv::platform;
    const ZoneInformation zone = QueryTimeZone();
    const auto sum = [](int a, int b) { return rules::Saturate(std::int64_t{a} + b); };
    switch (zone.state) {
        case kZoneNoDaylightSaving:
            m_LocalBias = zone.bias;
            break;
        case kZoneStandard:
            m_LocalBias = sum(zone.bias, zone.standardBias);
            break;
        case kZoneDaylight:
            m_LocalBias = sum(zone.bias, zone.daylightBias);
            break;
        default:
            m_LocalBias = scNoOffset;
            break;
    }
}

int CSchedConv::GetLocalBias() const {
    return m_LocalBias;
}

// ---------------------------------------------------------------------------------------------
// Local-time readout

void CSchedConv::TranslateTime(scWeekDay schedDay, int schedMin, scWeekDay& localDay,
                               int& localMin) const {
    Translate(schedDay, schedMin, m_GMT_Min, m_LocalBias, localDay, localMin);
}

namespace {

// The offset in minutes east of GMT of the zone a schedule's days and times are in, at the
// instant: the fixed offset, or the named zone's then. False for the machine's own zone (and a
// refused name), whose schedules are shown as stored.
bool ScheduleZoneMinutes(bool gmtTime, int gmtMin, std::uint16_t timeZone, std::time_t at,
                         int& zoneMin) {
    if (gmtTime) {
        zoneMin = gmtMin;
        return true;
    }
    const NamedZone* zone = NamedZoneOf(timeZone);
    return zone != nullptr && ZoneMinutesAt(*zone, at, zoneMin);
}

}  // namespace

scWeekDay CSchedConv::GetStartDay(bool bLocalTime) const {
    int freq, startMin, endMin;
    scWeekDay startDay, endDay;
    GetSchedule(freq, startDay, endDay, startMin, endMin, bLocalTime);
    return startDay;
}

scWeekDay CSchedConv::GetEndDay(bool bLocalTime) const {
    int freq, startMin, endMin;
    scWeekDay startDay, endDay;
    GetSchedule(freq, startDay, endDay, startMin, endMin, bLocalTime);
    return endDay;
}

int CSchedConv::GetStartMin(bool bLocalTime) const {
    int freq, startMin, endMin;
    scWeekDay startDay, endDay;
    GetSchedule(freq, startDay, endDay, startMin, endMin, bLocalTime);
    return startMin;
}

int CSchedConv::GetEndMin(bool bLocalTime) const {
    int freq, startMin, endMin;
    scWeekDay startDay, endDay;
    GetSchedule(freq, startDay, endDay, startMin, endMin, bLocalTime);
    return endMin;
}

// Both days move with the start of the window; each minute with its own day.
void CSchedConv::GetSchedule(int& frequency, scWeekDay& startDay, scWeekDay& endDay, int& startMin,
                             int& endMin, bool bLocalTime) const {
    int zoneMin = 0;
    if (bLocalTime && ScheduleZoneMinutes(m_GMT_Time, m_GMT_Min, m_TimeZone,
                                          m_GMT_Time ? 0 : std::time(nullptr), zoneMin)) {
        Translate(m_StartDay, m_StartMin, zoneMin, m_LocalBias, startDay, startMin);
        int unusedMinute;
        Translate(m_EndDay, m_StartMin, zoneMin, m_LocalBias, endDay, unusedMinute);
        scWeekDay unusedDay;
        Translate(m_EndDay, m_EndMin, zoneMin, m_LocalBias, unusedDay, endMin);
    } else {
        startDay = m_StartDay;
        endDay = m_EndDay;
        startMin = m_StartMin;
        endMin = m_EndMin;
    }
    frequency = m_Freq;
}

bool CSchedConv::GetLocalSchedule(std::time_t at, int& frequency, scWeekDay& startDay,
                                  scWeekDay& endDay, int& startMin, int& endMin) const {
    int zoneMin = 0;
    if (!ScheduleZoneMinutes(m_GMT_Time, m_GMT_Min, m_TimeZone, at, zoneMin)) {
        if (NamedZoneOf(m_TimeZone) != nullptr) {
            return false;  // the named zone gives no offset then
        }
        GetSchedule(frequency, startDay, endDay, startMin, endMin, false);
        return true;
    }
    schedconv::platform::RefreshLocalZone();
    std::int64_t machineEast = 0;
    if (!schedconv::platform::LocalOffsetAt(at, machineEast)) {
        return false;
    }
    const int bias = -static_cast<int>(schedconv::FloorDiv(machineEast, std::int64_t{60}));
    Translate(m_StartDay, m_StartMin, zoneMin, bias, startDay, startMin);
    int unusedMinute;
    Translate(m_EndDay, m_StartMin, zoneMin, bias, endDay, unusedMinute);
    scWeekDay unusedDay;
    Translate(m_EndDay, m_EndMin, zoneMin, bias, unusedDay, endMin);
    frequency = m_Freq;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Rendering

bool CSchedConv::IsValid() const {
    return rules::IsValidRecord(m_Freq, m_StartDay, m_EndDay, m_StartMin, m_EndMin, m_GMT_Time,
                                m_GMT_Min) &&
           m_TimeZone != kRefusedZone;
}

void CSchedConv::GetString(std::string& text) const {
    [[maybe_unused]] const schedconv::module::OwnModuleContext context;
    const schedconv::text::CataloguePatterns& texts = schedconv::text::Patterns();
    if (!IsValid()) {
        const std::string_view invalid = texts.invalidSchedule;
        text.assign(invalid.data(), invalid.size());
        return;
    }
    // Written on the stack, with room for any valid record, and copied once: no room check per
    // piece, and 12 % fewer instructions than growing the string. Texts too long for it are
    // written in place.
    char local[512];
    const bool inPlace = texts.renderRoom > sizeof local;
    if (inPlace) {
        text.resize(texts.renderRoom);
    }
    char* const start = inPlace ? &text[0] : local;
    char* at = start;
    using schedconv::text::Append;
    using schedconv::text::Write;
    constexpr int kHour = rules::kMinutesPerHour;
    if (m_Freq < kHour) {
        at = Write(texts.freqMinutes, {Arg::Integer(m_Freq)}, at);
    } else if (m_Freq % kHour == 0) {
        at = Write(texts.freqHours, {Arg::Integer(m_Freq / kHour)}, at);
    } else {
        at = Write(texts.freqHoursMinutes,
                   {Arg::Integer(m_Freq / kHour), Arg::Integer(m_Freq % kHour)}, at);
    }
    at = Append(texts.fieldSeparator, at);
    if (rules::IsWholeWeek(m_StartDay, m_EndDay)) {
        at = Append(texts.allWeek, at);
    } else if (m_StartDay == m_EndDay) {
        at = Append(texts.dayNames[m_StartDay], at);
    } else {
        at =
            Write(texts.dayRange,
                  {Arg::Text(texts.dayNames[m_StartDay]), Arg::Text(texts.dayNames[m_EndDay])}, at);
    }
    at = Append(texts.fieldSeparator, at);
    if (rules::IsWholeDay(m_StartMin, m_EndMin)) {
        at = Append(texts.allDay, at);
    } else {
        at = Write(texts.timeRange,
                   {Arg::Integer(m_StartMin / kHour), Arg::Integer(m_StartMin % kHour),
                    Arg::Integer(m_EndMin / kHour), Arg::Integer(m_EndMin % kHour)},
                   at);
    }
    if (const NamedZone* zone = m_TimeZone != 0 ? NamedZoneOf(m_TimeZone) : nullptr) {
        at = Append(texts.fieldSeparator, at);
        const std::string_view name = zone->Name();
        std::memcpy(at, name.data(), name.size());
        at += name.size();
    } else if (m_GMT_Time) {
        at = Append(texts.fieldSeparator, at);
        if (m_GMT_Min == 0) {
            at = Append(texts.gmt, at);
        } else {
            const int offset = m_GMT_Min < 0 ? -m_GMT_Min : m_GMT_Min;
            const std::string_view sign = m_GMT_Min < 0 ? texts.minus : texts.plus;
            at = Write(texts.gmtOffset,
                       {Arg::Character(sign.empty() ? '\0' : sign.front()),
                        Arg::Integer(offset / kHour), Arg::Integer(offset % kHour)},
                       at);
        }
    }
    const std::size_t length = static_cast<std::size_t>(at - start);
    if (inPlace) {
        text.resize(length);
    } else if (length <= text.capacity()) {
        text.resize(length);
        std::memcpy(&text[0], start, length);
    } else {
        // A new string of the right size: 9 % cheaper than growing the old one in place.
        text = std::string(start, length);
    }
}

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

// Records where the text was refused and gives the parser's failure result.
int Refuse(CSchedConvParseResult& result, scParseCheck check, const char* base,
           std::string_view part) {
    result.m_Check = check;
    result.m_Offset = static_cast<std::size_t>(part.data() - base);
    result.m_Length = part.size();
    return 1;
}

}  // namespace

// A check of the parser: reports from this line and gives up when the condition fails. Keep
// each use on one line, so the report names the line of its own check.
#define SCHEDCONV_REQUIRE(condition, check, part)                   \
    do {                                                            \
        if (!(condition)) {                                         \
            ::schedconv::diag::ReportAssertion(__FILE__, __LINE__); \
            return Refuse(result, check, base, part);               \
        }                                                           \
    } while (false)

int CSchedConv::SetString(const char* text) {
    CSchedConvParseResult unused;
    return SetString(text, unused);
}

// One pass from left to right over views of the text, with the grammar's field readers:
// fields are written as soon as they are read, and nothing is copied. The grammar is inlined
// whole: left to the compiler's choice, which of its readers are called moves a parse by 10 to
// 30 %.
#if defined(__GNUC__)
__attribute__((flatten))
#endif
int CSchedConv::SetString(const char* text, CSchedConvParseResult& result) {
    [[maybe_unused]] const schedconv::module::OwnModuleContext context;
    using namespace schedconv::text;
    const CataloguePatterns& texts = Patterns();
    result = CSchedConvParseResult{};
    const char* const base = text != nullptr ? text : "";
    std::string_view rest(base);
    const std::string_view end = rest.substr(rest.size());
    const std::string_view delimiter = texts.fieldDelimiter;
    std::string_view field;
    FieldValues values;

    // The text exactly as passed, untrimmed.
    SCHEDCONV_REQUIRE(!Same(rest, texts.invalidSchedule), scInvalidTextCheck, rest);

    FieldVerdict verdict;
    if (!ReadIntervalWritten(texts, rest, values, verdict)) {
        SCHEDCONV_REQUIRE(SplitField(rest, delimiter, field), scFirstDelimiterCheck, end);
        verdict = kFieldReaders[kIntervalField].read(texts, field, values);
    }
    m_Freq = values.freqRead ? values.freq : m_Freq;
    SCHEDCONV_REQUIRE(verdict.check != scIntervalCheck, scIntervalCheck, verdict.part);

    if (!ReadDaysWritten(texts, rest, values, verdict)) {
        SCHEDCONV_REQUIRE(SplitField(rest, delimiter, field), scSecondDelimiterCheck, end);
        verdict = kFieldReaders[kDayField].read(texts, field, values);
    }
    SCHEDCONV_REQUIRE(verdict.check != scDayFieldCheck, scDayFieldCheck, verdict.part);
    SCHEDCONV_REQUIRE(verdict.check != scDayNameWidthCheck, scDayNameWidthCheck, verdict.part);
    SCHEDCONV_REQUIRE(verdict.check != scStartDayCheck, scStartDayCheck, verdict.part);
    m_StartDay = static_cast<scWeekDay>(values.startDay);
    SCHEDCONV_REQUIRE(verdict.check != scEndDayCheck, scEndDayCheck, verdict.part);
    m_EndDay = static_cast<scWeekDay>(values.endDay);

    // A further delimiter means a GMT field follows, even an empty one.
    std::string_view gmtField;
    bool hasGMT = false;
    if (!ReadWindowWritten(texts, rest, values, verdict, gmtField, hasGMT)) {
        hasGMT = SplitLastFields(rest, delimiter, field, gmtField);
        verdict = kFieldReaders[kWindowField].read(texts, field, values);
    }
    m_GMT_Time = hasGMT;
    m_GMT_Min = scNoOffset;
    m_TimeZone = 0;
    SCHEDCONV_REQUIRE(verdict.check != scWindowCheck, scWindowCheck, verdict.part);
    m_StartMin = values.startMin;
    m_EndMin = values.endMin;

    if (m_GMT_Time) {
        verdict = kFieldReaders[kZoneField].read(texts, gmtField, values);
        SCHEDCONV_REQUIRE(verdict.check != scTimeZoneCheck, scTimeZoneCheck, verdict.part);
        SCHEDCONV_REQUIRE(verdict.check != scGMTFieldCheck, scGMTFieldCheck, verdict.part);
        if (values.zone != 0) {
            m_GMT_Time = false;
            m_TimeZone = values.zone;
        } else {
            m_GMT_Min = values.gmtMin;
        }
    }
    return 0;
}

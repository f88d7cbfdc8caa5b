#include "schedconv/SchedConv.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "diag/Assertion.h"
#include "module/Module.h"
#include "platform/TimeZone.h"
#include "schedconv/CataloguePatterns.h"
#include "schedconv/FloorDivision.h"
#include "schedconv/RecordRules.h"
#include "schedconv/TextPattern.h"

using schedconv::text::Arg;
using schedconv::text::Scanned;
using schedconv::text::Trim;
namespace rules = schedconv::rules;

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

// Exact arithmetic in 64 bits: for stored values in range it is the same as stepping a day at
// a time, and for any other value it cannot overflow.
void CSchedConv::TranslateTime(scWeekDay schedDay, int schedMin, scWeekDay& localDay,
                               int& localMin) const {
    const std::int64_t minute = std::int64_t{schedMin} - m_GMT_Min - m_LocalBias;
    const std::int64_t days = schedconv::FloorDiv(minute, rules::kMinutesPerDay);
    const std::int64_t rest = schedconv::FloorMod(minute, rules::kMinutesPerDay);
    const std::int64_t day = std::int64_t{schedDay} + days;
    // Reduced with a remainder that takes the dividend's sign, as the week reduction is
    // defined: a day count below -6 stays below 1.
    localDay = static_cast<scWeekDay>((day + 6) % rules::kDaysPerWeek + 1);
    localMin = static_cast<int>(rest);
}

scWeekDay CSchedConv::GetStartDay(bool bLocalTime) const {
    if (!(bLocalTime && m_GMT_Time)) {
        return m_StartDay;
    }
    scWeekDay day;
    int minute;
    TranslateTime(m_StartDay, m_StartMin, day, minute);
    return day;
}

scWeekDay CSchedConv::GetEndDay(bool bLocalTime) const {
    if (!(bLocalTime && m_GMT_Time)) {
        return m_EndDay;
    }
    // Both days move with the start of the window.
    scWeekDay day;
    int minute;
    TranslateTime(m_EndDay, m_StartMin, day, minute);
    return day;
}

int CSchedConv::GetStartMin(bool bLocalTime) const {
    if (!(bLocalTime && m_GMT_Time)) {
        return m_StartMin;
    }
    scWeekDay day;
    int minute;
    TranslateTime(m_StartDay, m_StartMin, day, minute);
    return minute;
}

int CSchedConv::GetEndMin(bool bLocalTime) const {
    if (!(bLocalTime && m_GMT_Time)) {
        return m_EndMin;
    }
    scWeekDay day;
    int minute;
    TranslateTime(m_EndDay, m_EndMin, day, minute);
    return minute;
}

void CSchedConv::GetSchedule(int& frequency, scWeekDay& startDay, scWeekDay& endDay, int& startMin,
                             int& endMin, bool bLocalTime) const {
    if (bLocalTime && m_GMT_Time) {
        TranslateTime(m_StartDay, m_StartMin, startDay, startMin);
        int unusedMinute;
        TranslateTime(m_EndDay, m_StartMin, endDay, unusedMinute);
        scWeekDay unusedDay;
        TranslateTime(m_EndDay, m_EndMin, unusedDay, endMin);
    } else {
        startDay = m_StartDay;
        endDay = m_EndDay;
        startMin = m_StartMin;
        endMin = m_EndMin;
    }
    frequency = m_Freq;
}

// ---------------------------------------------------------------------------------------------
// Rendering

bool CSchedConv::IsValid() const {
    return rules::IsValidRecord(m_Freq, m_StartDay, m_EndDay, m_StartMin, m_EndMin, m_GMT_Time,
                                m_GMT_Min);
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
    if (m_GMT_Time) {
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

// Where `delimiter` first occurs in `text`, or npos. A one-character delimiter, the catalogue's,
// is looked for with memchr: string_view::find costs 6 % more of a parse.
inline std::size_t FindDelimiter(std::string_view text, std::string_view delimiter) {
    if (delimiter.size() != 1) {
        return text.find(delimiter);
    }
    const void* const at =
        text.empty() ? nullptr : std::memchr(text.data(), delimiter.front(), text.size());
    return at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data())
                         : std::string_view::npos;
}

// Whether the texts are the same, byte by byte.
bool Same(std::string_view a, std::string_view b) {
    return a.size() == b.size() && schedconv::text::SameBytes(a.data(), b.data(), a.size());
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

// One pass from left to right over views of the text: fields are written as soon as they are
// read, and nothing is copied.
int CSchedConv::SetString(const char* text, CSchedConvParseResult& result) {
    [[maybe_unused]] const schedconv::module::OwnModuleContext context;
    const schedconv::text::CataloguePatterns& texts = schedconv::text::Patterns();
    result = CSchedConvParseResult{};
    const char* const base = text != nullptr ? text : "";
    std::string_view rest(base);
    const std::string_view end = rest.substr(rest.size());
    const std::string_view delimiter = texts.fieldDelimiter;
    Scanned v[4];
    std::size_t made = 0;
    using schedconv::text::Scan;

    // The text exactly as passed, untrimmed.
    const bool notInvalidText = !Same(rest, texts.invalidSchedule);
    SCHEDCONV_REQUIRE(notInvalidText, scInvalidTextCheck, rest);

    std::size_t at = FindDelimiter(rest, delimiter);
    bool splits = at != std::string_view::npos && at + delimiter.size() < rest.size();
    SCHEDCONV_REQUIRE(splits, scFirstDelimiterCheck, end);
    std::string_view field = Trim(std::string_view(rest.data(), at));
    rest.remove_prefix(at + delimiter.size());

    // The first two patterns write the interval itself, so a number they read stays in it
    // even when the rest of the field does not match.
    const bool minutes = Scan(texts.freqMinutes, field, "d", v, made);
    m_Freq = made != 0 ? v[0].number : m_Freq;
    if (!minutes) {
        const bool hours = Scan(texts.freqHours, field, "d", v, made);
        m_Freq = made != 0 ? v[0].number : m_Freq;
        if (hours) {
            m_Freq = rules::Saturate(std::int64_t{m_Freq} * rules::kMinutesPerHour);
        } else {
            const bool interval = Scan(texts.freqHoursMinutesIn, field, "dd", v, made);
            SCHEDCONV_REQUIRE(interval, scIntervalCheck, field);
            m_Freq =
                rules::Saturate(std::int64_t{v[0].number} * rules::kMinutesPerHour + v[1].number);
        }
    }

    at = FindDelimiter(rest, delimiter);
    splits = at != std::string_view::npos && at + delimiter.size() < rest.size();
    SCHEDCONV_REQUIRE(splits, scSecondDelimiterCheck, end);
    field = Trim(std::string_view(rest.data(), at));
    rest.remove_prefix(at + delimiter.size());

    const bool range = Scan(texts.dayRange, field, "ss", v, made);
    if (!range && Same(field, texts.allWeek)) {
        m_StartDay = scMonday;
        m_EndDay = scSunday;
    } else {
        if (!range) {
            const bool singleDay = Scan(texts.singleDayIn, field, "s", v, made);
            SCHEDCONV_REQUIRE(singleDay, scDayFieldCheck, field);
            v[1].token = v[0].token;
        }
        const std::string_view startToken = v[0].token;
        const std::string_view endToken = v[1].token;
        const std::size_t width = texts.dayNameWidth;
        const bool startWidth = startToken.size() == width;
        const bool endWidth = endToken.size() == width;
        SCHEDCONV_REQUIRE(startWidth && endWidth, scDayNameWidthCheck,
                          startWidth ? endToken : startToken);
        const std::size_t startDay = texts.FindDay(startToken);
        SCHEDCONV_REQUIRE(startDay != 0, scStartDayCheck, startToken);
        m_StartDay = static_cast<scWeekDay>(startDay);
        const std::size_t endDay = range ? texts.FindDay(endToken) : startDay;
        SCHEDCONV_REQUIRE(endDay != 0, scEndDayCheck, endToken);
        m_EndDay = static_cast<scWeekDay>(endDay);
    }

    // A further delimiter means a GMT field follows, even an empty one.
    at = FindDelimiter(rest, delimiter);
    std::string_view gmtField;
    if (at == std::string_view::npos) {
        field = Trim(rest);
        m_GMT_Time = false;
    } else {
        field = Trim(std::string_view(rest.data(), at));
        rest.remove_prefix(at + delimiter.size());
        gmtField = Trim(rest);
        m_GMT_Time = true;
    }
    m_GMT_Min = scNoOffset;

    if (Scan(texts.timeRangeIn, field, "dddd", v, made)) {
        m_StartMin =
            rules::Saturate(std::int64_t{v[0].number} * rules::kMinutesPerHour + v[1].number);
        m_EndMin =
            rules::Saturate(std::int64_t{v[2].number} * rules::kMinutesPerHour + v[3].number);
    } else {
        SCHEDCONV_REQUIRE(Same(field, texts.allDay), scWindowCheck, field);
        m_StartMin = 0;
        m_EndMin = rules::kMaxMinute;
    }

    if (m_GMT_Time) {
        if (Same(gmtField, texts.gmt)) {
            m_GMT_Min = 0;
        } else {
            const bool offset = Scan(texts.gmtOffsetIn, gmtField, "cdd", v, made);
            SCHEDCONV_REQUIRE(offset, scGMTFieldCheck, gmtField);
            // A minus typed on the hours ("GMT -05:30", "GMT+-05:30") means the whole offset
            // is west, minutes included, as it does when it stands in the sign's place.
            const std::int64_t hourMinutes = std::int64_t{v[1].number} * rules::kMinutesPerHour;
            const std::int64_t minutesPart = v[2].number;
            std::int64_t value =
                v[1].minus ? -(-hourMinutes + minutesPart) : hourMinutes + minutesPart;
            const std::string_view minus = texts.minus;
            if (!minus.empty() && v[0].character == minus.front()) {
                value = -value;
            }
            m_GMT_Min = rules::Saturate(value);
        }
    }
    return 0;
}

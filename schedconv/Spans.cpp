/*
 * Gives a schedule's spans as plain numbers and locates the interval field in a schedule's text
 * without reading its value; when either function returns false, the caller's outputs are
 * untouched.
 */
#include <schedconv/Spans.h>

#include <string_view>

#include "module/Module.h"
#include "schedconv/CataloguePatterns.h"
#include "schedconv/RecordRules.h"
#include "schedconv/TextPattern.h"

namespace rules = schedconv::rules;

bool GetSchedConvSpans(const CSchedConv& schedule, CSchedConvSpans& spans) {
    if (!schedule.IsValid()) {
        return false;
    }
    // Passing false takes days and minutes as stored; the local readout could shift them by the
    // machine's bias.
    const rules::SpanShape shape =
        rules::SpanShapeOf(schedule.GetStartDay(false), schedule.GetEndDay(false),
                           schedule.GetStartMin(false), schedule.GetEndMin(false));
    const int runs = rules::RunsPerSpan(shape.length, schedule.GetFreq());
    spans.m_FirstDay = static_cast<scWeekDay>(shape.firstDay.Record());
    spans.m_OpeningDays = shape.openingDays;
    spans.m_OpenMin = shape.open;
    spans.m_LengthMin = shape.length;
    spans.m_Runs = runs;
    // The first run falls on the opening itself, so 3 runs every 60 minutes put the last one 120
    // minutes after it.
    spans.m_LastRunMin = (runs - 1) * schedule.GetFreq();
    return true;
}

bool FindSchedConvInterval(const char* text, std::size_t& offset, std::size_t& length) {
    [[maybe_unused]] const schedconv::module::OwnModuleContext context;
    const std::string_view whole(text != nullptr ? text : "");
    const std::size_t at = whole.find(schedconv::text::Patterns().fieldDelimiter);
    if (at == std::string_view::npos) {
        return false;
    }
    const std::string_view field = schedconv::text::Trim(whole.substr(0, at));
    // Counted from the start of the untrimmed text, so blanks trimmed before the field are
    // included.
    offset = static_cast<std::size_t>(field.data() - whole.data());
    length = field.size();
    return true;
}

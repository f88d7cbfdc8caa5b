#include <schedconv/Spans.h>

#include "schedconv/RecordRules.h"

namespace rules = schedconv::rules;

bool GetSchedConvSpans(const CSchedConv& schedule, CSchedConvSpans& spans) {
    if (!schedule.IsValid()) {
        return false;
    }
    const rules::SpanShape shape =
        rules::SpanShapeOf(schedule.GetStartDay(false), schedule.GetEndDay(false),
                           schedule.GetStartMin(false), schedule.GetEndMin(false));
    const int runs = rules::RunsPerSpan(shape.length, schedule.GetFreq());
    spans.m_FirstDay = static_cast<scWeekDay>(shape.firstDay + 1);
    spans.m_OpeningDays = shape.openingDays;
    spans.m_OpenMin = shape.open;
    spans.m_LengthMin = shape.length;
    spans.m_Runs = runs;
    spans.m_LastRunMin = (runs - 1) * schedule.GetFreq();
    return true;
}

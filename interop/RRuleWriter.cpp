// An iCalendar rule set: one DTSTART for the set and a weekly RRULE per product. DTSTART is
// itself a run, so readers that count it as the first instance and readers that count it only
// when a rule yields it agree.
#include "interop/FieldWriter.h"
#include "interop/InstantText.h"
#include "interop/RuleWriters.h"

namespace schedconv::interop {

void WriteRRuleRules(const WeekProducts& products, bool utc, std::int64_t start,
                     std::vector<std::string>& rules) {
    static const char* const kDays[kDaysPerWeek] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    std::string& dtstart = rules.emplace_back("DTSTART:");
    AppendCompactDateTime(dtstart, start);
    if (utc) {
        dtstart += 'Z';
    }
    for (int i = 0; i < products.count; ++i) {
        const RunProduct& product = products.items[i];
        std::string& rule = rules.emplace_back("RRULE:FREQ=WEEKLY;BYDAY=");
        AppendField(rule, product.days, kDaysPerWeek, FieldSyntax::kList, kDays, true);
        rule += ";BYHOUR=";
        AppendField(rule, product.hours, kHoursPerDay, FieldSyntax::kList);
        rule += ";BYMINUTE=";
        AppendField(rule, product.minutes, kMinutesPerHour, FieldSyntax::kList);
        rule += ";BYSECOND=0";
    }
}

}  // namespace schedconv::interop

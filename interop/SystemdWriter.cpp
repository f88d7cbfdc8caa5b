// OnCalendar= values: week days (left out for the whole week), any date, hours and minutes
// at second 0.
#include "interop/DayNames.h"
#include "interop/FieldWriter.h"
#include "interop/RuleWriters.h"

namespace schedconv::interop {

void WriteSystemdRules(const WeekProducts& products, bool utc, std::vector<std::string>& rules) {
    // systemd's week runs from Monday to Sunday; a range may not pass Sunday.
    constexpr std::uint32_t kWholeWeek = (1U << kDaysPerWeek) - 1;
    for (int i = 0; i < products.count; ++i) {
        const RunProduct& product = products.items[i];
        std::string& value = rules.emplace_back();
        if (product.days != kWholeWeek) {
            const std::uint32_t fromMonday = product.days >> 1 | (product.days & 1U) << 6;
            AppendField(value, fromMonday, kDaysPerWeek, FieldSyntax::kSystemd, kDayNames + 1,
                        true);
            value += ' ';
        }
        value += "*-*-* ";
        AppendField(value, product.hours, kHoursPerDay, FieldSyntax::kSystemd);
        value += ':';
        AppendField(value, product.minutes, kMinutesPerHour, FieldSyntax::kSystemd);
        value += ":00";
        if (utc) {
            value += " UTC";
        }
    }
}

}  // namespace schedconv::interop

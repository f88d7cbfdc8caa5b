// Crontab lines: day of month and month are always "*", so the week day alone picks the days.
#include "interop/FieldWriter.h"
#include "interop/RuleWriters.h"

namespace schedconv::interop {

void WriteCronRules(const WeekProducts& products, std::vector<std::string>& rules) {
    constexpr std::uint32_t kWholeWeek = (1U << kDaysPerWeek) - 1;
    for (int i = 0; i < products.count; ++i) {
        const RunProduct& product = products.items[i];
        std::string& line = rules.emplace_back();
        AppendField(line, product.minutes, kMinutesPerHour, FieldSyntax::kCron);
        line += ' ';
        AppendField(line, product.hours, kHoursPerDay, FieldSyntax::kCron);
        line += " * * ";
        if (product.days == kWholeWeek) {
            line += '*';
        } else {
            AppendField(line, product.days, kDaysPerWeek, FieldSyntax::kCron, nullptr, true);
        }
    }
}

}  // namespace schedconv::interop

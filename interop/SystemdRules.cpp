// OnCalendar= values: week days (left out for the whole week), any date, hours and minutes
// at second 0.
#include "interop/FieldText.h"
#include "interop/RuleWriters.h"

namespace schedconv::interop {

// Appends one value per product and keeps what the list already holds. The values belong together:
// the week's runs are the union of them all.
void WriteSystemdRules(const WeekProducts& products, bool utc, std::vector<std::string>& rules) {
    // Indexed by the bit numbers of the product's days, so Sunday has to come first.
    static const char* const kDays[kDaysPerWeek] = {"Sun", "Mon", "Tue", "Wed",
                                                    "Thu", "Fri", "Sat"};
    constexpr std::uint32_t kWholeWeek = (1U << kDaysPerWeek) - 1;
    for (int i = 0; i < products.count; ++i) {
        const RunProduct& product = products.items[i];
        std::string& value = rules.emplace_back();
        if (product.days != kWholeWeek) {
            AppendField(value, product.days, kDaysPerWeek, FieldSyntax::kSystemd, kDays);
            value += ' ';
        }
        value += "*-*-* ";
        AppendField(value, product.hours, kHoursPerDay, FieldSyntax::kSystemd);
        value += ':';
        AppendField(value, product.minutes, kMinutesPerHour, FieldSyntax::kSystemd);
        value += ":00";
        // Without a zone systemd reads the value in the machine's local time, so hours counted in
        // UTC need the suffix.
        if (utc) {
            value += " UTC";
        }
    }
}

}  // namespace schedconv::interop

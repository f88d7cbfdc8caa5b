// The zone a rule names: a cron CRON_TZ setting, or the last word of a systemd event.
#ifndef SCHEDCONV_INTEROP_RULEZONES_H
#define SCHEDCONV_INTEROP_RULEZONES_H

#include <cstddef>
#include <string>
#include <string_view>

namespace schedconv::interop {

// A crontab line's CRON_TZ setting, "CRON_TZ=Europe/Berlin" or "CRON_TZ = Asia/Tokyo", alone or
// before a rule: the name's place in the line and where the rest begins (after the name's
// blanks; the line's length when nothing follows). Offsets are those of the line as given.
struct CronZoneSetting {
    std::size_t name = 0;
    std::size_t nameLength = 0;
    std::size_t rest = 0;
};

// Whether the line, after leading blanks, sets CRON_TZ; the name may be empty.
bool FindCronZoneSetting(std::string_view line, CronZoneSetting& setting);

enum class RuleZone {
    kUnknown,  // no zone a schedule takes: not in the database, or a name the library refuses
    kUtc,      // the rules are in UTC: "UTC", or a name of the database that the schedule text
               // would read back as its GMT offset field ("GMT", "GMT0"), always at UTC+00:00
    kNamed     // a zone of the database, to be the schedule's named zone
};

RuleZone KindOfRuleZone(std::string_view name);

// Why the name is not a zone of a schedule: the library's own reason for the zone field.
std::string ZoneRefusal(std::string_view name);

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_RULEZONES_H

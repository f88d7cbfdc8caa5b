// Instants as the tool reads them on the command line and shows them: in a clock (the
// schedule's own zone, this machine's local zone with TZ honoured, or UTC) and in UTC.
#ifndef SCHEDCONV_TOOLS_TIMETEXT_H
#define SCHEDCONV_TOOLS_TIMETEXT_H

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include <schedconv/SchedConv.h>

#include "cli/Options.h"

namespace schedconv::tool {

// The zone in which instants are typed and shown.
class Clock {
public:
    // This machine's local zone (TZ honoured).
    static Clock Machine();
    static Clock Utc();
    // The schedule's own zone when it has a GMT offset or a named zone, else the machine's;
    // --local or --utc, where the verb takes them, choose those instead.
    static Clock For(const Arguments& arguments, const CSchedConv& record);

    // Seconds east of UTC at the instant; false when it cannot be told.
    bool OffsetAt(std::time_t at, long long& seconds) const;
    // The instant at which the clock shows `wall` (seconds since 1970-01-01 00:00 of the
    // clock): a time shown twice its first occurrence, a skipped one the end of the skip.
    bool FromWall(long long wall, std::time_t& at) const;
    bool IsMachine() const { return m_Kind == Kind::kMachine; }

private:
    enum class Kind { kMachine, kUtc, kFixed, kNamed };
    Kind m_Kind = Kind::kMachine;
    int m_FixedMin = 0;
    CSchedConv m_Zone;  // the named zone's answers
};

// "@SECONDS" since the epoch; "now", "today" or "tomorrow" (midnight of the clock); a time
// relative to now such as "+2h", "-1d" or "+1h30min"; "YYYY-MM-DD" (midnight of the clock);
// or "YYYY-MM-DDTHH:MM[:SS]" (a blank may stand for the T) in the clock, or the same
// followed by "Z" (UTC) or an offset east of UTC, "+HH:MM", "+HHMM" or "+HH". Throws
// UsageError naming `option` and the value for any other form.
std::time_t ParseInstant(const char* option, std::string_view value,
                         const Clock& clock = Clock::Machine());

// One instant written out in both zones.
struct ShownInstant {
    std::string local;     // "2026-12-22 Tue 08:00 +0100"
    std::string utc;       // "2026-12-22 07:00 UTC"
    std::string localIso;  // "2026-12-22T08:00:00+01:00"
    std::string utcIso;    // "2026-12-22T07:00:00Z"
};

// Nothing when the instant cannot be converted. "local" is the clock's.
std::optional<ShownInstant> ShowInstant(std::time_t at, const Clock& clock = Clock::Machine());

// The instant that `option` (such as --from) gives, read as by ParseInstant, or now when the
// option is not given.
std::time_t InstantOption(const Arguments& arguments, const char* option,
                          const Clock& clock = Clock::Machine());

struct OptionInstant {
    std::time_t at;
    ShownInstant shown;
};

// The same with both zones written out; throws UsageError when the instant cannot be shown.
OptionInstant ShownInstantOption(const Arguments& arguments, const char* option,
                                 const Clock& clock = Clock::Machine());

// The machine's bias at the instant in minutes, UTC = local time + bias, as the library
// counts it; nothing when the C library cannot say.
std::optional<int> LocalBiasAt(std::time_t at);

// A span of time for a person: "2 days 3 hours 4 minutes", "45 seconds", "now".
std::string Duration(long long seconds);

// {"epoch": seconds, "local": localIso, "utc": utcIso}
nlohmann::ordered_json ShownInstantJson(std::time_t at, const ShownInstant& shown);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_TIMETEXT_H

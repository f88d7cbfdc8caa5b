/*
 * Decides whether a --tz value names a known zone and, if so, puts it in the TZ environment
 * variable. UseZone asks IsKnownZone first, which takes a zone file or else has PosixRule read the
 * text as a rule. PosixRule moves one position, m_At, forward through the text, its readers
 * consuming the parts they accept. WestwardOffset plays no part in acceptance: it finds the zones
 * whose sign is easily misread, for which UseZone prints a warning and still sets TZ.
 */
#include "cli/Zone.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <schedconv/SchedConv.h>

#include "cli/Options.h"
#include "views/Diagnostics.h"

namespace schedconv::tool {

namespace {

// A reader of the POSIX form std offset [dst [offset] [,start[/time],end[/time]]].
class PosixRule {
public:
    explicit PosixRule(std::string_view text) : m_Text(text) {}

    // Reads on from m_At and does not rewind, so it answers once per object. In
    // "CET-1CEST,M3.5.0,M10.5.0/3" Name takes CET, Clock -1 and Name CEST; the comma shows that no
    // second offset follows, and Change reads both dates, the last with its /3.
    bool Valid() {
        if (!Name() || !Clock(24)) {
            return false;
        }
        if (AtEnd()) {
            return true;
        }
        if (!Name()) {
            return false;
        }
        if (!AtEnd() && Peek() != ',' && !Clock(24)) {
            return false;
        }
        if (AtEnd()) {
            return true;
        }
        return Take(',') && Change() && Take(',') && Change() && AtEnd();
    }

private:
    bool AtEnd() const { return m_At == m_Text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_Text[m_At]; }
    bool Take(char c) {
        if (Peek() != c || AtEnd()) {
            return false;
        }
        ++m_At;
        return true;
    }

    // Three or more letters, or <...> of three or more letters, digits and signs.
    bool Name() {
        const std::size_t first = m_At;
        if (Take('<')) {
            while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '+' ||
                                Peek() == '-')) {
                ++m_At;
            }
            // first is the place of '<', hence the - 1: in "<+05>" the loop stops at 4, and 4 - 0
            // - 1 = 3 characters is just enough.
            return m_At - first - 1 >= 3 && Take('>');
        }
        while (!AtEnd() && std::isalpha(static_cast<unsigned char>(Peek()))) {
            ++m_At;
        }
        return m_At - first >= 3;
    }

    // One or more digits, at most `most`, with the value at most `max`.
    bool Number(int most, int max, int& value) {
        value = 0;
        int digits = 0;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Peek()))) {
            // The digit limit, at most 3 in the calls here, also keeps value far from overflowing.
            if (++digits > most) {
                return false;
            }
            value = value * 10 + (Peek() - '0');
            ++m_At;
        }
        return digits > 0 && value <= max;
    }

    // [+-]hh[:mm[:ss]] with the hours at most `maxHours`.
    bool Clock(int maxHours) {
        if (!Take('+')) {
            Take('-');
        }
        int value = 0;
        if (!Number(3, maxHours, value)) {
            return false;
        }
        for (int part = 0; part < 2 && Take(':'); ++part) {
            if (!Number(2, 59, value)) {
                return false;
            }
        }
        return true;
    }

    // Jn, n or Mm.w.d, and /time if given.
    bool Change() {
        int value = 0;
        bool date = false;
        if (Take('J')) {
            date = Number(3, 365, value) && value >= 1;
        } else if (Take('M')) {
            // value is reused, so each lower bound is tested before the next Number overwrites it.
            date = Number(2, 12, value) && value >= 1 && Take('.') && Number(1, 5, value) &&
                   value >= 1 && Take('.') && Number(1, 6, value);
        } else {
            date = Number(3, 365, value);
        }
        // The time may be signed and reach 167 hours, one short of a week, so a change can fall
        // days before or after its date.
        return date && (!Take('/') || Clock(167));
    }

    std::string_view m_Text;
    std::size_t m_At = 0;
};

// For a zone written as GMT or UTC with a signed offset ("GMT+2", "Etc/GMT-5"): the offset as
// written, such as "+2"; else empty. POSIX counts such offsets west of Greenwich.
std::string_view WestwardOffset(std::string_view zone) {
    if (!zone.empty() && zone.front() == ':') {
        zone.remove_prefix(1);
    }
    if (zone.substr(0, 4) == "Etc/") {
        zone.remove_prefix(4);
    }
    if (zone.size() < 5 || (zone.substr(0, 3) != "GMT" && zone.substr(0, 3) != "UTC") ||
        (zone[3] != '+' && zone[3] != '-') ||
        std::isdigit(static_cast<unsigned char>(zone[4])) == 0) {
        return {};
    }
    const std::string_view offset = zone.substr(3);
    for (const char c : offset.substr(1)) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0 && c != ':') {
            return {};  // a rule with more than the offset: left alone
        }
    }
    return offset;
}

}  // namespace

bool IsKnownZone(const std::string& zone) {
    if (CSchedConv::IsTimeZoneFile(zone.c_str())) {
        return true;
    }
    // After a leading ':' only a zone file counts.
    return !zone.empty() && zone.front() != ':' && PosixRule(zone).Valid();
}

bool UseZone(const std::string& zone) {
    if (!IsKnownZone(zone)) {
        return false;
    }
    const std::string_view offset = WestwardOffset(zone);
    // For "Etc/GMT+2" offset is "+2" and opposite "-2"; the offset is the tail of zone, so the
    // first 9 - 2 = 7 characters, "Etc/GMT", are printed before opposite and the advice reads --tz
    // Etc/GMT-2.
    if (!offset.empty()) {
        std::string opposite(offset);
        opposite[0] = opposite[0] == '+' ? '-' : '+';
        const std::string hours(offset.substr(1));
        const bool west = offset[0] == '+';
        std::fprintf(stderr,
                     "schedconv: warning: --tz %s is %s hours %s of Greenwich (POSIX counts the "
                     "offset westward), the opposite of a schedule text's GMT%s; for %s hours %s "
                     "write --tz %.*s%s\n",
                     QuotedPart(zone).c_str(), hours.c_str(), west ? "west" : "east",
                     std::string(offset).c_str(), hours.c_str(), west ? "east" : "west",
                     static_cast<int>(zone.size() - offset.size()), zone.data(), opposite.c_str());
    }
#ifdef _WIN32
    _putenv_s("TZ", zone.c_str());
#else
    setenv("TZ", zone.c_str(), 1);
#endif
    return true;
}

}  // namespace schedconv::tool

// Named zones: cctz reads the database; each zone's changes of the clock up to a far date are
// kept in a table at load, so that the conversions the runs make are a search and sums. cctz
// answers beyond the table.
#include "platform/NamedZone.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace schedconv::platform {
namespace {

using Seconds = cctz::time_point<cctz::seconds>;

// 2200-01-01 00:00 UTC: the table holds the changes before it.
constexpr std::int64_t kTableEnd = 7258118400;
// Beyond the table cctz's changes are checked for this long, one cycle of its rules.
constexpr std::int64_t kCheckedBeyond = std::int64_t{400} * 366 * 86400;
// Every zone of the database changes its clock at most once an hour, as the machine's zone
// is assumed to (LocalZone.h); closer changes are no zone's, and cctz's answers then differ
// with the question asked.
constexpr std::int64_t kChangeGap = 3600;
// A year and a day, read every half hour, shows any rule's summer time of that length or more.
constexpr std::int64_t kYearProbed = std::int64_t{367} * 86400;
constexpr std::int64_t kProbeStep = 1800;
// A wall time is shown within this many seconds of the instant of the same count.
constexpr std::int64_t kReach = kOffsetReach;
// Instants and wall times farther from the epoch get no answer, so that no sum with an offset
// or the reach can overflow; the runs stop far short of it (2^50 s).
constexpr std::int64_t kAnswered = std::int64_t{1} << 60;
// Unbounded ends of spans, far enough from the limits that adding an offset cannot overflow.
constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max() / 2;

bool Answered(std::int64_t seconds) {
    return seconds >= -kAnswered && seconds <= kAnswered;
}

const cctz::civil_second kWallEpoch(1970, 1, 1, 0, 0, 0);

Seconds AtInstant(std::int64_t instant) {
    return Seconds(cctz::seconds(instant));
}
std::int64_t InstantOf(const Seconds& point) {
    return point.time_since_epoch().count();
}
cctz::civil_second CivilOf(std::int64_t wall) {
    return kWallEpoch + wall;
}

// The instant of a change of the clock that cctz reports: the first instant that shows the
// wall time after it.
std::int64_t ChangeInstant(const cctz::time_zone& zone,
                           const cctz::time_zone::civil_transition& t) {
    return InstantOf(zone.lookup(t.to).post);
}

std::int64_t CctzOffsetAt(const cctz::time_zone& zone, std::int64_t instant) {
    return zone.lookup(AtInstant(instant)).offset;
}

bool WithinReach(std::int64_t east) {
    return east >= -kOffsetReach && east <= kOffsetReach;
}

}  // namespace

NamedZone::NamedZone(std::string name, const cctz::time_zone& zone)
    : m_Name(std::move(name)), m_Zone(zone), m_TableEnd(kTableEnd) {}

std::unique_ptr<NamedZone> NamedZone::Make(std::string name, const cctz::time_zone& zone) {
    std::unique_ptr<NamedZone> made(new NamedZone(std::move(name), zone));
    if (!made->Read()) {
        made.reset();
    }
    return made;
}

// Lists cctz's changes up to the table's end into the table, and checks those of one cycle
// beyond: each later than the one before by the gap at least, with offsets within reach that
// agree with cctz's offset on either side of each change, and wall times that no third span
// of one offset shows.
bool NamedZone::Read() {
    cctz::time_zone::civil_transition transition;
    Seconds point = Seconds::min();
    bool first = true;
    bool changed = false;
    std::int64_t firstChange = 0;
    std::int64_t lastTransition = -kAnswered;
    std::int64_t lastChange = 0;
    std::int64_t lastBefore = 0;  // the offset before lastChange
    std::int64_t east = 0;
    while (m_Zone.next_transition(point, &transition)) {
        const std::int64_t change = ChangeInstant(m_Zone, transition);
        if (!first && change <= InstantOf(point)) {
            return false;  // cctz cannot list its changes beyond this one
        }
        if (change > kTableEnd + kCheckedBeyond) {
            break;
        }
        if (first) {
            east = CctzOffsetAt(m_Zone, change - 1);
            if (!WithinReach(east)) {
                return false;
            }
            m_Table = OffsetTable(east);
            first = false;
        }
        const std::int64_t before = CctzOffsetAt(m_Zone, change - 1);
        const std::int64_t after = CctzOffsetAt(m_Zone, change);
        if (before != east || !WithinReach(after)) {
            return false;  // a change that the listing passed over
        }
        if (after != east) {
            // The wall times shown between two changes begin and end later than those
            // between the two before, and later than all before those: so a wall time is
            // shown by at most two spans of one offset, next to each other, as cctz's
            // reading of wall times assumes.
            if (changed &&
                (change - lastChange < kChangeGap || change + after <= lastChange + east ||
                 change - 1 + east <= lastChange - 1 + lastBefore ||
                 change + after <= lastChange - 1 + lastBefore)) {
                return false;
            }
            if (!changed) {
                firstChange = change;
            }
            changed = true;
            lastChange = change;
            lastBefore = east;
            if (change < kTableEnd) {
                m_Table.Append(change, after);
            }
        }
        east = after;
        point = AtInstant(change);
        lastTransition = change;
    }
    if (first) {
        const std::int64_t only = CctzOffsetAt(m_Zone, 0);
        if (!WithinReach(only)) {
            return false;
        }
        m_Table = OffsetTable(only);
    }
    // cctz does not list a first change at or before -2^59 (once a marker of the file's
    // beginning), nor one back to the offset before it: the offset before the first change
    // listed must then hold from the earliest instant answered.
    const std::int64_t firstListed = changed ? firstChange : kAnswered;
    for (const std::int64_t probe :
         {-kAnswered, -(std::int64_t{1} << 59), -(std::int64_t{1} << 59) + 1, firstListed - 1}) {
        if (probe < firstListed && CctzOffsetAt(m_Zone, probe) != m_Table.Offset(0)) {
            return false;
        }
    }
    m_Table.Seal();
    // After its last listed change cctz may follow the file's rule for the years beyond
    // without listing what it makes of it: where the listing ends before the table does, the
    // rule (the same each year) must keep the last offset all year.
    if (lastTransition < kTableEnd) {
        const std::int64_t last = m_Table.Offset(m_Table.ChangeCount());
        for (std::int64_t t = lastTransition; t <= lastTransition + kYearProbed; t += kProbeStep) {
            if (CctzOffsetAt(m_Zone, t) != last) {
                return false;
            }
        }
    }
    // Where cctz keeps changes that change nothing, its reading of wall times can differ from
    // the instants' around a change: the table's cases at the wall times on either side of
    // each change's ends must be cctz's.
    for (std::size_t k = 0; k < m_Table.ChangeCount(); ++k) {
        const std::int64_t change = m_Table.Change(k);
        const std::int64_t ended = change - 1 + m_Table.Offset(k);
        const std::int64_t begun = change + m_Table.Offset(k + 1);
        for (const std::int64_t wall : {ended, ended + 1, begun - 1, begun}) {
            if (!Answered(wall) || !Tabled(wall + 3 * kReach)) {
                continue;
            }
            const WallLookup table = m_Table.LookUpWall(wall);
            const cctz::time_zone::civil_lookup found = m_Zone.lookup(CivilOf(wall));
            const bool skipped = found.kind == cctz::time_zone::civil_lookup::SKIPPED;
            const WallKind kind = skipped ? WallKind::kSkipped
                                  : found.kind == cctz::time_zone::civil_lookup::REPEATED
                                      ? WallKind::kRepeated
                                      : WallKind::kUnique;
            const std::int64_t first = InstantOf(skipped ? found.trans : found.pre);
            const std::int64_t tableFirst =
                table.kind == WallKind::kSkipped ? table.change : table.before;
            if (table.kind != kind || tableFirst != first) {
                return false;
            }
        }
    }
    return true;
}

const char* NamedZone::Name() const {
    return m_Name.c_str();
}

bool NamedZone::OffsetAt(std::int64_t instant, std::int64_t& eastSeconds) const {
    if (!Answered(instant)) {
        return false;
    }
    eastSeconds = Tabled(instant) ? m_Table.OffsetAt(instant) : CctzOffsetAt(m_Zone, instant);
    return WithinReach(eastSeconds);
}

bool NamedZone::ToWall(std::int64_t instant, std::int64_t& wall) const {
    std::int64_t east = 0;
    if (!OffsetAt(instant, east)) {
        return false;
    }
    wall = instant + east;
    return true;
}

bool NamedZone::HighestWallUpTo(std::int64_t instant, std::int64_t& wall) const {
    if (!ToWall(instant, wall)) {
        return false;
    }
    if (Tabled(instant)) {
        wall = m_Table.HighestWallUpTo(instant);
        return true;
    }
    // Within one offset the wall time grows with the instant: the highest before each change
    // is shown the second before it, and changes older than twice the reach cannot beat now.
    cctz::time_zone::civil_transition transition;
    Seconds point = AtInstant(instant + 1);
    while (m_Zone.prev_transition(point, &transition)) {
        const std::int64_t change = ChangeInstant(m_Zone, transition);
        if (change <= instant - 2 * kReach || change >= InstantOf(point)) {
            break;
        }
        wall = std::max(wall, change - 1 + CctzOffsetAt(m_Zone, change - 1));
        point = AtInstant(change);
    }
    return true;
}

bool NamedZone::FromWall(std::int64_t wall, std::int64_t& instant) const {
    if (!Answered(wall)) {
        return false;
    }
    if (Tabled(wall + kReach)) {
        instant = m_Table.FromWall(wall);
        return true;
    }
    const cctz::time_zone::civil_lookup found = m_Zone.lookup(CivilOf(wall));
    instant =
        InstantOf(found.kind == cctz::time_zone::civil_lookup::SKIPPED ? found.trans : found.pre);
    return true;
}

bool NamedZone::NextChange(std::int64_t after, std::int64_t& change) const {
    if (!Answered(after)) {
        return false;
    }
    if (Tabled(after)) {
        const std::size_t next = m_Table.ChangesUpTo(after);
        if (next < m_Table.ChangeCount()) {
            change = m_Table.Change(next);
            return true;
        }
        after = std::max(after, m_TableEnd - 1);
    }
    cctz::time_zone::civil_transition transition;
    Seconds point = AtInstant(after);
    std::int64_t east = CctzOffsetAt(m_Zone, after);
    while (m_Zone.next_transition(point, &transition)) {
        const std::int64_t found = ChangeInstant(m_Zone, transition);
        if (found <= InstantOf(point)) {
            return false;
        }
        if (CctzOffsetAt(m_Zone, found) != east) {
            change = found;
            return true;
        }
        point = AtInstant(found);
    }
    return false;
}

bool NamedZone::NextChange(std::int64_t after, std::int64_t until, std::int64_t& change) const {
    std::int64_t next = 0;
    change = NextChange(after, next) && next <= until ? next : until + 1;
    return true;
}

WallKind NamedZone::KindOf(std::int64_t wall) const {
    if (Answered(wall) && Tabled(wall + 3 * kReach)) {
        return m_Table.LookUpWall(wall).kind;
    }
    switch (m_Zone.lookup(CivilOf(wall)).kind) {
        case cctz::time_zone::civil_lookup::SKIPPED:
            return WallKind::kSkipped;
        case cctz::time_zone::civil_lookup::REPEATED:
            return WallKind::kRepeated;
        default:
            return WallKind::kUnique;
    }
}

bool NamedZone::LookUpWall(std::int64_t wall, WallLookup& found) const {
    if (!Answered(wall)) {
        return false;
    }
    if (Tabled(wall + 3 * kReach)) {
        found = m_Table.LookUpWall(wall);
        return true;
    }
    std::int64_t first = 0;
    if (!FromWall(wall, first)) {
        return false;
    }
    const WallKind kind = KindOf(wall);
    if (kind == WallKind::kUnique) {
        found = {kind, first, first, first};
        return true;
    }
    // A skipped time's first instant at or after it is the end of the gap, the change itself;
    // a repeated time's change is the next one after its first showing.
    std::int64_t change = first;
    if (kind == WallKind::kRepeated && !NextChange(first, change)) {
        return false;
    }
    std::int64_t eastBefore = 0;
    std::int64_t eastAfter = 0;
    if (!OffsetAt(change - 1, eastBefore) || !OffsetAt(change, eastAfter)) {
        return false;
    }
    if (kind == WallKind::kSkipped) {
        found = {kind, wall - eastBefore, change, wall - eastAfter};
    } else {
        found = {kind, first, change, wall - eastAfter};
    }
    return true;
}

OffsetSpan NamedZone::SpanAt(std::int64_t instant) const {
    if (!Tabled(instant)) {
        return {0, 0, 0, 0};
    }
    OffsetSpan span = m_Table.SpanAt(instant, kFar);
    span.end = std::min(span.end, m_TableEnd);
    return span;
}

}  // namespace schedconv::platform

// A zone's changes of the clock as one table: the offset before the first change, then each
// change with the offset it brings, ascending. Every conversion is a binary search and sums,
// so a call costs the logarithm of the table's size, and the table costs memory in proportion
// to its changes.
//
// The same two scales of seconds as every zone (platform/Zone.h): an instant counts seconds
// since the epoch; a wall time counts seconds since 1970-01-01 00:00 of the zone's clock.
// Every offset lies within kOffsetReach of UTC.
#ifndef SCHEDCONV_PLATFORM_OFFSETTABLE_H
#define SCHEDCONV_PLATFORM_OFFSETTABLE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Zone.h"

namespace schedconv::platform {

// A span of instants over which a zone's offset stays the same.
struct OffsetSpan {
    std::int64_t begin;  // the span is [begin, end)
    std::int64_t end;
    std::int64_t east;           // the offset east of UTC in seconds
    std::int64_t highestBefore;  // the highest wall time shown before the span
};

class OffsetTable {
public:
    // A table of one offset and no change.
    explicit OffsetTable(std::int64_t east = 0);

    // Forgets every change: the table of one offset, its memory kept for the next changes.
    void Reset(std::int64_t east);
    // Appends a change to `east` at the instant, after every change so far; a change to the
    // offset already in force is no change and is left out. Drops the index until Seal.
    void Append(std::int64_t change, std::int64_t east);
    // Makes the index of the changes appended, for the searches below to start from: a table
    // that is searched as it grows answers the same without one.
    void Seal();

    std::size_t ChangeCount() const { return m_Changes.size(); }
    std::int64_t Change(std::size_t k) const { return m_Changes[k]; }
    // The offset in force before the first change, k = 0, or from change k - 1 on.
    std::int64_t Offset(std::size_t k) const { return m_Offsets[k]; }

    // How many changes come at or before the instant: the offset there is Offset(that).
    std::size_t ChangesUpTo(std::int64_t instant) const;
    std::int64_t OffsetAt(std::int64_t instant) const { return m_Offsets[ChangesUpTo(instant)]; }
    // The highest wall time shown up to the instant, the instant included.
    std::int64_t HighestWallUpTo(std::int64_t instant) const;
    // The first instant at which the clock shows the wall time or a later one; the wall time
    // within 2^62 of 0.
    std::int64_t FromWall(std::int64_t wall) const;
    // Which case the wall time is, with its instants (platform/Zone.h).
    WallLookup LookUpWall(std::int64_t wall) const;
    // The span of one offset that holds the instant; its ends are at most `far` from 0.
    OffsetSpan SpanAt(std::int64_t instant, std::int64_t far) const;

private:
    std::vector<std::int64_t> m_Changes;
    std::vector<std::int64_t> m_Offsets;
    // m_HighestBefore[k]: the highest wall time shown before change k - 1 (k = 0: none); it
    // never falls, so a wall time's first showing is a search in it.
    std::vector<std::int64_t> m_HighestBefore;
    // An index of equal periods of 2^m_Shift s from the first change on, at most about eight times
    // as many as the changes: m_Index[b] changes come before period b. A search starts in
    // its period, so that it costs a step or two where the changes are spread and the
    // logarithm of the changes in one period where they are dense.
    unsigned m_Shift = 0;
    std::vector<std::uint32_t> m_Index;
};

// The searches the runs make at every step, inline.
inline std::size_t OffsetTable::ChangesUpTo(std::int64_t instant) const {
    if (m_Changes.empty() || instant < m_Changes.front()) {
        return 0;
    }
    if (instant >= m_Changes.back()) {
        return m_Changes.size();
    }
    auto from = m_Changes.begin();
    auto to = m_Changes.end();
    if (!m_Index.empty()) {
        const std::uint64_t b =
            (static_cast<std::uint64_t>(instant) - static_cast<std::uint64_t>(m_Changes.front())) >>
            m_Shift;
        from += m_Index[static_cast<std::size_t>(b)];
        to = m_Changes.begin() + m_Index[static_cast<std::size_t>(b) + 1];
        if (to - from <= 4) {
            while (from != to && *from <= instant) {
                ++from;
            }
            return static_cast<std::size_t>(from - m_Changes.begin());
        }
    }
    return static_cast<std::size_t>(std::upper_bound(from, to, instant) - m_Changes.begin());
}

inline OffsetSpan OffsetTable::SpanAt(std::int64_t instant, std::int64_t far) const {
    const std::size_t k = ChangesUpTo(instant);
    return {k > 0 ? m_Changes[k - 1] : -far, k < m_Changes.size() ? m_Changes[k] : far,
            m_Offsets[k], m_HighestBefore[k]};
}

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_OFFSETTABLE_H

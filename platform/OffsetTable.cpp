#include "platform/OffsetTable.h"

#include <algorithm>
#include <limits>

namespace schedconv::platform {

OffsetTable::OffsetTable(std::int64_t east)
    : m_Offsets{east}, m_HighestBefore{std::numeric_limits<std::int64_t>::min()} {}

void OffsetTable::Append(std::int64_t change, std::int64_t east) {
    if (east == m_Offsets.back()) {
        return;
    }
    m_HighestBefore.push_back(std::max(m_HighestBefore.back(), change - 1 + m_Offsets.back()));
    m_Changes.push_back(change);
    m_Offsets.push_back(east);
}

std::size_t OffsetTable::ChangesUpTo(std::int64_t instant) const {
    return static_cast<std::size_t>(std::upper_bound(m_Changes.begin(), m_Changes.end(), instant) -
                                    m_Changes.begin());
}

std::int64_t OffsetTable::HighestWallUpTo(std::int64_t instant) const {
    const std::size_t k = ChangesUpTo(instant);
    return std::max(instant + m_Offsets[k], m_HighestBefore[k]);
}

std::int64_t OffsetTable::FromWall(std::int64_t wall) const {
    // The first span whose clock reaches the wall time: the one after the last change before
    // which every wall time shown is lower.
    const auto reached = std::lower_bound(m_HighestBefore.begin() + 1, m_HighestBefore.end(), wall);
    const auto k = static_cast<std::size_t>(reached - m_HighestBefore.begin()) - 1;
    const std::int64_t begin = k > 0 ? m_Changes[k - 1] : std::numeric_limits<std::int64_t>::min();
    return std::max(begin, wall - m_Offsets[k]);
}

WallLookup OffsetTable::LookUpWall(std::int64_t wall) const {
    const std::int64_t first = FromWall(wall);
    const std::size_t k = ChangesUpTo(first);
    if (first + m_Offsets[k] != wall) {  // the clock was set forward over it at `first`
        return {WallKind::kSkipped, wall - m_Offsets[k - 1], first, wall - m_Offsets[k]};
    }
    // A second showing comes under a later, lower offset, within twice the reach.
    for (std::size_t i = k + 1;
         i <= m_Changes.size() && m_Changes[i - 1] <= first + 2 * kOffsetReach; ++i) {
        const std::int64_t again = wall - m_Offsets[i];
        if (again >= m_Changes[i - 1] && (i == m_Changes.size() || again < m_Changes[i])) {
            return {WallKind::kRepeated, first, m_Changes[i - 1], again};
        }
    }
    return {WallKind::kUnique, first, first, first};
}

OffsetSpan OffsetTable::SpanAt(std::int64_t instant, std::int64_t far) const {
    const std::size_t k = ChangesUpTo(instant);
    return {k > 0 ? m_Changes[k - 1] : -far, k < m_Changes.size() ? m_Changes[k] : far,
            m_Offsets[k], m_HighestBefore[k]};
}

}  // namespace schedconv::platform

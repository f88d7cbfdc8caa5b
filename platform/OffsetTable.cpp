#include "platform/OffsetTable.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace schedconv::platform {

OffsetTable::OffsetTable(std::int64_t east)
    : m_Offsets{east}, m_HighestBefore{std::numeric_limits<std::int64_t>::min()} {}

void OffsetTable::Reset(std::int64_t east) {
    m_Changes.clear();
    m_Offsets.assign(1, east);
    m_HighestBefore.assign(1, std::numeric_limits<std::int64_t>::min());
    m_Index.clear();
    m_Shift = 0;
}

void OffsetTable::Append(std::int64_t change, std::int64_t east) {
    if (east == m_Offsets.back()) {
        return;
    }
    m_Index.clear();
    m_HighestBefore.push_back(std::max(m_HighestBefore.back(), change - 1 + m_Offsets.back()));
    m_Changes.push_back(change);
    m_Offsets.push_back(east);
}

void OffsetTable::Seal() {
    m_Index.clear();
    if (m_Changes.size() < 2) {
        return;
    }
    // Unsigned, so that the span of any two instants is exact.
    const std::uint64_t first = static_cast<std::uint64_t>(m_Changes.front());
    const std::uint64_t span = static_cast<std::uint64_t>(m_Changes.back()) - first;
    const std::uint64_t most = 8 * static_cast<std::uint64_t>(m_Changes.size());
    m_Shift = 0;
    while ((span >> m_Shift) >= most) {
        ++m_Shift;
    }
    const std::uint64_t periods = (span >> m_Shift) + 2;
    m_Index.resize(static_cast<std::size_t>(periods));
    std::size_t before = 0;
    for (std::uint64_t b = 0; b < periods; ++b) {
        while (before < m_Changes.size() &&
               ((static_cast<std::uint64_t>(m_Changes[before]) - first) >> m_Shift) < b) {
            ++before;
        }
        m_Index[static_cast<std::size_t>(b)] = static_cast<std::uint32_t>(before);
    }
}

std::int64_t OffsetTable::HighestWallUpTo(std::int64_t instant) const {
    const std::size_t k = ChangesUpTo(instant);
    return std::max(instant + m_Offsets[k], m_HighestBefore[k]);
}

std::int64_t OffsetTable::FromWall(std::int64_t wall) const {
    // The first span whose clock reaches the wall time: the one after the last change before
    // which every wall time shown is lower.
    // Before wall - reach every wall time shown is lower, and from wall + reach on every one
    // is as high or higher: the answer lies between, most often at the first change or two.
    std::size_t k = ChangesUpTo(wall - kOffsetReach);
    for (int step = 0; step < 4 && k < m_Changes.size() && m_HighestBefore[k + 1] < wall; ++step) {
        ++k;
    }
    if (k < m_Changes.size() && m_HighestBefore[k + 1] < wall) {
        const std::size_t high = ChangesUpTo(wall + kOffsetReach);
        const auto from = static_cast<std::ptrdiff_t>(1 + k);
        const auto to = static_cast<std::ptrdiff_t>(1 + high);
        k = static_cast<std::size_t>(std::lower_bound(m_HighestBefore.begin() + from,
                                                      m_HighestBefore.begin() + to, wall) -
                                     m_HighestBefore.begin()) -
            1;
    }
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

}  // namespace schedconv::platform

// The machine's zone as a table of its offset changes (OffsetTable.h), the same table that
// answers a named zone's conversions, here filled by reading the C library's zone data over
// one window of instants per thread. The window grows by readings at most kChangeGap apart:
// two such readings of the same offset prove it constant between them, since it cannot change
// twice in that time, and two of different offsets hold exactly one change, found by
// bisection. So every change within the window is in the table, every answer is exact, and a
// call reads the zone data a bounded number of times.
#include <ctime>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include <schedconv/Calendar.h>

#include "platform/LocalZone.h"
#include "platform/OffsetTable.h"
#include "platform/TimeZone.h"
#include "platform/ZoneMemo.h"

namespace schedconv::platform {
namespace {

using calendar::kSecondsPerDay;
using calendar::kSecondsPerHour;

// The zone data's offset changes are at least this far apart.
constexpr std::int64_t kChangeGap = kSecondsPerHour;
// A window is extended towards a query at most this far; a query beyond starts a new window.
constexpr std::int64_t kStretch = 8 * kSecondsPerDay;
// A window that holds more changes than this starts afresh at the next query outside it, so
// that a thread's table stays small however far its queries wander.
constexpr std::size_t kMostChanges = 64;

}  // namespace

// What a thread has read of the machine's zone: every change within [first, last], under the
// memo's generation. Outside the window the table's answers mean nothing.
struct ProbedWindow {
    std::uint64_t generation = 0;
    bool known = false;
    std::int64_t first = 0;
    std::int64_t last = 0;
    OffsetTable table;
    OffsetTable spare;  // where a window grown backward is built, its memory kept
};

namespace {

// Made at a thread's first conversion: a thread that never converts costs nothing, and a
// failed allocation is a conversion that fails, not an exception.
thread_local std::unique_ptr<ProbedWindow> t_window;

// The calling thread's window; nullptr where it cannot be made, and every conversion fails.
ProbedWindow* ThreadWindow() noexcept {
    if (t_window == nullptr) {
        try {
            t_window = std::make_unique<ProbedWindow>();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return t_window.get();
}

// Runs a step that may allocate; where memory runs out, the window is dropped and the
// conversion fails.
template <typename Step>
bool Guarded(ProbedWindow& window, Step step) noexcept {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        window.known = false;
        return false;
    }
}

bool Read(std::int64_t instant, std::int64_t& east) {
    if (instant < std::numeric_limits<std::time_t>::min() ||
        instant > std::numeric_limits<std::time_t>::max()) {
        return false;
    }
    if (!LocalOffsetAt(static_cast<std::time_t>(instant), east)) {
        return false;
    }
    return east >= -kOffsetReach && east <= kOffsetReach;  // beyond what conversions allow for
}

// The first instant in (before, after] that does not read `eastBefore`, where `after` does not
// and the two are at most kChangeGap apart: the moment of the one change between them.
bool FindChange(std::int64_t before, std::int64_t after, std::int64_t eastBefore,
                std::int64_t& change) {
    while (after - before > 1) {
        const std::int64_t middle = before + (after - before) / 2;
        std::int64_t east = 0;
        if (!Read(middle, east)) {
            return false;
        }
        if (east == eastBefore) {
            before = middle;
        } else {
            after = middle;
        }
    }
    change = after;
    return true;
}

// The next reading from `last` towards `to`: at most kChangeGap on.
std::int64_t StepTowards(std::int64_t last, std::int64_t to) {
    return to - last > kChangeGap ? last + kChangeGap : to;
}

// Reads (last, to] into the table, whose offset at `last` is its latest; `last` moves on with
// each reading, so a failure leaves the table exact up to it.
bool ReadForward(OffsetTable& table, std::int64_t& last, std::int64_t to) {
    while (last < to) {
        const std::int64_t step = StepTowards(last, to);
        const std::int64_t eastBefore = table.Offset(table.ChangeCount());
        std::int64_t east = 0;
        if (!Read(step, east)) {
            return false;
        }
        if (east != eastBefore) {
            std::int64_t change = 0;
            if (!FindChange(last, step, eastBefore, change)) {
                return false;
            }
            table.Append(change, east);
        }
        last = step;
    }
    return true;
}

bool StartWindow(ProbedWindow& window, std::int64_t at) {
    window.known = false;
    std::int64_t east = 0;
    if (!Read(at, east)) {
        return false;
    }
    window.table.Reset(east);
    window.first = at;
    window.last = at;
    window.known = true;
    return true;
}

// Moves the window's start back to `to`: the table is built afresh from `to` on, the changes
// already known appended after those read.
bool GrowBackward(ProbedWindow& window, std::int64_t to) {
    std::int64_t east = 0;
    if (!Read(to, east)) {
        return false;
    }
    window.spare.Reset(east);
    std::int64_t read = to;
    if (!ReadForward(window.spare, read, window.first)) {
        return false;
    }
    for (std::size_t k = 0; k < window.table.ChangeCount(); ++k) {
        window.spare.Append(window.table.Change(k), window.table.Offset(k + 1));
    }
    std::swap(window.table, window.spare);
    window.first = to;
    return true;
}

// Makes the window hold [first, last].
bool Cover(ProbedWindow* window, std::int64_t first, std::int64_t last) noexcept {
    if (window == nullptr) {
        return false;
    }
    if (window->known && first >= window->first && last <= window->last) {
        return true;
    }
    return Guarded(*window, [window, first, last] {
        if (!window->known || first > window->last + kStretch || last < window->first - kStretch ||
            window->table.ChangeCount() > kMostChanges) {
            if (!StartWindow(*window, first)) {
                return false;
            }
        }
        if (first < window->first && !GrowBackward(*window, first)) {
            return false;
        }
        return ReadForward(window->table, window->last, last);
    });
}

// One step forward, towards `to`, for a search that needs more of the window.
bool StepForward(ProbedWindow& window, std::int64_t to) noexcept {
    const std::int64_t step = StepTowards(window.last, to);
    return Guarded(window,
                   [&window, step] { return ReadForward(window.table, window.last, step); });
}

}  // namespace

LocalZone::LocalZone() noexcept : m_Window(ThreadWindow()) {
    const ZoneMemo& memo = CurrentZoneMemo(std::time(nullptr));
    if (m_Window != nullptr && m_Window->generation != memo.generation) {
        m_Window->generation = memo.generation;
        m_Window->known = false;
    }
}

bool LocalZone::OffsetAt(std::int64_t instant, std::int64_t& eastSeconds) {
    if (!Cover(m_Window, instant, instant)) {
        return false;
    }
    eastSeconds = m_Window->table.OffsetAt(instant);
    return true;
}

bool LocalZone::ToWall(std::int64_t instant, std::int64_t& wall) {
    std::int64_t east = 0;
    if (!OffsetAt(instant, east)) {
        return false;
    }
    wall = instant + east;
    return true;
}

bool LocalZone::HighestWallUpTo(std::int64_t instant, std::int64_t& wall) {
    // Earlier instants show less than the clock shows at the instant.
    if (!Cover(m_Window, instant - 2 * kOffsetReach, instant)) {
        return false;
    }
    wall = m_Window->table.HighestWallUpTo(instant);
    return true;
}

bool LocalZone::FromWall(std::int64_t wall, std::int64_t& instant) {
    // Every instant that shows the wall time lies within the reach of it: before that the
    // clock shows less, and from its end on as much or more. Where the table finds the answer
    // within the window it is the answer; else none shows it up to the window's end, which
    // grows forward only until one does.
    const std::int64_t last = wall + kOffsetReach;
    if (!Cover(m_Window, wall - kOffsetReach, wall - kOffsetReach)) {
        return false;
    }
    for (;;) {
        const std::int64_t found = m_Window->table.FromWall(wall);
        if (found <= m_Window->last || m_Window->last >= last) {
            instant = found;
            return true;
        }
        if (!StepForward(*m_Window, last)) {
            return false;
        }
    }
}

bool LocalZone::LookUpWall(std::int64_t wall, WallLookup& found) {
    std::int64_t first = 0;
    if (!FromWall(wall, first)) {
        return false;
    }
    // A second instant that shows it comes under a later, lower offset, within twice the reach.
    if (!Cover(m_Window, wall - kOffsetReach, first + 2 * kOffsetReach)) {
        return false;
    }
    found = m_Window->table.LookUpWall(wall);
    return true;
}

bool LocalZone::NextChange(std::int64_t after, std::int64_t until, std::int64_t& change) {
    if (!Cover(m_Window, after, after)) {
        return false;
    }
    for (;;) {
        const OffsetTable& table = m_Window->table;
        const std::size_t k = table.ChangesUpTo(after);
        if (k < table.ChangeCount()) {
            change = table.Change(k) <= until ? table.Change(k) : until + 1;
            return true;
        }
        if (m_Window->last >= until) {
            change = until + 1;
            return true;
        }
        if (!StepForward(*m_Window, until)) {
            return false;
        }
    }
}

}  // namespace schedconv::platform

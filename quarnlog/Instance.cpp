// The process-wide log object and the acquisitions that pin it.
//
// An acquisition is remembered by the thread that made it, so that a release ends the
// acquisition of the object that thread actually got, even when the host has installed
// another object in between. SetQuarnLogInstance waits until the previous object is no longer
// held by any other thread before handing it back, so the host may destroy it at once.
#include "quarnlog/QuarnLog.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

struct Holding {
    CQuarnLogIfs* log;
    long count;
};

struct Registry {
    std::mutex mutex;
    std::condition_variable released;
    CQuarnLogIfs* current = nullptr;
    std::vector<Holding> holdings;  // acquisitions still open, by object

    long& CountFor(CQuarnLogIfs* log) {
        for (Holding& holding : holdings) {
            if (holding.log == log) {
                return holding.count;
            }
        }
        holdings.push_back({log, 0});
        return holdings.back().count;
    }

    long HeldBy(CQuarnLogIfs* log) const {
        for (const Holding& holding : holdings) {
            if (holding.log == log) {
                return holding.count;
            }
        }
        return 0;
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The objects this thread holds, most recent last.
std::vector<CQuarnLogIfs*>& ThreadAcquisitions() {
    thread_local std::vector<CQuarnLogIfs*> acquisitions;
    return acquisitions;
}

long HeldByThisThread(CQuarnLogIfs* log) {
    long count = 0;
    for (CQuarnLogIfs* held : ThreadAcquisitions()) {
        count += held == log ? 1 : 0;
    }
    return count;
}

}  // namespace

CQuarnLogIfs* GetQuarnLogInstance() {
    Registry& registry = TheRegistry();
    std::vector<CQuarnLogIfs*>& mine = ThreadAcquisitions();
    std::lock_guard<std::mutex> lock(registry.mutex);
    CQuarnLogIfs* log = registry.current;
    if (log != nullptr) {
        mine.push_back(log);  // may throw; nothing is counted then
        ++registry.CountFor(log);
    }
    return log;
}

void DeleteQuarnLogInstance() {
    std::vector<CQuarnLogIfs*>& mine = ThreadAcquisitions();
    if (mine.empty()) {
        return;
    }
    CQuarnLogIfs* log = mine.back();
    mine.pop_back();
    Registry& registry = TheRegistry();
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        long& count = registry.CountFor(log);
        --count;
        if (count == 0) {
            std::vector<Holding>& holdings = registry.holdings;
            for (auto it = holdings.begin(); it != holdings.end(); ++it) {
                if (it->log == log) {
                    holdings.erase(it);
                    break;
                }
            }
        }
    }
    registry.released.notify_all();
}

CQuarnLogIfs* SetQuarnLogInstance(CQuarnLogIfs* log) {
    Registry& registry = TheRegistry();
    std::unique_lock<std::mutex> lock(registry.mutex);
    CQuarnLogIfs* previous = registry.current;
    registry.current = log;
    if (previous != nullptr && previous != log) {
        // The caller's own acquisitions cannot end while it waits here: do not wait for them.
        const long own = HeldByThisThread(previous);
        registry.released.wait(lock, [&] { return registry.HeldBy(previous) <= own; });
    }
    return previous;
}

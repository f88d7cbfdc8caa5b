// The process-wide log object and the acquisitions that pin it.
//
// An acquisition is remembered by the thread that made it, so that a release ends the
// acquisition of the object that thread actually got, even when the host has installed
// another object in between.
//
// Reports come at every phase of a host process: during static initialisation, from static
// destructors in any order, and from thread_local destructors as a thread ends. So nothing
// here is ever destroyed: the process-wide state is built in place on first use and kept to
// the end, and each thread's bookkeeping is a plain array that needs no destructor. Neither
// allocates, so taking and ending an acquisition never throws.
//
// Replacing the object waits for the other threads that hold the previous one, but only when
// the calling thread holds no acquisition itself. A waiting setter therefore holds nothing, so
// no thread ever waits for a waiting setter, and setters cannot wait for one another. A setter
// that would have to wait while holding one returns nullptr instead. A setter's claim to the
// previous object ends when the host installs that object again, so an object is handed back
// at most once each time it is replaced.
#include <condition_variable>
#include <mutex>
#include <new>

#include "quarnlog/QuarnLog.h"
#include "quarnlog/Withdraw.h"

namespace {

// Nested acquisitions of different objects on one thread; consecutive acquisitions of one
// object count as one run.
constexpr int kThreadRuns = 16;
// Different objects held at once in the whole process.
constexpr int kHeldObjects = 64;

struct Run {
    CQuarnLogIfs* log;
    long count;
};

// This thread's acquisitions, most recent last.
struct ThreadHolds {
    Run runs[kThreadRuns];
    int depth;

    long Of(const CQuarnLogIfs* log) const {
        long count = 0;
        for (int i = 0; i < depth; ++i) {
            count += runs[i].log == log ? runs[i].count : 0;
        }
        return count;
    }
};

thread_local ThreadHolds t_holds;  // zero at thread start; no destructor to run at its end

// A setter waiting to hand back the object it replaced.
struct Claim {
    CQuarnLogIfs* log;
    bool cancelled;
    Claim* next;
};

struct Registry {
    std::mutex mutex;
    std::condition_variable released;
    CQuarnLogIfs* current = nullptr;
    Run held[kHeldObjects] = {};  // open acquisitions by object; a count of 0 marks a free slot
    Claim* claims = nullptr;

    Run* Find(const CQuarnLogIfs* log) {
        for (Run& run : held) {
            if (run.count > 0 && run.log == log) {
                return &run;
            }
        }
        return nullptr;
    }

    Run* FindOrAdd(CQuarnLogIfs* log) {
        if (Run* run = Find(log)) {
            return run;
        }
        for (Run& run : held) {
            if (run.count == 0) {
                run.log = log;
                return &run;
            }
        }
        return nullptr;
    }

    long HeldBy(const CQuarnLogIfs* log) {
        const Run* run = Find(log);
        return run != nullptr ? run->count : 0;
    }

    // Called with the mutex held, after `current` has changed from previous. The result is
    // previous once no other thread holds it, or nullptr when that cannot be waited for.
    CQuarnLogIfs* HandBack(std::unique_lock<std::mutex>& lock, CQuarnLogIfs* previous) {
        const ThreadHolds& mine = t_holds;
        const long own = mine.Of(previous);
        if (HeldBy(previous) == own) {
            return previous;
        }
        if (mine.depth > 0) {
            return nullptr;
        }
        Claim claim{previous, false, claims};
        claims = &claim;
        released.wait(lock, [&] { return claim.cancelled || HeldBy(previous) == 0; });
        Claim** link = &claims;
        while (*link != &claim) {
            link = &(*link)->next;
        }
        *link = claim.next;
        return claim.cancelled ? nullptr : previous;
    }

    // Called with the mutex held; true when a waiting setter lost its claim.
    bool Install(CQuarnLogIfs* log) {
        current = log;
        bool cancelled = false;
        for (Claim* claim = claims; claim != nullptr; claim = claim->next) {
            if (log != nullptr && claim->log == log && !claim->cancelled) {
                claim->cancelled = true;
                cancelled = true;
            }
        }
        return cancelled;
    }
};

Registry& TheRegistry() {
    alignas(Registry) static unsigned char storage[sizeof(Registry)];
    static Registry* const registry = new (storage) Registry;
    return *registry;
}

}  // namespace

CQuarnLogIfs* GetQuarnLogInstance() {
    Registry& registry = TheRegistry();
    ThreadHolds& mine = t_holds;
    const std::lock_guard<std::mutex> lock(registry.mutex);
    CQuarnLogIfs* log = registry.current;
    if (log == nullptr) {
        return nullptr;
    }
    Run* const top = mine.depth > 0 ? &mine.runs[mine.depth - 1] : nullptr;
    const bool extends = top != nullptr && top->log == log;
    if (!extends && mine.depth == kThreadRuns) {
        return nullptr;
    }
    Run* const held = registry.FindOrAdd(log);
    if (held == nullptr) {
        return nullptr;
    }
    ++held->count;
    if (extends) {
        ++top->count;
    } else {
        mine.runs[mine.depth++] = {log, 1};
    }
    return log;
}

void DeleteQuarnLogInstance() {
    ThreadHolds& mine = t_holds;
    if (mine.depth == 0) {
        return;
    }
    Run& top = mine.runs[mine.depth - 1];
    CQuarnLogIfs* const log = top.log;
    if (--top.count == 0) {
        --mine.depth;
    }
    Registry& registry = TheRegistry();
    bool free = false;
    {
        const std::lock_guard<std::mutex> lock(registry.mutex);
        if (Run* held = registry.Find(log)) {
            free = --held->count == 0;
        }
    }
    if (free) {
        registry.released.notify_all();
    }
}

CQuarnLogIfs* SetQuarnLogInstance(CQuarnLogIfs* log) {
    Registry& registry = TheRegistry();
    std::unique_lock<std::mutex> lock(registry.mutex);
    CQuarnLogIfs* const previous = registry.current;
    if (registry.Install(log)) {
        registry.released.notify_all();
    }
    if (previous == nullptr || previous == log) {
        return nullptr;
    }
    return registry.HandBack(lock, previous);
}

namespace quarnlog {

void Withdraw(CQuarnLogIfs* log) {
    Registry& registry = TheRegistry();
    std::unique_lock<std::mutex> lock(registry.mutex);
    if (registry.current == log) {
        registry.Install(nullptr);
    }
    static_cast<void>(registry.HandBack(lock, log));
}

}  // namespace quarnlog

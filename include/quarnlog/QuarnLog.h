// QuarnLog: the host process's log service. The host installs one log object; libraries
// acquire it for the length of a call and release it again.
//
// Example (host):
//   CQuarnStreamLog log;                  // writes each record as a line to stderr
//   SetQuarnLogInstance(&log);
//   ...                                   // library calls report to `log`
//   SetQuarnLogInstance(nullptr);         // waits for calls still using `log`, then returns
#ifndef QUARNLOG_QUARNLOG_H
#define QUARNLOG_QUARNLOG_H

#include <atomic>
#include <cstdio>
#include <mutex>

#if defined(QUARNLOG_STATIC)
#define QUARNLOG_API
#elif defined(_WIN32)
#if defined(QUARNLOG_BUILDING)
#define QUARNLOG_API __declspec(dllexport)
#else
#define QUARNLOG_API __declspec(dllimport)
#endif
#else
#define QUARNLOG_API __attribute__((visibility("default")))
#endif

// Severities: 0 debug, 1 info, 2 warning, 3 error. Libraries call the installed object from
// whichever thread reports, several at once: a host's object must be safe for that.
class CQuarnLogIfs {
public:
    // Records below this severity are dropped.
    virtual void SetThreshold(int severity) = 0;
    virtual int GetThreshold() const = 0;
    virtual void Flush() = 0;
    // One record: where it was raised, how severe, and a printf-style message.
    virtual void Log(const char* file, int line, int severity, const char* format, ...) = 0;

protected:
    ~CQuarnLogIfs() = default;
};

// All three may be called from any thread, several at once, and at any phase of the process:
// static initialisation and destruction, and from thread_local destructors as a thread ends.
//
// The process's log object, or nullptr when none is installed or too many acquisitions taken
// across changes of the object are still open (16 on this thread, 64 objects in the process).
// A non-null result is one acquisition: the object stays alive until the matching
// DeleteQuarnLogInstance.
QUARNLOG_API CQuarnLogIfs* GetQuarnLogInstance();
// Ends the calling thread's most recent acquisition; does nothing when it holds none.
QUARNLOG_API void DeleteQuarnLogInstance();
// Host: installs log (nullptr removes it) and returns the previous object once no other
// thread holds it, so the host may then destroy it. It waits only when the calling thread
// holds no acquisition, so setters never deadlock. nullptr means nothing to destroy: there
// was no previous object, it is log, it was installed again while this call waited, or it
// is still held elsewhere while the caller holds an acquisition (then keep it alive).
QUARNLOG_API CQuarnLogIfs* SetQuarnLogInstance(CQuarnLogIfs* log);

// The stock log object: writes each record as one line,
// "<file>:<line>: <severity>: <message>", to a stream (standard error unless given).
// Safe to call from several threads at once; records never interleave.
class QUARNLOG_API CQuarnStreamLog final : public CQuarnLogIfs {
public:
    explicit CQuarnStreamLog(std::FILE* stream = nullptr, int threshold = 0);
    CQuarnStreamLog(const CQuarnStreamLog&) = delete;
    CQuarnStreamLog& operator=(const CQuarnStreamLog&) = delete;
    // Removes itself if still installed, once no other thread holds it: later reports are
    // dropped.
    ~CQuarnStreamLog();

    void SetThreshold(int severity) override;
    int GetThreshold() const override;
    void Flush() override;
    void Log(const char* file, int line, int severity, const char* format, ...) override
#if defined(__GNUC__)
        __attribute__((format(printf, 5, 6)))
#endif
        ;

private:
    std::FILE* m_Stream;
    std::atomic<int> m_Threshold;
    std::mutex m_Write;
};

#endif  // QUARNLOG_QUARNLOG_H

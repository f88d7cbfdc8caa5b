// Shared by the fuzz targets: a log object that counts the reports it receives, installed
// once for the whole run, and a check that stops the run at the first broken property.
#ifndef SCHEDCONV_FUZZ_FUZZSUPPORT_H
#define SCHEDCONV_FUZZ_FUZZSUPPORT_H

#include <cstdio>

#include <quarnlog/QuarnLog.h>

namespace schedconv::fuzz {

class CountingLog final : public CQuarnLogIfs {
public:
    void SetThreshold(int severity) override { m_Threshold = severity; }
    int GetThreshold() const override { return m_Threshold; }
    void Flush() override {}
    void Log(const char*, int, int, const char*, ...) override { ++m_Reports; }

    long Reports() const { return m_Reports; }

private:
    long m_Reports = 0;
    int m_Threshold = 0;
};

// The process's log object during a fuzz run.
inline CountingLog& InstalledLog() {
    static CountingLog* const log = [] {
        static CountingLog instance;
        SetQuarnLogInstance(&instance);
        return &instance;
    }();
    return *log;
}

// A broken property is a finding: say which, then stop so the fuzzer keeps the input.
[[noreturn]] inline void Violation(const char* what, int line) {
    std::fprintf(stderr, "fuzz property broken at line %d: %s\n", line, what);
    std::fflush(stderr);
    __builtin_trap();
}

}  // namespace schedconv::fuzz

#define FUZZ_CHECK(condition)                                   \
    do {                                                        \
        if (!(condition)) {                                     \
            ::schedconv::fuzz::Violation(#condition, __LINE__); \
        }                                                       \
    } while (false)

#endif  // SCHEDCONV_FUZZ_FUZZSUPPORT_H

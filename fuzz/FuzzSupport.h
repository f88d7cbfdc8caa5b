// Shared by the fuzz targets: a log object that counts the reports it receives, installed
// once for the whole run, and a check that stops the run at the first broken property.
#ifndef SCHEDCONV_FUZZ_FUZZSUPPORT_H
#define SCHEDCONV_FUZZ_FUZZSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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

// The fuzzer's bytes taken in order: fixed-size values first, then the rest as text. Past
// the end, values read as zero.
class InputBytes {
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}

    template <class T>
    T Take() {
        T value{};
        const std::size_t n = m_Size < sizeof value ? m_Size : sizeof value;
        std::memcpy(&value, m_Data, n);
        m_Data += n;
        m_Size -= n;
        return value;
    }
    // The rest, at most `limit` bytes, up to the first NUL.
    std::string Text(std::size_t limit) {
        std::size_t n = 0;
        while (n < m_Size && n < limit && m_Data[n] != 0) {
            ++n;
        }
        std::string text(reinterpret_cast<const char*>(m_Data), n);
        m_Data += n < m_Size ? n + 1 : n;
        m_Size -= n < m_Size ? n + 1 : n;
        return text;
    }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
};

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

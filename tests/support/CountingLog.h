// Log objects and stream helpers shared by the tests of the log service: a log that only
// counts its records, and the whole content of a temporary stream.
#ifndef SCHEDCONV_TESTS_COUNTINGLOG_H
#define SCHEDCONV_TESTS_COUNTINGLOG_H

#include <atomic>
#include <cstdio>
#include <string>

#include <quarnlog/QuarnLog.h>

class CountingLog final : public CQuarnLogIfs {
public:
    void SetThreshold(int severity) override { m_Threshold = severity; }
    int GetThreshold() const override { return m_Threshold; }
    void Flush() override {}
    void Log(const char*, int, int, const char*, ...) override { ++m_Records; }

    long Records() const { return m_Records.load(); }

private:
    std::atomic<long> m_Records{0};
    std::atomic<int> m_Threshold{0};
};

// Everything written to the stream so far.
inline std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, n);
    }
    return text;
}

#endif  // SCHEDCONV_TESTS_COUNTINGLOG_H

// A log object for tests: keeps every record it is given, and is installed as the process's
// log object for the lifetime of the test that holds it.
#ifndef SCHEDCONV_TESTS_RECORDINGLOG_H
#define SCHEDCONV_TESTS_RECORDINGLOG_H

#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

#include <quarnlog/QuarnLog.h>

// Captures log calls in memory so a test can check them afterwards. Constructing a RecordingLog
// installs it through SetQuarnLogInstance, and Log then appends one LogRecord per call under a
// mutex. Readers get copies, so later logging does not alter what they hold.
struct LogRecord {
    std::string file;
    int line;
    int severity;
    std::string format;
};

class RecordingLog final : public CQuarnLogIfs {
public:
    RecordingLog() { m_Previous = SetQuarnLogInstance(this); }
    RecordingLog(const RecordingLog&) = delete;
    RecordingLog& operator=(const RecordingLog&) = delete;
    // Puts back the log object the constructor replaced, so nested instances must end in reverse
    // order.
    ~RecordingLog() { SetQuarnLogInstance(m_Previous); }

    void SetThreshold(int severity) override { m_Threshold = severity; }
    int GetThreshold() const override { return m_Threshold; }
    void Flush() override {}
    // Keeps the format text unexpanded and drops its arguments; the threshold filters nothing
    // here.
    void Log(const char* file, int line, int severity, const char* format, ...) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Records.push_back({file, line, severity, format});
    }

    std::size_t Count() const {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Records.size();
    }
    std::vector<LogRecord> Records() const {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Records;
    }
    std::vector<int> Lines() const {
        std::vector<int> lines;
        // Records() takes the lock itself; holding it here too would lock a non-recursive mutex
        // twice.
        for (const LogRecord& record : Records()) {
            lines.push_back(record.line);
        }
        return lines;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Records.clear();
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<LogRecord> m_Records;
    int m_Threshold = 0;
    CQuarnLogIfs* m_Previous = nullptr;
};

#endif  // SCHEDCONV_TESTS_RECORDINGLOG_H

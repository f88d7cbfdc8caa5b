// The stock log object: one line per record, written with a single call under a lock so that
// records from several threads never interleave.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "quarnlog/QuarnLog.h"
#include "quarnlog/Withdraw.h"

namespace {

const char* SeverityName(int severity) {
    switch (severity) {
        case 0:
            return "debug";
        case 1:
            return "info";
        case 2:
            return "warning";
        case 3:
            return "error";
        default:
            return "severity";
    }
}

}  // namespace

CQuarnStreamLog::CQuarnStreamLog(std::FILE* stream, int threshold)
    : m_Stream(stream), m_Threshold(threshold) {}

// A host may leave its stock log installed to the end of the process; reports raised after
// the log is destroyed then find no log object instead of a destroyed one.
CQuarnStreamLog::~CQuarnStreamLog() {
    quarnlog::Withdraw(this);
}

void CQuarnStreamLog::SetThreshold(int severity) {
    m_Threshold.store(severity);
}

int CQuarnStreamLog::GetThreshold() const {
    return m_Threshold.load();
}

void CQuarnStreamLog::Flush() {
    std::lock_guard<std::mutex> lock(m_Write);
    // A log has nowhere to report its own failure to write.
    static_cast<void>(std::fflush(m_Stream != nullptr ? m_Stream : stderr));
}

void CQuarnStreamLog::Log(const char* file, int line, int severity, const char* format, ...) {
    if (severity < m_Threshold.load()) {
        return;
    }
    std::string record = file != nullptr ? file : "?";
    record += ':';
    record += std::to_string(line);
    record += ": ";
    record += SeverityName(severity);
    record += ": ";

    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        va_list again;
        va_copy(again, args);
        const int length = std::vsnprintf(nullptr, 0, format, args);
        va_end(args);
        if (length > 0) {
            const std::size_t start = record.size();
            record.resize(start + static_cast<std::size_t>(length) + 1);
            // Same format and arguments: writes the length measured above.
            static_cast<void>(std::vsnprintf(&record[start], static_cast<std::size_t>(length) + 1,
                                             format, again));
            record.resize(start + static_cast<std::size_t>(length));
        }
        va_end(again);
    }
    // One record is one line: line breaks inside the message would split it.
    while (!record.empty() && (record.back() == '\n' || record.back() == '\r')) {
        record.pop_back();
    }
    for (char& c : record) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    record += '\n';

    std::lock_guard<std::mutex> lock(m_Write);
    std::FILE* stream = m_Stream != nullptr ? m_Stream : stderr;
    static_cast<void>(std::fwrite(record.data(), 1, record.size(), stream));
}

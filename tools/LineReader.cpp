/*
 * Cuts a stream into lines from a fixed block that Fill loads with the system's read call, beneath
 * the stdio buffer. Next takes bytes from the block up to a newline and calls Fill when it is used
 * up, so a line may span several blocks. Once the end or an error is met, m_Ended stops further
 * reads.
 */
#include "LineReader.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace schedconv::tool {

namespace {

// Large enough that a file is read in few calls; a read returns what is there, so lines
// typed or piped in slowly are still checked as they come.
constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

LineReader::LineReader(std::FILE* stream, std::size_t maxLength)
    : m_Stream(stream), m_Max(maxLength), m_Buffer(new char[kBlockSize]) {}

bool LineReader::Fill() {
    m_Position = 0;
    m_Length = 0;
    while (!m_Ended) {
#ifdef _WIN32
        const int got = _read(_fileno(m_Stream), m_Buffer.get(), static_cast<unsigned>(kBlockSize));
#else
        const ssize_t got = read(fileno(m_Stream), m_Buffer.get(), kBlockSize);
#endif
        if (got > 0) {
            m_Length = static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        m_Ended = true;
        m_Failed = got < 0;
    }
    return false;
}

bool LineReader::Next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool any = false;
    while (m_Position < m_Length || Fill()) {
        any = true;
        const char* const start = m_Buffer.get() + m_Position;
        const std::size_t available = m_Length - m_Position;
        const void* const end = std::memchr(start, '\n', available);
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - start)
                           : available;
        if (!tooLong) {
            // The line held is at most m_Max long, so the subtraction cannot wrap. With a bound of
            // 10 and 8 bytes held, 3 more make the line too long; exactly 2 still fit.
            if (length > m_Max - line.size()) {
                tooLong = true;
                line.clear();
                line.shrink_to_fit();
            } else {
                line.append(start, length);
            }
        }
        m_Position += length;
        if (end != nullptr) {
            ++m_Position;
            return true;
        }
    }
    // A last line without a newline is still returned. Empty input, or the end right after a
    // newline, gives false and no extra empty line.
    return any;
}

}  // namespace schedconv::tool

#include "files/LineReader.h"

#include <cerrno>
#include <cstring>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace schedconv::tool {

namespace {

// Large enough that a file is read in few calls; a read returns what is there, so lines
// typed or piped in slowly are still checked as they come.
constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

}  // namespace

// Room for a whole block after the longest line that can be left over, and for the NUL
// after a last line that has no line end.
LineReader::LineReader(std::FILE* stream, std::size_t maxLength, std::function<void()> beforeRead)
    : m_Stream(stream),
      m_Max(maxLength),
      m_BeforeRead(std::move(beforeRead)),
      m_Capacity(maxLength + kBlockSize + 1),
      m_Buffer(new char[m_Capacity]) {}

bool LineReader::Fill() {
    char* const buffer = m_Buffer.get();
    const std::size_t kept = m_End - m_Start;
    if (m_Start > 0) {
        std::memmove(buffer, buffer + m_Start, kept);
        m_Start = 0;
        m_End = kept;
    }
    while (!m_Ended) {
        if (m_BeforeRead) {
            m_BeforeRead();
        }
        const std::size_t room = m_Capacity - 1 - m_End;
#ifdef _WIN32
        const int got = _read(_fileno(m_Stream), buffer + m_End, static_cast<unsigned>(room));
#else
        const ssize_t got = read(fileno(m_Stream), buffer + m_End, room);
#endif
        if (got > 0) {
            m_End += static_cast<std::size_t>(got);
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

void LineReader::TakePiece(Line& line) {
    char* const start = m_Buffer.get() + m_Start;
    const std::size_t kept = m_End - m_Start;
    const void* const found = std::memchr(start, '\n', kept);
    std::size_t length = kept;
    line.tooLong = true;
    line.continued = m_InLongLine;
    line.carriageReturn = false;
    line.more = found == nullptr;
    if (found != nullptr) {
        length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
        m_Start += length + 1;
        // A "\r" at the end of an earlier piece went out with it; the line end stays "\r\n".
        line.carriageReturn = length > 0 && start[length - 1] == '\r';
        if (line.carriageReturn) {
            --length;
        }
    } else {
        m_Start = m_End;
    }
    m_InLongLine = line.more;
    line.text = std::string_view(start, length);
}

void LineReader::Take(Line& line, std::size_t end, std::size_t next) {
    char* const start = m_Buffer.get() + m_Start;
    std::size_t length = end - m_Start;
    m_Start = next;
    line.tooLong = length > m_Max;
    line.continued = false;
    line.more = false;
    line.carriageReturn = length > 0 && start[length - 1] == '\r';
    if (line.carriageReturn) {
        --length;
    }
    start[length] = '\0';
    line.text = std::string_view(start, length);
}

bool LineReader::Next(Line& line) {
    if (m_InLongLine) {
        if (m_Start == m_End && !Fill()) {
            // The stream ends inside the line: its last piece is empty.
            m_InLongLine = false;
            line = Line{};
            line.tooLong = true;
            line.continued = true;
            return true;
        }
        TakePiece(line);
        return true;
    }
    std::size_t scanned = m_Start;  // no line end before this
    for (;;) {
        char* const buffer = m_Buffer.get();
        const void* const found = std::memchr(buffer + scanned, '\n', m_End - scanned);
        if (found != nullptr) {
            const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - buffer);
            Take(line, end, end + 1);
            return true;
        }
        if (m_End - m_Start > m_Max) {
            TakePiece(line);
            return true;
        }
        scanned = m_End - m_Start;
        if (!Fill()) {
            if (m_Start == m_End) {
                return false;
            }
            // The last line, without its line end.
            Take(line, m_End, m_End);
            return true;
        }
    }
}

}  // namespace schedconv::tool

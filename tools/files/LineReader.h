// Reads a stream one line at a time in bounded memory, handing out each line where it lies in
// the reader's own buffer: a line longer than the bound is handed out in pieces and marked as
// too long, so no input makes the reader grow and no byte of it is lost.
#ifndef SCHEDCONV_TOOLS_LINEREADER_H
#define SCHEDCONV_TOOLS_LINEREADER_H

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>

namespace schedconv::tool {

struct Line {
    // Without its line end, valid until the next read, and followed by a NUL byte, so it can
    // be passed on as a C string (any byte, NUL included, is kept in the line). For a line
    // too long: one piece of it, not followed by a NUL byte.
    std::string_view text;
    bool carriageReturn = false;  // the line ended in "\r\n" (the "\r" is not in the text)
    bool tooLong = false;         // longer than the bound, "\r" included: handed out in pieces
    bool continued = false;       // a further piece of the line the last call handed out
    bool more = false;            // more pieces of this line follow
};

class LineReader {
public:
    // The stream is read from its start: nothing must have been read from it before.
    // `beforeRead`, when given, is called before each read from the stream, which may wait for
    // input: a caller that writes as it reads flushes there, so typed lines are answered at once.
    LineReader(std::FILE* stream, std::size_t maxLength, std::function<void()> beforeRead = {});

    // The next line; false at the end of the stream or on a read error (see Failed).
    bool Next(Line& line);
    bool Failed() const { return m_Failed; }

private:
    // Moves the unread part to the buffer's start and reads after it; false at the end of
    // the stream or on an error.
    bool Fill();
    // The next piece of a line that is too long.
    void TakePiece(Line& line);
    // The line [m_Start, end) with its end marked, and the reader past `next`.
    void Take(Line& line, std::size_t end, std::size_t next);

    std::FILE* m_Stream;
    std::size_t m_Max;
    std::function<void()> m_BeforeRead;
    std::size_t m_Capacity;
    std::unique_ptr<char[]> m_Buffer;
    std::size_t m_Start = 0;  // the unread bytes are [m_Start, m_End)
    std::size_t m_End = 0;
    bool m_Ended = false;
    bool m_Failed = false;
    bool m_InLongLine = false;  // pieces of a line too long are being handed out
};

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_LINEREADER_H

// Reads a stream one line at a time in bounded memory: a line longer than the bound is
// skipped to its end and reported as too long, so no input makes the reader grow.
#ifndef SCHEDCONV_TOOLS_LINEREADER_H
#define SCHEDCONV_TOOLS_LINEREADER_H

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace schedconv::tool {

class LineReader {
public:
    // The stream is read from its start: nothing must have been read from it before.
    LineReader(std::FILE* stream, std::size_t maxLength);

    // The next line without its "\n" (any byte, NUL included, is kept). False at the end of
    // the stream or on a read error (see Failed). `tooLong` tells that the line was longer
    // than the bound; `line` is then empty.
    bool Next(std::string& line, bool& tooLong);
    bool Failed() const { return m_Failed; }

private:
    // Reads the next block into the buffer; false at the end of the stream or on an error.
    bool Fill();

    std::FILE* m_Stream;
    std::size_t m_Max;
    std::unique_ptr<char[]> m_Buffer;
    std::size_t m_Position = 0;
    std::size_t m_Length = 0;
    bool m_Ended = false;
    bool m_Failed = false;
};

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_LINEREADER_H

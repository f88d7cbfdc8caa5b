// Reads a stream one line at a time in bounded memory: a line longer than the bound is
// skipped to its end and reported as too long, so no input makes the reader grow.
#ifndef SCHEDCONV_TOOLS_LINEREADER_H
#define SCHEDCONV_TOOLS_LINEREADER_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace schedconv::tool {

class LineReader {
public:
    LineReader(std::FILE* stream, std::size_t maxLength) : m_Stream(stream), m_Max(maxLength) {}

    // The next line without its "\n" (any byte, NUL included, is kept). False at the end of
    // the stream or on a read error (see Failed). `tooLong` tells that the line was longer
    // than the bound; `line` is then empty.
    bool Next(std::string& line, bool& tooLong);
    bool Failed() const { return std::ferror(m_Stream) != 0; }

private:
    std::FILE* m_Stream;
    std::size_t m_Max;
};

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_LINEREADER_H

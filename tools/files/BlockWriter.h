// Writes text to a stream in large blocks: the pieces gather in a buffer that goes out whole,
// so writing a short line costs a copy, not a call into the C library.
#ifndef SCHEDCONV_TOOLS_BLOCKWRITER_H
#define SCHEDCONV_TOOLS_BLOCKWRITER_H

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

namespace schedconv::tool {

class BlockWriter {
public:
    explicit BlockWriter(std::FILE* out);

    void Write(std::string_view text);
    // Writes what has gathered and flushes the stream; call it before the stream is read
    // from elsewhere, written to otherwise or closed.
    void Flush();
    // Whether a write to the stream failed.
    bool Failed() const { return m_Failed; }

private:
    std::FILE* m_Out;
    std::unique_ptr<char[]> m_Buffer;
    std::size_t m_Length = 0;
    bool m_Failed = false;
};

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_BLOCKWRITER_H

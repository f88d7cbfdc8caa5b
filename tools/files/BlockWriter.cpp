/*
 * Gathers text for a stream in a 64 KiB buffer, of which m_Length bytes are waiting; a failure,
 * once noted in m_Failed, stays noted.
 */
#include "files/BlockWriter.h"

#include <cstring>

namespace schedconv::tool {

namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

}  // namespace

BlockWriter::BlockWriter(std::FILE* out) : m_Out(out), m_Buffer(new char[kBlockSize]) {}

void BlockWriter::Write(std::string_view text) {
    if (text.size() > kBlockSize - m_Length) {
        Flush();
        // Longer than the whole buffer, so it goes straight out, after the Flush above to keep the
        // order.
        if (text.size() > kBlockSize) {
            m_Failed = std::fwrite(text.data(), 1, text.size(), m_Out) != text.size() || m_Failed;
            return;
        }
    }
    std::memcpy(m_Buffer.get() + m_Length, text.data(), text.size());
    m_Length += text.size();
}

void BlockWriter::Flush() {
    const bool written = std::fwrite(m_Buffer.get(), 1, m_Length, m_Out) == m_Length;
    m_Length = 0;
    m_Failed = !written || std::fflush(m_Out) != 0 || std::ferror(m_Out) != 0 || m_Failed;
}

}  // namespace schedconv::tool

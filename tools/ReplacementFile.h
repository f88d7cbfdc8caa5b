// A file rewritten in place atomically: the new content goes to a temporary file beside it,
// with the same permissions, which is flushed to the disk and then renamed over the file.
// Until Commit succeeds the file is untouched; an error, a full disk or a crash leaves it as
// it was.
#ifndef SCHEDCONV_TOOLS_REPLACEMENTFILE_H
#define SCHEDCONV_TOOLS_REPLACEMENTFILE_H

#include <cstdio>
#include <string>

namespace schedconv::tool {

class ReplacementFile {
public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    // Removes the temporary file unless committed.
    ~ReplacementFile();

    // Makes the temporary file for `path` (a link is followed to the file it names); false,
    // with the reason in Error(), when it cannot be made.
    bool Open(const std::string& path);
    // Where to write the new content.
    std::FILE* Stream() const { return m_Stream; }
    // Flushes, syncs and closes the temporary file and renames it over the file; false, with
    // the reason in Error() and the file untouched, when any of it fails or a write failed.
    bool Commit();
    const std::string& Error() const { return m_Error; }

private:
    void Abandon();

    std::string m_Target;
    std::string m_Temporary;
    std::FILE* m_Stream = nullptr;
    std::string m_Error;
};

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_REPLACEMENTFILE_H

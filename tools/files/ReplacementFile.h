// A file rewritten in place atomically: the new content goes to a temporary file beside it,
// with the same owner, group and permissions, which is flushed to the disk and then renamed
// over the file. Until Commit succeeds the file is untouched; an error, a full disk, a signal
// or a crash leaves it as it was.
//
// Only what can be replaced without a loss is taken on: a regular file with one name, that
// the caller may write and whose owner and group the new file can keep. The temporary file is
// named NAME.schedconv-incomplete-XXXXXX, so one left by a crash or SIGKILL says what it is;
// SIGINT, SIGHUP and SIGTERM remove it before the tool ends.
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

    // Whether `path` (a link is followed to the file it names) can be replaced as above;
    // false with the reason in Error(). Touches nothing.
    bool Check(const std::string& path);
    // After Check: makes the temporary file; false, with the reason in Error(), when it
    // cannot be made with the file's owner, group and permissions.
    bool Open();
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
    unsigned m_Mode = 0;
    long long m_Owner = -1;
    long long m_Group = -1;
};

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_REPLACEMENTFILE_H

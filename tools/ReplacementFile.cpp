/*
 * Replaces a file by way of a temporary one in the same folder. Open creates it with the target's
 * permissions, the caller writes to the stream, and Commit flushes, syncs and closes it before
 * renaming it over the target. Without a successful Commit the destructor removes the temporary
 * file and the target keeps its content.
 */
#include "ReplacementFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace schedconv::tool {

namespace {

std::string Reason(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

#ifdef _WIN32
std::string ResolvedPath(const std::string& path) {
    return path;
}

std::FILE* CreateTemporary(std::string& name, int mode) {
    (void)mode;
    std::string pattern = name + ".XXXXXX";
    if (_mktemp_s(pattern.data(), pattern.size() + 1) != 0) {
        return nullptr;
    }
    name = pattern;
    // The x mode makes the open fail if a file of that name has appeared since the name was
    // chosen.
    return std::fopen(name.c_str(), "wbx");
}

bool SyncToDisk(std::FILE* stream) {
    return _commit(_fileno(stream)) == 0;
}

bool ReplaceWith(const std::string& temporary, const std::string& target) {
    if (MoveFileExA(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        // MoveFileExA does not report through errno, which Commit reads for its message.
        errno = EACCES;
        return false;
    }
    return true;
}
#else
// Follows symbolic links, so the rename replaces the file a link points to and not the link. If
// the path cannot be resolved it is used as given, and the stat in Open reports the trouble.
std::string ResolvedPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string result = resolved;
    std::free(resolved);
    return result;
}

std::FILE* CreateTemporary(std::string& name, int mode) {
    std::string pattern = name + ".XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        return nullptr;
    }
    name = pattern;
    std::FILE* stream = nullptr;
    // mkstemp creates the file for its owner alone, so the wanted mode is set here. fdopen is
    // tried only if that worked; on either failure stream stays null.
    if (fchmod(descriptor, static_cast<mode_t>(mode)) != 0 ||
        (stream = fdopen(descriptor, "wb")) == nullptr) {
        // Saved because close and unlink may change errno, which Open reads for its message.
        const int error = errno;
        close(descriptor);
        unlink(name.c_str());
        errno = error;
    }
    return stream;
}

bool SyncToDisk(std::FILE* stream) {
    return fsync(fileno(stream)) == 0;
}

bool ReplaceWith(const std::string& temporary, const std::string& target) {
    return std::rename(temporary.c_str(), target.c_str()) == 0;
}
#endif

}  // namespace

ReplacementFile::~ReplacementFile() {
    Abandon();
}

bool ReplacementFile::Open(const std::string& path) {
    m_Target = ResolvedPath(path);
    struct stat status {};
    if (stat(m_Target.c_str(), &status) != 0) {
        m_Error = Reason("cannot read it", errno);
        return false;
    }
    // Beside the file, so the rename stays within one file system.
    const std::size_t slash = m_Target.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : m_Target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? m_Target : m_Target.substr(slash + 1);
    // For "/srv/jobs.txt" the temporary name starts as "/srv/.jobs.txt", and CreateTemporary adds
    // a dot and six generated characters.
    std::string name = folder + "." + base;
    m_Stream = CreateTemporary(name, static_cast<int>(status.st_mode & 07777));
    if (m_Stream == nullptr) {
        m_Error = Reason("cannot make a temporary file beside it", errno);
        return false;
    }
    m_Temporary = name;
    return true;
}

bool ReplacementFile::Commit() {
    if (m_Stream == nullptr) {
        return false;
    }
    // A failed write at the buffer's edge leaves only the stream's error flag behind.
    errno = 0;
    int error = 0;
    if (std::fflush(m_Stream) != 0 || std::ferror(m_Stream) != 0) {
        // The error flag may stem from an earlier write whose errno is gone; EIO then stands in,
        // since 0 would count as success below.
        error = errno != 0 ? errno : EIO;
    } else if (!SyncToDisk(m_Stream)) {
        error = errno;
    }
    // Closes the stream after an error too, and keeps the first error as the one reported.
    if (std::fclose(m_Stream) != 0 && error == 0) {
        error = errno;
    }
    // Cleared so that Abandon does not close the stream a second time.
    m_Stream = nullptr;
    if (error != 0) {
        m_Error = Reason("cannot write it", error);
        Abandon();
        return false;
    }
    if (!ReplaceWith(m_Temporary, m_Target)) {
        m_Error = Reason("cannot replace it", errno);
        Abandon();
        return false;
    }
    // The temporary name no longer exists after the rename; clearing it leaves the destructor
    // nothing to remove.
    m_Temporary.clear();
    return true;
}

// Can be called repeatedly, as each part resets its own state. The stream is closed first because
// Windows may refuse to remove an open file.
void ReplacementFile::Abandon() {
    if (m_Stream != nullptr) {
        std::fclose(m_Stream);
        m_Stream = nullptr;
    }
    if (!m_Temporary.empty()) {
        std::remove(m_Temporary.c_str());
        m_Temporary.clear();
    }
}

}  // namespace schedconv::tool

#include "files/ReplacementFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace schedconv::tool {

namespace {

std::string Reason(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

constexpr char kTemporarySuffix[] = ".schedconv-incomplete-XXXXXX";

#ifdef _WIN32
std::string ResolvedPath(const std::string& path) {
    return path;
}

bool MayWrite(const std::string& path) {
    return _access(path.c_str(), 2) == 0;
}

std::FILE* CreateTemporary(std::string& name, unsigned mode, long long owner, long long group) {
    (void)mode;
    (void)owner;
    (void)group;
    std::string pattern = name + kTemporarySuffix;
    if (_mktemp_s(pattern.data(), pattern.size() + 1) != 0) {
        return nullptr;
    }
    name = pattern;
    return std::fopen(name.c_str(), "wbx");
}

bool SyncToDisk(std::FILE* stream) {
    return _commit(_fileno(stream)) == 0;
}

bool ReplaceWith(const std::string& temporary, const std::string& target) {
    if (MoveFileExA(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        errno = EACCES;
        return false;
    }
    return true;
}
#else
std::string ResolvedPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string result = resolved;
    std::free(resolved);
    return result;
}

// By the effective user, the one that would write it.
bool MayWrite(const std::string& path) {
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The temporary file a signal handler removes: a fixed buffer, since the handler may only
// read memory that is complete whenever the signal comes.
char g_Temporary[4096];
volatile std::sig_atomic_t g_HasTemporary = 0;
constexpr int kCleanedSignals[] = {SIGINT, SIGHUP, SIGTERM};

extern "C" void RemoveTemporaryAndEnd(int signal) {
    if (g_HasTemporary != 0) {
        unlink(g_Temporary);
    }
    // Ends as the signal would have ended it, so the caller sees the signal.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

sigset_t CleanedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kCleanedSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

// Blocks the signals for its lifetime: the temporary file and its record come and go as one.
class SignalsHeld {
public:
    SignalsHeld() {
        const sigset_t set = CleanedSignals();
        sigprocmask(SIG_BLOCK, &set, &m_Old);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &m_Old, nullptr); }

private:
    sigset_t m_Old{};
};

std::FILE* CreateTemporary(std::string& name, unsigned mode, long long owner, long long group) {
    std::string pattern = name + kTemporarySuffix;
    if (pattern.size() >= sizeof g_Temporary) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    const SignalsHeld held;
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        return nullptr;
    }
    std::memcpy(g_Temporary, pattern.c_str(), pattern.size() + 1);
    g_HasTemporary = 1;
    name = pattern;
    // The owner first: changing it clears the set-user-ID and set-group-ID bits, which are
    // set only on a file whose owner and group are the original's.
    struct stat created {};
    std::FILE* stream = nullptr;
    const bool owned =
        fstat(descriptor, &created) == 0 &&
        ((created.st_uid == static_cast<uid_t>(owner) &&
          created.st_gid == static_cast<gid_t>(group)) ||
         fchown(descriptor, static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0);
    if (!owned || fchmod(descriptor, static_cast<mode_t>(mode)) != 0 ||
        (stream = fdopen(descriptor, "wb")) == nullptr) {
        const int error = errno;
        close(descriptor);
        unlink(name.c_str());
        g_HasTemporary = 0;
        errno = owned ? error : EPERM;
    }
    return stream;
}

bool SyncToDisk(std::FILE* stream) {
    return fsync(fileno(stream)) == 0;
}

bool ReplaceWith(const std::string& temporary, const std::string& target) {
    const SignalsHeld held;
    const bool replaced = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (replaced) {
        g_HasTemporary = 0;
    }
    return replaced;
}

void WatchSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : kCleanedSignals) {
        struct sigaction old {};
        // A signal the caller ignores stays ignored, as for any program.
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
            sigaction(signal, &action, nullptr);
        }
    }
}
#endif

}  // namespace

ReplacementFile::~ReplacementFile() {
    Abandon();
}

bool ReplacementFile::Check(const std::string& path) {
    m_Target = ResolvedPath(path);
    struct stat status {};
    if (stat(m_Target.c_str(), &status) != 0) {
        m_Error = Reason("cannot read it", errno);
        return false;
    }
    if ((status.st_mode & S_IFMT) != S_IFREG) {
        m_Error = "it is not a regular file; write the output elsewhere instead";
        return false;
    }
    if (status.st_nlink > 1) {
        m_Error = "it has " + std::to_string(status.st_nlink) +
                  " hard links, which a new file would part from it";
        return false;
    }
    if (!MayWrite(m_Target)) {
        m_Error = Reason("it may not be written", errno);
        return false;
    }
    m_Mode = static_cast<unsigned>(status.st_mode & 07777);
    m_Owner = static_cast<long long>(status.st_uid);
    m_Group = static_cast<long long>(status.st_gid);
    return true;
}

bool ReplacementFile::Open() {
    // Beside the file, so the rename stays within one file system.
    std::string name = m_Target;
#ifndef _WIN32
    // Before the file exists, so that no signal finds it without its handler.
    WatchSignals();
#endif
    m_Stream = CreateTemporary(name, m_Mode, m_Owner, m_Group);
    if (m_Stream == nullptr) {
        m_Error = errno == EPERM ? std::string("a new file cannot keep its owner and group")
                                 : Reason("cannot make a temporary file beside it", errno);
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
        error = errno != 0 ? errno : EIO;
    } else if (!SyncToDisk(m_Stream)) {
        error = errno;
    }
    if (std::fclose(m_Stream) != 0 && error == 0) {
        error = errno;
    }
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
    m_Temporary.clear();
    return true;
}

void ReplacementFile::Abandon() {
    if (m_Stream != nullptr) {
        std::fclose(m_Stream);
        m_Stream = nullptr;
    }
    if (!m_Temporary.empty()) {
#ifndef _WIN32
        const SignalsHeld held;
        g_HasTemporary = 0;
#endif
        std::remove(m_Temporary.c_str());
        m_Temporary.clear();
    }
}

}  // namespace schedconv::tool

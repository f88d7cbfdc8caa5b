// Windows: the zone database is TZDIR where it is set, else the zoneinfo tree shipped beside
// this DLL, found through the DLL's own module path, so it holds wherever the DLL is installed,
// whatever the program's folder or working directory. The zone library looks zone names up in
// that directory and nowhere else: its own default, a POSIX path, would resolve against the
// current drive (under Wine, the Linux host's zone files), so a DLL shipped without its tree
// finds no zone rather than whatever such a path happens to hold.
//
// Paths are handled as UTF-16 throughout; the directory is given to callers in UTF-8.
#include <windows.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/CctzApi.h"
#include "platform/ZoneDirectory.h"
#include "platform/ZoneFile.h"
#include "platform/ZoneSource.h"

namespace schedconv::platform {
namespace {

// The longest path the system's wide calls accept.
constexpr std::size_t kLongestPath = 32768;

std::string ToUtf8(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                            size, nullptr, nullptr);
    }
    return utf8;
}

// An empty result for text that is not UTF-8.
std::wstring FromUtf8(const std::string& utf8) {
    if (utf8.empty() || utf8.size() > kLongestPath) {
        return {};
    }
    const int length = static_cast<int>(utf8.size());
    const int size =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) {
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), size);
    }
    return wide;
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Any address inside this module names the module.
const char kInThisModule = 0;

// The folder of the module that holds this code; empty when the system cannot say.
std::wstring ModuleDirectory() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&kInThisModule), &module)) {
        return {};
    }
    // A path that does not fit is cut short and reported as filling the buffer: ask again with
    // a larger one.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= kLongestPath) {
            return {};
        }
        path.resize(path.size() * 2);
    }
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return {};
    }
    path.resize(separator);
    return path;
}

// TZDIR as the process's environment holds it now; empty when unset or empty.
std::wstring TzDirSetting() {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetEnvironmentVariableW(L"TZDIR", value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            return {};
        }
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        if (length > kLongestPath) {
            return {};
        }
        value.resize(length);  // the size needed, its terminator included
    }
}

// The zone database's folder, without a trailing separator; empty when there is none to say.
std::wstring ZoneDirectoryWide() {
    std::wstring directory = TzDirSetting();
    if (directory.empty()) {
        directory = ModuleDirectory();
        if (directory.empty()) {
            return {};
        }
        directory += L"\\zoneinfo";
    }
    while (directory.size() > 1 && IsSeparator(directory.back())) {
        directory.pop_back();
    }
    return directory;
}

// A path longer than the classic limit opens only in the extended form (\\?\), which takes
// an absolute path with backslashes alone: the full path is asked of the system first.
std::wstring OpenablePath(const std::wstring& path) {
    if (path.size() < MAX_PATH || path.compare(0, 4, L"\\\\?\\") == 0) {
        return path;
    }
    std::wstring full(kLongestPath, L'\0');
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) {
        return path;
    }
    full.resize(length);
    if (full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0) {
        return full;
    }
    if (full.compare(0, 2, L"\\\\") == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

class ZoneFile : public cctz::ZoneInfoSource {
public:
    explicit ZoneFile(std::FILE* file) : m_File(file, &std::fclose) {}

    std::size_t Read(void* buffer, std::size_t size) override {
        return std::fread(buffer, 1, size, m_File.get());
    }
    int Skip(std::size_t offset) override {
        if (offset > static_cast<std::size_t>(LONG_MAX)) {
            return -1;
        }
        return std::fseek(m_File.get(), static_cast<long>(offset), SEEK_CUR);
    }

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_File;
};

// Whether a path names its place without the working directory: below a drive's root, the
// current drive's root or a network share.
bool IsAbsolute(const std::wstring& path) {
    if (!path.empty() && IsSeparator(path[0])) {
        return true;
    }
    return path.size() >= 3 && path[1] == L':' && IsSeparator(path[2]) &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

void UseBackslashes(std::wstring& path) {
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
}

// Whether each component of a zone's name below the folder is spelled exactly as the folder's
// entry: zone names are case-sensitive, as the database is, while the file system is not, so
// "europe/berlin" would open Europe/Berlin. Only plain components are looked up.
bool SpelledAsInTheFolder(std::wstring path, const std::wstring& name) {
    std::size_t start = 0;
    for (;;) {
        std::size_t end = name.find(L'\\', start);
        if (end == std::wstring::npos) {
            end = name.size();
        }
        const std::wstring component = name.substr(start, end - start);
        if (component.empty() || component == L"." || component == L".." ||
            component.find_first_of(L"*?") != std::wstring::npos) {
            return false;
        }
        path += L'\\';
        path += component;
        WIN32_FIND_DATAW entry;
        const HANDLE found = FindFirstFileExW(OpenablePath(path).c_str(), FindExInfoBasic, &entry,
                                              FindExSearchNameMatch, nullptr, 0);
        if (found == INVALID_HANDLE_VALUE) {
            return false;
        }
        FindClose(found);
        if (component != entry.cFileName) {
            return false;
        }
        if (end == name.size()) {
            return true;
        }
        start = end + 1;
    }
}

// The file a name gives, with the zone library's own meaning of a name: an absolute path
// (after an optional "file:") is that file; any other name is read below the database's
// folder. A name below the folder, given either way, must match the folder's spelling; with
// `within`, the file must be below the folder. Empty for a name refused.
std::wstring FileOfName(const std::string& name, bool within) {
    const std::size_t start = name.compare(0, 5, "file:") == 0 ? 5 : 0;
    std::wstring path = FromUtf8(name.substr(start));
    std::wstring directory = ZoneDirectoryWide();
    if (path.empty() || (directory.empty() && !IsAbsolute(path))) {
        return {};
    }
    UseBackslashes(path);
    UseBackslashes(directory);
    std::wstring zone;  // the zone's name below the folder, if it is there
    if (!IsAbsolute(path)) {
        zone = path;
        path = directory + L'\\' + zone;
    } else if (!directory.empty() && path.size() > directory.size() + 1 &&
               path[directory.size()] == L'\\' &&
               CompareStringOrdinal(path.c_str(), static_cast<int>(directory.size()),
                                    directory.c_str(), static_cast<int>(directory.size()),
                                    TRUE) == CSTR_EQUAL) {
        zone = path.substr(directory.size() + 1);
    }
    if ((within && zone.empty()) || (!zone.empty() && !SpelledAsInTheFolder(directory, zone))) {
        return {};
    }
    return path;
}

// The zone library's hook for finding a zone's data: the checked bytes the library hands it,
// else a file as FileOfName finds it. The library's own search is never asked.
std::unique_ptr<cctz::ZoneInfoSource> OpenZoneFile(
    const std::string& name,
    const std::function<std::unique_ptr<cctz::ZoneInfoSource>(const std::string&)>&) {
    if (std::unique_ptr<cctz::ZoneInfoSource> checked = CheckedZoneSource(name)) {
        return checked;
    }
    const std::wstring path = FileOfName(name, false);
    if (path.empty()) {
        return nullptr;
    }
    std::FILE* file = _wfopen(OpenablePath(path).c_str(), L"rb");
    if (file == nullptr) {
        return nullptr;
    }
    return std::make_unique<ZoneFile>(file);
}

// The file opened for reading if it is a plain file on disk of at most `maxBytes`, else an
// invalid handle; its size in `size`.
HANDLE OpenRegularFile(const std::string& path, const std::string& directory, std::size_t maxBytes,
                       std::size_t& size) {
    const std::wstring file = FileOfName(path, !directory.empty());
    if (file.empty()) {
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle = CreateFileW(OpenablePath(file).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return handle;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    LARGE_INTEGER length{};
    if (GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        !GetFileSizeEx(handle, &length) || length.QuadPart < 0 ||
        static_cast<unsigned long long>(length.QuadPart) > maxBytes) {
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    size = static_cast<std::size_t>(length.QuadPart);
    return handle;
}

// Installed while the DLL loads, before any zone can be asked for.
struct ZoneSourceInstaller {
    ZoneSourceInstaller() { cctz_extension::zone_info_source_factory = &OpenZoneFile; }
} const kZoneSourceInstaller;

}  // namespace

std::string ZoneDirectory() {
    return ToUtf8(ZoneDirectoryWide());
}

std::string ZoneFileOfSetting(const char* tz) {
    if (tz == nullptr) {
        return {};
    }
    const char* name = tz[0] == ':' ? tz + 1 : tz;
    if (name[0] == '\0') {
        return {};
    }
    const std::wstring wide = FromUtf8(name);
    return IsAbsolute(wide) ? std::string(name) : ZoneDirectory() + "\\" + name;
}

bool IsRegularFileWithin(const std::string& path, const std::string& directory,
                         std::size_t maxBytes) {
    std::size_t size = 0;
    const HANDLE handle = OpenRegularFile(path, directory, maxBytes, size);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(handle);
    return true;
}

bool ReadRegularFile(const std::string& path, const std::string& directory, std::size_t maxBytes,
                     std::string& bytes) {
    std::size_t size = 0;
    const HANDLE handle = OpenRegularFile(path, directory, maxBytes, size);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    bytes.resize(size + 1);  // one byte more shows a file that grew since
    std::size_t have = 0;
    bool read = true;
    while (have < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(handle, &bytes[have], static_cast<DWORD>(bytes.size() - have), &got,
                      nullptr)) {
            read = false;
            break;
        }
        if (got == 0) {
            break;
        }
        have += got;
    }
    CloseHandle(handle);
    bytes.resize(have);
    return read && have <= size;
}

}  // namespace schedconv::platform

/*
 * Opens a file or standard input, hands out one line reader over it and closes it again, reporting
 * failures to open or read. The calls go Open, Lines, Close; the stream belongs to the object
 * unless it is stdin, which is left open.
 */
#include "files/InputFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "files/LineCheck.h"
#include "views/Diagnostics.h"

namespace schedconv::tool {

InputFile::InputFile(const std::string& given)
    : m_FromStdin(given == "-"),
      m_Path(m_FromStdin ? std::string() : given),
      m_Given(m_FromStdin ? "<stdin>" : m_Path),
      m_Name(Printable(m_Given)) {}

InputFile::~InputFile() {
    if (m_Stream != nullptr && !m_FromStdin) {
        std::fclose(m_Stream);
    }
}

bool InputFile::Open() {
    m_Stream = m_FromStdin ? stdin : std::fopen(m_Path.c_str(), "rb");
    if (m_Stream == nullptr) {
        ReportError("cannot open " + QuotedPart(m_Path) + ": " + std::strerror(errno), "file");
        return false;
    }
    struct stat status {};
    // On POSIX systems fopen can open a directory for reading, so that is caught here; the
    // destructor closes the stream.
    if (!m_FromStdin && fstat(fileno(m_Stream), &status) == 0 &&
        (status.st_mode & S_IFMT) == S_IFDIR) {
        ReportError("cannot read " + QuotedPart(m_Path) + ": it is a directory", "file");
        return false;
    }
    return true;
}

LineReader& InputFile::Lines(std::function<void()> beforeRead) {
    // beforeRead counts only on the first call; later calls return the same reader.
    if (!m_Reader) {
        m_Reader.emplace(m_Stream, kMaxLineLength, std::move(beforeRead));
    }
    return *m_Reader;
}

bool InputFile::Close() {
    const bool failed = m_Reader && m_Reader->Failed();
    if (m_Stream != nullptr && !m_FromStdin) {
        std::fclose(m_Stream);
    }
    // Keeps the destructor from closing the stream a second time.
    m_Stream = nullptr;
    if (failed) {
        ReportError("cannot read " + m_Name, "file");
    }
    return !failed;
}

std::vector<std::string> GivenFiles(const Arguments& arguments) {
    return arguments.positional.empty() ? std::vector<std::string>{"-"} : arguments.positional;
}

}  // namespace schedconv::tool

// A file of schedule texts that `check` and `format` read: FILE, or standard input when FILE
// is "-", read line by line in bounded memory.
#ifndef SCHEDCONV_TOOLS_INPUTFILE_H
#define SCHEDCONV_TOOLS_INPUTFILE_H

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "files/LineReader.h"

namespace schedconv::tool {

class InputFile {
public:
    // `given` is the path, or "-" for standard input.
    explicit InputFile(const std::string& given);
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Opens the file; false, with the reason reported, when it cannot be opened or is a
    // directory.
    bool Open();
    // After Open: the reader of its lines, made on the first call (see LineReader for
    // `beforeRead`). Lines longer than kMaxLineLength are too long.
    LineReader& Lines(std::function<void()> beforeRead = {});
    // Closes the file; false, with the error reported, when a read failed.
    bool Close();

    bool FromStdin() const { return m_FromStdin; }
    const std::string& Path() const { return m_Path; }    // as given; empty for standard input
    const std::string& Given() const { return m_Given; }  // as given, or "<stdin>"
    const std::string& Name() const { return m_Name; }    // the same, escaped for a terminal

private:
    bool m_FromStdin;
    std::string m_Path;
    std::string m_Given;
    std::string m_Name;
    std::FILE* m_Stream = nullptr;
    std::optional<LineReader> m_Reader;
};

// The files a verb was given, "-" (standard input) when none.
std::vector<std::string> GivenFiles(const Arguments& arguments);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_INPUTFILE_H

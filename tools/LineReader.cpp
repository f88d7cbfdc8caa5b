#include "LineReader.h"

namespace schedconv::tool {

bool LineReader::Next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    int c = std::getc(m_Stream);
    if (c == EOF) {
        return false;
    }
    for (; c != EOF && c != '\n'; c = std::getc(m_Stream)) {
        if (tooLong) {
            continue;
        }
        if (line.size() == m_Max) {
            tooLong = true;
            line.clear();
            line.shrink_to_fit();
            continue;
        }
        line += static_cast<char>(c);
    }
    return true;
}

}  // namespace schedconv::tool

// Letters compared without their case, ASCII only: A to Z match a to z and no other byte
// changes, whatever the host's C locale says, so that a word reads the same in every host.
#ifndef SCHEDCONV_SCHEDCONV_ASCIICASE_H
#define SCHEDCONV_SCHEDCONV_ASCIICASE_H

#include <cstddef>
#include <string_view>

namespace schedconv::ascii {

// The lower-case letter of an upper-case ASCII letter; any other byte as it is.
constexpr char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the texts are the same but for the case of their ASCII letters.
constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace schedconv::ascii

#endif  // SCHEDCONV_SCHEDCONV_ASCIICASE_H

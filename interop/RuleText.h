// Small readings shared by the rule readers: blanks, letters, digits and quoting, on a rule
// held as a view whose offsets are those of the rule as given.
#ifndef SCHEDCONV_INTEROP_RULETEXT_H
#define SCHEDCONV_INTEROP_RULETEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace schedconv::interop {

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
inline bool SameLetters(std::string_view a, std::string_view b) {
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

// A part of a rule: where it starts in the rule, and its text.
struct Span {
    std::size_t offset = 0;
    std::string_view text;
};

// The rule without leading and trailing blanks.
inline Span Trimmed(std::string_view rule) {
    std::size_t first = 0;
    while (first < rule.size() && IsBlank(rule[first])) {
        ++first;
    }
    std::size_t last = rule.size();
    while (last > first && IsBlank(rule[last - 1])) {
        --last;
    }
    return Span{first, rule.substr(first, last - first)};
}

// The text in double quotes, with bytes outside printable ASCII as \xNN, for reasons.
inline std::string Quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += ch;
        } else {
            out += {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
        }
    }
    return out + "\"";
}

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_RULETEXT_H

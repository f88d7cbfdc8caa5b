// What the rule readers share: the fault they report, and small readings of blanks, words,
// digits and quoting, on a rule held as a view whose offsets are those of the rule as given.
#ifndef SCHEDCONV_INTEROP_RULEREADING_H
#define SCHEDCONV_INTEROP_RULEREADING_H

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <schedconv/Interop.h>

#include "schedconv/AsciiCase.h"

namespace schedconv::interop {

// What a reader or the fit found wrong, for CSchedConvImportResult.
struct RuleFault {
    scImportStatus status = scImportSyntax;
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string reason;
};

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool SameLetters(std::string_view a, std::string_view b) {
    return ascii::SameIgnoringCase(a, b);
}

// A part of a rule: where it starts in the rule, and its text.
struct Span {
    std::size_t offset = 0;
    std::string_view text;
};

// A rule that does not parse: false, with the fault.
inline bool Malformed(RuleFault& fault, std::size_t offset, std::size_t length,
                      std::string reason) {
    fault = RuleFault{scImportSyntax, offset, length, std::move(reason)};
    return false;
}

// A rule that parses but runs where no schedule does: false, with the fault at `part`.
inline bool Refuse(RuleFault& fault, const Span& part, std::string reason) {
    fault = RuleFault{scImportInexpressible, part.offset, part.text.size(), std::move(reason)};
    return false;
}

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

// The parts of a rule between blanks.
inline std::vector<Span> Words(const Span& rule) {
    std::vector<Span> words;
    std::size_t i = 0;
    while (i < rule.text.size()) {
        while (i < rule.text.size() && IsBlank(rule.text[i])) {
            ++i;
        }
        const std::size_t from = i;
        while (i < rule.text.size() && !IsBlank(rule.text[i])) {
            ++i;
        }
        if (i > from) {
            words.push_back(Span{rule.offset + from, rule.text.substr(from, i - from)});
        }
    }
    return words;
}

// The digits from `at` as a number (a million for any larger, beyond every field's range);
// returns the place after them, `at` when there are none.
inline std::size_t ReadDigits(std::string_view text, std::size_t at, long long& number) {
    constexpr long long kHeld = 1000000;
    number = 0;
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
    }
    if (end > at &&
        std::from_chars(text.data() + at, text.data() + end, number).ec != std::errc{}) {
        number = kHeld;  // too long for the type: beyond every field's range all the same
    }
    number = number < kHeld ? number : kHeld;
    return end;
}

// Bits from to to (both included) set.
inline std::uint64_t ValueBits(int from, int to) {
    std::uint64_t bits = 0;
    for (int v = from; v <= to; ++v) {
        bits |= std::uint64_t{1} << v;
    }
    return bits;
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

#endif  // SCHEDCONV_INTEROP_RULEREADING_H

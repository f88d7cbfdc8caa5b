// Formatted input for the schedule parser: the subset of sscanf that the catalogue's input
// patterns use, with defined results where the C library has none and no dependence on the
// host's C locale.
//
// A pattern holds blanks (any run of white space in the field, none included), literal
// characters (matched exactly, case-sensitive, nothing skipped before them) and conversions:
//   %d  skips white space, then an optional sign and at least one decimal digit; a number
//       beyond 32 bits is stored saturated (INT_MAX or INT_MIN)
//   %s  skips white space, then the longest run without white space; a run longer than
//       kTokenCapacity characters does not match
//   %c  the next character, white space included
// Any other conversion does not match.
#ifndef SCHEDCONV_SCHEDCONV_TEXTSCAN_H
#define SCHEDCONV_SCHEDCONV_TEXTSCAN_H

#include <cstddef>
#include <string_view>

namespace schedconv::text {

// The longest day token a "%s" conversion takes: the parser's token buffer.
constexpr std::size_t kTokenCapacity = 1024;

// Where one conversion stores what it read. A token is a view into the field.
struct ScanTarget {
    enum class Kind { kInteger, kCharacter, kToken };
    Kind kind;
    void* target;
    bool* minusWritten;  // integers only, optional: the number was written with a minus

    static ScanTarget Integer(int& value, bool* minusWritten = nullptr) {
        return {Kind::kInteger, &value, minusWritten};
    }
    static ScanTarget Character(char& value) { return {Kind::kCharacter, &value, nullptr}; }
    static ScanTarget Token(std::string_view& value) { return {Kind::kToken, &value, nullptr}; }
};

// Reads `field` followed by " 0" with `pattern` followed by " %d", as sscanf would, and
// returns true when all of the pattern's conversions (exactly `count`, into `targets` in
// order) and the trailing number were assigned: the pattern matched the whole field, and
// anything after the match begins with a number. Conversions made before a failure stay
// assigned.
bool MatchField(std::string_view field, std::string_view pattern, const ScanTarget* targets,
                std::size_t count);

template <std::size_t N>
bool MatchField(std::string_view field, std::string_view pattern, const ScanTarget (&targets)[N]) {
    return MatchField(field, pattern, targets, N);
}

// White space as the "C" locale has it: blank, \t, \n, \v, \f, \r.
constexpr bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The field without white space at either end.
std::string_view Trim(std::string_view text);

}  // namespace schedconv::text

#endif  // SCHEDCONV_SCHEDCONV_TEXTSCAN_H

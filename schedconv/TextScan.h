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
#include <cstdint>
#include <cstring>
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

// A pattern read once into the steps that match it, so that matching does not read the
// pattern's characters again. It views the pattern's text, which must outlive it. Steps
// beyond its fixed room are read from the text as matching reaches them.
class ScanPattern {
public:
    struct Step {
        enum class Op : unsigned char {
            kBlank,      // nothing beyond the white space before it: a pattern's trailing blank
            kLiteral,    // `length` characters at `text`, matched exactly
            kPercent,    // "%%": white space, then '%'
            kInteger,    // "%d"
            kToken,      // "%s"
            kCharacter,  // "%c"
            kNoMatch,    // a conversion the scanner does not read
        };
        Op op;
        bool skipBlanks;  // a blank comes first: any run of white space, none included
        std::size_t length;
        const char* text;
        // A literal's first eight characters, and which bytes of `head` they fill.
        std::uint64_t head;
        std::uint64_t headMask;
    };
    static constexpr std::size_t kRoom = 16;

    // The pattern's plain form, as the renderer writes it: each blank one ' ', each number
    // bare digits. A field in exactly this form is read in one short pass; any other is read
    // by the steps. Not usable where the short pass could read a field otherwise than the
    // steps ("%c" after a blank, "%%", other conversions, more than four conversions).
    struct PlainForm {
        static constexpr std::size_t kRoom = 16;
        static constexpr std::size_t kLiteralRoom = 64;
        static constexpr std::size_t kConversions = 4;
        // Literal characters (perhaps none), then a conversion (perhaps none: the last).
        struct Piece {
            enum class Kind : unsigned char { kNone, kInteger, kToken, kCharacter };
            unsigned char length;  // the literal's characters, at `offset` of `literals`
            unsigned char offset;
            Kind conversion;
            // The literal's first eight characters, and which bytes of `head` they fill.
            std::uint64_t head;
            std::uint64_t headMask;
        };

        Piece pieces[kRoom];
        std::size_t pieceCount;
        char literals[kLiteralRoom];
        std::size_t literalLength;
        ScanTarget::Kind kinds[kConversions];
        std::size_t conversions;
        // The conversions' kinds as KindSignature gives them; kUnusable when not usable.
        std::uint32_t signature;
        static constexpr std::uint32_t kUnusable = 0xFFFFFFFE;
    };

    // What a field in plain form holds, by conversion: only the slot of each conversion's
    // kind is written.
    struct PlainValues {
        int integers[PlainForm::kConversions];
        const char* tokenData[PlainForm::kConversions];
        std::size_t tokenSize[PlainForm::kConversions];
        char characters[PlainForm::kConversions];
    };

    explicit ScanPattern(std::string_view pattern) noexcept;

    std::string_view Text() const { return m_Text; }
    const Step* Steps() const { return m_Steps; }
    std::size_t StepCount() const { return m_StepCount; }
    // Where in the text the steps that did not fit begin; the text's size when all fit.
    std::size_t Rest() const { return m_Rest; }

    const PlainForm& Plain() const { return m_Plain; }

    // Reads steps from text[offset...] into `steps` (at most `room`) and moves `offset` past
    // them; returns how many.
    static std::size_t ReadSteps(std::string_view text, std::size_t& offset, Step* steps,
                                 std::size_t room) noexcept;

private:
    std::string_view m_Text;
    Step m_Steps[kRoom];
    std::size_t m_StepCount;
    std::size_t m_Rest;
    PlainForm m_Plain;
};

// The kinds of `count` targets in one word, in the plain form's terms; never kUnusable.
inline std::uint32_t KindSignature(const ScanTarget* targets, std::size_t count) {
    if (count > ScanPattern::PlainForm::kConversions) {
        return 0xFFFFFFFF;
    }
    std::uint32_t signature = 0;
    for (std::size_t i = 0; i < count; ++i) {
        signature |= (static_cast<std::uint32_t>(targets[i].kind) + 1) << (8 * i);
    }
    return signature;
}

// Reads a field written exactly in the pattern's plain form. True means the steps would
// match it and read these values; false says nothing.
bool ReadPlain(std::string_view field, const ScanPattern::PlainForm& plain,
               ScanPattern::PlainValues& values) noexcept;

// MatchField by the pattern's steps alone.
bool MatchSteps(std::string_view field, const ScanPattern& pattern, const ScanTarget* targets,
                std::size_t count);

// Reads `field` followed by " 0" with `pattern` followed by " %d", as sscanf would, and
// returns true when all of the pattern's conversions (exactly `count`, into `targets` in
// order) and the trailing number were assigned: the pattern matched the whole field, and
// anything after the match begins with a number. Conversions made before a failure stay
// assigned.
inline bool MatchField(std::string_view field, const ScanPattern& pattern,
                       const ScanTarget* targets, std::size_t count) {
    // Inline, so that at each call site the kinds of its targets are known. They are read
    // from the signature, taken before any call, rather than from the targets after one.
    const std::uint32_t signature = KindSignature(targets, count);
    const ScanPattern::PlainForm& plain = pattern.Plain();
    if (plain.signature == signature) {
        ScanPattern::PlainValues values;
        // Targets are written only once the whole field has been read, so a field the short
        // reading gives up on leaves them as the steps expect to find them.
        if (ReadPlain(field, plain, values)) {
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t kind = (signature >> (8 * i)) & 0xFF;
                const ScanTarget& target = targets[i];
                if (kind == static_cast<std::uint32_t>(ScanTarget::Kind::kInteger) + 1) {
                    *static_cast<int*>(target.target) = values.integers[i];
                    if (target.minusWritten != nullptr) {
                        *target.minusWritten = false;
                    }
                } else if (kind == static_cast<std::uint32_t>(ScanTarget::Kind::kToken) + 1) {
                    *static_cast<std::string_view*>(target.target) =
                        std::string_view(values.tokenData[i], values.tokenSize[i]);
                } else {
                    *static_cast<char*>(target.target) = values.characters[i];
                }
            }
            return true;
        }
    }
    return MatchSteps(field, pattern, targets, count);
}

template <std::size_t N>
bool MatchField(std::string_view field, const ScanPattern& pattern,
                const ScanTarget (&targets)[N]) {
    return MatchField(field, pattern, targets, N);
}

// The same with a pattern read for this call only.
inline bool MatchField(std::string_view field, std::string_view pattern, const ScanTarget* targets,
                       std::size_t count) {
    return MatchField(field, ScanPattern(pattern), targets, count);
}

template <std::size_t N>
bool MatchField(std::string_view field, std::string_view pattern, const ScanTarget (&targets)[N]) {
    return MatchField(field, ScanPattern(pattern), targets, N);
}

// Where `needle` first occurs in `text`, or npos: for texts of a few dozen characters, where
// a plain loop beats the general search's calls.
inline std::size_t FindShort(std::string_view text, std::string_view needle) {
    const std::size_t length = needle.size();
    if (length == 0) {
        return 0;
    }
    if (length > text.size()) {
        return std::string_view::npos;
    }
    const char* const data = text.data();
    const char first = needle.front();
    const std::size_t last = text.size() - length;
    for (std::size_t i = 0; i <= last; ++i) {
        if (data[i] != first) {
            continue;
        }
        std::size_t j = 1;
        while (j < length && data[i + j] == needle[j]) {
            ++j;
        }
        if (j == length) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Where `delimiter` first occurs in `text`, or npos.
inline std::size_t FindDelimiter(std::string_view text, std::string_view delimiter) {
    if (delimiter.size() == 1) {
        // One character, the common case: without the general search's compare.
        const void* at =
            text.empty() ? nullptr : std::memchr(text.data(), delimiter.front(), text.size());
        return at == nullptr ? std::string_view::npos
                             : static_cast<std::size_t>(static_cast<const char*>(at) - text.data());
    }
    return text.find(delimiter);
}

// White space as the "C" locale has it: blank, \t, \n, \v, \f, \r.
constexpr bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The field without white space at either end.
inline std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && IsSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

}  // namespace schedconv::text

#endif  // SCHEDCONV_SCHEDCONV_TEXTSCAN_H

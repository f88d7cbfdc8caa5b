// Formatted output for the schedule renderer: the subset of printf that the catalogue's
// output patterns use, written into a buffer on the stack and independent of the C locale.
//
// Conversions: %d (with flags "-+ 0", a width and a precision: "%2.2d" gives at least two
// digits), %s (a text; width and precision as printf), %c (one character) and %%. A
// conversion whose argument is missing or of another kind writes nothing.
#ifndef SCHEDCONV_SCHEDCONV_TEXTFORMAT_H
#define SCHEDCONV_SCHEDCONV_TEXTFORMAT_H

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace schedconv::text {

struct FormatArg {
    enum class Kind { kInteger, kCharacter, kText };
    Kind kind;
    int integer;
    std::string_view text;

    static FormatArg Integer(int value) { return {Kind::kInteger, value, {}}; }
    static FormatArg Character(char value) { return {Kind::kCharacter, value, {}}; }
    static FormatArg Text(std::string_view value) { return {Kind::kText, 0, value}; }
};

// The two digits of 0 to 99.
inline const char* DigitPair(int value) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    return kPairs + 2 * static_cast<std::size_t>(value);
}

// The pieces of a schedule text are a few bytes each: fixed-size moves beat a call.
inline void CopySmall(char* to, const char* from, std::size_t n) {
    if (n >= 8) {
        if (n > 16) {
            std::memcpy(to, from, n);
            return;
        }
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// A pattern read once into the steps that write it, after an optional prefix written as it
// stands. Patterns with only the catalogue's own conversions ("%d", "%2.2d", "%s", "%c",
// "%%") and few enough pieces are written from the steps, their literal characters kept in
// the pattern object itself; any other is written by reading its text, which must then
// outlive the pattern object, as must the prefix.
class FormatPattern {
public:
    struct Step {
        enum class Op : unsigned char {
            kLiteral,    // `length` characters at `offset` of the literal store
            kInteger,    // "%d"
            kTwoDigits,  // "%2.2d"
            kText,       // "%s"
            kCharacter,  // "%c"
        };
        Op op;
        unsigned char length;
        unsigned char offset;
    };
    static constexpr std::size_t kRoom = 16;
    static constexpr std::size_t kLiteralRoom = 128;
    // Literal steps copy this many bytes at once, whatever their length below it.
    static constexpr std::size_t kWideCopy = 16;

    // How far past the end of its text a write may reach: the room to leave spare.
    static constexpr std::size_t kSpareRoom = kWideCopy;

    explicit FormatPattern(std::string_view pattern, std::string_view prefix = {}) noexcept;

    std::string_view Text() const { return m_Text; }
    std::string_view Prefix() const { return m_Prefix; }
    // False when the pattern is written by reading its text.
    bool HasSteps() const { return m_HasSteps; }
    const Step* Steps() const { return m_Steps; }
    std::size_t StepCount() const { return m_StepCount; }
    const char* Literals() const { return m_Literals; }
    // The characters the literal steps write.
    std::size_t LiteralLength() const { return m_LiteralLength; }

private:
    bool AddLiteral(const char* text, std::size_t length) noexcept;

    std::string_view m_Text;
    std::string_view m_Prefix;
    Step m_Steps[kRoom];
    std::size_t m_StepCount = 0;
    char m_Literals[kLiteralRoom + kWideCopy];
    std::size_t m_LiteralLength = 0;
    bool m_HasSteps = false;
};

// The most characters the pattern writes with these arguments (its prefix included).
std::size_t LongestOutput(const FormatPattern& pattern, const FormatArg* args,
                          std::size_t count) noexcept;

// Writes a pattern that has steps at `out`, which must have room for LongestOutput and
// FormatPattern::kSpareRoom more; returns the end of what was written.
char* WriteSteps(const FormatPattern& pattern, const FormatArg* args, std::size_t count,
                 char* out) noexcept;

// Replaces text's content with n characters at `from`; allocates only when text lacks the
// capacity, and then exactly once.
inline void AssignText(std::string& text, const char* from, std::size_t n) {
    if (n <= text.capacity()) {
        text.assign(from, n);
    } else {
        // A new string of the right size is cheaper than growing the old one in place.
        text = std::string(from, n);
    }
}

// Text written into a buffer the caller has sized for the whole of it: no room is checked.
// The same operations as TextBuilder, for patterns that have steps.
class FixedText {
public:
    explicit FixedText(char* buffer) : m_Begin(buffer), m_End(buffer) {}
    FixedText(const FixedText&) = delete;
    FixedText& operator=(const FixedText&) = delete;

    void Append(std::string_view text) {
        CopySmall(m_End, text.data(), text.size());
        m_End += text.size();
    }
    template <std::size_t N>
    void AppendFormat(const FormatPattern& pattern, const FormatArg (&args)[N]) {
        m_End = WriteSteps(pattern, args, N, m_End);
    }
    void AssignTo(std::string& text) const {
        AssignText(text, m_Begin, static_cast<std::size_t>(m_End - m_Begin));
    }

private:
    char* m_Begin;
    char* m_End;
};

// Text built on the stack; spills to the heap only past its fixed capacity.
class TextBuilder {
public:
    TextBuilder() = default;
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;

    void Append(std::string_view text) { CopySmall(Extend(text.size()), text.data(), text.size()); }
    void Append(char c, std::size_t count = 1);
    void AppendFormat(const FormatPattern& pattern, const FormatArg* args, std::size_t count);
    template <std::size_t N>
    void AppendFormat(const FormatPattern& pattern, const FormatArg (&args)[N]) {
        AppendFormat(pattern, args, N);
    }
    // The same with a pattern read for this call only.
    void AppendFormat(std::string_view pattern, const FormatArg* args, std::size_t count) {
        AppendFormat(FormatPattern(pattern), args, count);
    }

    std::string_view View() const;
    // Replaces text's content; allocates only when text lacks the capacity.
    void AssignTo(std::string& text) const;

private:
    // Room for n more characters at the end of the text, to be written before the next call.
    char* Extend(std::size_t n) {
        if (!m_Spilled && n <= kCapacity - m_Length) {
            char* const at = m_Local + m_Length;
            m_Length += n;
            return at;
        }
        return ExtendSpilled(n);
    }
    char* ExtendSpilled(std::size_t n);
    bool AppendFromSteps(const FormatPattern& pattern, const FormatArg* args, std::size_t count);
    void AppendFromText(std::string_view pattern, const FormatArg* args, std::size_t count);
    static constexpr std::size_t kCapacity = 256;
    char m_Local[kCapacity];
    std::size_t m_Length = 0;
    std::string m_Spill;  // used once the text outgrows m_Local
    bool m_Spilled = false;
};

}  // namespace schedconv::text

#endif  // SCHEDCONV_SCHEDCONV_TEXTFORMAT_H

#include "schedconv/TextFormat.h"

#include <cstdint>
#include <cstring>

namespace schedconv::text {
namespace {

// Widths and precisions come from the compiled catalogue; a bound keeps a faulty entry from
// asking for an absurd amount of padding.
constexpr std::size_t kMaxWidth = 64;

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    std::size_t width = 0;
    bool hasPrecision = false;
    std::size_t precision = 0;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t ReadCount(const char*& p, const char* end) {
    std::size_t value = 0;
    while (p < end && IsDigit(*p)) {
        value = value * 10 + static_cast<std::size_t>(*p - '0');
        if (value > kMaxWidth) {
            value = kMaxWidth;
        }
        ++p;
    }
    return value;
}

// Reads the flags, width and precision after a '%'; p is left on the conversion character.
Spec ReadSpec(const char*& p, const char* end) {
    Spec spec;
    for (; p < end; ++p) {
        const char flag = *p;
        if (flag == '-') {
            spec.left = true;
        } else if (flag == '+') {
            spec.plus = true;
        } else if (flag == ' ') {
            spec.space = true;
        } else if (flag == '0') {
            spec.zero = true;
        } else {
            break;
        }
    }
    spec.width = ReadCount(p, end);
    if (p < end && *p == '.') {
        ++p;
        spec.hasPrecision = true;
        spec.precision = ReadCount(p, end);
    }
    return spec;
}

// The decimal digits of a magnitude, written backwards so they end at `end`; returns the
// first. 32 bits need at most 10 digits.
char* WriteDigits(std::uint32_t magnitude, char* end) {
    char* at = end;
    while (magnitude >= 10) {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    *--at = static_cast<char>('0' + magnitude);
    return at;
}

// The first '%' in [p, end), or end. Patterns are short: eight bytes at a time in a word
// beats both a byte loop and a call to memchr.
const char* FindPercent(const char* p, const char* end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    constexpr std::uint64_t kPercents = kOnes * '%';
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t x = word ^ kPercents;  // a zero byte where '%' was
        if (((x - kOnes) & ~x & kHighs) != 0) {
            break;  // the byte loop below finds which
        }
        p += 8;
    }
    while (p < end && *p != '%') {
        ++p;
    }
    return p;
}

char* Fill(char* at, char c, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        at[i] = c;
    }
    return at + count;
}

}  // namespace

char* TextBuilder::ExtendSpilled(std::size_t n) {
    if (!m_Spilled) {
        m_Spill.assign(m_Local, m_Length);
        m_Spilled = true;
    }
    const std::size_t old = m_Spill.size();
    m_Spill.resize(old + n);
    return &m_Spill[old];
}

void TextBuilder::Append(char c, std::size_t count) {
    if (count != 0) {
        std::memset(Extend(count), c, count);
    }
}

std::string_view TextBuilder::View() const {
    return m_Spilled ? std::string_view(m_Spill) : std::string_view(m_Local, m_Length);
}

void TextBuilder::AssignTo(std::string& text) const {
    const std::string_view view = View();
    AssignText(text, view.data(), view.size());
}

bool FormatPattern::AddLiteral(const char* text, std::size_t length) noexcept {
    if (length == 0) {
        return true;
    }
    if (length > kLiteralRoom - m_LiteralLength) {
        return false;
    }
    std::memcpy(m_Literals + m_LiteralLength, text, length);
    // Literals next to each other are written as one.
    if (m_StepCount > 0 && m_Steps[m_StepCount - 1].op == Step::Op::kLiteral) {
        Step& last = m_Steps[m_StepCount - 1];
        last.length = static_cast<unsigned char>(last.length + length);
    } else {
        if (m_StepCount == kRoom) {
            return false;
        }
        m_Steps[m_StepCount++] = {Step::Op::kLiteral, static_cast<unsigned char>(length),
                                  static_cast<unsigned char>(m_LiteralLength)};
    }
    m_LiteralLength += length;
    return true;
}

FormatPattern::FormatPattern(std::string_view pattern, std::string_view prefix) noexcept
    : m_Text(pattern), m_Prefix(prefix), m_Steps(), m_Literals() {
    static_assert(kLiteralRoom <= 255, "literal offsets and lengths are single bytes");
    if (!AddLiteral(prefix.data(), prefix.size())) {
        return;
    }
    const char* p = pattern.data();
    const char* const end = p + pattern.size();
    while (p < end) {
        const char* const percent = FindPercent(p, end);
        if (percent != p) {
            if (!AddLiteral(p, static_cast<std::size_t>(percent - p))) {
                return;  // too long: written from the text
            }
            p = percent;
            continue;
        }
        const std::size_t left = static_cast<std::size_t>(end - p);
        Step::Op op;
        if (left >= 2 && p[1] == '%') {
            if (!AddLiteral(p + 1, 1)) {
                return;
            }
            p += 2;
            continue;
        }
        if (left >= 2 && p[1] == 'd') {
            op = Step::Op::kInteger;
            p += 2;
        } else if (left >= 2 && p[1] == 's') {
            op = Step::Op::kText;
            p += 2;
        } else if (left >= 2 && p[1] == 'c') {
            op = Step::Op::kCharacter;
            p += 2;
        } else if (left >= 5 && p[1] == '2' && p[2] == '.' && p[3] == '2' && p[4] == 'd') {
            op = Step::Op::kTwoDigits;
            p += 5;
        } else {
            return;  // flags, widths or other conversions: written from the text
        }
        if (m_StepCount == kRoom) {
            return;  // too many pieces: written from the text
        }
        m_Steps[m_StepCount++] = {op, 0, 0};
    }
    m_HasSteps = true;
}

std::size_t LongestOutput(const FormatPattern& pattern, const FormatArg* args,
                          std::size_t count) noexcept {
    // A conversion writes at most 11 characters ("-2147483648") or its argument's text.
    constexpr std::size_t kLongestInteger = 11;
    std::size_t longest = pattern.LiteralLength();
    for (std::size_t i = 0; i < count; ++i) {
        longest += args[i].kind == FormatArg::Kind::kText ? args[i].text.size() : kLongestInteger;
    }
    return longest;
}

// A conversion without an argument of its kind writes nothing, as when written from the text.
char* WriteSteps(const FormatPattern& pattern, const FormatArg* args, std::size_t count,
                 char* out) noexcept {
    std::size_t next = 0;
    using Op = FormatPattern::Step::Op;
    const FormatPattern::Step* const steps = pattern.Steps();
    const std::size_t stepCount = pattern.StepCount();
    const char* const literals = pattern.Literals();
    for (std::size_t s = 0; s < stepCount; ++s) {
        const FormatPattern::Step step = steps[s];
        if (step.op == Op::kLiteral) {
            if (step.length <= FormatPattern::kWideCopy) {
                std::memcpy(out, literals + step.offset, FormatPattern::kWideCopy);
            } else {
                std::memcpy(out, literals + step.offset, step.length);
            }
            out += step.length;
            continue;
        }
        if (next == count) {
            continue;
        }
        const FormatArg& arg = args[next++];
        if (step.op == Op::kTwoDigits || step.op == Op::kInteger) {
            if (arg.kind != FormatArg::Kind::kInteger) {
                continue;
            }
            const int value = arg.integer;
            if (value >= 0 && value <= 99 && (step.op == Op::kTwoDigits || value >= 10)) {
                std::memcpy(out, DigitPair(value), 2);
                out += 2;
                continue;
            }
            if (value >= 0 && value <= 9) {
                *out++ = static_cast<char>('0' + value);
                continue;
            }
            if (value < 0) {
                *out++ = '-';
            }
            const std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                                      : static_cast<std::uint32_t>(value);
            char digits[16];
            char* const digitsEnd = digits + sizeof digits;
            const char* const body = WriteDigits(magnitude, digitsEnd);
            const std::size_t length = static_cast<std::size_t>(digitsEnd - body);
            if (step.op == Op::kTwoDigits && length < 2) {
                *out++ = '0';  // at least two digits
            }
            CopySmall(out, body, length);
            out += length;
        } else if (step.op == Op::kText) {
            if (arg.kind == FormatArg::Kind::kText) {
                CopySmall(out, arg.text.data(), arg.text.size());
                out += arg.text.size();
            }
        } else if (arg.kind == FormatArg::Kind::kCharacter) {
            *out++ = static_cast<char>(arg.integer);
        }
    }
    return out;
}

// Straight into the local buffer: the room is checked once, for the longest text the pattern
// and arguments can give, with room to spare for the wide copies. Too little room
// gives false with the text unchanged.
bool TextBuilder::AppendFromSteps(const FormatPattern& pattern, const FormatArg* args,
                                  std::size_t count) {
    if (m_Spilled ||
        LongestOutput(pattern, args, count) + FormatPattern::kSpareRoom > kCapacity - m_Length) {
        return false;
    }
    char* const end = WriteSteps(pattern, args, count, m_Local + m_Length);
    m_Length = static_cast<std::size_t>(end - m_Local);
    return true;
}

void TextBuilder::AppendFormat(const FormatPattern& pattern, const FormatArg* args,
                               std::size_t count) {
    if (!pattern.HasSteps() || !AppendFromSteps(pattern, args, count)) {
        Append(pattern.Prefix());
        AppendFromText(pattern.Text(), args, count);
    }
}

void TextBuilder::AppendFromText(std::string_view pattern, const FormatArg* args,
                                 std::size_t count) {
    std::size_t next = 0;
    const char* p = pattern.data();
    const char* const end = p + pattern.size();
    while (p < end) {
        const char* const percent = FindPercent(p, end);
        Append(std::string_view(p, static_cast<std::size_t>(percent - p)));
        if (percent == end) {
            return;
        }
        p = percent + 1;

        const Spec spec = ReadSpec(p, end);
        if (p >= end) {
            return;  // a pattern that ends inside a conversion writes nothing more
        }
        const char conversion = *p++;
        if (conversion == '%') {
            Append('%');
            continue;
        }
        const FormatArg* arg = next < count ? &args[next] : nullptr;
        ++next;

        // The body of the conversion, and how it is padded to the width.
        char digits[16];
        const char* body;
        std::size_t bodyLength;
        char prefix = '\0';
        std::size_t zeros = 0;
        if (conversion == 'd' && arg != nullptr && arg->kind == FormatArg::Kind::kInteger) {
            const int value = arg->integer;
            const std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                                      : static_cast<std::uint32_t>(value);
            char* const digitsEnd = digits + sizeof digits;
            if (magnitude == 0 && spec.hasPrecision && spec.precision == 0) {
                body = digitsEnd;  // printf writes no digit for zero at precision 0
            } else {
                body = WriteDigits(magnitude, digitsEnd);
            }
            bodyLength = static_cast<std::size_t>(digitsEnd - body);
            prefix = value < 0 ? '-' : spec.plus ? '+' : spec.space ? ' ' : '\0';
            const std::size_t prefixLength = prefix != '\0' ? 1 : 0;
            if (spec.hasPrecision && spec.precision > bodyLength) {
                zeros = spec.precision - bodyLength;
            } else if (!spec.hasPrecision && spec.zero && !spec.left &&
                       spec.width > prefixLength + bodyLength) {
                zeros = spec.width - prefixLength - bodyLength;
            }
        } else if (conversion == 's' && arg != nullptr && arg->kind == FormatArg::Kind::kText) {
            body = arg->text.data();
            bodyLength = arg->text.size();
            if (spec.hasPrecision && spec.precision < bodyLength) {
                bodyLength = spec.precision;
            }
        } else if (conversion == 'c' && arg != nullptr &&
                   arg->kind == FormatArg::Kind::kCharacter) {
            digits[0] = static_cast<char>(arg->integer);
            body = digits;
            bodyLength = 1;
        } else {
            continue;
        }
        const std::size_t prefixLength = prefix != '\0' ? 1 : 0;
        const std::size_t length = prefixLength + zeros + bodyLength;
        const std::size_t padding = spec.width > length ? spec.width - length : 0;
        // One extension for the whole conversion, written in order.
        // Padding is a few characters at most: plain loops, no calls.
        char* at = Extend(padding + length);
        if (!spec.left) {
            at = Fill(at, ' ', padding);
        }
        if (prefixLength != 0) {
            *at++ = prefix;
        }
        at = Fill(at, '0', zeros);
        CopySmall(at, body, bodyLength);
        if (spec.left) {
            Fill(at + bodyLength, ' ', padding);
        }
    }
}

}  // namespace schedconv::text

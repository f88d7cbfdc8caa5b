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
    text.assign(view.data(), view.size());
}

// The catalogue's own conversions, "%d", "%2.2d" (for 0 to 99), "%s" and "%c" with arguments
// of their kinds, and "%%", written in one pass straight into the local buffer: the room is
// checked once, for the longest text the pattern and arguments can give. Any other conversion,
// or too little room, gives false with the text unchanged, and the general reading below
// formats the pattern instead.
bool TextBuilder::AppendCommonFormat(std::string_view pattern, const FormatArg* args,
                                     std::size_t count) {
    if (m_Spilled) {
        return false;
    }
    // Each literal character writes one; a conversion at most 11 ("-2147483648") or its text.
    constexpr std::size_t kLongestInteger = 11;
    std::size_t longest = pattern.size();
    for (std::size_t i = 0; i < count; ++i) {
        longest += args[i].kind == FormatArg::Kind::kText ? args[i].text.size() : kLongestInteger;
    }
    if (longest > kCapacity - m_Length) {
        return false;
    }
    char* out = m_Local + m_Length;
    const char* p = pattern.data();
    const char* const end = p + pattern.size();
    std::size_t next = 0;
    while (p < end) {
        const char c = *p++;
        if (c != '%') {
            *out++ = c;
            continue;
        }
        if (p == end) {
            return false;
        }
        const char conversion = *p;
        if (conversion == '%') {
            *out++ = '%';
            ++p;
            continue;
        }
        if (next == count) {
            return false;
        }
        const FormatArg& arg = args[next++];
        if (conversion == 'd' && arg.kind == FormatArg::Kind::kInteger) {
            const int value = arg.integer;
            if (value < 0) {
                *out++ = '-';
            }
            const std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                                      : static_cast<std::uint32_t>(value);
            char digits[16];
            char* const digitsEnd = digits + sizeof digits;
            const char* const body = WriteDigits(magnitude, digitsEnd);
            const std::size_t length = static_cast<std::size_t>(digitsEnd - body);
            CopySmall(out, body, length);
            out += length;
            p += 1;
        } else if (conversion == '2' && end - p >= 4 && p[1] == '.' && p[2] == '2' && p[3] == 'd' &&
                   arg.kind == FormatArg::Kind::kInteger && arg.integer >= 0 && arg.integer <= 99) {
            out[0] = static_cast<char>('0' + arg.integer / 10);
            out[1] = static_cast<char>('0' + arg.integer % 10);
            out += 2;
            p += 4;
        } else if (conversion == 's' && arg.kind == FormatArg::Kind::kText) {
            CopySmall(out, arg.text.data(), arg.text.size());
            out += arg.text.size();
            p += 1;
        } else if (conversion == 'c' && arg.kind == FormatArg::Kind::kCharacter) {
            *out++ = static_cast<char>(arg.integer);
            p += 1;
        } else {
            return false;
        }
    }
    m_Length = static_cast<std::size_t>(out - m_Local);
    return true;
}

void TextBuilder::AppendFormat(std::string_view pattern, const FormatArg* args, std::size_t count) {
    if (AppendCommonFormat(pattern, args, count)) {
        return;
    }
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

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t ReadCount(std::string_view pattern, std::size_t& p) {
    std::size_t value = 0;
    while (p < pattern.size() && IsDigit(pattern[p])) {
        value = value * 10 + static_cast<std::size_t>(pattern[p] - '0');
        if (value > kMaxWidth) {
            value = kMaxWidth;
        }
        ++p;
    }
    return value;
}

}  // namespace

void TextBuilder::Append(std::string_view text) {
    if (text.empty()) {
        return;
    }
    if (!m_Spilled && m_Length + text.size() <= kCapacity) {
        std::memcpy(m_Local + m_Length, text.data(), text.size());
        m_Length += text.size();
        return;
    }
    if (!m_Spilled) {
        m_Spill.assign(m_Local, m_Length);
        m_Spilled = true;
    }
    m_Spill.append(text.data(), text.size());
}

void TextBuilder::Append(char c, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Append(std::string_view(&c, 1));
    }
}

std::string_view TextBuilder::View() const {
    return m_Spilled ? std::string_view(m_Spill) : std::string_view(m_Local, m_Length);
}

void TextBuilder::AssignTo(std::string& text) const {
    const std::string_view view = View();
    text.assign(view.data(), view.size());
}

void TextBuilder::AppendFormat(std::string_view pattern, const FormatArg* args,
                               std::size_t count) {
    std::size_t next = 0;
    const std::size_t size = pattern.size();
    std::size_t p = 0;
    while (p < size) {
        const std::size_t percent = pattern.find('%', p);
        if (percent == std::string_view::npos) {
            Append(pattern.substr(p));
            return;
        }
        Append(pattern.substr(p, percent - p));
        p = percent + 1;

        Spec spec;
        for (; p < size; ++p) {
            const char flag = pattern[p];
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
        spec.width = ReadCount(pattern, p);
        if (p < size && pattern[p] == '.') {
            ++p;
            spec.hasPrecision = true;
            spec.precision = ReadCount(pattern, p);
        }
        if (p >= size) {
            return;  // a pattern that ends inside a conversion writes nothing more
        }
        const char conversion = pattern[p++];
        if (conversion == '%') {
            Append('%');
            continue;
        }
        const FormatArg* arg = next < count ? &args[next] : nullptr;
        ++next;

        // The body of the conversion, and how it is padded to the width.
        char digits[16];
        std::string_view body;
        std::string_view prefix;
        std::size_t zeros = 0;
        if (conversion == 'd' && arg != nullptr && arg->kind == FormatArg::Kind::kInteger) {
            const std::int64_t value = arg->integer;
            std::uint64_t magnitude =
                static_cast<std::uint64_t>(value < 0 ? -value : value);
            std::size_t n = 0;
            char reversed[16];
            while (magnitude != 0) {
                reversed[n++] = static_cast<char>('0' + magnitude % 10);
                magnitude /= 10;
            }
            if (n == 0 && !(spec.hasPrecision && spec.precision == 0)) {
                reversed[n++] = '0';
            }
            for (std::size_t i = 0; i < n; ++i) {
                digits[i] = reversed[n - 1 - i];
            }
            body = std::string_view(digits, n);
            prefix = value < 0 ? "-" : spec.plus ? "+" : spec.space ? " " : "";
            if (spec.hasPrecision && spec.precision > n) {
                zeros = spec.precision - n;
            } else if (!spec.hasPrecision && spec.zero && !spec.left &&
                       spec.width > prefix.size() + n) {
                zeros = spec.width - prefix.size() - n;
            }
        } else if (conversion == 's' && arg != nullptr && arg->kind == FormatArg::Kind::kText) {
            body = arg->text;
            if (spec.hasPrecision && spec.precision < body.size()) {
                body = body.substr(0, spec.precision);
            }
        } else if (conversion == 'c' && arg != nullptr &&
                   arg->kind == FormatArg::Kind::kCharacter) {
            digits[0] = static_cast<char>(arg->integer);
            body = std::string_view(digits, 1);
        } else {
            continue;
        }
        const std::size_t length = prefix.size() + zeros + body.size();
        const std::size_t padding = spec.width > length ? spec.width - length : 0;
        if (!spec.left) {
            Append(' ', padding);
        }
        Append(prefix);
        Append('0', zeros);
        Append(body);
        if (spec.left) {
            Append(' ', padding);
        }
    }
}

}  // namespace schedconv::text

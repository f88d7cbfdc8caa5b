#include "schedconv/TextScan.h"

#include <climits>
#include <cstdint>

namespace schedconv::text {
namespace {

constexpr int kEnd = -1;

// The field as sscanf sees it after the parser appended its sentinel " 0".
class Input {
public:
    explicit Input(std::string_view field) : m_Field(field) {}

    int Peek() const {
        const std::size_t size = m_Field.size();
        if (m_Pos < size) {
            return static_cast<unsigned char>(m_Field[m_Pos]);
        }
        if (m_Pos == size) {
            return ' ';
        }
        return m_Pos == size + 1 ? '0' : kEnd;
    }
    void Advance() { ++m_Pos; }
    void SkipSpace() {
        const std::size_t size = m_Field.size();
        while (m_Pos < size && IsSpace(m_Field[m_Pos])) {
            ++m_Pos;
        }
        if (m_Pos == size) {
            ++m_Pos;  // the sentinel's blank
        }
    }
    std::size_t Pos() const { return m_Pos; }
    // A view of [from, m_Pos); the sentinel's digit, which a token can only be alone, is
    // taken from a text of its own since it is not part of the field.
    std::string_view Slice(std::size_t from) const {
        if (from >= m_Field.size()) {
            static constexpr std::string_view kSentinelDigit = "0";
            return kSentinelDigit;
        }
        return m_Field.substr(from, m_Pos - from);
    }

private:
    std::string_view m_Field;
    std::size_t m_Pos = 0;
};

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// "%d": false when no number could be read.
bool ReadInteger(Input& in, int& value, bool* minusWritten) {
    in.SkipSpace();
    int c = in.Peek();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        in.Advance();
        c = in.Peek();
    }
    if (!IsDigit(c)) {
        return false;
    }
    // Magnitudes are capped just past INT_MAX, so INT_MIN stays reachable and nothing wraps.
    constexpr std::int64_t kCap = static_cast<std::int64_t>(INT_MAX) + 1;
    std::int64_t magnitude = 0;
    do {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kCap) {
            magnitude = kCap;
        }
        in.Advance();
        c = in.Peek();
    } while (IsDigit(c));
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    value = signedValue > INT_MAX ? INT_MAX : static_cast<int>(signedValue);
    if (minusWritten != nullptr) {
        *minusWritten = negative;
    }
    return true;
}

// "%s": false at the end of the input or for a token beyond the buffer.
bool ReadToken(Input& in, std::string_view& token) {
    in.SkipSpace();
    if (in.Peek() == kEnd) {
        return false;
    }
    const std::size_t start = in.Pos();
    std::size_t length = 0;
    for (int c = in.Peek(); c != kEnd && !IsSpace(static_cast<char>(c)); c = in.Peek()) {
        if (++length > kTokenCapacity) {
            return false;
        }
        in.Advance();
    }
    token = in.Slice(start);
    return true;
}

}  // namespace

bool MatchField(std::string_view field, std::string_view pattern, const ScanTarget* targets,
                std::size_t count) {
    Input in(field);
    std::size_t assigned = 0;
    const std::size_t size = pattern.size();
    for (std::size_t p = 0; p < size;) {
        const char pc = pattern[p];
        if (IsSpace(pc)) {
            while (p < size && IsSpace(pattern[p])) {
                ++p;
            }
            in.SkipSpace();
            continue;
        }
        if (pc != '%') {
            if (in.Peek() != static_cast<unsigned char>(pc)) {
                return false;
            }
            in.Advance();
            ++p;
            continue;
        }
        const char conversion = p + 1 < size ? pattern[p + 1] : '\0';
        p += 2;
        if (conversion == '%') {
            in.SkipSpace();
            if (in.Peek() != '%') {
                return false;
            }
            in.Advance();
            continue;
        }
        if (assigned == count) {
            return false;  // more conversions than the call site has targets
        }
        const ScanTarget& target = targets[assigned];
        switch (conversion) {
            case 'd':
                if (target.kind != ScanTarget::Kind::kInteger ||
                    !ReadInteger(in, *static_cast<int*>(target.target), target.minusWritten)) {
                    return false;
                }
                break;
            case 's':
                if (target.kind != ScanTarget::Kind::kToken ||
                    !ReadToken(in, *static_cast<std::string_view*>(target.target))) {
                    return false;
                }
                break;
            case 'c':
                if (target.kind != ScanTarget::Kind::kCharacter || in.Peek() == kEnd) {
                    return false;
                }
                *static_cast<char*>(target.target) = static_cast<char>(in.Peek());
                in.Advance();
                break;
            default:
                return false;
        }
        ++assigned;
    }
    if (assigned != count) {
        return false;
    }
    int sentinel = 0;
    return ReadInteger(in, sentinel, nullptr);
}

std::string_view Trim(std::string_view text) {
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

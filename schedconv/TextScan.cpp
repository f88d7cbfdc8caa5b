#include "schedconv/TextScan.h"

#include <climits>
#include <cstdint>

// The scanner's helpers work on a cursor that must stay in registers across one match: they
// are forced inline so that it never escapes into memory.
#if defined(__GNUC__)
#define SCHEDCONV_SCAN_INLINE inline __attribute__((always_inline))
#else
#define SCHEDCONV_SCAN_INLINE inline
#endif

namespace schedconv::text {
namespace {

constexpr int kEnd = -1;

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

// Pattern characters by what they do, one load each: blanks, '%', and the literal rest.
enum : unsigned char { kLiteral = 0, kBlank = 1, kPercent = 2 };

struct PatternClasses {
    unsigned char of[256];
};

constexpr PatternClasses MakePatternClasses() {
    PatternClasses classes{};
    for (int c = 0; c < 256; ++c) {
        classes.of[c] = IsSpace(static_cast<char>(c)) ? kBlank : c == '%' ? kPercent : kLiteral;
    }
    return classes;
}

constexpr PatternClasses kPatternClasses = MakePatternClasses();

SCHEDCONV_SCAN_INLINE unsigned char ClassOf(char c) {
    return kPatternClasses.of[static_cast<unsigned char>(c)];
}

// The field as sscanf sees it after the parser appended its sentinel " 0": the field's
// characters, then a blank and a zero, then the end. The sentinel is never materialised.
struct Input {
    const char* data;
    std::size_t size;
    std::size_t pos;

    SCHEDCONV_SCAN_INLINE int Peek() const {
        if (pos < size) {
            return static_cast<unsigned char>(data[pos]);
        }
        return pos == size ? ' ' : pos == size + 1 ? '0' : kEnd;
    }
    SCHEDCONV_SCAN_INLINE void SkipSpace() {
        while (pos < size && ClassOf(data[pos]) == kBlank) {
            ++pos;
        }
        if (pos == size) {
            ++pos;  // the sentinel's blank
        }
    }
};

// "%d": false when no number could be read.
SCHEDCONV_SCAN_INLINE bool ReadInteger(Input& in, int& value, bool* minusWritten) {
    in.SkipSpace();
    int c = in.Peek();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        ++in.pos;
        c = in.Peek();
    }
    if (!IsDigit(c)) {
        return false;
    }
    // Magnitudes are capped just past INT_MAX, so INT_MIN stays reachable and nothing wraps.
    constexpr std::int64_t kCap = static_cast<std::int64_t>(INT_MAX) + 1;
    std::int64_t magnitude = 0;
    if (in.pos < in.size) {
        // The field's digits cannot run on into the sentinel, which starts with a blank.
        do {
            magnitude = magnitude * 10 + (in.data[in.pos] - '0');
            if (magnitude > kCap) {
                magnitude = kCap;
            }
            ++in.pos;
        } while (in.pos < in.size && IsDigit(in.data[in.pos]));
    } else {
        ++in.pos;  // the sentinel's own zero
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    value = signedValue > INT_MAX ? INT_MAX : static_cast<int>(signedValue);
    if (minusWritten != nullptr) {
        *minusWritten = negative;
    }
    return true;
}

// "%s": false at the end of the input or for a token beyond the buffer.
SCHEDCONV_SCAN_INLINE bool ReadToken(Input& in, std::string_view& token) {
    in.SkipSpace();
    if (in.pos >= in.size) {
        if (in.pos != in.size + 1) {
            return false;
        }
        // Only the sentinel's digit is left: a token of its own, not part of the field.
        static constexpr std::string_view kSentinelDigit = "0";
        token = kSentinelDigit;
        ++in.pos;
        return true;
    }
    // Within the field a token ends at white space or at the field's end, since the sentinel
    // starts with a blank; reading stops one past the buffer's capacity.
    const std::size_t start = in.pos;
    const std::size_t room = in.size - start;
    const std::size_t stop = start + (room < kTokenCapacity + 1 ? room : kTokenCapacity + 1);
    while (in.pos < stop && !IsSpace(in.data[in.pos])) {
        ++in.pos;
    }
    if (in.pos - start > kTokenCapacity) {
        return false;
    }
    token = std::string_view(in.data + start, in.pos - start);
    return true;
}

}  // namespace

bool MatchField(std::string_view field, std::string_view pattern, const ScanTarget* targets,
                std::size_t count) {
    Input in{field.data(), field.size(), 0};
    std::size_t assigned = 0;
    const char* const patternData = pattern.data();
    const std::size_t size = pattern.size();
    for (std::size_t p = 0; p < size;) {
        const unsigned char kind = ClassOf(patternData[p]);
        if (kind == kBlank) {
            while (p < size && ClassOf(patternData[p]) == kBlank) {
                ++p;
            }
            in.SkipSpace();
            continue;
        }
        if (kind == kLiteral) {
            // Literals are compared straight against the field's characters; only at the
            // field's end does the slower reading of the sentinel take over.
            do {
                const char pc = patternData[p];
                if (in.pos < in.size) {
                    if (in.data[in.pos] != pc) {
                        return false;
                    }
                } else if (in.Peek() != static_cast<unsigned char>(pc)) {
                    return false;
                }
                ++in.pos;
                ++p;
            } while (p < size && ClassOf(patternData[p]) == kLiteral);
            continue;
        }
        const char conversion = p + 1 < size ? patternData[p + 1] : '\0';
        p += 2;
        if (conversion == '%') {
            in.SkipSpace();
            if (in.Peek() != '%') {
                return false;
            }
            ++in.pos;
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
            case 'c': {
                const int c = in.Peek();
                if (target.kind != ScanTarget::Kind::kCharacter || c == kEnd) {
                    return false;
                }
                *static_cast<char*>(target.target) = static_cast<char>(c);
                ++in.pos;
                break;
            }
            default:
                return false;
        }
        ++assigned;
    }
    if (assigned != count) {
        return false;
    }
    if (in.pos == in.size) {
        return true;  // the sentinel " 0" follows at once, and " %d" reads it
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

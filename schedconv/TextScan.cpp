#include "schedconv/TextScan.h"

#include <climits>
#include <cstdint>
#include <cstring>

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
        // Eighteen digits cannot overflow; a longer number is past the cap anyway.
        const char* const data = in.data;
        const std::size_t size = in.size;
        std::size_t pos = in.pos;
        const std::size_t fast = size - pos < 18 ? size : pos + 18;
        do {
            magnitude = magnitude * 10 + (data[pos] - '0');
            ++pos;
        } while (pos < fast && IsDigit(data[pos]));
        if (pos < size && IsDigit(data[pos])) {
            magnitude = kCap;
            do {
                ++pos;
            } while (pos < size && IsDigit(data[pos]));
        }
        in.pos = pos;
        if (magnitude > kCap) {
            magnitude = kCap;
        }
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

// A literal run: straight against the field's characters while they last, a word at a time
// where the field has the bytes; only where the run reaches past the field's end does the
// slower reading of the sentinel take over.
SCHEDCONV_SCAN_INLINE bool MatchLiteral(Input& in, const ScanPattern::Step& step) {
    const std::size_t length = step.length;
    if (in.pos <= in.size && length <= in.size - in.pos) {
        const char* const at = in.data + in.pos;
        const std::size_t room = in.size - in.pos;
        if (length == 1) {
            if (at[0] != step.text[0]) {
                return false;
            }
        } else if (length <= 8 && room >= 8) {
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            if (((word ^ step.head) & step.headMask) != 0) {
                return false;
            }
        } else if (length >= 8 && length <= 16) {
            std::uint64_t first;
            std::uint64_t last;
            std::uint64_t lastExpected;
            std::memcpy(&first, at, 8);
            std::memcpy(&last, at + length - 8, 8);
            std::memcpy(&lastExpected, step.text + length - 8, 8);
            if (first != step.head || last != lastExpected) {
                return false;
            }
        } else {
            for (std::size_t i = 0; i < length; ++i) {
                if (at[i] != step.text[i]) {
                    return false;
                }
            }
        }
        in.pos += length;
        return true;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (in.Peek() != static_cast<unsigned char>(step.text[i])) {
            return false;
        }
        ++in.pos;
    }
    return true;
}

// Runs the steps from where an earlier run left `in` and `assigned`; false as soon as one
// fails.
SCHEDCONV_SCAN_INLINE bool RunSteps(Input& in, std::size_t& assigned,
                                    const ScanPattern::Step* steps, std::size_t stepCount,
                                    const ScanTarget* targets, std::size_t count) {
    using Op = ScanPattern::Step::Op;
    for (std::size_t s = 0; s < stepCount; ++s) {
        const ScanPattern::Step& step = steps[s];
        if (step.skipBlanks) {
            in.SkipSpace();
        }
        switch (step.op) {
            case Op::kBlank:
                continue;
            case Op::kLiteral:
                if (!MatchLiteral(in, step)) {
                    return false;
                }
                continue;
            case Op::kPercent:
                in.SkipSpace();
                if (in.Peek() != '%') {
                    return false;
                }
                ++in.pos;
                continue;
            case Op::kNoMatch:
                return false;
            default:
                break;
        }
        if (assigned == count) {
            return false;  // more conversions than the call site has targets
        }
        const ScanTarget& target = targets[assigned];
        if (step.op == Op::kInteger) {
            if (target.kind != ScanTarget::Kind::kInteger ||
                !ReadInteger(in, *static_cast<int*>(target.target), target.minusWritten)) {
                return false;
            }
        } else if (step.op == Op::kToken) {
            if (target.kind != ScanTarget::Kind::kToken ||
                !ReadToken(in, *static_cast<std::string_view*>(target.target))) {
                return false;
            }
        } else {
            const int c = in.Peek();
            if (target.kind != ScanTarget::Kind::kCharacter || c == kEnd) {
                return false;
            }
            *static_cast<char*>(target.target) = static_cast<char>(c);
            ++in.pos;
        }
        ++assigned;
    }
    return true;
}

}  // namespace

std::size_t ScanPattern::ReadSteps(std::string_view text, std::size_t& offset, Step* steps,
                                   std::size_t room) noexcept {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t p = offset;
    std::size_t count = 0;
    while (p < size && count < room) {
        // A blank run belongs to the step after it, or stands alone at the pattern's end.
        bool blank = false;
        while (p < size && ClassOf(data[p]) == kBlank) {
            blank = true;
            ++p;
        }
        Step& step = steps[count++];
        step = {Step::Op::kBlank, blank, 0, nullptr, 0, 0};
        if (p == size) {
            break;
        }
        if (ClassOf(data[p]) == kLiteral) {
            const std::size_t begin = p;
            while (p < size && ClassOf(data[p]) == kLiteral) {
                ++p;
            }
            step.op = Step::Op::kLiteral;
            step.length = p - begin;
            step.text = data + begin;
            const std::size_t headLength = step.length < 8 ? step.length : 8;
            for (std::size_t i = 0; i < headLength; ++i) {
                // Little or big endian alike: the bytes go where memcpy of the field puts them.
                unsigned char bytes[8] = {};
                std::memcpy(bytes, &step.head, 8);
                bytes[i] = static_cast<unsigned char>(step.text[i]);
                std::memcpy(&step.head, bytes, 8);
                std::memcpy(bytes, &step.headMask, 8);
                bytes[i] = 0xFF;
                std::memcpy(&step.headMask, bytes, 8);
            }
            continue;
        }
        const char conversion = p + 1 < size ? data[p + 1] : '\0';
        p = p + 1 < size ? p + 2 : size;
        switch (conversion) {
            case '%':
                step.op = Step::Op::kPercent;
                break;
            case 'd':
                step.op = Step::Op::kInteger;
                break;
            case 's':
                step.op = Step::Op::kToken;
                break;
            case 'c':
                step.op = Step::Op::kCharacter;
                break;
            default:
                // Nothing after it can match, so there is nothing more to read.
                step.op = Step::Op::kNoMatch;
                p = size;
                break;
        }
        // These skip white space themselves.
        if (step.op != Step::Op::kCharacter && step.op != Step::Op::kNoMatch) {
            step.skipBlanks = false;
        }
    }
    offset = p;
    return count;
}

ScanPattern::ScanPattern(std::string_view pattern) noexcept
    : m_Text(pattern), m_Steps(), m_StepCount(0), m_Rest(0) {
    m_StepCount = ReadSteps(pattern, m_Rest, m_Steps, kRoom);
}

bool MatchField(std::string_view field, const ScanPattern& pattern, const ScanTarget* targets,
                std::size_t count) {
    Input in{field.data(), field.size(), 0};
    std::size_t assigned = 0;
    if (!RunSteps(in, assigned, pattern.Steps(), pattern.StepCount(), targets, count)) {
        return false;
    }
    // A pattern longer than the prepared steps goes on a room's worth at a time.
    const std::string_view text = pattern.Text();
    for (std::size_t offset = pattern.Rest(); offset < text.size();) {
        ScanPattern::Step steps[ScanPattern::kRoom];
        const std::size_t stepCount =
            ScanPattern::ReadSteps(text, offset, steps, ScanPattern::kRoom);
        if (!RunSteps(in, assigned, steps, stepCount, targets, count)) {
            return false;
        }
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

}  // namespace schedconv::text

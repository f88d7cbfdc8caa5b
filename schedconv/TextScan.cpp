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
    const char* const data = in.data;
    const std::size_t size = in.size;
    std::size_t pos = in.pos;
    if (pos >= size) {
        // Past the field only the sentinel's zero can be read; it has no sign.
        if (pos != size + 1) {
            return false;
        }
        in.pos = pos + 1;
        value = 0;
        if (minusWritten != nullptr) {
            *minusWritten = false;
        }
        return true;
    }
    // Within the field a number cannot run on into the sentinel, which starts with a blank.
    bool negative = false;
    if (data[pos] == '+' || data[pos] == '-') {
        negative = data[pos] == '-';
        ++pos;
    }
    if (pos >= size || !IsDigit(data[pos])) {
        return false;
    }
    // Leading zeros add nothing to the value, however many there are.
    while (pos + 1 < size && data[pos] == '0' && IsDigit(data[pos + 1])) {
        ++pos;
    }
    // Magnitudes are capped just past INT_MAX, so INT_MIN stays reachable and nothing wraps.
    // Eighteen digits cannot overflow; a longer number is past the cap anyway.
    constexpr std::int64_t kCap = static_cast<std::int64_t>(INT_MAX) + 1;
    std::int64_t magnitude = data[pos] - '0';
    ++pos;
    const std::size_t fast = size - pos < 17 ? size : pos + 17;
    while (pos < fast && IsDigit(data[pos])) {
        magnitude = magnitude * 10 + (data[pos] - '0');
        ++pos;
    }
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

namespace {

using Plain = ScanPattern::PlainForm;

// The piece that takes what comes next: the last, while it has no conversion.
Plain::Piece* OpenPiece(Plain& plain) {
    if (plain.pieceCount > 0 &&
        plain.pieces[plain.pieceCount - 1].conversion == Plain::Piece::Kind::kNone) {
        return &plain.pieces[plain.pieceCount - 1];
    }
    if (plain.pieceCount == Plain::kRoom) {
        return nullptr;
    }
    Plain::Piece* const piece = &plain.pieces[plain.pieceCount++];
    *piece = {0, static_cast<unsigned char>(plain.literalLength), Plain::Piece::Kind::kNone, 0, 0};
    return piece;
}

// Appends a character to the literal of the open piece.
bool AddPlainCharacter(Plain& plain, char c) {
    Plain::Piece* const last = OpenPiece(plain);
    if (last == nullptr || plain.literalLength == Plain::kLiteralRoom) {
        return false;
    }
    if (last->length < 8) {
        // Little or big endian alike: the byte goes where memcpy of the field puts it.
        unsigned char bytes[8];
        std::memcpy(bytes, &last->head, 8);
        bytes[last->length] = static_cast<unsigned char>(c);
        std::memcpy(&last->head, bytes, 8);
        std::memcpy(bytes, &last->headMask, 8);
        bytes[last->length] = 0xFF;
        std::memcpy(&last->headMask, bytes, 8);
    }
    plain.literals[plain.literalLength++] = c;
    ++last->length;
    return true;
}

Plain ReadPlainForm(std::string_view pattern) {
    Plain plain{};
    plain.signature = Plain::kUnusable;
    bool afterBlank = false;
    for (std::size_t p = 0; p < pattern.size();) {
        const char c = pattern[p];
        if (ClassOf(c) == kBlank) {
            while (p < pattern.size() && ClassOf(pattern[p]) == kBlank) {
                ++p;
            }
            if (!AddPlainCharacter(plain, ' ')) {
                return plain;
            }
            afterBlank = true;
            continue;
        }
        if (ClassOf(c) == kLiteral) {
            if (!AddPlainCharacter(plain, c)) {
                return plain;
            }
            afterBlank = false;
            ++p;
            continue;
        }
        const char conversion = p + 1 < pattern.size() ? pattern[p + 1] : '\0';
        p += 2;
        Plain::Piece::Kind piece;
        ScanTarget::Kind kind;
        if (conversion == 'd') {
            piece = Plain::Piece::Kind::kInteger;
            kind = ScanTarget::Kind::kInteger;
        } else if (conversion == 's') {
            piece = Plain::Piece::Kind::kToken;
            kind = ScanTarget::Kind::kToken;
        } else if (conversion == 'c' && !afterBlank) {
            // After a blank, "%c" would read a further blank the steps skip.
            piece = Plain::Piece::Kind::kCharacter;
            kind = ScanTarget::Kind::kCharacter;
        } else {
            return plain;
        }
        Plain::Piece* const last = OpenPiece(plain);
        if (plain.conversions == Plain::kConversions || last == nullptr) {
            return plain;
        }
        last->conversion = piece;
        plain.kinds[plain.conversions++] = kind;
        afterBlank = false;
    }
    plain.signature = 0;
    for (std::size_t i = 0; i < plain.conversions; ++i) {
        plain.signature |= (static_cast<std::uint32_t>(plain.kinds[i]) + 1) << (8 * i);
    }
    return plain;
}

// A literal piece at `at`, with `room` characters left in the field.
SCHEDCONV_SCAN_INLINE bool SamePlainLiteral(const char* at, std::size_t room, const Plain& plain,
                                            const Plain::Piece& piece) {
    const std::size_t length = piece.length;
    if (room < length) {
        return false;
    }
    if (room >= 8 && length <= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        return ((word ^ piece.head) & piece.headMask) == 0;
    }
    const char* const expected = plain.literals + piece.offset;
    if (length >= 8 && length <= 16) {
        std::uint64_t first;
        std::uint64_t last;
        std::uint64_t lastExpected;
        std::memcpy(&first, at, 8);
        std::memcpy(&last, at + length - 8, 8);
        std::memcpy(&lastExpected, expected + length - 8, 8);
        return first == piece.head && last == lastExpected;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (at[i] != expected[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Reads a field written exactly in the plain form: a blank is one ' ' and the character
// after it none (the next piece needs a character that is not white space), a number is one
// to nine digits with no digit after them, a token a run without white space that ends at
// white space or the field's end, and the field ends where the form does. On such a field
// the steps read the same values and match, so true here means what the steps would give.
// False says nothing: the steps decide.
bool ReadPlain(std::string_view field, const Plain& plain,
               ScanPattern::PlainValues& values) noexcept {
    const char* at = field.data();
    const char* const end = at + field.size();
    std::size_t conversion = 0;
    using Kind = Plain::Piece::Kind;
    for (std::size_t i = 0; i < plain.pieceCount; ++i) {
        const Plain::Piece& piece = plain.pieces[i];
        std::size_t room = static_cast<std::size_t>(end - at);
        if (piece.length != 0) {
            if (!SamePlainLiteral(at, room, plain, piece)) {
                return false;
            }
            at += piece.length;
            room -= piece.length;
        }
        if (piece.conversion == Kind::kInteger) {
            if (room == 0 || !IsDigit(*at)) {
                return false;
            }
            const char* const digitsEnd = room > 9 ? at + 9 : end;
            int value = *at++ - '0';
            while (at != digitsEnd && IsDigit(*at)) {
                value = value * 10 + (*at++ - '0');
            }
            if (at != end && IsDigit(*at)) {
                return false;  // ten digits or more: left to the steps
            }
            values.integers[conversion++] = value;
        } else if (piece.conversion == Kind::kToken) {
            const char* const start = at;
            const char* const stop = room > kTokenCapacity ? at + kTokenCapacity : end;
            while (at != stop && !IsSpace(*at)) {
                ++at;
            }
            if (at == start || (at != end && !IsSpace(*at))) {
                return false;
            }
            values.tokenData[conversion] = start;
            values.tokenSize[conversion++] = static_cast<std::size_t>(at - start);
        } else if (piece.conversion == Kind::kCharacter) {
            if (room == 0) {
                return false;
            }
            values.characters[conversion++] = *at++;
        }
    }
    return at == end;
}

ScanPattern::ScanPattern(std::string_view pattern) noexcept
    : m_Text(pattern), m_Steps(), m_StepCount(0), m_Rest(0), m_Plain(ReadPlainForm(pattern)) {
    m_StepCount = ReadSteps(pattern, m_Rest, m_Steps, kRoom);
}

bool MatchSteps(std::string_view field, const ScanPattern& pattern, const ScanTarget* targets,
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

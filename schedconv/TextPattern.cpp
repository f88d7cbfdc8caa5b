/*
 * Turns a printf-like pattern into pieces once, then uses those pieces both to read a field the
 * way sscanf would and to write arguments the way printf would. A piece is a run of literal
 * characters and the conversion after it, and the last piece is kEnd or kCut. The constructor
 * splits the text with Prepare and then tries to lay out a fixed-width template. ReadOn moves an
 * Input over the field, which behaves as if " 0" followed it. WriteConversions checks no room, so
 * its buffer must already be large enough.
 */
#include "schedconv/TextPattern.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace schedconv::text {
namespace {

// Widths and precisions come from the compiled catalogue; a bound keeps a faulty entry from
// asking for an absurd amount of padding.
constexpr unsigned kMaxWidth = 64;

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Leaves p at the first character that is not a digit. No digits gives 0, so "%.d" has precision
// 0, whereas a conversion without a point keeps -1.
unsigned ReadCount(std::string_view text, std::size_t& p) {
    unsigned value = 0;
    for (; p < text.size() && IsDigit(text[p]); ++p) {
        value = value * 10 + static_cast<unsigned>(text[p] - '0');
        // Clamping after each digit keeps the product from overflowing however long the run is:
        // "999" goes 9, 64, 64. The bound also fits the signed char that holds a precision.
        value = value > kMaxWidth ? kMaxWidth : value;
    }
    return value;
}

// The field as sscanf sees it with the sentinel " 0" appended, which is never materialised.
struct Input {
    // Peek returns characters as 0 to 255, so no byte of the field can be mistaken for this value.
    static constexpr int kEnd = -1;
    const char* data;
    std::size_t size;
    // Below size this is a place in the field; size is the sentinel's blank, size + 1 its zero,
    // and size + 2 means both are used up.
    std::size_t pos;

    int Peek() const {
        if (pos < size) {
            return static_cast<unsigned char>(data[pos]);
        }
        return pos == size ? ' ' : pos == size + 1 ? '0' : kEnd;
    }
    // White space that reaches the field's end takes the sentinel's blank with it, leaving pos at
    // size + 1. Calling it again there changes nothing.
    void SkipSpace() {
        while (pos < size && IsSpace(data[pos])) {
            ++pos;
        }
        if (pos == size) {
            ++pos;  // the sentinel's blank
        }
    }
};

// White space in the literal matches a run of any length, even an empty one; other characters must
// be equal. After a mismatch in.pos stays where matching stopped and is not restored.
bool MatchLiteral(Input& in, const char* literal, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const char c = literal[i];
        if (IsSpace(c)) {
            in.SkipSpace();
        } else if (in.Peek() == static_cast<unsigned char>(c)) {
            ++in.pos;
        } else {
            return false;
        }
    }
    return true;
}

// On failure value and minus are left untouched. The sign is reported separately because "-0"
// gives the value 0, which cannot show it.
bool ReadInteger(Input& in, int& value, bool& minus) {
    in.SkipSpace();
    if (in.pos >= in.size) {
        // Past the field only the sentinel's zero can be read.
        if (in.pos != in.size + 1) {
            // The sentinel's zero serves one conversion only. With "%d %d", the field "7" gives 7
            // and then 0, after which the closing read in ReadOn ends up here and refuses the
            // field.
            return false;
        }
        ++in.pos;
        value = 0;
        minus = false;
        return true;
    }
    // Within the field a number cannot run on into the sentinel, which starts with a blank.
    const char* p = in.data + in.pos;
    const char* const end = in.data + in.size;
    const bool negative = *p == '-';
    p += negative || *p == '+' ? 1 : 0;
    // A sign without a digit is no number; in.pos then still stands at the sign.
    if (p == end || !IsDigit(*p)) {
        return false;
    }
    // Ten digits after the leading zeros cannot overflow; a longer number is past INT_MAX.
    // Capped just past INT_MAX, so that INT_MIN stays reachable.
    constexpr std::uint64_t kCap = std::uint64_t{INT_MAX} + 1;
    // Leading zeros must not use up the ten digits counted below, or "00000000012" would be capped
    // as an eleven-digit number.
    while (p != end && *p == '0') {
        ++p;
    }
    const char* const stop = end - p > 10 ? p + 10 : end;
    std::uint64_t magnitude = 0;
    for (; p != stop && IsDigit(*p); ++p) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    // Any digit left here is at least the eleventh, so the value is out of range. The loop still
    // consumes them all, so that reading resumes after the whole number.
    for (; p != end && IsDigit(*p); ++p) {
        magnitude = kCap;
    }
    magnitude = magnitude > kCap ? kCap : magnitude;
    in.pos = static_cast<std::size_t>(p - in.data);
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // "2147483648" reaches kCap and becomes INT_MAX, while "-2147483648" is INT_MIN exactly;
    // longer numbers end at the same two limits.
    value = signedValue > INT_MAX ? INT_MAX : static_cast<int>(signedValue);
    minus = negative;
    return true;
}

// Within the field the token is a view of the field's own characters, so it must not be used after
// they are gone.
bool ReadToken(Input& in, std::string_view& token) {
    in.SkipSpace();
    if (in.pos >= in.size) {
        if (in.pos != in.size + 1) {
            return false;
        }
        ++in.pos;
        token = "0";  // the sentinel's digit, a token of its own
        return true;
    }
    // Within the field a token ends at white space or the field's end; reading stops one
    // past the buffer's capacity.
    const char* const start = in.data + in.pos;
    // One character past the capacity is enough to prove a token too long. Both token and in.pos
    // are set even then, so only the return value tells of the refusal.
    const char* const stop =
        in.size - in.pos > kTokenCapacity ? start + kTokenCapacity + 1 : in.data + in.size;
    const char* p = start;
    while (p != stop && !IsSpace(*p)) {
        ++p;
    }
    in.pos = static_cast<std::size_t>(p - in.data);
    token = std::string_view(start, static_cast<std::size_t>(p - start));
    return token.size() <= kTokenCapacity;
}

// The decimal digits of a magnitude, ending at `end`; returns the first.
char* WriteDigits(std::uint32_t magnitude, char* end) {
    // Works backwards in pairs: 12345 writes 45, then 23, then the single 1. A magnitude of 0
    // still writes one digit.
    while (magnitude >= 100) {
        end -= 2;
        std::memcpy(end, DigitPair(magnitude % 100), 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        end -= 2;
        std::memcpy(end, DigitPair(magnitude), 2);
    } else {
        *--end = static_cast<char>('0' + magnitude);
    }
    return end;
}

// The number in decimal at `at`; returns its end.
char* WriteInteger(char* at, int value) {
    // Negating as unsigned gives INT_MIN its magnitude of 2147483648, which an int cannot hold.
    const std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    if (value < 0) {
        *at++ = '-';
    }
    std::size_t digits = 1;
    // WriteDigits fills from the end, so the length has to be known first: 1234 passes through
    // 1234, 123 and 12, which makes four digits.
    for (std::uint32_t rest = magnitude; rest >= 10; rest /= 10) {
        ++digits;
    }
    WriteDigits(magnitude, at + digits);
    return at + digits;
}

}  // namespace

Pattern::Pattern(std::string_view text, std::size_t textWidth) noexcept {
    if (Prepare(text)) {
        PrepareTemplate(textWidth);
    } else {
        // Too long for the room: cut at its start.
        m_Count = 1;
        m_Bound = 0;
        m_KindCount = 0;
        m_Pieces[0] = Piece{};
        m_Pieces[0].op = Op::kCut;
    }
    // A template is copied whole.
    m_Bound = std::max(m_Bound, kTemplateRoom);
    // Must come after both branches, since Prepare collects the kinds and the cut case drops those
    // collected before it failed.
    m_KindsKey = KindsKey(Kinds());
}

// Works only if each conversion has a known width: literals are copied and each conversion leaves
// a gap noted in m_Places. "%2.2d:%2.2d" has gaps at 0 and 3 and length 5. A "%d", or a "%s" when
// textWidth is 0, ends the attempt. The length and place count are stored only at kEnd, so a
// partial layout is not recorded.
void Pattern::PrepareTemplate(std::size_t textWidth) noexcept {
    std::size_t length = 0;
    std::size_t places = 0;
    for (const Piece& piece : *this) {
        // Reserving the widest possible gap lets one test cover both the literal and its
        // conversion. It also keeps length within kTemplateRoom, so the subtraction cannot wrap.
        if (std::size_t{piece.length} + std::max<std::size_t>(textWidth, 2) >
            kTemplateRoom - length) {
            return;
        }
        std::memcpy(m_Template + length, m_Literals + piece.offset, piece.length);
        length += piece.length;
        if (piece.op == Op::kEnd) {
            m_TemplateLength = length;
            m_PlaceCount = places;
            return;
        }
        if (piece.conversion == '%') {
            m_Template[length++] = '%';
        } else if (piece.op == Op::kTwoDigits || piece.op == Op::kCharacter ||
                   (piece.op == Op::kText && textWidth != 0)) {
            const std::size_t width = piece.op == Op::kTwoDigits   ? 2
                                      : piece.op == Op::kCharacter ? 1
                                                                   : textWidth;
            m_Places[places++] = Place{static_cast<unsigned char>(length),
                                       static_cast<unsigned char>(width), piece.op};
            length += width;
        } else {
            return;
        }
    }
}

// "at %d:%s" becomes "at " with kInteger, ":" with kText and an empty run with kEnd. False means
// that the literals or the pieces ran out of room; the pieces made so far are then incomplete, and
// the constructor replaces them.
bool Pattern::Prepare(std::string_view text) noexcept {
    std::size_t literals = 0;
    for (std::size_t p = 0; m_Count < kMaxPieces;) {
        Piece& piece = m_Pieces[m_Count++];
        // "%%" stays a conversion, which skips white space when read.
        const std::size_t percent = std::min(text.find('%', p), text.size());
        const std::size_t length = percent - p;
        if (length > kLiteralRoom - literals) {
            return false;
        }
        if (length != 0) {
            std::memcpy(m_Literals + literals, text.data() + p, length);
        }
        piece.offset = static_cast<std::uint16_t>(literals);
        piece.length = static_cast<std::uint16_t>(length);
        piece.blankEnd = length != 0 && IsSpace(text[percent - 1]);
        piece.precision = -1;
        literals += length;
        m_Bound += length;
        p = percent + 1;
        if (percent == text.size()) {
            return true;  // Op::kEnd
        }
        for (; p < text.size(); ++p) {
            const char flag = text[p];
            const unsigned char bit = flag == '-'   ? kLeft
                                      : flag == '+' ? kPlus
                                      : flag == ' ' ? kSpace
                                      : flag == '0' ? kZero
                                                    : 0;
            if (bit == 0) {
                break;
            }
            piece.flags |= bit;
        }
        piece.width = static_cast<unsigned char>(ReadCount(text, p));
        if (p < text.size() && text[p] == '.') {
            ++p;
            piece.precision = static_cast<signed char>(ReadCount(text, p));
        }
        // A pattern such as "50%" ends inside a conversion. Its literal is kept and written, but
        // reading fails at this piece.
        if (p == text.size()) {
            piece.op = Op::kCut;
            return true;
        }
        const char c = text[p++];
        const bool bare = piece.flags == 0 && piece.width == 0 && piece.precision == -1;
        piece.conversion = c;
        // Only the exact spellings get their own case: "%2.2d" is kTwoDigits, but "%2d" and "%02d"
        // are kFormatted.
        piece.op =
            c != 'd' && c != 's' && c != 'c' && c != '%' ? Op::kOther
            : !bare && c == 'd' && piece.flags == 0 && piece.width == 2 && piece.precision == 2
                ? Op::kTwoDigits
            : !bare    ? Op::kFormatted
            : c == 'd' ? Op::kInteger
            : c == 's' ? Op::kText
            : c == 'c' ? Op::kCharacter
                       : Op::kPercent;
        // These are the conversions ReadOn can read into a value, so the kinds list holds no
        // others.
        if (piece.op == Op::kInteger || piece.op == Op::kText || piece.op == Op::kCharacter) {
            m_Kinds[m_KindCount++] = c;
        }
        // A number's sign and ten digits, and its padding.
        m_Bound += 12 + piece.width + (piece.precision > 0 ? piece.precision : 0);
    }
    return false;
}

bool LiteralReads(std::string_view field, std::size_t pos, const char* literal,
                  std::size_t length) noexcept {
    Input in{field.data(), field.size(), pos};
    return MatchLiteral(in, literal, length);
}

// Continues a read in which count values are already in out. With literalRead set, the first
// piece's literal is not matched again, so pos must already be past it. made receives the number
// of values converted, on failure too.
bool ReadOn(const Pattern& pattern, const Pattern::Piece* piece, bool literalRead,
            std::string_view field, std::size_t pos, std::size_t count, std::string_view kinds,
            Scanned* out, std::size_t& made) noexcept {
    using Op = Pattern::Op;
    Input in{field.data(), field.size(), pos};
    if (literalRead && piece->blankEnd) {
        in.SkipSpace();
    }
    bool matched = true;
    const Pattern::Piece* const last = pattern.end();
    for (; piece != last; ++piece, literalRead = false) {
        if (!literalRead && !MatchLiteral(in, pattern.Literals() + piece->offset, piece->length)) {
            matched = false;
            break;
        }
        Scanned* const value = out + count;
        // Every conversion before this one was of its kind in `kinds`.
        const bool converts = count < kinds.size() && kinds[count] == piece->conversion;
        switch (piece->op) {
            case Op::kEnd:
                break;
            case Op::kPercent:
                in.SkipSpace();
                matched = in.Peek() == '%';
                ++in.pos;
                break;
            case Op::kInteger:
                matched = converts && ReadInteger(in, value->number, value->minus);
                break;
            case Op::kText:
                matched = converts && ReadToken(in, value->token);
                break;
            case Op::kCharacter:
                // Unlike the other conversions this one skips no white space, so at the field's
                // end it reads the sentinel's blank.
                matched = converts && in.Peek() != Input::kEnd;
                if (matched) {
                    value->character = static_cast<char>(in.Peek());
                    ++in.pos;
                }
                break;
            default:
                // sscanf gives no meaning to the flags, widths and precisions of output.
                matched = false;
                break;
        }
        if (!matched || piece->op == Op::kEnd) {
            break;
        }
        count += piece->op != Op::kPercent ? 1 : 0;
    }
    made = count;
    if (!matched || count != kinds.size()) {
        return false;
    }
    // At the field's end the sentinel " 0" follows, which " %d" reads.
    int sentinel = 0;
    bool minus = false;
    // A position of size + 1 means trailing white space took the blank, and the zero is still
    // there to read. Leftover text such as the "x" of "5x" fails.
    return in.pos == in.size || ReadInteger(in, sentinel, minus);
}

namespace {

// A conversion with flags, a width or a precision, as printf writes it.
char* WriteFormatted(char* at, const Pattern::Piece& piece, const Arg& arg) {
    const char conversion = piece.conversion;
    const bool hasPrecision = piece.precision >= 0;
    const std::size_t precision = hasPrecision ? static_cast<std::size_t>(piece.precision) : 0;
    // The conversion's body, and the sign and zeros before it.
    char digits[16];
    const char* body = digits;
    std::size_t bodyLength = 1;
    char sign = '\0';
    std::size_t zeros = 0;
    if (conversion == 'd' && arg.kind == Arg::Kind::kInteger) {
        const int value = arg.integer;
        const std::uint32_t magnitude =
            value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
        char* const digitsEnd = digits + sizeof digits;
        // printf writes no digit for zero at precision 0.
        body = magnitude == 0 && hasPrecision && precision == 0 ? digitsEnd
                                                                : WriteDigits(magnitude, digitsEnd);
        bodyLength = static_cast<std::size_t>(digitsEnd - body);
        sign = value < 0                         ? '-'
               : (piece.flags & Pattern::kPlus)  ? '+'
               : (piece.flags & Pattern::kSpace) ? ' '
                                                 : '\0';
        const std::size_t signAndDigits = (sign != '\0' ? 1 : 0) + bodyLength;
        // A precision overrides the zero flag, as in printf: "%5.3d" writes 7 as two blanks and
        // "007". Without one, "%+05d" writes 42 as "+0042", the sign counting towards the width.
        if (hasPrecision) {
            zeros = precision > bodyLength ? precision - bodyLength : 0;
        } else if ((piece.flags & (Pattern::kZero | Pattern::kLeft)) == Pattern::kZero) {
            zeros = piece.width > signAndDigits ? piece.width - signAndDigits : 0;
        }
    } else if (conversion == 's' && arg.kind == Arg::Kind::kText) {
        body = arg.text.data();
        bodyLength = hasPrecision && precision < arg.text.size() ? precision : arg.text.size();
    } else if (conversion == 'c' && arg.kind == Arg::Kind::kCharacter) {
        digits[0] = static_cast<char>(arg.integer);
    } else {
        return at;
    }
    const std::size_t length = (sign != '\0' ? 1 : 0) + zeros + bodyLength;
    const std::size_t padding = piece.width > length ? piece.width - length : 0;
    const bool left = (piece.flags & Pattern::kLeft) != 0;
    for (std::size_t i = 0; !left && i < padding; ++i) {
        *at++ = ' ';
    }
    if (sign != '\0') {
        *at++ = sign;
    }
    for (std::size_t i = 0; i < zeros; ++i) {
        *at++ = '0';
    }
    CopyBytes(at, body, bodyLength);
    at += bodyLength;
    for (std::size_t i = 0; left && i < padding; ++i) {
        *at++ = ' ';
    }
    return at;
}

}  // namespace

// Arguments are taken in order, one for each conversion except a percent sign, and one of the
// wrong kind is used up although it writes nothing.
char* WriteConversions(const Pattern& pattern, const Arg* args, std::size_t count,
                       char* at) noexcept {
    const char* const literals = pattern.Literals();
    const Arg* arg = args;
    const Arg* const argsEnd = args + count;
    using Op = Pattern::Op;
    using Kind = Arg::Kind;
    for (const Pattern::Piece& piece : pattern) {
        CopyBytes(at, literals + piece.offset, piece.length);
        at += piece.length;
        const Op op = piece.op;
        if (op == Op::kEnd || op == Op::kCut) {
            break;
        }
        if (piece.conversion == '%') {
            *at++ = '%';  // with or without flags
            continue;
        }
        // When the arguments run out, the loop goes on so that the remaining literals are still
        // written.
        if (arg == argsEnd) {
            continue;
        }
        const Arg& value = *arg++;
        switch (op) {
            case Op::kInteger:
                at = value.kind == Kind::kInteger ? WriteInteger(at, value.integer) : at;
                break;
            case Op::kText:
                if (value.kind == Kind::kText) {
                    CopyBytes(at, value.text.data(), value.text.size());
                    at += value.text.size();
                }
                break;
            // The byte is stored before the kind is checked, but the end moves only for a
            // character. The room Prepare counts for each conversion covers that byte.
            case Op::kCharacter:
                *at = static_cast<char>(value.integer);
                at += value.kind == Kind::kCharacter ? 1 : 0;
                break;
            default:
                // "%2.2d" is written here as well: 5 gives "05", and 123 keeps its three digits.
                // An unknown conversion letter writes nothing.
                at = WriteFormatted(at, piece, value);
                break;
        }
    }
    return at;
}

}  // namespace schedconv::text

// Schedule text patterns: a catalogue entry split once into literal runs and conversions, which
// reading and writing both walk. Independent of the host's C locale.
//
// Reading has sscanf's semantics: a blank matches any run of white space, none included; other
// literal characters match exactly; "%d" skips white space, then reads an optional sign and at
// least one digit, saturating a value beyond 32 bits; "%s" skips white space, then reads the
// longest run without white space, refusing one beyond kTokenCapacity; "%c" reads the next
// character; "%%" skips white space, then matches '%'. Any other conversion does not match.
//
// Writing has printf's semantics for "%d", "%s" and "%c" with the flags "-+ 0", a width and a
// precision, and for "%%". A conversion whose argument is missing or of another kind, or that
// is none of these, writes nothing.
#ifndef SCHEDCONV_SCHEDCONV_TEXTPATTERN_H
#define SCHEDCONV_SCHEDCONV_TEXTPATTERN_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// For the functions of the parser's every step, which the compiler may stop inlining into a
// large caller: called, they cost a parse 4 to 10 % more.
#if defined(__GNUC__)
#define SCHEDCONV_TEXT_INLINE inline __attribute__((always_inline))
#else
#define SCHEDCONV_TEXT_INLINE inline
#endif

namespace schedconv::text {

// The longest token a "%s" reads: the parser's token buffer.
constexpr std::size_t kTokenCapacity = 1024;

// White space as the "C" locale has it: blank, \t, \n, \v, \f, \r. By table: one load and one
// test in the loops over a field, where two comparisons cost a parse 3 % more.
struct SpaceTable {
    bool of[256];
};
constexpr SpaceTable MakeSpaceTable() {
    SpaceTable table{};
    for (unsigned c = 0; c < 256; ++c) {
        table.of[c] = c == ' ' || (c >= '\t' && c <= '\r');
    }
    return table;
}
inline constexpr SpaceTable kSpaces = MakeSpaceTable();
constexpr bool IsSpace(char c) {
    return kSpaces.of[static_cast<unsigned char>(c)];
}

// The text without white space at either end.
inline std::string_view Trim(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && IsSpace(*begin)) {
        ++begin;
    }
    while (end != begin && IsSpace(end[-1])) {
        --end;
    }
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

// Schedule texts are made of pieces of a few bytes, which two loads of a fixed size move or
// compare for a fraction of a call to memcpy or memcmp: 5 to 10 % of a parse or a render.
// The first and the last sizeof(T) of n bytes, n from sizeof(T) to twice that: together,
// perhaps overlapping, they hold all n.
template <typename T>
struct Ends {
    T first;
    T last;
};
template <typename T>
inline Ends<T> LoadEnds(const char* from, std::size_t n) {
    Ends<T> ends;
    std::memcpy(&ends.first, from, sizeof(T));
    std::memcpy(&ends.last, from + n - sizeof(T), sizeof(T));
    return ends;
}
template <typename T>
inline void CopyEnds(char* to, const char* from, std::size_t n) {
    const Ends<T> ends = LoadEnds<T>(from, n);
    std::memcpy(to, &ends.first, sizeof(T));
    std::memcpy(to + n - sizeof(T), &ends.last, sizeof(T));
}
template <typename T>
inline bool SameEnds(const char* a, const char* b, std::size_t n) {
    const Ends<T> x = LoadEnds<T>(a, n);
    const Ends<T> y = LoadEnds<T>(b, n);
    return x.first == y.first && x.last == y.last;
}

inline void CopyBytes(char* to, const char* from, std::size_t n) {
    if (n > 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        CopyEnds<std::uint64_t>(to, from, n);
    } else if (n >= 4) {
        CopyEnds<std::uint32_t>(to, from, n);
    } else if (n >= 2) {
        CopyEnds<std::uint16_t>(to, from, n);
    } else if (n == 1) {
        *to = *from;
    }
}

// Whether `n` bytes at `a` and at `b` are the same.
// The shortest first: most of a pattern's runs are of one to three bytes.
SCHEDCONV_TEXT_INLINE bool SameBytes(const char* a, const char* b, std::size_t n) {
    if (n < 4) {
        if (n >= 2) {
            return SameEnds<std::uint16_t>(a, b, n);
        }
        return n == 0 || *a == *b;
    }
    if (n < 8) {
        return SameEnds<std::uint32_t>(a, b, n);
    }
    if (n <= 16) {
        return SameEnds<std::uint64_t>(a, b, n);
    }
    return std::memcmp(a, b, n) == 0;
}

class Pattern {
public:
    // What a conversion does, decided once from its text.
    enum class Op : unsigned char {
        kEnd,        // none: the pattern's last literal run
        kCut,        // the pattern ends inside a conversion
        kPercent,    // "%%"
        kInteger,    // "%d"
        kTwoDigits,  // "%2.2d", the catalogue's two-digit field
        kText,       // "%s"
        kCharacter,  // "%c"
        kFormatted,  // "%d", "%s", "%c" or "%%" with flags, a width or a precision
        kOther,      // any other conversion
    };
    // A run of literal characters, then one conversion.
    struct Piece {
        std::uint16_t offset;  // the run, within Literals()
        std::uint16_t length;
        Op op;
        char conversion;  // the conversion's character
        bool blankEnd;    // the run ends in white space
        unsigned char flags;
        unsigned char width;
        signed char precision;  // -1 for none
    };
    enum : unsigned char { kLeft = 1, kPlus = 2, kSpace = 4, kZero = 8 };
    // Room for every catalogue entry; a longer pattern reads nothing and writes nothing.
    static constexpr std::size_t kMaxPieces = 16;
    static constexpr std::size_t kLiteralRoom = 256;

    // `textWidth`, when not 0, is the width of the texts the pattern is mostly given: its
    // template then has their places too.
    explicit Pattern(std::string_view text, std::size_t textWidth = 0) noexcept;

    const char* Literals() const { return m_Literals; }
    const Piece* begin() const { return m_Pieces; }
    const Piece* end() const { return m_Pieces + m_Count; }
    // The room writing the pattern takes, its texts' characters not counted: what it writes
    // at most, and what it may write past the text's end.
    std::size_t Bound() const { return m_Bound; }
    // The conversions that read a value, in order: 'd', 's' or 'c' each.
    std::string_view Kinds() const { return std::string_view(m_Kinds, m_KindCount); }
    // The kinds as one number, the same for the same kinds of up to seven conversions, and
    // kManyKinds for more.
    static constexpr std::uint64_t kManyKinds = ~std::uint64_t{0};
    static constexpr std::uint64_t KindsKey(std::string_view kinds) {
        if (kinds.size() > 7) {
            return kManyKinds;
        }
        std::uint64_t key = 0;
        for (const char c : kinds) {
            key = key << 8 | static_cast<unsigned char>(c);
        }
        return key << 8 | kinds.size();
    }
    std::uint64_t KindsKey() const { return m_KindsKey; }

    // When every conversion writes a fixed width for a valid record's values ("%2.2d" for 0
    // to 99, "%c", "%%", "%s" given texts of textWidth): the text with those places open,
    // readable kTemplateRoom characters far, and the places in argument order; otherwise an
    // empty text.
    static constexpr std::size_t kTemplateRoom = 32;
    struct Place {
        unsigned char offset;
        unsigned char width;
        Op op;  // Op::kTwoDigits, Op::kCharacter or Op::kText
    };
    std::string_view Template() const { return std::string_view(m_Template, m_TemplateLength); }
    const Place* Places() const { return m_Places; }
    std::size_t PlaceCount() const { return m_PlaceCount; }

private:
    bool Prepare(std::string_view text) noexcept;
    void PrepareTemplate(std::size_t textWidth) noexcept;

    std::size_t m_Count = 0;
    std::size_t m_Bound = 0;
    std::size_t m_KindCount = 0;
    std::uint64_t m_KindsKey = kManyKinds;
    char m_Kinds[kMaxPieces] = {};
    Piece m_Pieces[kMaxPieces] = {};
    char m_Literals[kLiteralRoom] = {};
    std::size_t m_TemplateLength = 0;  // 0: no template
    std::size_t m_PlaceCount = 0;
    Place m_Places[kMaxPieces] = {};
    char m_Template[kTemplateRoom] = {};
};

// What one conversion read.
struct Scanned {
    int number;              // "%d"
    bool minus;              // "%d": the number was written with a minus
    char character;          // "%c"
    std::string_view token;  // "%s": a view into the field
};

// The general reading, where Scan's shortcut stops: from `piece` on, at `pos` of the field,
// after `count` conversions; the piece's run already matched when `literalRead`.
bool ReadOn(const Pattern& pattern, const Pattern::Piece* piece, bool literalRead,
            std::string_view field, std::size_t pos, std::size_t count, std::string_view kinds,
            Scanned* out, std::size_t& made) noexcept;

// Whether the general reading matches the literal run at `pos` of the field (followed by the
// sentinel): where it does not, the general reading of the pattern stops there.
bool LiteralReads(std::string_view field, std::size_t pos, const char* literal,
                  std::size_t length) noexcept;

// Reads `field` followed by " 0" with the pattern followed by " %d", as sscanf would: true when
// the pattern's conversions, which must be of `kinds` ("d", "s" or "c" each) in order, and the
// trailing number were all read. `made` counts the conversions read into `out`, on failure too.
SCHEDCONV_TEXT_INLINE bool Scan(const Pattern& pattern, std::string_view field,
                                std::string_view kinds, Scanned* out, std::size_t& made) noexcept {
    using Op = Pattern::Op;
    std::size_t count = 0;
    const Pattern::Piece* piece = pattern.begin();
    const char* const literals = pattern.Literals();
    const char* p = field.data();
    const char* const end = p + field.size();
    bool literalRead = false;
    // A pattern whose conversions are not those the caller takes is the general reading's.
    // Compared as one number, which the compiler works out for the caller's kinds: 6 % of a
    // parse less than a test of each conversion's kind.
    const std::uint64_t kindsKey = Pattern::KindsKey(kinds);
    if (kindsKey == Pattern::kManyKinds || pattern.KindsKey() != kindsKey) {
        return ReadOn(pattern, piece, false, field, 0, 0, kinds, out, made);
    }
    // Most fields come as the renderer writes them: read exactly, they need no white-space or
    // sentinel rules, which makes a parse 40 % cheaper. Where this stops, the general reading
    // goes on from the same piece, so no field is read twice.
    for (;; ++piece) {  // up to the pattern's last piece, Op::kEnd or Op::kCut
        const std::size_t length = piece->length;
        const std::size_t room = static_cast<std::size_t>(end - p);
        const char* const literal = literals + piece->offset;
        if (length != 0 && (room < length || !SameBytes(p, literal, length))) {
            // Where the general reading fails at this run too, it would fail with the
            // conversions made so far: said here, that spares a shape of the field that is
            // tried before the one it has ("Every 2 hour(s)" against minutes) the general
            // reading, 15 % of its parse.
            if (!LiteralReads(field, static_cast<std::size_t>(p - field.data()), literal, length)) {
                made = count;
                return false;
            }
            break;
        }
        p += length;
        literalRead = true;
        // Each conversion is of the caller's kind, as checked above; white space before a
        // value is the general reading's.
        const Op op = piece->op;
        Scanned* const value = out + count;
        if (op == Op::kInteger) {
            const std::size_t left = static_cast<std::size_t>(end - p);
            const unsigned first = left != 0 ? static_cast<unsigned char>(*p) - unsigned{'0'} : 10;
            const unsigned second =
                left >= 2 ? static_cast<unsigned char>(p[1]) - unsigned{'0'} : 10;
            // Two digits and no third, as the renderer writes hours and minutes, read at once:
            // 3 % of a parse less than the loop below.
            if (first <= 9 && second <= 9 &&
                (left == 2 || static_cast<unsigned char>(p[2]) - unsigned{'0'} > 9)) {
                value->number = static_cast<int>(first * 10 + second);
                value->minus = false;
                p += 2;
                literalRead = false;
                ++count;
                continue;
            }
            // Nine digits at most: a longer number saturates, which is the general reading's.
            unsigned number = first;
            if (number > 9) {
                // Neither white space, a sign, a digit nor the field's end (where the
                // sentinel's number follows): the general reading fails here too.
                if (p != end && !IsSpace(*p) && *p != '+' && *p != '-') {
                    made = count;
                    return false;
                }
                break;
            }
            const char* const stop = end - p > 9 ? p + 9 : end;
            const char* q = p + 1;
            for (unsigned digit;
                 q != stop && (digit = static_cast<unsigned char>(*q) - unsigned{'0'}) <= 9; ++q) {
                number = number * 10 + digit;
            }
            if (q != end && static_cast<unsigned char>(*q) - unsigned{'0'} <= 9) {
                break;
            }
            value->number = static_cast<int>(number);
            value->minus = false;
            p = q;
        } else if (op == Op::kText) {
            if (p == end || IsSpace(*p)) {
                break;
            }
            const std::size_t left = static_cast<std::size_t>(end - p);
            const char* const stop = left > kTokenCapacity ? p + kTokenCapacity + 1 : end;
            const char* q = p + 1;
            while (q != stop && !IsSpace(*q)) {
                ++q;
            }
            if (static_cast<std::size_t>(q - p) > kTokenCapacity) {
                break;
            }
            value->token = std::string_view(p, static_cast<std::size_t>(q - p));
            p = q;
        } else if (op == Op::kCharacter) {
            if (p == end || IsSpace(*p)) {
                break;
            }
            value->character = *p++;
        } else {
            if (op == Op::kEnd && p == end) {
                made = count;
                return true;
            }
            break;
        }
        literalRead = false;
        ++count;
    }
    return ReadOn(pattern, piece, literalRead, field, static_cast<std::size_t>(p - field.data()),
                  count, kinds, out, made);
}

// Reads the field that starts at `from` as Scan reads it when the field is exactly as the
// renderer writes it, its end found on the way: the field is taken to end at `textEnd` or at
// the first `delimiter` (a byte value; any other, such as 256, for none), which `stops` must
// hold besides white space. Returns the field's end when the pattern's literal runs matched
// byte for byte, each number was of one to nine digits, each token and character held none of
// `stops`, and the field ends in no white space. There Scan, given the field from `from` to
// that end, reads the same values and succeeds, provided no literal run of the pattern holds
// the delimiter and the delimiter is neither white space nor a digit, which the caller makes
// sure of. Returns nullptr anywhere else, where only Scan of the split field tells.
// `kTerminated` says that the byte at `textEnd` is readable and no digit, a C string's
// terminator, so that numbers are read without a test of the end.
template <bool kTerminated>
inline const char* ScanWritten(const Pattern& pattern, const char* from, const char* textEnd,
                               const SpaceTable& stops, unsigned delimiter, std::string_view kinds,
                               Scanned* out) noexcept {
    using Op = Pattern::Op;
    const std::uint64_t kindsKey = Pattern::KindsKey(kinds);
    if (kindsKey == Pattern::kManyKinds || pattern.KindsKey() != kindsKey) {
        return nullptr;
    }
    const char* const literals = pattern.Literals();
    const char* p = from;
    for (const Pattern::Piece* piece = pattern.begin();; ++piece) {
        const std::size_t length = piece->length;
        if (length != 0) {
            if (static_cast<std::size_t>(textEnd - p) < length ||
                !SameBytes(p, literals + piece->offset, length)) {
                return nullptr;
            }
            p += length;
        }
        const Op op = piece->op;
        if (op == Op::kInteger) {
            // Where the byte at textEnd is known to be no digit, digits are tested up to it
            // without a test of the end: 5 % of a parse.
            const auto digitAt = [textEnd](const char* at) {
                return kTerminated || at != textEnd
                           ? static_cast<unsigned char>(*at) - unsigned{'0'}
                           : unsigned{10};
            };
            const unsigned first = digitAt(p);
            if (first > 9) {
                return nullptr;
            }
            const unsigned second = digitAt(p + 1);
            if (second > 9) {
                out->number = static_cast<int>(first);
                ++p;
            } else if (digitAt(p + 2) > 9) {
                out->number = static_cast<int>(first * 10 + second);
                p += 2;
            } else {
                unsigned number = first * 10 + second;
                const char* q = p + 2;
                for (unsigned digit; (digit = digitAt(q)) <= 9; ++q) {
                    // A tenth digit: the number may be past int, which the general reading
                    // saturates.
                    if (q - p == 9) {
                        return nullptr;
                    }
                    number = number * 10 + digit;
                }
                out->number = static_cast<int>(number);
                p = q;
            }
            out->minus = false;
        } else if (op == Op::kText) {
            const std::size_t left = static_cast<std::size_t>(textEnd - p);
            const char* const stop = left > kTokenCapacity ? p + kTokenCapacity + 1 : textEnd;
            const char* q = p;
            while (q != stop && !stops.of[static_cast<unsigned char>(*q)]) {
                ++q;
            }
            if (q == p || static_cast<std::size_t>(q - p) > kTokenCapacity) {
                return nullptr;
            }
            out->token = std::string_view(p, static_cast<std::size_t>(q - p));
            p = q;
        } else if (op == Op::kCharacter) {
            if (p == textEnd || stops.of[static_cast<unsigned char>(*p)]) {
                return nullptr;
            }
            out->character = *p++;
        } else if (op == Op::kEnd && p != from && !IsSpace(p[-1]) &&
                   (p == textEnd || static_cast<unsigned char>(*p) == delimiter)) {
            return p;
        } else {
            return nullptr;
        }
        ++out;
    }
}

// Whether a literal run of the pattern holds `c`.
inline bool LiteralsHold(const Pattern& pattern, char c) noexcept {
    for (const Pattern::Piece& piece : pattern) {
        const char* const run = pattern.Literals() + piece.offset;
        if (piece.length != 0 && std::memchr(run, c, piece.length) != nullptr) {
            return true;
        }
    }
    return false;
}

// One argument of a conversion being written.
struct Arg {
    enum class Kind { kInteger, kCharacter, kText };
    Kind kind;
    int integer;
    std::string_view text;

    static Arg Integer(int value) { return {Kind::kInteger, value, {}}; }
    static Arg Character(char value) { return {Kind::kCharacter, value, {}}; }
    static Arg Text(std::string_view value) { return {Kind::kText, 0, value}; }
};

// The two digits of 0 to 99: writing them by division costs a render 15 to 20 % more.
inline const char* DigitPair(unsigned value) noexcept {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    return kPairs + 2 * static_cast<std::size_t>(value);
}

// Write without its shortcut.
char* WriteConversions(const Pattern& pattern, const Arg* args, std::size_t count,
                       char* at) noexcept;

// Writes the pattern with `args` at `at`, which has room for the pattern's Bound() and the
// arguments' texts; returns the text's end.
inline char* Write(const Pattern& pattern, const Arg* args, std::size_t count, char* at) noexcept {
    // Most of the renderer's patterns have fixed-width fields: a template copied whole with the
    // values put in place writes them in 40 % fewer instructions than the general writer.
    const std::string_view text = pattern.Template();
    if (!text.empty() && count == pattern.PlaceCount()) {
        // Written whole, past the text's end too; the text counts only once every value fits.
        char* const to = at;
        std::memcpy(to, text.data(), Pattern::kTemplateRoom);
        const Pattern::Place* const place = pattern.Places();
        std::size_t i = 0;
        for (; i < count; ++i) {
            const Arg& value = args[i];
            if (place[i].op == Pattern::Op::kTwoDigits) {
                if (value.kind != Arg::Kind::kInteger ||
                    static_cast<unsigned>(value.integer) > 99) {
                    break;
                }
                std::memcpy(to + place[i].offset, DigitPair(static_cast<unsigned>(value.integer)),
                            2);
            } else if (place[i].op == Pattern::Op::kText) {
                if (value.kind != Arg::Kind::kText || value.text.size() != place[i].width) {
                    break;
                }
                CopyBytes(to + place[i].offset, value.text.data(), place[i].width);
            } else if (value.kind == Arg::Kind::kCharacter) {
                to[place[i].offset] = static_cast<char>(value.integer);
            } else {
                break;
            }
        }
        if (i == count) {
            return to + text.size();
        }
    }
    return WriteConversions(pattern, args, count, at);
}
template <std::size_t N>
char* Write(const Pattern& pattern, const Arg (&args)[N], char* at) noexcept {
    return Write(pattern, args, N, at);
}

// Writes `text` at `at`; returns its end.
inline char* Append(std::string_view text, char* at) noexcept {
    CopyBytes(at, text.data(), text.size());
    return at + text.size();
}

}  // namespace schedconv::text

#endif  // SCHEDCONV_SCHEDCONV_TEXTPATTERN_H

/*
 * Reads JSON text in one forward pass and gives back a tree of JsonValue, or nothing when a byte
 * is out of place. ParseJson hands the text to a Reader, whose Document reads one value between
 * white space and then requires the end. Value picks the reading method by the next byte, and
 * Array and Object call Value again for what they hold. The methods share the position m_At: each
 * moves it past what it accepts, and a false from one of them ends the whole parse, so the
 * position is not restored after a failure.
 */
#include "JsonCheck.h"

#include <stdexcept>

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : m_Text(text) {}

    bool Document(JsonValue& value) {
        SkipSpace();
        if (!Value(value, 0)) {
            return false;
        }
        SkipSpace();
        return m_At == m_Text.size();
    }

private:
    // Bounds the recursion of Value, Array and Object. The outermost value has depth 0, so 65
    // nested empty arrays are read and a 66th, at depth 65, is refused.
    static constexpr int kMaxDepth = 64;

    bool AtEnd() const { return m_At >= m_Text.size(); }
    // The end of the text reads as a NUL. No JSON token begins with one, so the callers'
    // comparisons fail there without a check of their own.
    char Peek() const { return AtEnd() ? '\0' : m_Text[m_At]; }

    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
            ++m_At;
        }
    }

    // Takes the word only when it stands in full at the position; a text that ends early compares
    // unequal. What follows is left to the caller: "trueish" passes here and is refused at the
    // "i".
    bool Literal(const char* word) {
        const std::string expected(word);
        if (m_Text.compare(m_At, expected.size(), expected) != 0) {
            return false;
        }
        m_At += expected.size();
        return true;
    }

    // Expects white space to be skipped already and `value` to be fresh: "false" sets just the
    // type and relies on the default of the boolean. At the end of the text Peek gives NUL, which
    // falls through to Number and is refused.
    bool Value(JsonValue& value, int depth) {
        if (depth > kMaxDepth) {
            return false;
        }
        switch (Peek()) {
            case '{':
                return Object(value, depth);
            case '[':
                return Array(value, depth);
            case '"':
                value.type = JsonValue::Type::kString;
                return String(value.text);
            case 't':
                value.type = JsonValue::Type::kBool;
                value.boolean = true;
                return Literal("true");
            case 'f':
                value.type = JsonValue::Type::kBool;
                return Literal("false");
            case 'n':
                value.type = JsonValue::Type::kNull;
                return Literal("null");
            default:
                return Number(value);
        }
    }

    // Integers only: the tool writes no fractions.
    bool Number(JsonValue& value) {
        const std::size_t start = m_At;
        if (Peek() == '-') {
            ++m_At;
        }
        // A leading zero stands alone: for "012" the reading stops after "0", and the caller then
        // refuses the "1". "1.5" likewise stops at the point and fails in the caller.
        if (Peek() == '0') {
            ++m_At;
        } else if (Peek() >= '1' && Peek() <= '9') {
            while (Peek() >= '0' && Peek() <= '9') {
                ++m_At;
            }
        } else {
            return false;
        }
        value.type = JsonValue::Type::kNumber;
        value.number = std::stoll(m_Text.substr(start, m_At - start));
        return true;
    }

    // Reads four hex digits, the highest first, shifting four bits for each: "00e9" gives 0xE9.
    // The position moves before the digit is checked, which does no harm since a failure ends the
    // parse.
    bool Hex4(unsigned& code) {
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = Peek();
            ++m_At;
            code <<= 4;
            if (c >= '0' && c <= '9') {
                code |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
        }
        return true;
    }

    // Splits the code into groups of six bits, the last group in the last byte. U+20AC takes three
    // bytes: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, which is E2 82 AC. The caller has already
    // refused lone surrogates.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // A raw UTF-8 sequence of two to four bytes, well formed.
    bool Utf8(std::string& out) {
        const auto lead = static_cast<unsigned char>(Peek());
        // The first byte tells the length. C0, C1 and F5 upwards never occur in UTF-8, and 80 to
        // BF cannot begin a sequence, so they get length 0 and are refused.
        std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 0;
        // Must come before the loop, which indexes the text without asking for the end.
        if (length == 0 || m_Text.size() - m_At < length) {
            return false;
        }
        unsigned code = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (std::size_t i = 1; i < length; ++i) {
            const auto c = static_cast<unsigned char>(m_Text[m_At + i]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (c & 0x3F);
        }
        const unsigned smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        // Refuses codes written longer than needed, surrogates, and codes past the last one of
        // Unicode. E0 80 AF decodes to 0x2F, below the 0x800 that three bytes must reach.
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        out.append(m_Text, m_At, length);
        m_At += length;
        return true;
    }

    // The caller has seen the opening quote. Returns true just past the closing quote; a text that
    // ends before it is refused, as is a raw control character.
    bool String(std::string& out) {
        ++m_At;  // the opening quote
        out.clear();
        while (!AtEnd()) {
            const auto c = static_cast<unsigned char>(Peek());
            if (c == '"') {
                ++m_At;
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c >= 0x80) {
                if (!Utf8(out)) {
                    return false;
                }
                continue;
            }
            ++m_At;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            const char escape = Peek();
            ++m_At;
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                    out += escape;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned code = 0;
                    if (!Hex4(code)) {
                        return false;
                    }
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        unsigned low = 0;
                        if (!Literal("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                            return false;
                        }
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        return false;
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    // The empty array is settled before the loop, so inside it each round needs a value. That is
    // what refuses "[1,]": after the comma Value meets "]" and fails.
    bool Array(JsonValue& value, int depth) {
        value.type = JsonValue::Type::kArray;
        ++m_At;
        SkipSpace();
        if (Peek() == ']') {
            ++m_At;
            return true;
        }
        for (;;) {
            JsonValue item;
            SkipSpace();
            if (!Value(item, depth + 1)) {
                return false;
            }
            value.items.push_back(std::move(item));
            SkipSpace();
            if (Peek() == ']') {
                ++m_At;
                return true;
            }
            if (Peek() != ',') {
                return false;
            }
            ++m_At;
        }
    }

    // Works as Array does, with a quoted name and a colon before each value; "{,}" and a comma
    // before the closing brace fail because a name must begin with a quote.
    bool Object(JsonValue& value, int depth) {
        value.type = JsonValue::Type::kObject;
        ++m_At;
        SkipSpace();
        if (Peek() == '}') {
            ++m_At;
            return true;
        }
        for (;;) {
            SkipSpace();
            std::string name;
            if (Peek() != '"' || !String(name)) {
                return false;
            }
            SkipSpace();
            if (Peek() != ':') {
                return false;
            }
            ++m_At;
            SkipSpace();
            JsonValue member;
            if (!Value(member, depth + 1)) {
                return false;
            }
            // A name given twice is refused: readers disagree on which one wins.
            if (!value.members.emplace(name, std::move(member)).second) {
                return false;
            }
            SkipSpace();
            if (Peek() == '}') {
                ++m_At;
                return true;
            }
            if (Peek() != ',') {
                return false;
            }
            ++m_At;
        }
    }

    // A reference, not a copy: the text must outlive the Reader.
    const std::string& m_Text;
    std::size_t m_At = 0;
};

}  // namespace

// Throws for a value that is not an object as well as for a missing name. The reference points
// into this value and is good for as long as the value lives and keeps the member.
const JsonValue& JsonValue::operator[](const std::string& name) const {
    const auto found = members.find(name);
    if (type != Type::kObject || found == members.end()) {
        throw std::out_of_range("no JSON member " + name);
    }
    return found->second;
}

// On failure the partly filled value is dropped, so a caller never sees half a tree.
std::optional<JsonValue> ParseJson(const std::string& text) {
    JsonValue value;
    Reader reader(text);
    if (!reader.Document(value)) {
        return std::nullopt;
    }
    return value;
}

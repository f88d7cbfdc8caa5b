/*
 * Recognises and decodes multi-byte UTF-8 in place. The length function takes a length and a
 * smallest code point from the lead byte, confirms the bytes after it, then has the decoder
 * compute the value and rejects what the byte pattern alone lets through. The decoder checks
 * nothing itself, so its length must be one the first function returned.
 */
#include "views/Utf8.h"

namespace schedconv::tool {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // The subtraction needs `at` to lie within the text, as does the read of the lead byte.
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) {
            return 0;
        }
    }
    const unsigned code = Utf8CodePoint(text, at, length);
    // E0 80 80 has the right pattern but decodes to 0, below 0x800; ED A0 80 decodes to the
    // surrogate 0xD800.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

unsigned Utf8CodePoint(std::string_view text, std::size_t at, std::size_t length) {
    // Indexed by the length. For C3 A9 the lead keeps 0x03, and 0x03 << 6 | 0x29 gives 0xE9.
    static constexpr unsigned kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned code = static_cast<unsigned char>(text[at]) & kLeadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return code;
}

}  // namespace schedconv::tool

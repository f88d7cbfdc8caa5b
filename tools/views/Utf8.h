// UTF-8 recognition for output that must not pass raw bytes on: terminals and JSON.
#ifndef SCHEDCONV_TOOLS_UTF8_H
#define SCHEDCONV_TOOLS_UTF8_H

#include <cstddef>
#include <string_view>

namespace schedconv::tool {

// The length (2 to 4) of the well-formed multi-byte UTF-8 sequence at text[at], or 0 when
// text[at] is ASCII or does not begin one (stray, overlong, surrogate, beyond U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// The code point of the well-formed sequence of `length` bytes at text[at].
unsigned Utf8CodePoint(std::string_view text, std::size_t at, std::size_t length);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_UTF8_H

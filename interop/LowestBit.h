// The lowest set bit of a non-zero word, with the compiler's instruction where it has one.
#ifndef SCHEDCONV_INTEROP_LOWESTBIT_H
#define SCHEDCONV_INTEROP_LOWESTBIT_H

#include <cstdint>

namespace schedconv::interop {

inline int LowestBit(std::uint64_t bits) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_ctzll(bits);
#else
    int bit = 0;
    while ((bits >> bit & 1U) == 0) {
        ++bit;
    }
    return bit;
#endif
}

}  // namespace schedconv::interop

#endif  // SCHEDCONV_INTEROP_LOWESTBIT_H

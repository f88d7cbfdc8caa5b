// Division rounded towards minus infinity, and its remainder (of the divisor's sign), for
// instants and minutes before an epoch as after it. The divisor is positive.
#ifndef SCHEDCONV_SCHEDCONV_FLOORDIVISION_H
#define SCHEDCONV_SCHEDCONV_FLOORDIVISION_H

#include <cstdint>

namespace schedconv {

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

inline std::int64_t FloorMod(std::int64_t a, std::int64_t b) {
    return a - FloorDiv(a, b) * b;
}

}  // namespace schedconv

#endif  // SCHEDCONV_SCHEDCONV_FLOORDIVISION_H

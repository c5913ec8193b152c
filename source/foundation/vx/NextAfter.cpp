#include "vx/NextAfter.h"

#include <bit>
#include <cstdint>

namespace vx {

float NextAfter(float x, float y)
{
    if (x != x || y != y)
        return x + y;
    // Equal values answer y, so that a step from +0 toward -0 gives -0.
    if (x == y)
        return y;
    const int32_t iX = std::bit_cast<int32_t>(x);
    const int32_t iY = std::bit_cast<int32_t>(y);
    if (x == 0.f)
        return std::bit_cast<float>(int32_t((uint32_t(iY) & 0x80000000u) | 1u));
    // The patterns of floats of one sign are ordered like their magnitudes.
    const int32_t iNext = ((iX < 0 && iY >= 0) || iY < iX) ? iX - 1 : iX + 1;
    if ((uint32_t(iNext) & 0x7F800000u) == 0x7F800000u)
        return x + x;
    return std::bit_cast<float>(iNext);
}

} // namespace vx

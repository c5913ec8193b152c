#pragma once
// Premultiplied RGBA8 noise with partial alpha for the paint benchmarks: the same bytes feed
// the graphics card and pixman.

#include <cstdint>
#include <random>
#include <vector>

namespace kalvex::bench {

inline std::vector<uint32_t> NoiseTexels(int iSize, uint32_t iSeed)
{
    std::vector<uint32_t> aTexels(size_t(iSize) * size_t(iSize));
    std::mt19937 cRandom(iSeed);
    for (uint32_t &iTexel : aTexels)
    {
        const uint32_t a = cRandom() % 256;
        uint32_t iValue = a << 24;
        for (int c = 0; c < 3; ++c)
            iValue |= ((cRandom() % 256) * a / 255) << (8 * c);
        iTexel = iValue;
    }
    return aTexels;
}

} // namespace kalvex::bench

#pragma once
// The edge bleed done the plain way, as the reference of the ring bleed's tests and the
// comparison of its benchmark: every pass walks the whole tile, and each empty texel with a
// neighbour covered before the pass takes that first neighbour's value in the ring order.

#include "RingBleed.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kalvex::test {

/// Dilates until no pass fills anything: iComponents values of type T per texel, rows of
/// iWidth texels; aMask (1 covered) is grown to match. Answers the passes that filled.
template <class T>
int PlainDilation(T *pValues, int iComponents, std::vector<uint8_t> &aMask, int iWidth, int iHeight)
{
    int iPasses = 0;
    for (bool bChanged = true; bChanged;)
    {
        bChanged = false;
        const std::vector<uint8_t> aBefore = aMask;
        for (int y = 0; y < iHeight; ++y)
            for (int x = 0; x < iWidth; ++x)
            {
                const size_t i = size_t(y) * size_t(iWidth) + size_t(x);
                if (aBefore[i])
                    continue;
                for (const RingBleed::Offset &o : RingBleed::s_aNeighbours)
                {
                    const int nx = x + o.dx, ny = y + o.dy;
                    if (nx < 0 || ny < 0 || nx >= iWidth || ny >= iHeight)
                        continue;
                    const size_t j = size_t(ny) * size_t(iWidth) + size_t(nx);
                    if (!aBefore[j])
                        continue;
                    // The neighbour was covered before the pass, so its value is final.
                    std::copy_n(pValues + j * size_t(iComponents), iComponents, pValues + i * size_t(iComponents));
                    aMask[i] = 1;
                    bChanged = true;
                    break;
                }
            }
        iPasses += bChanged ? 1 : 0;
    }
    return iPasses;
}

} // namespace kalvex::test

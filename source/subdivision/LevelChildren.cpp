#include "subdivision/LevelChildren.h"

#include <algorithm>

namespace kalvex::detail {

// Per child and side: either the sibling it meets (child, side) or the parent side it lies on
// and whether it is the child at that side's start.
const LevelChildren::SideLink LevelChildren::s_aQuadChildSides[4][4] = {
    {{false, true, 0, 0}, {true, false, 1, 3}, {true, false, 2, 0}, {false, false, 3, 0}},
    {{false, false, 0, 0}, {false, true, 1, 0}, {true, false, 3, 0}, {true, false, 0, 1}},
    {{true, false, 0, 2}, {true, false, 3, 3}, {false, false, 2, 0}, {false, true, 3, 0}},
    {{true, false, 1, 2}, {false, false, 1, 0}, {false, true, 2, 0}, {true, false, 2, 1}},
};

void LevelChildren::MapVertices(unsigned iSides, unsigned iFaceCount, const uint32_t *pCorners,
                                const uint32_t *pChildCorners, uint32_t *pConversion, uint32_t iConversionCount)
{
    std::fill(pConversion, pConversion + iConversionCount, s_iNone);
    const unsigned *pSlot = iSides == 4 ? s_aQuadCornerSlot : s_aTriangleCornerSlot;
    const size_t iChildStride = size_t(4) * iSides;
    for (unsigned f = 0; f < iFaceCount; ++f)
    {
        const uint32_t *P = pCorners + size_t(iSides) * f;
        const uint32_t *C = pChildCorners + iChildStride * f;
        for (unsigned k = 0; k < iSides; ++k)
            if (P[k] < iConversionCount)
                pConversion[P[k]] = C[pSlot[k]];
    }
}

} // namespace kalvex::detail

#include "subdivision/LevelBelow.h"

#include "mesh/StoreGrowth.h"

namespace kalvex::detail {

bool FlatAdjacency::Build(const XSubdivisionLevel &cLevel, const uint32_t *pStored)
{
    const unsigned iSides = cLevel.SideCount();
    const uint64_t iSlotCount = uint64_t(iSides) * cLevel.FaceCount();
    m_pItems = pStored;
    if (!pStored)
    {
        if (!GrowStore(m_aGathered, uint32_t(iSlotCount), false))
            return false;
        uint32_t *pItems = m_aGathered.Items();
        const int iFaces = int(cLevel.FaceCount());
        const bool bQuads = iSides == 4;
#pragma omp parallel for schedule(static)
        for (int f = 0; f < iFaces; ++f)
            for (unsigned k = 0; k < iSides; ++k)
                pItems[iSides * unsigned(f) + k] =
                    bQuads ? cLevel.QuadAdjacency(unsigned(f), k) : cLevel.TriangleAdjacency(unsigned(f), k);
        m_pItems = pItems;
    }
    const uint32_t *pItems = m_pItems;
    const int64_t iSlots = int64_t(iSlotCount);
    int64_t iBroken = 0;
#pragma omp parallel for schedule(static) reduction(+ : iBroken)
    for (int64_t i = 0; i < iSlots; ++i)
    {
        const uint32_t n = pItems[i];
        if (!LevelChildren::IsBorder(n) && n < iSlotCount && pItems[n] != uint32_t(i))
            ++iBroken;
    }
    m_bConsistent = iBroken == 0;
    return true;
}

} // namespace kalvex::detail

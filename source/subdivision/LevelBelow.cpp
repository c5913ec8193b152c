/*
 * Turns a level's adjacency into one flat array that threads can index directly, and checks that
 * its entries point back at each other. A stored array is used in place. For quads above quads the
 * gathering goes through the parents' sides, which are themselves a flat array built the same way,
 * so the descent repeats down to a level that stores its adjacency or has no quads below. The
 * array may be read only after a successful build.
 */
#include "subdivision/LevelBelow.h"

#include "mesh/KernelScratch.h"

namespace kalvex::detail {

bool FlatAdjacency::Build(const XSubdivisionLevel &cLevel, const uint32_t *pStored, Store<uint32_t> *pGathered)
{
    const unsigned iSides = cLevel.SideCount();
    m_iSlotCount = uint64_t(iSides) * cLevel.FaceCount();
    // A stored array is borrowed, not copied, so it has to outlive the use of this object.
    m_pItems = pStored;
    if (pStored)
        return true;
    Store<uint32_t> &aGathered = pGathered ? *pGathered : m_aGathered;
    if (!EnsureItems(aGathered, uint32_t(m_iSlotCount)))
        return false;
    uint32_t *pItems = aGathered.Items();
    const int iFaces = int(cLevel.FaceCount());
    const bool bQuads = iSides == 4;
    // When the parents' sides cannot be had, for want of memory too, the slower loop further down
    // reads each side through the level itself.
    if (ParentAdjacency cParents; bQuads && cParents.Build(cLevel))
    {
        const LevelAdjacency fAdjacency = cParents.Adjacency(cLevel);
#pragma omp parallel for schedule(static) if (unsigned(iFaces) >= LevelChildren::s_iParallelFaces)
        for (int f = 0; f < iFaces; ++f)
            for (unsigned k = 0; k < 4; ++k)
                pItems[4 * unsigned(f) + k] = fAdjacency(unsigned(f), k);
        m_pItems = pItems;
        return true;
    }
#pragma omp parallel for schedule(dynamic, 4096)
    for (int f = 0; f < iFaces; ++f)
        for (unsigned k = 0; k < iSides; ++k)
            pItems[iSides * unsigned(f) + k] =
                bQuads ? cLevel.QuadAdjacency(unsigned(f), k) : cLevel.TriangleAdjacency(unsigned(f), k);
    m_pItems = pItems;
    return true;
}

bool ParentAdjacency::Build(const XSubdivisionLevel &cLevel)
{
    const XSubdivisionLevel *pBelow = cLevel.LevelBelow();
    if (cLevel.SideCount() != 4 || cLevel.AdjacencyCount() != 0 || !pBelow || pBelow->Type() != Topology::typeQuad)
        return false;
    m_iParentFaces = pBelow->FaceCount();
    return m_cParents.Build(*pBelow, pBelow->StoredAdjacency());
}

bool FlatAdjacency::IsConsistent() const
{
    const uint32_t *pItems = m_pItems;
    const uint64_t iSlotCount = m_iSlotCount;
    const int64_t iSlots = int64_t(iSlotCount);
    int64_t iBroken = 0;
#pragma omp parallel for schedule(dynamic, 16384) reduction(+ : iBroken)
    for (int64_t i = 0; i < iSlots; ++i)
    {
        const uint32_t n = pItems[i];
        // If entry 5 holds 9, entry 9 must hold 5. Borders and values out of range pass, because
        // the builders give such sides an edge point of their own.
        if (!LevelChildren::IsBorder(n) && n < iSlotCount && pItems[n] != uint32_t(i))
            ++iBroken;
    }
    return iBroken == 0;
}

} // namespace kalvex::detail

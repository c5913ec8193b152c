// The adjacency of a level. Children of quads keep their parents' orientation, so a level
// whose level below is made of quads stores no adjacency: each query derives it from the
// parent's (subdivision/LevelChildren.h), in constant time per level it descends. Levels
// above triangles or polygons, and level 0, store theirs.
#include "subdivision/XSubdivisionLevel.h"

#include "subdivision/LevelChildren.h"

using namespace kalvex;
using detail::LevelChildren;

bool XSubdivisionLevel::DerivesAdjacency() const
{
    const SubdivisionLevel *pBelow = m_pPrevLevel.Value();
    return pBelow && pBelow->Type() == typeQuad && AdjacencyCount() == 0;
}

unsigned XSubdivisionLevel::QuadAdjacency(unsigned iFace, unsigned iSide) const
{
    if (!DerivesAdjacency())
        return Topology::QuadAdjacency(iFace, iSide);
    const SubdivisionLevel *pBelow = m_pPrevLevel.Value();
    return LevelChildren::DerivedQuadAdjacency(
        iFace, iSide, [pBelow](uint32_t p, uint32_t s) { return pBelow->QuadAdjacency(p, s); });
}

void XSubdivisionLevel::SetQuadAdjacency(unsigned iFace, unsigned iSide, unsigned iValue)
{
    // A derived adjacency has nothing to write to.
    if (!DerivesAdjacency())
        Topology::SetQuadAdjacency(iFace, iSide, iValue);
}

unsigned XSubdivisionLevel::TriangleAdjacency(unsigned iFace, unsigned iSide) const
{
    const SubdivisionLevel *pBelow = m_pPrevLevel.Value();
    if (!pBelow || AdjacencyCount() != 0)
        return Topology::TriangleAdjacency(iFace, iSide);
    const unsigned iBelow = pBelow->TriangleAdjacency(iFace / 3, iSide);
    // A border below stays a border: 4 × −1 would lose the marker callers test for.
    return LevelChildren::IsBorder(iBelow) ? LevelChildren::s_iNone : 4 * iBelow;
}

void XSubdivisionLevel::SetTriangleAdjacency(unsigned iFace, unsigned iSide, unsigned iValue)
{
    if (!m_pPrevLevel.Value() || AdjacencyCount() != 0)
        Topology::SetTriangleAdjacency(iFace, iSide, iValue);
}

bool XSubdivisionLevel::SetAdjacencyCount(unsigned iCount, bool bKeep, bool bForce)
{
    const SubdivisionLevel *pBelow = m_pPrevLevel.Value();
    if (pBelow && pBelow->Type() == typeQuad && !bForce)
        return true;
    return Topology::SetAdjacencyCount(iCount, bKeep, false);
}

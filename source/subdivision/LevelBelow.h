#pragma once
// How the level builders and rules (subdivision/LevelChildren.h, CatmullClarkRules.h) read
// the level below a level: its adjacency, straight from the stored array when it has one
// and through the level's own (possibly derived) adjacency otherwise, and its polygon list.
// Thread-safety: read-only views for the duration of one call on the GUI thread.

#include "subdivision/LevelChildren.h"
#include "subdivision/XSubdivisionLevel.h"

namespace kalvex::detail {

/// fAdjacency(face, side) of a quad or triangle level: SideCount × neighbour + side, or a
/// value with the border bit.
class LevelAdjacency
{
public:
    LevelAdjacency(const XSubdivisionLevel &cLevel, const uint32_t *pStored)
        : m_cLevel(cLevel), m_pStored(pStored), m_iSides(cLevel.SideCount())
    {
    }
    uint32_t operator()(unsigned f, unsigned k) const
    {
        if (m_pStored)
            return m_pStored[m_iSides * f + k];
        return m_iSides == 4 ? m_cLevel.QuadAdjacency(f, k) : m_cLevel.TriangleAdjacency(f, k);
    }

private:
    const XSubdivisionLevel &m_cLevel;
    const uint32_t *m_pStored; ///< the level's stored adjacency, or null when derived
    unsigned m_iSides;
};

/// The polygon list of a level as `LevelChildren::Polygon` records.
class LevelPolygons
{
public:
    explicit LevelPolygons(const kalvex::Store<kalvex::GenericFace> &aFaces) : m_aFaces(aFaces) {}
    unsigned Count() const { return m_aFaces.ItemCount(); }
    LevelChildren::Polygon At(unsigned p) const
    {
        const kalvex::GenericFace &cFace = m_aFaces[p];
        return {cFace.CornerCount(), cFace.m_aCorners.Items(), cFace.m_aNeighbours.Items()};
    }

private:
    const kalvex::Store<kalvex::GenericFace> &m_aFaces;
};

} // namespace kalvex::detail

#pragma once
// How the level builders and rules (subdivision/LevelChildren.h, CatmullClarkRules.h) read
// the level below a level: its adjacency, straight from the stored array when it has one
// and through the level's own (possibly derived) adjacency otherwise, and its polygon list.
// Thread-safety: read-only views for the duration of one call on the GUI thread; the
// adjacency reads of a level are safe from several threads at once.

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
    /// The stored adjacency read directly, or null.
    const uint32_t *StoredItems() const { return m_pStored; }

private:
    const XSubdivisionLevel &m_cLevel;
    const uint32_t *m_pStored; ///< the level's stored adjacency, or null when derived
    unsigned m_iSides;
};

/// The adjacency of every side of a quad or triangle level in one flat array (SideCount per
/// face), for the parallel builders: the stored array when the level has one, otherwise the
/// level's own (derived) reads, gathered in parallel into a store of the caller's or of its
/// own. Also tells whether the adjacency is consistent, that is every side naming a neighbour
/// side in range is named back by it; the parallel builders need that to number shared edge
/// points from either side.
class FlatAdjacency
{
public:
    /// False when the array cannot be had. pGathered: where derived reads go (kept scratch),
    /// or null for a store of this object.
    bool Build(const XSubdivisionLevel &cLevel, const uint32_t *pStored, kalvex::Store<uint32_t> *pGathered = nullptr);
    const uint32_t *Items() const { return m_pItems; }
    /// One parallel pass over every side.
    bool IsConsistent() const;

private:
    kalvex::Store<uint32_t> m_aGathered{"subdiv flat adjacency"};
    const uint32_t *m_pItems = nullptr;
    uint64_t m_iSlotCount = 0;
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

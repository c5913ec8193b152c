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
    /// A quad level that derives its adjacency from the quads below: each side computed from
    /// the parents' sides in pParents (4 per face below, iParentFaces faces), as the level's
    /// own reads compute it.
    static LevelAdjacency FromParents(const XSubdivisionLevel &cLevel, const uint32_t *pParents, unsigned iParentFaces)
    {
        LevelAdjacency fAdjacency(cLevel, nullptr);
        fAdjacency.m_pParents = pParents;
        fAdjacency.m_iParentFaces = iParentFaces;
        return fAdjacency;
    }
    uint32_t operator()(unsigned f, unsigned k) const
    {
        if (m_pStored)
            return m_pStored[m_iSides * f + k];
        if (m_pParents && f / 4 < m_iParentFaces)
            return LevelChildren::DerivedQuadAdjacency(f, k, [this](uint32_t p, uint32_t s) {
                return m_pParents[4 * uint64_t(p) + s];
            });
        return m_iSides == 4 ? m_cLevel.QuadAdjacency(f, k) : m_cLevel.TriangleAdjacency(f, k);
    }
    /// The stored adjacency read directly, or null.
    const uint32_t *StoredItems() const { return m_pStored; }

private:
    const XSubdivisionLevel &m_cLevel;
    const uint32_t *m_pStored;            ///< the level's stored adjacency, or null when derived
    const uint32_t *m_pParents = nullptr; ///< with FromParents: the sides of the faces below
    unsigned m_iParentFaces = 0;
    unsigned m_iSides;
};

/// The adjacency of every side of a quad or triangle level in one flat array (SideCount per
/// face), for the parallel builders: the stored array when the level has one, otherwise the
/// level's own (derived) reads, gathered in parallel into a store of the caller's or of its
/// own (for a level deriving its adjacency from quads below, computed from the parents' sides
/// in one pass). Also tells whether the adjacency is consistent, that is every side naming a
/// neighbour side in range is named back by it; the parallel builders need that to number
/// shared edge points from either side.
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

/// The adjacency of a quad level that derives it from the quads below, read from the parents'
/// sides in one flat array (their stored array, or gathered once) instead of through the
/// levels: what a walk over the level's sides needs without an array of the level's own.
class ParentAdjacency
{
public:
    /// False when the level stores its adjacency or has no quads below, or when the parents'
    /// sides cannot be had.
    bool Build(const XSubdivisionLevel &cLevel);
    /// The level's adjacency; valid while this object lives.
    LevelAdjacency Adjacency(const XSubdivisionLevel &cLevel) const
    {
        return LevelAdjacency::FromParents(cLevel, m_cParents.Items(), m_iParentFaces);
    }
    /// The parents' sides, 4 per face below (4 × neighbour + side, or a border value).
    const uint32_t *Sides() const { return m_cParents.Items(); }

private:
    FlatAdjacency m_cParents;
    unsigned m_iParentFaces = 0;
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

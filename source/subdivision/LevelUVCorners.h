#pragma once
// The texture-coordinate side of the faces of one quad or triangle level, as the texture
// coordinate stages of the next finer level read it: the index at each corner, the face
// across each side, the corner of that face at the same vertex, and whether a corner's
// coordinate lies on a UV seam along a side.
//
// Sides and corners: quad side k runs from corner k to corner k + 1, and across it the
// neighbour's corner (s' + 1) mod 4 is corner k and its corner s' is corner k + 1 (s' the
// neighbour's side); triangle side k lies opposite corner k, and across it the neighbour's
// corner (s' + 1) mod 3 is corner k + 2 and its corner (s' + 2) mod 3 is corner k + 1.
// Any adjacency value with the top bit set (negative as a signed value) is a border, and so
// is one that names no face of the level, so derived levels' border values read as they come.
//
// A coordinate lies on a seam along a side at its corner when that side is a border or the
// neighbour across it uses another texture-coordinate index at the same vertex.
// Thread-safety: a read-only view for one call; its reads may run on the call's threads.

#include "subdivision/LevelBelow.h"
#include "subdivision/XSubdivisionLevel.h"

#include <cstdint>

namespace kalvex::detail {

class LevelUVCorners
{
public:
    static constexpr uint32_t s_iNone = 0xFFFFFFFFu;

    /// pAdjacency: the level's adjacency in one flat array (see FlatAdjacency), read directly
    /// instead of through the level; null for the level's own reads.
    explicit LevelUVCorners(const XSubdivisionLevel &cLevel, const uint32_t *pAdjacency = nullptr)
        : LevelUVCorners(cLevel, LevelAdjacency(cLevel, pAdjacency))
    {
    }
    /// fAdjacency: how the level's adjacency is read (see LevelAdjacency).
    LevelUVCorners(const XSubdivisionLevel &cLevel, const LevelAdjacency &fAdjacency)
        : m_cLevel(cLevel), m_iSides(cLevel.SideCount()), m_iFaceCount(cLevel.FaceCount()), m_fAdjacency(fAdjacency)
    {
    }

    unsigned Sides() const { return m_iSides; }
    /// x / sides and x % sides for the 3 or 4 sides of a level, without dividing by a
    /// variable: the walks do this at every step.
    static uint32_t Over(uint32_t x, unsigned iSides) { return iSides == 4 ? x >> 2 : x / 3u; }
    static uint32_t Within(uint32_t x, unsigned iSides) { return iSides == 4 ? x & 3u : x % 3u; }
    unsigned FaceCount() const { return m_iFaceCount; }
    uint32_t TCI(unsigned f, unsigned k) const { return m_iSides == 4 ? m_cLevel.QuadTCI(f, k) : m_cLevel.TriangleTCI(f, k); }
    uint32_t Vertex(unsigned f, unsigned k) const
    {
        return m_iSides == 4 ? m_cLevel.QuadIndex(f, k) : m_cLevel.TriangleIndex(f, k);
    }

    /// Whether every corner's index is below iCount (indices from a file are not trusted).
    bool IndicesBelow(uint32_t iCount) const
    {
        unsigned iOutside = 0;
#pragma omp parallel for schedule(static) reduction(| : iOutside) if (m_iFaceCount >= LevelChildren::s_iParallelFaces)
        for (int f = 0; f < int(m_iFaceCount); ++f)
            for (unsigned k = 0; k < m_iSides; ++k)
                iOutside |= TCI(unsigned(f), k) >= iCount ? 1u : 0u;
        return iOutside == 0;
    }

    /// The adjacency value of the side (sides × face + side), or s_iNone for a border.
    uint32_t Across(unsigned f, unsigned iSide) const
    {
        const uint32_t iValue = m_fAdjacency(f, iSide);
        if (int32_t(iValue) < 0 || Over(iValue, m_iSides) >= m_iFaceCount)
            return s_iNone;
        return iValue;
    }

    /// The neighbour's corner (sides × face + corner) at corner iCorner of face f, across
    /// iSide, one of the two sides at that corner; s_iNone across a border.
    uint32_t NeighbourCorner(unsigned f, unsigned iCorner, unsigned iSide) const
    {
        const uint32_t iValue = Across(f, iSide);
        if (iValue == s_iNone)
            return s_iNone;
        const uint32_t g = Over(iValue, m_iSides), s = Within(iValue, m_iSides);
        uint32_t c;
        if (m_iSides == 4)
            c = iCorner == iSide ? (s + 1) % 4 : s;
        else
            c = iCorner == (iSide + 2) % 3 ? (s + 1) % 3 : (s + 2) % 3;
        return m_iSides * g + c;
    }

    /// Whether the coordinate at corner k of face f lies on a seam along iSide, one of the
    /// two sides at that corner.
    bool IsSeam(unsigned f, unsigned k, unsigned iSide) const
    {
        const uint32_t iCorner = NeighbourCorner(f, k, iSide);
        return iCorner == s_iNone || TCI(Over(iCorner, m_iSides), Within(iCorner, m_iSides)) != TCI(f, k);
    }

    /// The two sides at corner k: quads k and k − 1, triangles k + 1 and k + 2.
    unsigned SideAtCorner(unsigned k, unsigned i) const
    {
        if (m_iSides == 4)
            return i == 0 ? k : (k + 3) % 4;
        return (k + 1 + i) % 3;
    }

private:
    const XSubdivisionLevel &m_cLevel;
    unsigned m_iSides;
    unsigned m_iFaceCount;
    LevelAdjacency m_fAdjacency;
};

} // namespace kalvex::detail

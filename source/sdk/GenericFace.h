#pragma once
/// \file GenericFace.h
/// One n-sided polygon of a mesh held as fans of triangles.

#include "Store.h"

#include <cstdint>

namespace kalvex {

/// One polygon of a mesh that was imported with polygons of other sizes than three or four.
/// The faces of such a mesh are fans of triangles; the mesh's polygon list keeps one record
/// per polygon so that subdivision can work on whole polygons:
///
/// - corners: the polygon's vertex indices in order around it;
/// - neighbours: one entry per side, side k running from corner k to corner (k + 1) mod n;
///   the entry is `NeighbourValue` (p, s) = 16 × p + s, p the polygon across the side and s
///   the number of p's side that coincides with it, or `s_iNoNeighbour`;
/// - TC indices: the texture-coordinate index of each corner, empty when the mesh has no
///   texture coordinates.
///
/// A polygon has at most `s_iMaxSides` sides, so that a neighbour entry can encode the side.
///
/// Copying transfers the three stores, as copying a `Store` does: the source is left empty.
/// (Copying takes a const source only so that the polygon list can relocate its records when
/// it grows; never copy a record that must stay intact.)
/// Thread-safety: a value; one thread at a time per record.
class GenericFace
{
public:
    /// The largest number of sides a polygon of the list may have.
    static constexpr unsigned s_iMaxSides = 16;
    /// The neighbour entry of a side that has no polygon across it.
    static constexpr uint32_t s_iNoNeighbour = 0xFFFFFFFFu;

    GenericFace();
    GenericFace(const GenericFace &cSource);
    GenericFace &operator=(const GenericFace &cSource);
    ~GenericFace() = default;

    /// The neighbour entry of side iSide of polygon iPolygon.
    static uint32_t NeighbourValue(uint32_t iPolygon, uint32_t iSide) { return s_iMaxSides * iPolygon + iSide; }
    /// The polygon of a neighbour entry other than `s_iNoNeighbour`.
    static uint32_t NeighbourPolygon(uint32_t iValue) { return iValue / s_iMaxSides; }
    /// The side of a neighbour entry other than `s_iNoNeighbour`.
    static uint32_t NeighbourSide(uint32_t iValue) { return iValue % s_iMaxSides; }

    unsigned CornerCount() const { return m_aCorners.ItemCount(); }
    /// Empties the three stores and releases their memory.
    void Clear();

    Store<unsigned int> m_aCorners;    ///< one per corner
    Store<unsigned int> m_aNeighbours; ///< one per side
    Store<unsigned int> m_aTCIndices;  ///< one per corner, or none without texture coordinates
};

extern template class Array<GenericFace>;
extern template class Store<GenericFace>;

} // namespace kalvex

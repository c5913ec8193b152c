#pragma once
// The faces of a finer subdivision level, built from the faces of the level below over plain
// arrays: the vertex numbering, the four corners of every child, the edge points shared
// across parent sides, the stored adjacency of children of triangles and polygons, and the
// adjacency of children of quads derived from their parents.
//
// Numbering, with V and F the planned vertex and face counts of the level below (P its
// polygon count for a polygon level): a vertex of the level below keeps its number; the face
// point of face f is V + f (polygon p: V + p); edge points follow from V + F (V + P) in order
// of first use, faces in order and each face's sides in order, and the face across the same
// side reuses the number through its slot.
//
// Children, corners listed 0 to 3, P the parent's corners, F its face point, Ek the edge
// point of side k:
// - quad i, side k from corner k to k + 1: 4i = (P0, E0, F, E3), 4i+1 = (E0, P1, E1, F),
//   4i+2 = (E3, F, E2, P3), 4i+3 = (F, E1, P2, E2); every child keeps the parent's
//   orientation, so the children need no stored adjacency (`DerivedQuadAdjacency`);
// - triangle i, side k opposite corner k: 3i = (P0, E2, F, E1), 3i+1 = (E2, P1, E0, F),
//   3i+2 = (E1, F, E0, P2);
// - polygon p of n sides with first child s, side j from corner j to j + 1:
//   s + j = (Pj, Ej, F, E(j-1)).
//
// `BuildQuadTriangle` is single-threaded: every parent side reads and writes the slot of the
// parent across it. `BuildQuadTriangleParallel` gives the same numbers in parallel for a
// consistent adjacency: the side of an edge met first in that order owns its edge point, a
// prefix sum over the owners counted per run of faces numbers them, and the children are
// written once every owner has its number. Each slot and child is written by one thread.
// Thread-safety: none needed beyond the caller's.

#include <cstddef>
#include <cstdint>

namespace kalvex::detail {

class LevelChildren
{
public:
    /// A side without neighbour, a slot without edge point, a vertex with no face.
    static constexpr uint32_t s_iNone = 0xFFFFFFFFu;
    /// The bit that marks a side without neighbour in any adjacency value.
    static constexpr uint32_t s_iBorderBit = 0x80000000u;
    /// Face counts below which a loop does not start threads.
    static constexpr unsigned s_iParallelFaces = 16384;

    /// The child of quad corner k and, inversely, the corner of quad child c (0, 1, 3, 2).
    static constexpr unsigned s_aQuadCornerChild[4] = {0, 1, 3, 2};
    /// The position of the parent corner k among the 16 corners of a quad's children.
    static constexpr unsigned s_aQuadCornerSlot[4] = {0, 5, 14, 11};
    /// The position of the parent corner k among the 12 corners of a triangle's children.
    static constexpr unsigned s_aTriangleCornerSlot[3] = {0, 5, 11};

    /// One polygon of a polygon level below: its corner vertices and, per side, the
    /// neighbour value 16 × polygon + side or a value with the border bit.
    struct Polygon
    {
        unsigned m_iSideCount;
        const uint32_t *m_pCorners;
        const uint32_t *m_pNeighbours;
    };

    static bool IsBorder(uint32_t iAdjacency) { return (iAdjacency & s_iBorderBit) != 0; }

    /// Writes the corners of the children of iFaceCount quads (iSides 4) or triangles
    /// (iSides 3), 4 per child, into pChildCorners (16 or 12 per parent). aSlots holds one
    /// edge-point slot per parent side, all s_iNone on entry; a side shares its edge point
    /// with the slot its adjacency names (SideCount × neighbour + side). Returns the number
    /// after the last edge point. Adjacency values that name no slot count as borders.
    template <class Adjacency>
    static uint32_t BuildQuadTriangle(unsigned iSides, unsigned iFaceCount, const uint32_t *pCorners,
                                      uint32_t iPlannedVertexCount, uint32_t iPlannedFaceCount,
                                      const Adjacency &fAdjacency, uint32_t *pSlots, uint32_t *pChildCorners)
    {
        const uint64_t iSlotCount = uint64_t(iSides) * iFaceCount;
        uint32_t iNext = iPlannedVertexCount + iPlannedFaceCount;
        uint32_t aEdge[4];
        for (unsigned f = 0; f < iFaceCount; ++f)
        {
            uint32_t *pSlot = pSlots + std::size_t(iSides) * f;
            for (unsigned k = 0; k < iSides; ++k)
            {
                if (pSlot[k] == s_iNone)
                {
                    pSlot[k] = iNext++;
                    const uint32_t iAdjacent = fAdjacency(f, k);
                    if (!IsBorder(iAdjacent) && iAdjacent < iSlotCount)
                        pSlots[iAdjacent] = pSlot[k];
                }
                aEdge[k] = pSlot[k];
            }
            const uint32_t *P = pCorners + std::size_t(iSides) * f;
            const uint32_t F = iPlannedVertexCount + f;
            uint32_t *C = pChildCorners + std::size_t(4 * iSides) * f;
            if (iSides == 4)
                WriteQuadChildren(C, P, F, aEdge);
            else
                WriteTriangleChildren(C, P, F, aEdge);
        }
        return iNext;
    }

    /// As `BuildQuadTriangle`, in parallel, for a flat adjacency (iSides per face) that is
    /// consistent (`FlatAdjacency::IsConsistent`): the same numbers and children. Only the
    /// slots of sides that own their edge point are written; aSlots needs no filling.
    static uint32_t BuildQuadTriangleParallel(unsigned iSides, unsigned iFaceCount, const uint32_t *pCorners,
                                              uint32_t iPlannedVertexCount, uint32_t iPlannedFaceCount,
                                              const uint32_t *pAdjacency, uint32_t *pSlots, uint32_t *pChildCorners);

    /// Whether side slot iSlot, whose adjacency is iAdjacent, is the first side of its edge
    /// in face-and-side order (a border side always is), so that its edge point is new there.
    static bool OwnsEdgePoint(uint32_t iSlot, uint32_t iAdjacent, uint64_t iSlotCount)
    {
        return IsBorder(iAdjacent) || iAdjacent >= iSlotCount || iAdjacent >= iSlot;
    }

    /// The stored adjacency (quad values, 4 per child) of the children of iFaceCount
    /// triangles, whose adjacency fAdjacency answers as 3 × neighbour + side.
    template <class Adjacency>
    static void BuildTriangleChildAdjacency(unsigned iFaceCount, const Adjacency &fAdjacency, uint32_t *pChildAdjacency)
    {
        // Each face writes only its own children.
#pragma omp parallel for schedule(static) if (iFaceCount >= s_iParallelFaces)
        for (unsigned f = 0; f < iFaceCount; ++f)
        {
            uint32_t *A = pChildAdjacency + std::size_t(12) * f;
            const uint32_t a = 3 * f, b = a + 1, c = a + 2;
            // Siblings.
            A[0 * 4 + 1] = 4 * b + 3;
            A[1 * 4 + 3] = 4 * a + 1;
            A[0 * 4 + 2] = 4 * c + 0;
            A[2 * 4 + 0] = 4 * a + 2;
            A[1 * 4 + 2] = 4 * c + 1;
            A[2 * 4 + 1] = 4 * b + 2;
            for (unsigned k = 0; k < 3; ++k)
            {
                const uint32_t iAdjacent = fAdjacency(f, k);
                const bool bBorder = IsBorder(iAdjacent) || iAdjacent / 3 >= iFaceCount;
                const uint32_t iStart = TriangleSideChild(f, k, true), iEnd = TriangleSideChild(f, k, false);
                if (bBorder)
                {
                    A[iStart - 12 * f] = s_iNone;
                    A[iEnd - 12 * f] = s_iNone;
                    continue;
                }
                const uint32_t t = iAdjacent / 3, s = iAdjacent % 3;
                // Corners run the other way in the neighbour: start meets its end.
                A[iStart - 12 * f] = TriangleSideChild(t, s, false);
                A[iEnd - 12 * f] = TriangleSideChild(t, s, true);
            }
        }
    }

    /// The first child of every polygon (their running side count) into pFirstChild;
    /// returns the child count.
    template <class Polygons>
    static uint64_t FirstChildren(const Polygons &cPolygons, uint32_t *pFirstChild)
    {
        uint64_t iChild = 0;
        const unsigned iCount = cPolygons.Count();
        for (unsigned p = 0; p < iCount; ++p)
        {
            pFirstChild[p] = uint32_t(iChild);
            iChild += cPolygons.At(p).m_iSideCount;
        }
        return iChild;
    }

    /// Corners (4 per child) and stored adjacency (4 per child) of the children of a
    /// polygon level. aSlots holds one slot per child, all s_iNone; pFirstChild from
    /// `FirstChildren`. The face point of polygon p is V + p, edge points follow from V + P.
    /// Returns the number after the last edge point.
    template <class Polygons>
    static uint32_t BuildPolygon(const Polygons &cPolygons, const uint32_t *pFirstChild, uint32_t iChildCount,
                                 uint32_t iPlannedVertexCount, uint32_t *pSlots, uint32_t *pChildCorners,
                                 uint32_t *pChildAdjacency)
    {
        const unsigned iCount = cPolygons.Count();
        uint32_t iNext = iPlannedVertexCount + iCount;
        for (unsigned p = 0; p < iCount; ++p)
        {
            const Polygon cPolygon = cPolygons.At(p);
            const unsigned n = cPolygon.m_iSideCount;
            const uint32_t s = pFirstChild[p];
            for (unsigned j = 0; j < n; ++j)
            {
                if (pSlots[s + j] != s_iNone)
                    continue;
                pSlots[s + j] = iNext++;
                const uint32_t iSlot = NeighbourSlot(cPolygons, pFirstChild, cPolygon.m_pNeighbours[j]);
                if (iSlot < iChildCount)
                    pSlots[iSlot] = pSlots[s + j];
            }
            const uint32_t F = iPlannedVertexCount + p;
            for (unsigned j = 0; j < n; ++j)
            {
                const unsigned jNext = j + 1 == n ? 0 : j + 1;
                const unsigned jPrevious = j == 0 ? n - 1 : j - 1;
                uint32_t *C = pChildCorners + std::size_t(4) * (s + j);
                C[0] = cPolygon.m_pCorners[j];
                C[1] = pSlots[s + j];
                C[2] = F;
                C[3] = pSlots[s + jPrevious];

                uint32_t *A = pChildAdjacency + std::size_t(4) * (s + j);
                A[1] = 4 * (s + jNext) + 2;
                A[2] = 4 * (s + jPrevious) + 1;
                // Side 0 lies on parent side j, side 3 on parent side j - 1.
                A[0] = PolygonNeighbourChildSide(cPolygons, pFirstChild, cPolygon.m_pNeighbours[j], true);
                A[3] = PolygonNeighbourChildSide(cPolygons, pFirstChild, cPolygon.m_pNeighbours[jPrevious], false);
            }
        }
        return iNext;
    }

    /// The adjacency of side iSide of face iFace on a level whose faces are the children of
    /// quads, from the adjacency of the parents (fParentAdjacency(parent, side), 4 ×
    /// neighbour + side or a border value). Border sides and sides above 3 answer s_iNone.
    template <class Adjacency>
    static uint32_t DerivedQuadAdjacency(uint32_t iFace, uint32_t iSide, const Adjacency &fParentAdjacency)
    {
        if (iSide > 3)
            return s_iNone;
        const uint32_t p = iFace / 4, c = iFace % 4;
        const SideLink &cLink = s_aQuadChildSides[c][iSide];
        if (cLink.m_bSibling)
            return 4 * (4 * p + cLink.m_iValue) + cLink.m_iSide;
        const uint32_t n = fParentAdjacency(p, cLink.m_iValue);
        if (IsBorder(n))
            return s_iNone;
        const uint32_t m = n / 4, t = n % 4;
        // The neighbour's side runs the other way: the child at the start of this side meets
        // the neighbour's child at the end of its side, and the other way round.
        const uint32_t k = cLink.m_bAtStart ? s_aQuadSideEndChild[t] : s_aQuadSideStartChild[t];
        return 4 * (4 * m + k) + t;
    }

    /// For every corner k below iSides of every face of the level below, the vertex of this
    /// level at the same place; vertices of the level below no face uses keep s_iNone.
    static void MapVertices(unsigned iSides, unsigned iFaceCount, const uint32_t *pCorners, const uint32_t *pChildCorners,
                            uint32_t *pConversion, uint32_t iConversionCount);

private:
    struct SideLink
    {
        bool m_bSibling;   ///< the side meets a sibling; otherwise it lies on a parent side
        bool m_bAtStart;   ///< on a parent side: the child sits at the side's start
        uint8_t m_iValue;  ///< sibling child, or parent side
        uint8_t m_iSide;   ///< sibling's side
    };
    static const SideLink s_aQuadChildSides[4][4];
    /// The quad child at the start and at the end of parent side t.
    static constexpr unsigned s_aQuadSideStartChild[4] = {0, 1, 3, 2};
    static constexpr unsigned s_aQuadSideEndChild[4] = {1, 3, 2, 0};

    static void WriteQuadChildren(uint32_t *C, const uint32_t *P, uint32_t F, const uint32_t *E)
    {
        const uint32_t aChildren[16] = {P[0], E[0], F, E[3], E[0], P[1], E[1], F, E[3], F, E[2], P[3], F, E[1], P[2], E[2]};
        for (unsigned i = 0; i < 16; ++i)
            C[i] = aChildren[i];
    }
    static void WriteTriangleChildren(uint32_t *C, const uint32_t *P, uint32_t F, const uint32_t *E)
    {
        const uint32_t aChildren[12] = {P[0], E[2], F, E[1], E[2], P[1], E[0], F, E[1], F, E[0], P[2]};
        for (unsigned i = 0; i < 12; ++i)
            C[i] = aChildren[i];
    }
    /// The adjacency entry (4 × child + side) of the child at the start (corner k + 1) or
    /// the end (corner k + 2) of side k of triangle t.
    static uint32_t TriangleSideChild(uint32_t t, unsigned k, bool bStart)
    {
        // side 0: (b, 1) and (c, 2); side 1: (c, 3) and (a, 3); side 2: (a, 0) and (b, 0).
        static constexpr uint8_t s_aStart[3][2] = {{1, 1}, {2, 3}, {0, 0}};
        static constexpr uint8_t s_aEnd[3][2] = {{2, 2}, {0, 3}, {1, 0}};
        const uint8_t *pLink = bStart ? s_aStart[k] : s_aEnd[k];
        return 4 * (3 * t + pLink[0]) + pLink[1];
    }
    template <class Polygons>
    static uint32_t NeighbourSlot(const Polygons &cPolygons, const uint32_t *pFirstChild, uint32_t iNeighbour)
    {
        if (IsBorder(iNeighbour))
            return s_iNone;
        const uint32_t q = iNeighbour / 16, t = iNeighbour % 16;
        if (q >= cPolygons.Count() || t >= cPolygons.At(q).m_iSideCount)
            return s_iNone;
        return pFirstChild[q] + t;
    }
    /// Side 0 of child s + j (bSide0) meets side 3 of the neighbour's child sq + (t + 1);
    /// side 3 of child s + (j + 1) meets side 0 of child sq + t.
    template <class Polygons>
    static uint32_t PolygonNeighbourChildSide(const Polygons &cPolygons, const uint32_t *pFirstChild,
                                              uint32_t iNeighbour, bool bSide0)
    {
        if (NeighbourSlot(cPolygons, pFirstChild, iNeighbour) == s_iNone)
            return s_iNone;
        const uint32_t q = iNeighbour / 16, t = iNeighbour % 16;
        const unsigned nq = cPolygons.At(q).m_iSideCount;
        if (bSide0)
            return 4 * (pFirstChild[q] + (t + 1) % nq) + 3;
        return 4 * (pFirstChild[q] + t) + 0;
    }
};

} // namespace kalvex::detail

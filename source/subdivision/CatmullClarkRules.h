#pragma once
// The positions the subdivision of a level puts on the vertices of the next finer level
// ("CC positions"), over plain arrays: the Catmull-Clark rules for a level below made of
// quads, of triangles (the system's own weights, see below) or of polygons, and plain linear
// subdivision. The faces of the finer level come from `LevelChildren`; these rules find each
// new vertex through the children's corners, so they also work on a level whose numbering
// came from a file.
//
// Quads and triangles are one pass over the faces of the level below, writing face and edge
// points and accumulating the vertex points' sums (in tables per vertex below, or in the CC
// positions themselves), then one pass over its vertices; no neighbour lists are built:
// - face point: the mean of the corners;
// - edge point: each face adds 0.375 × (its two ends) + 0.125 × (the far corners) (quads) or
//   0.41666666 × (its two ends) + 0.16666667 × (the opposite corner) (triangles); the second
//   face halves the sum; a border side gets the midpoint of its ends;
// - vertex: each face adds 3 × (its two neighbours) + the diagonal corner (quads) or its two
//   neighbours (triangles); an interior vertex of k faces finally becomes (sum / k + c × P) /
//   (r × b) with c = 9, r × b = 16 (quads) or c = 16, r × b = 18 (triangles), corrected to
//   P + (4 / k) × (Q − P) when k differs from the regular count r (4 or 6). For quads this is
//   exactly the Catmull-Clark rule (1 − 7/(4k)) P + 3/(2k²) Σ edge neighbours + 1/(4k²) Σ
//   diagonals; for triangles 8/9 P + 1/54 Σ neighbours when regular, else (1 − 4/(9k)) P +
//   4/(9k²) Σ neighbours. A border vertex becomes (2P + Σ halves of its border sides) / b, that
//   is 0.75 P + 0.125 (A + B) on quads and 5/6 P + 1/12 (A + B) on triangles; the corner of a
//   single face stays where it is. That rule holds for a vertex on exactly two border sides;
//   a vertex on more or fewer (open fans meeting at one vertex, edges whose two faces run
//   them the same way and so stay open) takes the interior rule below instead: the sum of
//   its border sides would weigh its position and theirs by more or less than one in all,
//   and the vertex would be pushed away from (or pulled towards) the origin at every level.
// Whether a side is a border comes from the adjacency of the level below, whether a vertex
// is on a border from an explicit flag: a zero sum is an ordinary value (a border vertex at
// the origin between two symmetric neighbours sums to zero), never a marker.
//
// Polygons follow the standard rule: face point the centroid, edge point the mean of its
// ends and the two face points (midpoint on a border), vertex (h − 2)/h P + Σ face points/h² +
// Σ neighbours/h² (0.75 / 0.125 on a border of exactly two border sides, fixed at the corner
// of a single face).
//
// Face counts per vertex take 13 bits of a 16-bit entry (up to 8191 faces, then they stop
// counting), so poles of hundreds of faces (spheres, cone caps) are ordinary; two bits count
// the border sides (0 to 3, 3 meaning three or more) and the top bit flags a border vertex.
//
// `QuadTriangle` is single-threaded: its face pass scatters into shared vertices.
// `QuadTriangleParallel` computes the same values bit for bit with any number of threads:
// face and edge points in a parallel pass over pieces of faces, where the two sides of an
// edge in one piece are visited in the serial pass's order and the first side of an edge
// across two pieces adds both faces' sums in the order the serial pass would; then the
// vertex points per range of vertices below (mesh/CornerBuckets.h), each vertex's corners
// visited in face order by one thread, which sums them in its own small buffers and writes
// each vertex point once. The
// grouping may be one kept from an earlier call; each bucket checks that its corners' vertices
// lie in its range before it uses them, and reports a grouping of other corners instead.

#include "Vector.h"
#include "mesh/CornerBuckets.h"
#include "subdivision/LevelChildren.h"
#include "subdivision/PositionLanes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kalvex::detail {

/// Vertex positions by index, packed or inside larger vertex records.
class PositionArray
{
public:
    PositionArray(const Vector *pPositions) : m_pFirst(reinterpret_cast<const char *>(pPositions)), m_iStride(sizeof(Vector)) {}
    PositionArray(const Vector *pFirst, std::size_t iStride) : m_pFirst(reinterpret_cast<const char *>(pFirst)), m_iStride(iStride) {}
    const Vector &operator[](uint32_t i) const { return *reinterpret_cast<const Vector *>(m_pFirst + m_iStride * i); }
    /// Position i in lanes; one load when the records are larger than a position.
    Lanes LanesAt(uint32_t i) const { return m_iStride >= 16 ? ToLanesPadded(m_pFirst + m_iStride * i) : ToLanes((*this)[i]); }

private:
    const char *m_pFirst;
    std::size_t m_iStride;
};

class CatmullClarkRules
{
public:
    /// The border flag in a faces-per-vertex entry, the border sides counted up to 3 in the
    /// two bits below it, and the face count in the low 13 bits.
    static constexpr uint16_t s_iBorderFlag = 0x8000;
    static constexpr uint16_t s_iBorderSideUnit = 0x2000;
    static constexpr uint16_t s_iBorderSideMask = 0x6000;
    static constexpr uint16_t s_iCountMask = 0x1FFF;

    /// The level below as the rules read it. pCorners: SideCount per face (vertices of the
    /// level below); pChildCorners: 4 per child, the children of face f being faces
    /// SideCount × f onward (quads and triangles) or from the polygon's first child.
    struct Below
    {
        unsigned m_iSides;           ///< 4 quads, 3 triangles (unused for polygons)
        unsigned m_iFaceCount;       ///< faces (polygons) of the level below
        const uint32_t *m_pCorners;  ///< m_iSides per face
        PositionArray m_cPositions;  ///< 1 per vertex of the level below
        uint32_t m_iVertexCount;     ///< vertices of the level below
    };
    /// This level's side of the computation.
    struct Target
    {
        const uint32_t *m_pChildCorners; ///< 4 per face of this level
        Vector *m_pCC;                   ///< 1 per vertex of this level, zero on entry
        uint32_t m_iCCCount;
    };

    /// The per-vertex tables of `QuadTriangle`, one entry each per vertex of the level below,
    /// any content on entry. On return m_pConversion holds the number on this level of each
    /// vertex that a face names (as `LevelChildren::MapVertices` gives it) and m_pFaces is
    /// zero for the others; the rest are the rule's working sums. Without m_pSums the caller
    /// has numbered the vertices (m_pConversion as `LevelChildren::MapVertices` gives it) and
    /// cleared the CC positions, which then hold the sums of the vertex points too: no memory
    /// beyond the level's own for its first computation.
    struct VertexTables
    {
        uint32_t *m_pConversion;
        float *m_pSums;       ///< what the faces add to the vertex point, in lanes (4 floats each), or null
        Vector *m_pOriginals; ///< the halves of the border sides
        uint16_t *m_pFaces;   ///< faces-per-vertex entries
    };

    /// Catmull-Clark positions for a quad or triangle level below, in one pass over the faces
    /// (which also numbers the vertices below on this level, unless the caller did) and one
    /// over the vertices below. With m_pSums the CC positions may hold anything on entry:
    /// pWritten (one byte per CC position, any content on entry) notes those a rule writes,
    /// and the others are cleared at the end, so the positions are not cleared in a pass of
    /// their own; without it pWritten is not used. Returns the number of parent sides whose
    /// edge point no child carries (skipped).
    template <class Adjacency>
    static unsigned QuadTriangle(const Below &cBelow, const Adjacency &fAdjacency, const Target &cTarget,
                                 const VertexTables &cTables, uint8_t *pWritten);

    /// As `QuadTriangle`, in parallel and with the same result: pAdjacency is the flat
    /// adjacency of the level below (`FlatAdjacency`), cBuckets its corners grouped by vertex,
    /// pWritten the notes of written positions as for `QuadTriangle`, or null: the positions
    /// are then cleared first. With notes, a level numbered as a level made here (where every
    /// position gets a rule) is computed without writing any; other levels take a second run
    /// that notes.
    /// The vertex numbers on this level, the border sums and the face counts of a bucket's
    /// vertices live in small buffers of its thread. outSerial tells that the values are not
    /// those of `QuadTriangle` (a side not named back by the side it names, two faces naming
    /// different edge points for one edge, or no memory for the buffers): the caller runs
    /// that instead. outRegroup tells that the grouping (a kept one) lists a corner whose
    /// vertex lies outside its bucket, so the corners changed since it was built and some
    /// vertex points are wrong: the caller groups the corners anew and calls again.
    static unsigned QuadTriangleParallel(const Below &cBelow, const uint32_t *pAdjacency, const CornerBuckets &cBuckets,
                                         const Target &cTarget, uint8_t *pWritten, bool &outSerial, bool &outRegroup);

    /// Catmull-Clark positions for a polygon level below. iPlannedVertexCount: V of the
    /// level below (face point of polygon p at V + p). pFaces and pBorderSides: 16-bit, one
    /// per vertex below, zero on entry; pBorderSides counts the border sides at each vertex.
    template <class Polygons>
    static void Polygon(const Polygons &cPolygons, const uint32_t *pFirstChild, const PositionArray &cPositions,
                        uint32_t iVertexCount, uint32_t iPlannedVertexCount, const Target &cTarget, uint16_t *pFaces,
                        uint16_t *pBorderSides);

    /// Linear positions for a quad or triangle level below: corners stay, face points are
    /// the mean of the corners, edge points the midpoints.
    static void QuadTriangleLinear(const Below &cBelow, const Target &cTarget);

    /// Linear positions for a polygon level below.
    template <class Polygons>
    static void PolygonLinear(const Polygons &cPolygons, const uint32_t *pFirstChild, const PositionArray &cPositions,
                              uint32_t iVertexCount, const Target &cTarget);

private:
    static uint16_t CountUp(uint16_t iEntry)
    {
        return (iEntry & s_iCountMask) == s_iCountMask ? iEntry : uint16_t(iEntry + 1);
    }
    /// One more border side at a vertex: the flag set, the side count up (it stops at 3).
    static uint16_t CountBorderSide(uint16_t iEntry)
    {
        if ((iEntry & s_iBorderSideMask) != s_iBorderSideMask)
            iEntry = uint16_t(iEntry + s_iBorderSideUnit);
        return uint16_t(iEntry | s_iBorderFlag);
    }
    static unsigned BorderSides(uint16_t iEntry) { return unsigned(iEntry & s_iBorderSideMask) / s_iBorderSideUnit; }
    /// The vertex pass of the quad and triangle rule.
    static void QuadTriangleVertices(const Below &cBelow, const Target &cTarget, const VertexTables &cTables,
                                     uint8_t *pWritten);
    /// The same without the table of sums: they are in the CC positions.
    static void QuadTriangleVerticesInPlace(const Below &cBelow, const Target &cTarget, const VertexTables &cTables);
    /// Clears the CC positions from iBegin to iEnd that no rule wrote (pWritten 0).
    static void ClearUnwritten(Vector *pCC, const uint8_t *pWritten, std::size_t iBegin, std::size_t iEnd);
    /// The vertex point of a vertex at P below from the sum its faces added (cSum), its
    /// border sum and its faces-per-vertex entry; false when the point stays as it is (a
    /// vertex of no face).
    static bool VertexPoint(bool bQuads, const Vector &P, const Vector &cSum, const Vector &cOriginal, uint16_t iFaces,
                            Vector &outPoint);

    /// Where a face's edge point k sits among its children's corners: (child, corner), then
    /// the other child that carries it.
    static constexpr uint8_t s_aQuadEdge[4][4] = {{0, 1, 1, 0}, {1, 2, 3, 1}, {3, 3, 2, 2}, {2, 0, 0, 3}};
    static constexpr uint8_t s_aTriangleEdge[3][4] = {{1, 2, 2, 2}, {2, 0, 0, 3}, {0, 1, 1, 0}};
    /// The edge point of side k of the face whose children's corners start at pChild.
    static uint32_t EdgePoint(bool bQuads, const uint32_t *pChild, unsigned k)
    {
        const uint8_t *pWhere = bQuads ? s_aQuadEdge[k] : s_aTriangleEdge[k];
        const uint32_t e = pChild[4 * pWhere[0] + pWhere[1]];
        return e != LevelChildren::s_iNone ? e : pChild[4 * pWhere[2] + pWhere[3]];
    }
    /// The two ends of side k: quad side k runs from corner k to k + 1; triangle side k lies
    /// opposite corner k.
    static const Lanes &SideStart(bool bQuads, const Lanes *P, unsigned k) { return bQuads ? P[k] : P[(k + 1) % 3]; }
    static const Lanes &SideEnd(bool bQuads, const Lanes *P, unsigned k) { return bQuads ? P[(k + 1) % 4] : P[(k + 2) % 3]; }
    /// One face's share of the edge point of its inner side k.
    static Lanes SideSum(bool bQuads, const Lanes *P, unsigned k)
    {
        const Lanes &A = SideStart(bQuads, P, k);
        const Lanes &B = SideEnd(bQuads, P, k);
        return bQuads ? (A + B) * 0.375f + (P[(k + 2) % 4] + P[(k + 3) % 4]) * 0.125f : P[k] * 0.16666667f + (A + B) * 0.41666666f;
    }
    /// The face's corner positions and side adjacencies (B sides: 4 quads, 3 triangles).
    template <unsigned B, class Adjacency>
    static void LoadFace(const Below &cBelow, unsigned f, const Adjacency &fAdjacency, Lanes *P, uint32_t *pAdjacency)
    {
        const uint32_t *pCorner = cBelow.m_pCorners + std::size_t(B) * f;
#pragma GCC unroll 4
        for (unsigned k = 0; k < B; ++k)
        {
            P[k] = cBelow.m_cPositions.LanesAt(pCorner[k]);
            pAdjacency[k] = fAdjacency(f, k);
        }
    }
    /// `QuadTriangle` for B sides, known when compiling (no divisions by a variable).
    template <unsigned B, bool bTables, class Adjacency>
    static unsigned QuadTriangleOf(const Below &cBelow, const Adjacency &fAdjacency, const Target &cTarget,
                                   const VertexTables &cTables, uint8_t *pWritten);
    /// `QuadTriangleParallel` for B sides.
    template <unsigned B>
    static unsigned QuadTriangleParallelOf(const Below &cBelow, const uint32_t *pAdjacency, const CornerBuckets &cBuckets,
                                           const Target &cTarget, uint8_t *pWritten, bool &outSerial, bool &outRegroup);
    /// Face corner m's count and border terms at its vertex v (its sum is added apart). An
    /// entry of pOriginals is only read and written once the vertex has a border side (it is
    /// cleared then).
    static void AddBorderTerms(bool bQuads, const Lanes *P, const uint32_t *pAdjacency, unsigned m, uint32_t v,
                               Vector *pOriginals, uint16_t *pFaces);
    /// Face corner m's term of the sum of its vertex point.
    static Lanes CornerSum(bool bQuads, const Lanes *P, unsigned m)
    {
        return bQuads ? P[(m + 1) % 4] * 3.0f + P[(m + 2) % 4] + P[(m + 3) % 4] * 3.0f : P[(m + 1) % 3] + P[(m + 2) % 3];
    }
    /// As `CornerSum` for B sides, each corner's terms picked when compiling.
    template <unsigned B>
    static Lanes CornerSumOf(const Lanes *P, unsigned m)
    {
        switch (m)
        {
        case 0:
            return CornerSum(B == 4, P, 0);
        case 1:
            return CornerSum(B == 4, P, 1);
        case 2:
            return CornerSum(B == 4, P, 2);
        default:
            return CornerSum(B == 4, P, 3);
        }
    }
};

inline void CatmullClarkRules::AddBorderTerms(bool bQuads, const Lanes *P, const uint32_t *aAdjacency, unsigned m, uint32_t v,
                                              Vector *pOriginals, uint16_t *pFaces)
{
    unsigned iSide1, iSide2;
    if (bQuads)
    {
        iSide1 = m;
        iSide2 = (m + 3) % 4;
    }
    else
    {
        iSide1 = (m + 1) % 3;
        iSide2 = (m + 2) % 3;
    }
    pFaces[v] = CountUp(pFaces[v]);
    const bool bBorder1 = LevelChildren::IsBorder(aAdjacency[iSide1]);
    const bool bBorder2 = LevelChildren::IsBorder(aAdjacency[iSide2]);
    // The second face at a vertex whose both sides are open (two faces touching at a
    // corner only) adds no border term.
    if ((pFaces[v] & s_iCountMask) == 2 && bBorder1 && bBorder2)
        return;
    const float fWeight = bQuads ? 0.5f : 0.25f;
    for (unsigned iSide : {iSide1, iSide2})
    {
        if (!LevelChildren::IsBorder(aAdjacency[iSide]))
            continue;
        const Lanes cOriginal = (pFaces[v] & s_iBorderFlag) ? ToLanes(pOriginals[v]) : Lanes{};
        StoreLanes(pOriginals[v], cOriginal + (SideStart(bQuads, P, iSide) * fWeight + SideEnd(bQuads, P, iSide) * fWeight));
        pFaces[v] = CountBorderSide(pFaces[v]);
    }
}

template <class Adjacency>
unsigned CatmullClarkRules::QuadTriangle(const Below &cBelow, const Adjacency &fAdjacency, const Target &cTarget,
                                         const VertexTables &cTables, uint8_t *pWritten)
{
    if (cTables.m_pSums)
        return cBelow.m_iSides == 4 ? QuadTriangleOf<4, true>(cBelow, fAdjacency, cTarget, cTables, pWritten)
                                    : QuadTriangleOf<3, true>(cBelow, fAdjacency, cTarget, cTables, pWritten);
    return cBelow.m_iSides == 4 ? QuadTriangleOf<4, false>(cBelow, fAdjacency, cTarget, cTables, pWritten)
                                : QuadTriangleOf<3, false>(cBelow, fAdjacency, cTarget, cTables, pWritten);
}

template <unsigned B, bool bTables, class Adjacency>
unsigned CatmullClarkRules::QuadTriangleOf(const Below &cBelow, const Adjacency &fAdjacency, const Target &cTarget,
                                           const VertexTables &cTables, uint8_t *pWritten)
{
    constexpr unsigned b = B;
    constexpr bool bQuads = B == 4;
    const unsigned *pSlot = bQuads ? LevelChildren::s_aQuadCornerSlot : LevelChildren::s_aTriangleCornerSlot;
    Vector *pCC = cTarget.m_pCC;
    const uint32_t iCCCount = cTarget.m_iCCCount;
    const uint32_t iVertexCount = cBelow.m_iVertexCount;
    uint32_t *pConversion = cTables.m_pConversion;
    // A vertex's entries are valid once a face named it (its face count is then above zero):
    // its sums in the table are cleared by its first face, its border sum by its first border
    // side, and a vertex of no face is skipped in the vertex pass, so only the face counts are
    // cleared here.
    std::fill(cTables.m_pFaces, cTables.m_pFaces + iVertexCount, uint16_t(0));
    if constexpr (bTables)
        std::fill(pWritten, pWritten + iCCCount, uint8_t(0));
    const auto Write = [&](uint32_t i, const Lanes &cValue) {
        StoreLanes(pCC[i], cValue);
        if constexpr (bTables)
            pWritten[i] = 1;
    };
    // A position as the rules left it so far (zero where none wrote yet).
    const auto Written = [&](uint32_t i) {
        if constexpr (bTables)
            return pWritten[i] ? ToLanes(pCC[i]) : Lanes{};
        else
            return ToLanes(pCC[i]);
    };
    unsigned iSkipped = 0;

    for (unsigned f = 0; f < cBelow.m_iFaceCount; ++f)
    {
        const uint32_t *pCorner = cBelow.m_pCorners + std::size_t(b) * f;
        const uint32_t *pChild = cTarget.m_pChildCorners + std::size_t(4 * b) * f;
        Lanes P[4];
        uint32_t aAdjacency[4];
        LoadFace<B>(cBelow, f, fAdjacency, P, aAdjacency);
        // Face point: corner 2 of child 0.
        const uint32_t iFacePoint = pChild[2];
        if (iFacePoint < iCCCount)
            Write(iFacePoint, bQuads ? (P[0] + P[1] + P[2] + P[3]) * 0.25f : (P[0] + P[1] + P[2]) * 0.33333334f);

#pragma GCC unroll 4
        for (unsigned k = 0; k < b; ++k)
        {
            const uint32_t e = EdgePoint(bQuads, pChild, k);
            if (e >= iCCCount)
            {
                ++iSkipped;
                continue;
            }
            const uint32_t n = aAdjacency[k];
            if (LevelChildren::IsBorder(n))
            {
                Write(e, SideStart(bQuads, P, k) * 0.5f + SideEnd(bQuads, P, k) * 0.5f);
                continue;
            }
            const Lanes cSum = SideSum(bQuads, P, k);
            // The face across was handled before when it comes first (or is this face, at a
            // lower side): this is the second visit, which adds to the first (to zero when the
            // first named another point).
            const uint32_t g = n / b, s = n % b;
            if (g < f || (g == f && s < k))
                Write(e, (Written(e) + cSum) * 0.5f);
            else
                Write(e, cSum);
        }

        // The corners' vertices: their number here (the last face to name one wins), and
        // this face's share of their vertex points. A vertex whose number falls outside this
        // level takes no point in the vertex pass, whatever its sums hold.
        // A face with no border side adds no border terms: its corners only add their sums
        // and count the face.
        uint32_t iSides = 0;
        for (unsigned k = 0; k < b; ++k)
            iSides |= aAdjacency[k];
        const bool bInterior = !LevelChildren::IsBorder(iSides);
#pragma GCC unroll 4
        for (unsigned m = 0; m < b; ++m)
        {
            const uint32_t v = pCorner[m];
            if (v >= iVertexCount)
                continue;
            const uint16_t iFaces = cTables.m_pFaces[v];
            if constexpr (bTables)
            {
                pConversion[v] = pChild[pSlot[m]];
                float *pSum = cTables.m_pSums + std::size_t(4) * v;
                StoreLanes(pSum, (iFaces == 0 ? Lanes{} : LoadLanes(pSum)) + CornerSum(bQuads, P, m));
            }
            else
            {
                const uint32_t c = pConversion[v];
                if (c >= iCCCount)
                    continue;
                StoreLanes(pCC[c], Written(c) + CornerSum(bQuads, P, m));
            }
            if (bInterior)
                cTables.m_pFaces[v] = CountUp(iFaces);
            else
                AddBorderTerms(bQuads, P, aAdjacency, m, v, cTables.m_pOriginals, cTables.m_pFaces);
        }
    }
    if constexpr (bTables)
    {
        QuadTriangleVertices(cBelow, cTarget, cTables, pWritten);
        ClearUnwritten(pCC, pWritten, 0, iCCCount);
    }
    else
        QuadTriangleVerticesInPlace(cBelow, cTarget, cTables);
    return iSkipped;
}

template <class Polygons>
void CatmullClarkRules::Polygon(const Polygons &cPolygons, const uint32_t *pFirstChild, const PositionArray &cPositions,
                                uint32_t iVertexCount, uint32_t iPlannedVertexCount, const Target &cTarget,
                                uint16_t *pFaces, uint16_t *pBorderSides)
{
    Vector *pCC = cTarget.m_pCC;
    const uint32_t iCCCount = cTarget.m_iCCCount;
    const unsigned iCount = cPolygons.Count();
    auto FacePoint = [&](uint32_t p) -> Vector & { return pCC[iPlannedVertexCount + p]; };
    auto SideIsBorder = [&](uint32_t iNeighbour) { return LevelChildren::IsBorder(iNeighbour) || iNeighbour / 16 >= iCount; };
    if (uint64_t(iPlannedVertexCount) + iCount > iCCCount)
        return;

    for (unsigned p = 0; p < iCount; ++p)
    {
        const LevelChildren::Polygon cPolygon = cPolygons.At(p);
        const unsigned n = cPolygon.m_iSideCount;
        Vector cSum;
        for (unsigned j = 0; j < n; ++j)
        {
            const uint32_t v = cPolygon.m_pCorners[j];
            if (v >= iVertexCount)
                continue;
            cSum += cPositions[v];
            pFaces[v] = CountUp(pFaces[v]);
            // A corner on two border sides counts both: the border rule below adds a term per
            // side and is only whole for two of them.
            const unsigned jPrevious = j == 0 ? n - 1 : j - 1;
            for (unsigned iSide : {j, jPrevious})
                if (SideIsBorder(cPolygon.m_pNeighbours[iSide]))
                    pBorderSides[v] = CountUp(pBorderSides[v]);
        }
        FacePoint(p) = cSum * (1.0f / float(n));
    }

    for (unsigned p = 0; p < iCount; ++p)
    {
        const LevelChildren::Polygon cPolygon = cPolygons.At(p);
        const unsigned n = cPolygon.m_iSideCount;
        const Vector &cFacePoint = FacePoint(p);
        for (unsigned j = 0; j < n; ++j)
        {
            const unsigned jNext = j + 1 == n ? 0 : j + 1;
            const unsigned jPrevious = j == 0 ? n - 1 : j - 1;
            const uint32_t vj = cPolygon.m_pCorners[j], vNext = cPolygon.m_pCorners[jNext];
            const uint32_t vPrevious = cPolygon.m_pCorners[jPrevious];
            if (vj >= iVertexCount || vNext >= iVertexCount || vPrevious >= iVertexCount)
                continue;
            const Vector &Pj = cPositions[vj], &PNext = cPositions[vNext], &PPrevious = cPositions[vPrevious];
            const uint32_t *pChild = cTarget.m_pChildCorners + std::size_t(4) * (pFirstChild[p] + j);
            const uint32_t iNeighbour = cPolygon.m_pNeighbours[j];
            const bool bBorder = SideIsBorder(iNeighbour);

            const uint32_t e = pChild[1];
            if (e < iCCCount)
                pCC[e] = bBorder ? Pj * 0.5f + PNext * 0.5f
                                 : (Pj + PNext + cFacePoint + FacePoint(iNeighbour / 16)) * 0.25f;

            const uint32_t c = pChild[0];
            if (c >= iCCCount)
                continue;
            const unsigned h = pFaces[vj] & s_iCountMask;
            if (h < 2)
                pCC[c] = Pj;
            else if ((pBorderSides[vj] & s_iCountMask) == 2)
            {
                if (bBorder)
                    pCC[c] += Pj * 0.375f + PNext * 0.125f;
                if (SideIsBorder(cPolygon.m_pNeighbours[jPrevious]))
                    pCC[c] += Pj * 0.375f + PPrevious * 0.125f;
            }
            else
                pCC[c] += (cFacePoint + PNext + Pj * float(h - 2)) / float(h * h);
        }
    }
}

template <class Polygons>
void CatmullClarkRules::PolygonLinear(const Polygons &cPolygons, const uint32_t *pFirstChild, const PositionArray &cPositions,
                                      uint32_t iVertexCount, const Target &cTarget)
{
    Vector *pCC = cTarget.m_pCC;
    const uint32_t iCCCount = cTarget.m_iCCCount;
    const unsigned iCount = cPolygons.Count();
    for (unsigned p = 0; p < iCount; ++p)
    {
        const LevelChildren::Polygon cPolygon = cPolygons.At(p);
        const unsigned n = cPolygon.m_iSideCount;
        Vector cSum;
        for (unsigned j = 0; j < n; ++j)
        {
            const unsigned jNext = j + 1 == n ? 0 : j + 1;
            const uint32_t vj = cPolygon.m_pCorners[j], vNext = cPolygon.m_pCorners[jNext];
            if (vj >= iVertexCount || vNext >= iVertexCount)
                continue;
            const uint32_t *pChild = cTarget.m_pChildCorners + std::size_t(4) * (pFirstChild[p] + j);
            cSum += cPositions[vj];
            if (pChild[0] < iCCCount)
                pCC[pChild[0]] = cPositions[vj];
            if (pChild[1] < iCCCount)
                pCC[pChild[1]] = cPositions[vj] * 0.5f + cPositions[vNext] * 0.5f;
        }
        const uint32_t iFacePoint = n == 0 ? LevelChildren::s_iNone : cTarget.m_pChildCorners[std::size_t(4) * pFirstChild[p] + 2];
        if (iFacePoint < iCCCount)
            pCC[iFacePoint] = cSum * (1.0f / float(n));
    }
}

} // namespace kalvex::detail

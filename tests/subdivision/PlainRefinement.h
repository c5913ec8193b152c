/*
 * RefinePlain sends a mesh down one of two paths: pure quad or triangle meshes go through the
 * quad/triangle builder, all others through the polygon builder, which reads them through
 * PlainPolygons. On both paths the corners of the children come first, because the vertex count
 * that the builder returns sizes the position array the rules then fill. The result is a
 * PlainLevel, which AsMesh turns back into a mesh that can be refined again.
 */
#pragma once
// One refinement of a plain mesh through the level builders and rules alone (no level
// object): children, stored adjacency and CC positions, the way a level computes them. The
// rule tests compare it with closed forms and OpenSubdiv.

#include "support/TestMeshes.h"
#include "subdivision/CatmullClarkRules.h"
#include "subdivision/LevelChildren.h"

namespace kalvex::test {

/// The polygons of a plain mesh as the polygon builders read them.
struct PlainPolygons
{
    // Held by reference, so the mesh must outlive this object and keep its faces unchanged.
    const PlainMesh &m_cMesh;
    // The stride of 16 leaves room for sides 0 to 15: side 3 of polygon 2 is stored as 35.
    std::vector<uint32_t> m_aNeighbours; ///< 16 × polygon + side, flat per corner
    std::vector<uint32_t> m_aOffsets;

    explicit PlainPolygons(const PlainMesh &cMesh) : m_cMesh(cMesh), m_aNeighbours(BruteForceAdjacency(cMesh.m_aFaces, 16))
    {
        uint32_t iOffset = 0;
        for (const auto &aFace : cMesh.m_aFaces)
        {
            // The running sum of side counts. A pentagon followed by a hexagon gives offsets 0 and
            // 5, which also fit m_aNeighbours, since that is filled face by face in the same
            // order.
            m_aOffsets.push_back(iOffset);
            iOffset += uint32_t(aFace.size());
        }
    }
    unsigned Count() const { return unsigned(m_cMesh.m_aFaces.size()); }
    detail::LevelChildren::Polygon At(unsigned p) const
    {
        return {unsigned(m_cMesh.m_aFaces[p].size()), m_cMesh.m_aFaces[p].data(), m_aNeighbours.data() + m_aOffsets[p]};
    }
};

struct PlainLevel
{
    unsigned m_iSidesBelow = 0;          ///< 4, 3, or 0 for polygons
    uint32_t m_iVertexCount = 0;         ///< number after the last edge point
    std::vector<uint32_t> m_aCorners;    ///< 4 per child
    std::vector<uint32_t> m_aAdjacency;  ///< 4 per child; empty for children of quads
    std::vector<uint32_t> m_aFirstChild; ///< polygons: first child per polygon
    std::vector<Vector> m_aPositions;    ///< CC positions
    // Stays empty on the polygon path, where PlainPolygons holds the adjacency instead.
    std::vector<uint32_t> m_aBelowAdjacency;
    // What the smooth quad/triangle rule returns; 0 after linear or polygon refinement.
    unsigned m_iSkipped = 0;

    // Children are quads whatever the mesh below was, so refining the result again takes the quad
    // path unless polygons are forced.
    PlainMesh AsMesh() const
    {
        PlainMesh m;
        m.m_aPositions = m_aPositions;
        for (size_t c = 0; c < m_aCorners.size() / 4; ++c)
            m.m_aFaces.push_back({m_aCorners[4 * c], m_aCorners[4 * c + 1], m_aCorners[4 * c + 2], m_aCorners[4 * c + 3]});
        return m;
    }
};

/// bForcePolygons treats a quad or triangle mesh as polygons.
inline PlainLevel RefinePlain(const PlainMesh &cMesh, bool bSmooth = true, bool bForcePolygons = false)
{
    using detail::CatmullClarkRules;
    using detail::LevelChildren;
    PlainLevel cLevel;
    // SideCount() is also 0 for mixed faces and for a mesh without faces, so these take the
    // polygon path too.
    const unsigned b = bForcePolygons ? 0 : cMesh.SideCount();
    cLevel.m_iSidesBelow = b;
    const uint32_t V = uint32_t(cMesh.m_aPositions.size()), F = uint32_t(cMesh.m_aFaces.size());
    if (b != 0)
    {
        const std::vector<uint32_t> aCorners = cMesh.FlatCorners();
        // Triangle sides are numbered by the opposite corner. In TwoTriangles() the shared edge is
        // side 0 of face 0 and side 2 of face 1, so entry 0 holds 3 × 1 + 2 = 5 and entry 5 holds
        // 0.
        cLevel.m_aBelowAdjacency = BruteForceAdjacency(cMesh.m_aFaces, b, b == 3);
        const auto fAdjacency = [&](unsigned f, unsigned k) { return cLevel.m_aBelowAdjacency[b * f + k]; };
        std::vector<uint32_t> aSlots(size_t(b) * F, LevelChildren::s_iNone);
        // A face with b sides has b children of 4 corners each: 16 entries for a quad, 12 for a
        // triangle.
        cLevel.m_aCorners.resize(size_t(4 * b) * F);
        cLevel.m_iVertexCount = LevelChildren::BuildQuadTriangle(b, F, aCorners.data(), V, F, fAdjacency, aSlots.data(),
                                                                 cLevel.m_aCorners.data());
        if (b == 3)
        {
            cLevel.m_aAdjacency.resize(size_t(12) * F);
            LevelChildren::BuildTriangleChildAdjacency(F, fAdjacency, cLevel.m_aAdjacency.data());
        }
        cLevel.m_aPositions.assign(cLevel.m_iVertexCount, Vector());
        const CatmullClarkRules::Below cBelow{b, F, aCorners.data(), cMesh.m_aPositions.data(), V};
        const CatmullClarkRules::Target cTarget{cLevel.m_aCorners.data(), cLevel.m_aPositions.data(), cLevel.m_iVertexCount};
        if (!bSmooth)
            CatmullClarkRules::QuadTriangleLinear(cBelow, cTarget);
        else
        {
            // Working arrays of the smooth rule: the first four are sized by the vertices below,
            // aWritten by the vertices of the new level.
            std::vector<uint32_t> aConversion(V);
            std::vector<float> aSums(4 * size_t(V));
            std::vector<Vector> aOriginals(V);
            std::vector<uint16_t> aFaces(V);
            std::vector<uint8_t> aWritten(cLevel.m_iVertexCount);
            const CatmullClarkRules::VertexTables cTables{aConversion.data(), aSums.data(), aOriginals.data(), aFaces.data()};
            cLevel.m_iSkipped = CatmullClarkRules::QuadTriangle(cBelow, fAdjacency, cTarget, cTables, aWritten.data());
        }
        return cLevel;
    }
    const PlainPolygons cPolygons(cMesh);
    cLevel.m_aFirstChild.resize(F);
    // Gives the total number of children, one per polygon corner. A pentagon and a hexagon have
    // 11, with first children 0 and 5, so the arrays below get 11 slots and 44 entries each for
    // corners and adjacency.
    const uint64_t iChildren = LevelChildren::FirstChildren(cPolygons, cLevel.m_aFirstChild.data());
    std::vector<uint32_t> aSlots(iChildren, LevelChildren::s_iNone);
    cLevel.m_aCorners.resize(4 * iChildren);
    cLevel.m_aAdjacency.resize(4 * iChildren);
    cLevel.m_iVertexCount = LevelChildren::BuildPolygon(cPolygons, cLevel.m_aFirstChild.data(), uint32_t(iChildren), V,
                                                        aSlots.data(), cLevel.m_aCorners.data(), cLevel.m_aAdjacency.data());
    cLevel.m_aPositions.assign(cLevel.m_iVertexCount, Vector());
    const CatmullClarkRules::Target cTarget{cLevel.m_aCorners.data(), cLevel.m_aPositions.data(), cLevel.m_iVertexCount};
    if (!bSmooth)
        CatmullClarkRules::PolygonLinear(cPolygons, cLevel.m_aFirstChild.data(), cMesh.m_aPositions.data(), V, cTarget);
    else
    {
        std::vector<uint16_t> aFaces(V, 0), aTouches(V, 0);
        CatmullClarkRules::Polygon(cPolygons, cLevel.m_aFirstChild.data(), cMesh.m_aPositions.data(), V, V, cTarget,
                                   aFaces.data(), aTouches.data());
    }
    return cLevel;
}

} // namespace kalvex::test

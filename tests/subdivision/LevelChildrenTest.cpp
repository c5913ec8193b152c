#include "PlainRefinement.h"
#include "support/TestMeshes.h"
#include "subdivision/LevelChildren.h"

#include <gtest/gtest.h>

#include <functional>

using kalvex::detail::LevelChildren;
using namespace kalvex::test;

namespace {

std::vector<std::vector<uint32_t>> Quadruples(const PlainLevel &cLevel)
{
    return cLevel.AsMesh().m_aFaces;
}

} // namespace

TEST(LevelChildren, ChildrenOfOneQuadOneTriangleAndOnePentagon)
{
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        std::vector<std::vector<uint32_t>> m_aChildren;
    };
    PlainMesh cQuad, cTriangle, cPentagon;
    cQuad.m_aPositions.resize(4);
    cQuad.m_aFaces = {{0, 1, 2, 3}};
    cTriangle.m_aPositions.resize(3);
    cTriangle.m_aFaces = {{0, 1, 2}};
    cPentagon.m_aPositions.resize(5);
    cPentagon.m_aFaces = {{0, 1, 2, 3, 4}};
    // Face point V + 0; edge points from V + 1 in side order.
    const Case aCases[] = {
        // P0..P3 = 0..3, F = 4, E0..E3 = 5..8: (P0, E0, F, E3), (E0, P1, E1, F), (E3, F, E2, P3), (F, E1, P2, E2).
        {"quad", cQuad, {{0, 5, 4, 8}, {5, 1, 6, 4}, {8, 4, 7, 3}, {4, 6, 2, 7}}},
        // F = 3, E0..E2 = 4..6: (P0, E2, F, E1), (E2, P1, E0, F), (E1, F, E0, P2).
        {"triangle", cTriangle, {{0, 6, 3, 5}, {6, 1, 4, 3}, {5, 3, 4, 2}}},
        // F = 5, E0..E4 = 6..10: child j = (Pj, Ej, F, E(j - 1)).
        {"pentagon", cPentagon, {{0, 6, 5, 10}, {1, 7, 5, 6}, {2, 8, 5, 7}, {3, 9, 5, 8}, {4, 10, 5, 9}}},
    };
    for (const Case &c : aCases)
    {
        const PlainLevel cLevel = RefinePlain(c.m_cMesh);
        EXPECT_EQ(Quadruples(cLevel), c.m_aChildren) << c.m_pName;
    }
}

TEST(LevelChildren, EdgeSharedByTwoQuadsGetsOneNumberUsedByBoth)
{
    const PlainMesh cMesh = Grid(2, 1); // quads (0, 1, 4, 3) and (1, 2, 5, 4)
    const PlainLevel cLevel = RefinePlain(cMesh);
    // V 6, F 2: face points 6 and 7; face 0 numbers its sides 8..11; face 1 side 0 → 12,
    // side 1 → 13, side 2 → 14, side 3 shares 9 (side 1 of face 0).
    const auto aChildren = Quadruples(cLevel);
    EXPECT_EQ(aChildren[1], (std::vector<uint32_t>{8, 1, 9, 6}));
    EXPECT_EQ(aChildren[4], (std::vector<uint32_t>{1, 12, 7, 9}));
    EXPECT_EQ(aChildren[6], (std::vector<uint32_t>{9, 7, 14, 4}));
    // 6 vertices + 2 face points + 7 edges.
    EXPECT_EQ(cLevel.m_iVertexCount, 15u);
}

TEST(LevelChildren, StoredAdjacencyOfChildrenOfTrianglesAndPolygonsEqualsBruteForce)
{
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        bool m_bPolygons;
    };
    const Case aCases[] = {
        {"two triangles", TwoTriangles(), false},
        {"triangle fan", TriangleFan(7), false},
        {"open polygons", RandomMesh(3, false, true), true},
        {"closed polygons", RandomMesh(4, true, true), true},
        {"cube as polygons", Cube(), true},
    };
    for (const Case &c : aCases)
    {
        const PlainLevel cLevel = RefinePlain(c.m_cMesh, true, c.m_bPolygons);
        const auto aChildren = Quadruples(cLevel);
        EXPECT_EQ(cLevel.m_aAdjacency, BruteForceAdjacency(aChildren, 4)) << c.m_pName;
    }
}

TEST(LevelChildren, DerivedQuadAdjacencyEqualsBruteForceOnLevelsOneToThree)
{
    for (const PlainMesh &cBase : {Cube(), RandomMesh(7, false, false), RandomMesh(8, true, false)})
    {
        // Level 0 stores its adjacency; each finer level derives its own from the one below.
        const std::vector<uint32_t> aBaseAdjacency = BruteForceAdjacency(cBase.m_aFaces, 4);
        std::vector<std::function<uint32_t(uint32_t, uint32_t)>> aAdjacency;
        aAdjacency.push_back([&](uint32_t f, uint32_t k) { return aBaseAdjacency[4 * f + k]; });
        std::vector<uint32_t> aCorners = cBase.FlatCorners();
        uint32_t V = uint32_t(cBase.m_aPositions.size());
        for (unsigned iLevel = 1; iLevel <= 3; ++iLevel)
        {
            const uint32_t F = uint32_t(aCorners.size() / 4);
            std::vector<uint32_t> aSlots(4 * F, LevelChildren::s_iNone), aChildren(16 * F);
            V = LevelChildren::BuildQuadTriangle(4, F, aCorners.data(), V, F, aAdjacency.back(), aSlots.data(),
                                                 aChildren.data());
            const auto &fBelow = aAdjacency.back();
            aAdjacency.push_back([fBelow](uint32_t f, uint32_t k) { return LevelChildren::DerivedQuadAdjacency(f, k, fBelow); });
            std::vector<std::vector<uint32_t>> aFaces;
            for (size_t c = 0; c < aChildren.size() / 4; ++c)
                aFaces.push_back({aChildren[4 * c], aChildren[4 * c + 1], aChildren[4 * c + 2], aChildren[4 * c + 3]});
            const std::vector<uint32_t> aExpected = BruteForceAdjacency(aFaces, 4);
            for (uint32_t f = 0; f < aFaces.size(); ++f)
                for (uint32_t k = 0; k < 4; ++k)
                    ASSERT_EQ(aAdjacency.back()(f, k), aExpected[4 * f + k]) << "level " << iLevel << " face " << f << " side " << k;
            aCorners = aChildren;
        }
    }
}

TEST(LevelChildren, DerivedQuadAdjacencyOfSiblingsBordersAndSidesAboveThree)
{
    const auto fBorder = [](uint32_t, uint32_t) { return LevelChildren::s_iNone; };
    const uint32_t p = 5;
    // Child 0, side 1 meets child 1, side 3 of the same parent: 4 × (4p + 1) + 3.
    EXPECT_EQ(LevelChildren::DerivedQuadAdjacency(4 * p, 1, fBorder), 4 * (4 * p + 1) + 3);
    // Child 1, side 1 lies on parent side 1, a border.
    EXPECT_EQ(LevelChildren::DerivedQuadAdjacency(4 * p + 1, 1, fBorder), LevelChildren::s_iNone);
    EXPECT_EQ(LevelChildren::DerivedQuadAdjacency(4 * p, 4, fBorder), LevelChildren::s_iNone);
    // Across parent side 0 to quad 9 side 2: child 0 (start) meets the child at the end of
    // side 2 of quad 9 (child 2), child 1 (end) the child at its start (child 3).
    const auto fNeighbour = [](uint32_t, uint32_t) { return 4u * 9u + 2u; };
    EXPECT_EQ(LevelChildren::DerivedQuadAdjacency(4 * p, 0, fNeighbour), 4u * (4u * 9u + 2u) + 2u);
    EXPECT_EQ(LevelChildren::DerivedQuadAdjacency(4 * p + 1, 0, fNeighbour), 4u * (4u * 9u + 3u) + 2u);
}

TEST(LevelChildren, MapVerticesFindsCornersAndLeavesUnusedVerticesOut)
{
    PlainMesh cMesh = Grid(2, 1);
    cMesh.m_aPositions.push_back(kalvex::Vector(9, 9, 9)); // vertex 6, in no face
    const PlainLevel cLevel = RefinePlain(cMesh);
    const std::vector<uint32_t> aCorners = cMesh.FlatCorners();
    std::vector<uint32_t> aConversion(7, 0);
    LevelChildren::MapVertices(4, 2, aCorners.data(), cLevel.m_aCorners.data(), aConversion.data(), 7);
    // Old vertices keep their numbers.
    EXPECT_EQ(aConversion, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, LevelChildren::s_iNone}));

    const PlainMesh cTriangles = TwoTriangles();
    const PlainLevel cTriangleLevel = RefinePlain(cTriangles);
    const std::vector<uint32_t> aTriangleCorners = cTriangles.FlatCorners();
    std::vector<uint32_t> aTriangleConversion(4, 0);
    LevelChildren::MapVertices(3, 2, aTriangleCorners.data(), cTriangleLevel.m_aCorners.data(), aTriangleConversion.data(), 4);
    EXPECT_EQ(aTriangleConversion, (std::vector<uint32_t>{0, 1, 2, 3}));
}

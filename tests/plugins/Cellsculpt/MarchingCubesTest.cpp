// Marching cubes over voxel fields without a view: the table's cases, a sphere
// against the analytic one and the topological invariants, a single inside
// sample, an empty field, and random fields whose surfaces must close across
// cells.
#include "VoxelMeshChecks.h"

#include "Cellsculpt/MarchingCubesTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using Triangle = std::array<int, 3>;

/// The case's triangles, each rotated to start at its lowest edge, in sorted
/// order.
std::vector<Triangle> CaseTriangles(unsigned iCase)
{
    std::vector<Triangle> a;
    for (unsigned t = 0; t < cellsculpt::s_aTriangleCount[iCase]; ++t)
    {
        Triangle c{cellsculpt::s_aTriangleTable[iCase][3 * t], cellsculpt::s_aTriangleTable[iCase][3 * t + 1],
                   cellsculpt::s_aTriangleTable[iCase][3 * t + 2]};
        std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
        a.push_back(c);
    }
    std::sort(a.begin(), a.end());
    return a;
}

} // namespace

// Cases 1, 3 and 254 as triangles (a rotation of a triangle is the same
// triangle); in every case each triangle only uses edges whose corners the code
// puts on opposite sides, and the entries past the count are unused.
TEST(CellsculptMarchingCubes, TableCasesAndCounts)
{
    EXPECT_EQ(CaseTriangles(1), (std::vector<Triangle>{{0, 8, 3}}));
    EXPECT_EQ(CaseTriangles(3), (std::vector<Triangle>{{1, 8, 3}, {1, 9, 8}}));
    EXPECT_EQ(CaseTriangles(254), (std::vector<Triangle>{{0, 3, 8}}));
    EXPECT_TRUE(CaseTriangles(0).empty());
    EXPECT_TRUE(CaseTriangles(255).empty());
    for (unsigned iCase = 0; iCase < 256; ++iCase)
    {
        SCOPED_TRACE(iCase);
        const unsigned n = cellsculpt::s_aTriangleCount[iCase];
        ASSERT_LE(n, 5u);
        for (unsigned e = 0; e < 15; ++e)
        {
            const unsigned iEdge = cellsculpt::s_aTriangleTable[iCase][e];
            if (e >= 3 * n)
            {
                EXPECT_EQ(iEdge, 255u);
                continue;
            }
            ASSERT_LT(iEdge, 12u);
            const bool bA = (iCase >> cellsculpt::s_aEdgeCorners[iEdge][0]) & 1u;
            const bool bB = (iCase >> cellsculpt::s_aEdgeCorners[iEdge][1]) & 1u;
            EXPECT_NE(bA, bB) << "edge " << iEdge;
        }
    }
}

// The sphere of radius 10 at the grid's centre: a closed surface of genus 0
// with one vertex per crossed grid edge, lying on the sphere, facing outwards,
// with the analytic area and volume within 3 %.
TEST(CellsculptMarchingCubes, SphereFieldGivesAClosedOutwardSphere)
{
    VoxelVolume cVolume;
    ASSERT_TRUE(cVolume.IsAllocated());
    cVolume.FillSphere(10);
    EXPECT_TRUE(cVolume.IsDirty());
    const VoxelTriangles c = cVolume.March();

    unsigned iExpected = 0;
    for (unsigned i = 0; i < 32; ++i)
        for (unsigned j = 0; j < 32; ++j)
            for (unsigned k = 0; k < 32; ++k)
                iExpected += cellsculpt::s_aTriangleCount[cVolume.CubeCode(i, j, k)];
    ASSERT_GT(iExpected, 0u);
    EXPECT_EQ(c.m_aIndices.size(), 3u * iExpected);
    EXPECT_EQ(OpenOrMiswoundEdges(c), 0u);
    EXPECT_EQ(EulerCharacteristic(c), 2);

    // One vertex per grid edge: no two vertices share a position.
    std::set<std::array<float, 3>> aPositions;
    for (const Vector &p : c.m_aPositions)
        aPositions.insert({p.x, p.y, p.z});
    EXPECT_EQ(aPositions.size(), c.m_aPositions.size());

    for (size_t v = 0; v < c.m_aPositions.size(); ++v)
    {
        const Vector &p = c.m_aPositions[v];
        ASSERT_NEAR(p.Length(), 10.0f, 0.1f) << "vertex " << v;
        EXPECT_GT(c.m_aNormals[v] | p, 0.0f) << "vertex " << v << " faces outwards";
        EXPECT_NEAR(c.m_aNormals[v].Length(), 1.0f, 1e-5f);
    }
    for (size_t t = 0; t < c.m_aIndices.size() / 3; ++t)
    {
        const Vector n = (Corner(c, t, 1) - Corner(c, t, 0)) & (Corner(c, t, 2) - Corner(c, t, 0));
        EXPECT_GT(n | (Corner(c, t, 0) + Corner(c, t, 1) + Corner(c, t, 2)), 0.0f) << "triangle " << t;
    }

    const double fPi = 3.14159265358979;
    const double fArea = Area(c), fVolume = EnclosedVolume(c);
    std::printf("sphere r = 10: %zu triangles, area %.2f (analytic %.2f), volume "
                "%.2f (analytic %.2f)\n",
                c.m_aIndices.size() / 3, fArea, 400.0 * fPi, fVolume, 4000.0 / 3.0 * fPi);
    EXPECT_NEAR(fArea / (400.0 * fPi), 1.0, 0.03);
    EXPECT_NEAR(fVolume / (4000.0 / 3.0 * fPi), 1.0, 0.03);
}

// One inside sample: one triangle in each of the eight cells around it, six
// vertices, closed. No inside sample: no triangles.
TEST(CellsculptMarchingCubes, SingleSampleGivesAnOctahedronAndEmptyFieldNothing)
{
    VoxelVolume cVolume;
    cVolume.UpdateCubeCodes();
    EXPECT_TRUE(cVolume.March().m_aIndices.empty());

    cVolume.SetSample(7, 20, 12, 0.5f);
    cVolume.UpdateCubeCodes();
    const VoxelTriangles c = cVolume.March();
    ASSERT_EQ(c.m_aIndices.size(), 24u);
    EXPECT_EQ(c.m_aPositions.size(), 6u);
    EXPECT_EQ(OpenOrMiswoundEdges(c), 0u);
    EXPECT_EQ(EulerCharacteristic(c), 2);
    std::set<std::array<int, 3>> aCells;
    for (size_t t = 0; t < 8; ++t)
    {
        const Vector m = (Corner(c, t, 0) + Corner(c, t, 1) + Corner(c, t, 2)) * (1.0f / 3.0f);
        aCells.insert({int(std::floor(m.x + 16.5f)), int(std::floor(m.y + 16.5f)), int(std::floor(m.z + 16.5f))});
    }
    EXPECT_EQ(aCells.size(), 8u);
    EXPECT_TRUE(EnclosedVolume(c) > 0.0);
}

// Random fields, outside along the grid's border: every face whose corners
// alternate must be cut alike by both its cells, or the surface opens there.
// (Two loops fanned in neighbouring cells may meet along one edge, so only the
// balance of directions is asked here.)
TEST(CellsculptMarchingCubes, RandomFieldsCloseAcrossCells)
{
    std::mt19937 cRandom(20261218u);
    std::uniform_real_distribution<float> cValue(0.05f, 1.0f);
    for (unsigned iSeed = 0; iSeed < 12; ++iSeed)
    {
        SCOPED_TRACE(iSeed);
        VoxelVolume cVolume;
        for (unsigned i = 1; i < 32; ++i)
            for (unsigned j = 1; j < 32; ++j)
                for (unsigned k = 1; k < 32; ++k)
                    cVolume.SetSample(i, j, k, (cRandom() & 1u) ? cValue(cRandom) : -cValue(cRandom));
        cVolume.UpdateCubeCodes();
        const VoxelTriangles c = cVolume.March();
        ASSERT_FALSE(c.m_aIndices.empty());
        EXPECT_EQ(UnbalancedEdges(c), 0u);
    }
}

// Smoothing joint weights over edge neighbours, on hand-computed cases.
#include "RovezScene.h"

#include "Rovez/MeshBoneData.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using Records = QVector<MeshBoneData::VertexData>;

PlainMesh OneTriangle()
{
    PlainMesh m;
    m.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)};
    m.m_aFaces = {{0, 1, 2}};
    return m;
}

/// Smooths the records on the mesh once (or the passes given) and checks them.
void ExpectSmoothed(const PlainMesh &cMesh, Records aRecords, const Records &aExpected, unsigned iPasses = 1)
{
    const auto pLevel = MakeLevel(cMesh);
    MeshBoneData::SmoothWeights(iPasses, pLevel.get(), aRecords);
    ASSERT_EQ(aRecords.size(), aExpected.size());
    for (qsizetype v = 0; v < aRecords.size(); ++v)
    {
        SCOPED_TRACE(v);
        ExpectRecord(aRecords[v], aExpected[v]);
    }
}

} // namespace

TEST(MeshBoneDataSmooth, HandComputedCases)
{
    {
        SCOPED_TRACE("a joint no neighbour carries drops to 0 behind the other");
        const auto r = Record({{5, 0.5f}, {7, 0.5f}});
        const auto n = Record({{5, 1.0f}});
        ExpectSmoothed(Grid(2, 2), {n, n, n, n, r, n, n, n, n},
                       {n, n, n, n, Record({{5, 1.0f}, {7, 0.0f}}), n, n, n, n});
    }
    {
        // Vertex 0 becomes (0.5 + 0) / 2 = 0.25 and (0.5 + 1) / 2 = 0.75. Vertex 1 then reads
        // those new weights: (0 + 0.25) / 2 and (1 + 0.75) / 2; by vertex 0's old ones (0.6,
        // 0.4) it would end at 0.3 and 0.7.
        SCOPED_TRACE("vertices visited later read the new weights of earlier ones");
        ExpectSmoothed(OneTriangle(),
                       {Record({{1, 0.6f}, {2, 0.4f}}), Record({{1, 0.5f}, {2, 0.5f}}), Record({{2, 1.0f}})},
                       {Record({{1, 0.25f}, {2, 0.75f}}), Record({{1, 0.125f}, {2, 0.875f}}), Record({{2, 1.0f}})});
    }
    {
        // The quad is 0, 1, 3, 2: vertex 0's neighbours are 1 and 2; the diagonal 3 would give
        // joint 2 a third.
        SCOPED_TRACE("neighbours share a face edge");
        const auto a = Record({{1, 1.0f}}), b = Record({{2, 1.0f}});
        ExpectSmoothed(Grid(1, 1), {Record({{1, 0.5f}, {2, 0.5f}}), a, a, b},
                       {Record({{1, 1.0f}, {2, 0.0f}}), a, a, b});
    }
    {
        // Vertex 1 of a 2 × 1 strip meets vertex 4 through both quads: counted once, the
        // means are 2/3 and 1/3, not 1/2 and 1/2.
        SCOPED_TRACE("each neighbour counts once");
        const auto a = Record({{1, 1.0f}}), b = Record({{2, 1.0f}});
        Records aStrip = {a, Record({{1, 0.5f}, {2, 0.5f}}), a, a, b, b};
        Records aExpected = aStrip;
        aExpected[1] = Record({{1, 2.0f / 3.0f}, {2, 1.0f / 3.0f}});
        const auto pLevel = MakeLevel(Grid(2, 1));
        Records aOnce = aStrip;
        MeshBoneData::SmoothWeights(1, pLevel.get(), aOnce);
        ExpectRecord(aOnce[1], aExpected[1]);
    }
    {
        // Joint 3 falls to 0: slots 1 and 2 move in front of it, each swap taking its joint.
        SCOPED_TRACE("zero slots go to the back with their joints");
        const auto a = Record({{1, 0.5f}, {2, 0.5f}});
        MeshBoneData::VertexData cPacked = Record({{2, 0.5f}, {1, 0.5f}, {3, 0.0f}});
        ExpectSmoothed(OneTriangle(), {Record({{3, 0.5f}, {1, 0.25f}, {2, 0.25f}}), a, a}, {cPacked, a, a});
    }
    {
        SCOPED_TRACE("a vertex whose joints no neighbour carries keeps its weights");
        const auto a = Record({{1, 1.0f}});
        const auto cAlone = Record({{9, 0.7f}, {4, 0.3f}});
        ExpectSmoothed(OneTriangle(), {cAlone, a, a}, {cAlone, a, a});
    }
    {
        SCOPED_TRACE("zero passes change nothing");
        const Records aSame = {Record({{1, 0.6f}, {2, 0.4f}}), Record({{1, 1.0f}}), Record({{2, 1.0f}})};
        ExpectSmoothed(OneTriangle(), aSame, aSame, 0);
    }
}

// Many passes over a strip with random joints: no vertex ever gains a joint it did not carry,
// and every vertex that was smoothed adds up to 1.
TEST(MeshBoneDataSmooth, NoJointIsAddedAndSumsStayOne)
{
    const auto pLevel = MakeLevel(Grid(6, 4));
    Records aRecords(qsizetype(pLevel->VertexCount()));
    for (qsizetype v = 0; v < aRecords.size(); ++v)
        aRecords[v] = Record({{1 + int(v % 3), 0.5f}, {4 + int(v % 5), 0.5f}});
    const Records aBefore = aRecords;
    MeshBoneData::SmoothWeights(10, pLevel.get(), aRecords);
    for (qsizetype v = 0; v < aRecords.size(); ++v)
    {
        SCOPED_TRACE(v);
        float fSum = 0.0f;
        for (int s = 0; s < 4; ++s)
        {
            fSum += aRecords[v].m_aWeights[s];
            if (aRecords[v].m_aWeights[s] > 0.0f)
            {
                EXPECT_GT(aBefore[v].Weight(aRecords[v].m_aBones[s]), 0.0f) << "joint " << int(aRecords[v].m_aBones[s]);
            }
        }
        EXPECT_NEAR(fSum, 1.0f, 1e-6f);
    }
}

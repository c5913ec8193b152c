#include "mesh/PolygonRecord.h"

#include "support/TestMeshes.h"
#include "MeshTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalvex::test {
namespace {

using detail::PolygonRecord;

std::vector<unsigned> Items(const Store<unsigned int> &aStore)
{
    return std::vector<unsigned>(aStore.begin(), aStore.end());
}

// The pentagon (0, 1, 2, 3, 4) as triangles (0, 1, 2), fake (0, 2, 3), fake (0, 3, 4), and
// one more triangle (2, 1, 5) across the pentagon side 1-2, so that one side link names a
// real neighbour: triangle 3's side 2 runs from 2 to 1.
struct PentagonFan
{
    PentagonFan() { BuildFans(m_cMesh, {Polygon(5), {2, 1, 5}}); }
    InspectableMesh m_cMesh{Topology::typeTriangle};
};

TEST(PolygonRecord, FillCollectsCornersAndOuterSides)
{
    PentagonFan cFan;
    const Mesh &cMesh = cFan.m_cMesh;
    ASSERT_EQ(cMesh.TriangleAdjacency(0, 0), 3u * 3 + 2);

    PolygonRecord cRecord;
    cRecord.Fill(cMesh, 0);
    EXPECT_EQ(cRecord.CornerCount(), 5u);
    EXPECT_EQ(Items(cRecord.m_aCorners), (std::vector<unsigned>{0, 1, 2, 3, 4}));
    // Sides 0-1, 1-2, 2-3, 3-4, 4-0: side 2 of the first triangle, side 0 of each, side 1 of the last.
    EXPECT_EQ(Items(cRecord.m_aSideLinks),
              (std::vector<unsigned>{cMesh.TriangleAdjacency(0, 2), 3 * 3 + 2, cMesh.TriangleAdjacency(1, 0),
                                     cMesh.TriangleAdjacency(2, 0), cMesh.TriangleAdjacency(2, 1)}));

    // A second fill empties the record first: the lone triangle is a record of 3.
    cRecord.Fill(cMesh, 3);
    EXPECT_EQ(Items(cRecord.m_aCorners), (std::vector<unsigned>{2, 1, 5}));
    EXPECT_EQ(cRecord.m_aSideLinks.ItemCount(), 3u);
    EXPECT_EQ(cRecord.m_aSideLinks[0], 0u); // side 2 of triangle 3 borders the fan's first triangle
}

TEST(PolygonRecord, FillRefusesAStartInsideAFanOrBeyondTheFaces)
{
    PentagonFan cFan;
    for (unsigned t : {1u, 2u, 4u, 100u})
    {
        PolygonRecord cRecord;
        try
        {
            cRecord.Fill(cFan.m_cMesh, t);
            ADD_FAILURE() << "no error for triangle " << t;
        }
        catch (Error *pError)
        {
            EXPECT_EQ(pError->Code(), Error::ecGeneral);
            EXPECT_EQ(pError->Message(), QStringLiteral("Invalid call to Polygon Fill"));
            pError->Discard();
        }
        EXPECT_EQ(cRecord.CornerCount(), 0u);
    }
}

TEST(PolygonRecord, FillThatCannotGrowLeavesTheRecordEmpty)
{
    PentagonFan cFan;
    PolygonRecord cRecord;
    {
        MemoryLimitAbove cLimit(0);
        try
        {
            cRecord.Fill(cFan.m_cMesh, 0);
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            EXPECT_EQ(pError->Code(), Error::ecOutOfMemory);
            pError->Discard();
        }
    }
    EXPECT_EQ(cRecord.CornerCount(), 0u);
    EXPECT_EQ(cRecord.m_aCorners.ItemCount(), 0u);
    EXPECT_EQ(cRecord.m_aSideLinks.ItemCount(), 0u);
}

TEST(PolygonRecord, FanOfTriangleAnswersByMode)
{
    PentagonFan cFan;
    struct Case
    {
        unsigned m_iTriangle;
        unsigned m_iMode;
        int m_iResult;
    };
    const Case aCases[] = {
        {0, 0, 1}, {1, 0, 2}, {2, 0, 3},   // position in the fan, from 1
        {0, 1, -1}, {1, 1, -1}, {2, 1, 4}, // n − 1 for the last triangle only
        {0, 2, 0}, {1, 2, -1}, {2, 2, -1}, // 0 for the first triangle only
        {1, 3, -1},                        // unknown mode
    };
    for (const Case &c : aCases)
    {
        PolygonRecord cRecord;
        unsigned iFirst = 99;
        EXPECT_EQ(PolygonRecord::FanOfTriangle(cFan.m_cMesh, c.m_iTriangle, c.m_iMode, cRecord, iFirst), c.m_iResult)
            << "triangle " << c.m_iTriangle << " mode " << c.m_iMode;
        EXPECT_EQ(iFirst, 0u);
        EXPECT_EQ(cRecord.CornerCount(), 5u);
    }

    // A triangle that is a polygon of its own, one past the faces, and any quad: −1, record untouched.
    PolygonRecord cRecord;
    unsigned iFirst = 99;
    EXPECT_EQ(PolygonRecord::FanOfTriangle(cFan.m_cMesh, 3, 0, cRecord, iFirst), -1);
    EXPECT_EQ(PolygonRecord::FanOfTriangle(cFan.m_cMesh, 4, 0, cRecord, iFirst), -1);
    InspectableMesh cQuads(Topology::typeQuad);
    BuildFans(cQuads, {Polygon(4)});
    EXPECT_EQ(PolygonRecord::FanOfTriangle(cQuads, 0, 0, cRecord, iFirst), -1);
    EXPECT_EQ(iFirst, 99u);
    EXPECT_EQ(cRecord.CornerCount(), 0u);
}

TEST(PolygonRecord, RotateMovesCornersAndSideLinksTogether)
{
    struct Case
    {
        unsigned m_iAmount;
        std::vector<unsigned> m_aCorners;
    };
    const Case aCases[] = {
        {0, {10, 11, 12, 13, 14}},
        {2, {13, 14, 10, 11, 12}}, // corner 0 moves to position 2
        {7, {13, 14, 10, 11, 12}}, // the amount counts modulo n
        {5, {10, 11, 12, 13, 14}},
    };
    for (const Case &c : aCases)
    {
        PolygonRecord cRecord;
        for (unsigned k = 0; k < 5; ++k)
        {
            cRecord.m_aCorners.Add(10 + k);
            cRecord.m_aSideLinks.Add(20 + k);
        }
        cRecord.m_iCornerCount = 5;
        cRecord.Rotate(c.m_iAmount);
        EXPECT_EQ(Items(cRecord.m_aCorners), c.m_aCorners) << "by " << c.m_iAmount;
        for (unsigned k = 0; k < 5; ++k)
            EXPECT_EQ(cRecord.m_aSideLinks[k], cRecord.m_aCorners[k] + 10) << "by " << c.m_iAmount;
    }

    PolygonRecord cEmpty;
    cEmpty.Rotate(3); // no corners: nothing to rotate, no division by zero
    EXPECT_EQ(cEmpty.CornerCount(), 0u);
}

TEST(PolygonRecord, WriteFanRebuildsTheFanAndLinksBothWays)
{
    PentagonFan cFan;
    InspectableMesh &cMesh = cFan.m_cMesh;
    PolygonRecord cRecord;
    cRecord.Fill(cMesh, 0);
    const std::vector<unsigned> aLinks = Items(cRecord.m_aSideLinks);

    // Rotated by 2, corner 3 leads: triangles (3, 4, 0), (3, 0, 1), (3, 1, 2).
    cRecord.Rotate(2);
    cRecord.WriteFan(cMesh, 0);
    const unsigned aExpected[3][3] = {{3, 4, 0}, {3, 0, 1}, {3, 1, 2}};
    for (unsigned t = 0; t < 3; ++t)
        for (unsigned k = 0; k < 3; ++k)
            EXPECT_EQ(cMesh.TriangleIndex(t, k), aExpected[t][k]) << t << "," << k;
    // Inside the fan: side 1 of each triangle meets side 2 of the next.
    EXPECT_EQ(cMesh.TriangleAdjacency(0, 1), 3u * 1 + 2);
    EXPECT_EQ(cMesh.TriangleAdjacency(1, 2), 3u * 0 + 1);
    EXPECT_EQ(cMesh.TriangleAdjacency(1, 1), 3u * 2 + 2);
    EXPECT_EQ(cMesh.TriangleAdjacency(2, 2), 3u * 1 + 1);
    // Polygon side 1-2 (old link 1) is now side 0 of the last triangle, and the neighbour points back.
    EXPECT_EQ(cMesh.TriangleAdjacency(2, 0), aLinks[1]);
    EXPECT_EQ(cMesh.TriangleAdjacency(3, 2), 3u * 2 + 0);
    // The fake bits stay where they were.
    EXPECT_FALSE(cMesh.IsFakeTriangle(0));
    EXPECT_TRUE(cMesh.IsFakeTriangle(1));
    EXPECT_TRUE(cMesh.IsFakeTriangle(2));

    // Filling back gives the rotated record.
    PolygonRecord cBack;
    cBack.Fill(cMesh, 0);
    EXPECT_EQ(Items(cBack.m_aCorners), Items(cRecord.m_aCorners));
    EXPECT_EQ(Items(cBack.m_aSideLinks), Items(cRecord.m_aSideLinks));
}

TEST(PolygonRecord, WriteFanOfFewerThanThreeCornersWritesNothing)
{
    PentagonFan cFan;
    PolygonRecord cRecord;
    cRecord.m_aCorners.Add(7);
    cRecord.m_aCorners.Add(8);
    cRecord.m_aSideLinks.Add(0xFFFFFFFFu);
    cRecord.m_aSideLinks.Add(0xFFFFFFFFu);
    cRecord.m_iCornerCount = 2;
    cRecord.WriteFan(cFan.m_cMesh, 0);
    EXPECT_EQ(cFan.m_cMesh.TriangleIndex(0, 0), 0u);
    EXPECT_EQ(cFan.m_cMesh.TriangleIndex(0, 1), 1u);
    EXPECT_EQ(cFan.m_cMesh.TriangleAdjacency(0, 0), 3u * 3 + 2);
}

} // namespace
} // namespace kalvex::test

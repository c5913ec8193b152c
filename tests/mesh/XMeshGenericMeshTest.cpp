/*
 * Checks how ConvertToGenericMesh turns the faces of a concrete mesh, quads or fans of triangles,
 * into a list of polygons with corners, TC indices and neighbours. PolygonMesh builds the input
 * and sets the generic-face count, which has to be in place before the conversion runs. The tests
 * then read m_aGenericFaces together with the progress, message-box and log records. Besides the
 * regular case they cover the limit of 16 sides and counts that are zero or disagree with the
 * fans.
 */
#include "mesh/XMesh.h"

#include "support/TestMeshes.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kalvex::test {
namespace {

// A concrete mesh of the polygons (fans of triangles, or quads) with the generic-face count
// of the polygons; with bTC every vertex has a coordinate of the same index.
std::unique_ptr<XMesh> PolygonMesh(const PolygonList &aPolygons, bool bQuads, bool bTC)
{
    // The vertex count is the highest index used plus one: {2, 1, 5} beside a pentagon gives 6. An
    // index that is skipped becomes a vertex without faces.
    unsigned iVertices = 0;
    for (const auto &aPolygon : aPolygons)
        for (unsigned v : aPolygon)
            iVertices = std::max(iVertices, v + 1);
    auto pMesh = std::make_unique<XMesh>(0u, iVertices, 0u, bTC ? iVertices : 0u, bQuads);
    const unsigned iFaces = BuildFans(*pMesh, aPolygons);
    // A fan of n corners has n − 2 triangles, and all but its first are fake. Pentagon and
    // triangle give 3 + 1 = 4 faces, less 2 polygons = 2 fake ones, which leaves 2 generic faces.
    if (bQuads)
        pMesh->m_iGenericFaceCount = iFaces;
    else
        pMesh->SetFakeTriangleCount(iFaces - unsigned(aPolygons.size()));
    return pMesh;
}

// Copied into a vector so that one EXPECT_EQ compares length and contents and prints both lists
// when they differ.
std::vector<unsigned> Items(const Store<unsigned int> &aStore)
{
    return std::vector<unsigned>(aStore.begin(), aStore.end());
}

constexpr unsigned s_iNone = GenericFace::s_iNoNeighbour;

TEST(XMeshGenericMesh, FansBecomePolygonsWithTheirNeighbours)
{
    ServiceFixture cServices;
    // The pentagon (0, 1, 2, 3, 4) as (0, 1, 2), fake (0, 2, 3), fake (0, 3, 4), and the
    // triangle (2, 1, 5) across its side 1-2; the triangle's sides are taken from corner 0.
    auto pMesh = PolygonMesh({Polygon(5), {2, 1, 5}}, false, true);
    ASSERT_EQ(pMesh->m_iGenericFaceCount, 2u);
    pMesh->ConvertToGenericMesh();

    ASSERT_EQ(pMesh->m_aGenericFaces.ItemCount(), 2u);
    const GenericFace &cPentagon = pMesh->m_aGenericFaces[0];
    const GenericFace &cTriangle = pMesh->m_aGenericFaces[1];
    // The diagonals 0-2 and 0-3 lie inside the fan, so each corner comes up once and no side
    // stands for them.
    EXPECT_EQ(Items(cPentagon.m_aCorners), (std::vector<unsigned>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Items(cPentagon.m_aTCIndices), (std::vector<unsigned>{0, 1, 2, 3, 4}));
    // Entry i belongs to the side from corner i to the next and holds 16 × polygon + side of the
    // polygon across it. Here side 1 meets side 0 of polygon 1, hence 16; the triangle points back
    // with 16 × 0 + 1 = 1.
    EXPECT_EQ(Items(cPentagon.m_aNeighbours), (std::vector<unsigned>{s_iNone, 16 * 1 + 0, s_iNone, s_iNone, s_iNone}));
    EXPECT_EQ(Items(cTriangle.m_aCorners), (std::vector<unsigned>{2, 1, 5}));
    EXPECT_EQ(Items(cTriangle.m_aNeighbours), (std::vector<unsigned>{16 * 0 + 1, s_iNone, s_iNone}));

    // Progress: 4 faces / 16 + 2 polygons / 16 steps.
    EXPECT_EQ(cServices.m_cApplication.m_sProgressText, QStringLiteral("converting to generic mesh..."));
    EXPECT_EQ(cServices.m_cApplication.m_iProgressTotal, 0);
    EXPECT_EQ(cServices.m_cApplication.m_iProgressEnds, 1);
}

TEST(XMeshGenericMesh, TwoQuadsShareASide)
{
    ServiceFixture cServices;
    auto pMesh = PolygonMesh({{0, 1, 2, 3}, {2, 1, 4, 5}}, true, false);
    pMesh->ConvertToGenericMesh();
    ASSERT_EQ(pMesh->m_aGenericFaces.ItemCount(), 2u);
    EXPECT_EQ(pMesh->m_aGenericFaces[0].m_aNeighbours[1], 16u * 1 + 0);
    EXPECT_EQ(pMesh->m_aGenericFaces[1].m_aNeighbours[0], 16u * 0 + 1);
    EXPECT_EQ(pMesh->m_aGenericFaces[0].m_aTCIndices.ItemCount(), 0u); // no coordinates
}

// The neighbour code has room for sides 0 to 15: side 16 of polygon 0 would give 16, the same as
// side 0 of polygon 1. So 16 sides is the last size accepted and 17 the first refused.
TEST(XMeshGenericMesh, PolygonsOfMoreThanSixteenSidesAreRefused)
{
    for (unsigned n : {16u, 17u})
    {
        ServiceFixture cServices;
        auto pMesh = PolygonMesh({Polygon(n)}, false, false);
        pMesh->ConvertToGenericMesh();
        const auto &aBoxes = cServices.m_cApplication.m_aMessageBoxes;
        if (n == 16)
        {
            ASSERT_EQ(pMesh->m_aGenericFaces.ItemCount(), 1u);
            EXPECT_EQ(pMesh->m_aGenericFaces[0].CornerCount(), 16u);
            EXPECT_TRUE(aBoxes.empty());
            continue;
        }
        EXPECT_EQ(pMesh->m_aGenericFaces.ItemCount(), 0u);
        // The recorded count outlives the refusal, so only the empty list tells that there are no
        // polygons.
        EXPECT_EQ(pMesh->m_iGenericFaceCount, 1u);
        ASSERT_EQ(aBoxes.size(), 1u);
        EXPECT_EQ(aBoxes[0].m_eType, Kernel::mtInformation);
        EXPECT_EQ(aBoxes[0].m_sTitle, QStringLiteral("Kalvex"));
        EXPECT_EQ(aBoxes[0].m_sText, QStringLiteral("Kalvex does not handle polygons with more than 16 sides\nso the "
                                                    "result of the current operation may be unexpected."));
        EXPECT_EQ(cServices.m_cApplication.m_iProgressEnds, 1);
    }
}

TEST(XMeshGenericMesh, CountsThatDoNotFitLeaveTheListAlone)
{
    ServiceFixture cServices;
    // Generic-face count 0: nothing happens, not even to a list that is there.
    auto pMesh = PolygonMesh({Polygon(5)}, false, false);
    pMesh->m_iGenericFaceCount = 0;
    pMesh->m_aGenericFaces.SetItemCount(1, false);
    // 42 is a marker, not a vertex of this mesh; finding it afterwards shows that the entry was
    // neither rebuilt nor cleared.
    pMesh->m_aGenericFaces[0].m_aCorners.Add(42);
    pMesh->ConvertToGenericMesh();
    ASSERT_EQ(pMesh->m_aGenericFaces.ItemCount(), 1u);
    EXPECT_EQ(pMesh->m_aGenericFaces[0].m_aCorners[0], 42u);
    EXPECT_EQ(cServices.m_cApplication.m_iProgressStarts, 0);

    // A recorded count the fans disagree with (one pentagon, three polygons recorded): a log
    // line, and no list.
    LogCapture cLog;
    pMesh->m_iGenericFaceCount = 3;
    pMesh->ConvertToGenericMesh();
    // Unlike a count of 0, a count that disagrees also removes the marked entry from above.
    EXPECT_EQ(pMesh->m_aGenericFaces.ItemCount(), 0u);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("no polygon list built")));
}

} // namespace
} // namespace kalvex::test

#include "GenericFace.h"
#include "brush/Operations/DeleteFaceOperation.h"
#include "mesh/GeometryTestSupport.h"
#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

std::vector<uint32_t> QuadLinks(const XSubdivisionLevel &cLevel)
{
    std::vector<uint32_t> aLinks;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            aLinks.push_back(cLevel.QuadAdjacency(f, k));
    return aLinks;
}

/// The links a fresh adjacency build gives the level's faces as they stand.
std::vector<uint32_t> RebuiltQuadLinks(const XSubdivisionLevel &cLevel)
{
    XSubdivisionLevel cCopy(0, cLevel.VertexCount(), 0, 0, true);
    cLevel.CopyTo(&cCopy);
    cCopy.BuildAdjacency(true);
    return QuadLinks(cCopy);
}

/// The corners of every face, each face's corners sorted, the faces sorted: the same set of
/// faces gives the same list whatever their order.
std::vector<std::array<unsigned, 4>> FaceSet(const XSubdivisionLevel &cLevel)
{
    std::vector<std::array<unsigned, 4>> aFaces;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        std::array<unsigned, 4> aCorners{};
        for (unsigned k = 0; k < 4; ++k)
            aCorners[k] = cLevel.QuadIndex(f, k);
        std::sort(aCorners.begin(), aCorners.end());
        aFaces.push_back(aCorners);
    }
    std::sort(aFaces.begin(), aFaces.end());
    return aFaces;
}

/// A 3 × 3 grid (faces 0–8, row by row) as the only geometry of the scene, with its face and
/// polygon totals at 9.
struct GridFixture : SceneFixture
{
    GridFixture()
    {
        m_pLevel = AddGeometry(Grid(3, 3))->GetLowestLevel();
        m_pLevel->m_iGenericFaceCount = 9;
        m_cRecord.AddLevel(m_pScene->LevelID(m_pLevel));
    }
    void List(std::initializer_list<unsigned> aFaces, uint8_t iFlag = 0)
    {
        m_pLevel->m_aFaceVisibility.Clear();
        for (unsigned f : aFaces)
            m_pLevel->m_aFaceVisibility.Add(FaceVisibilityInfo{f, iFlag, {0, 0, 0}});
    }
    bool AllFlags(uint8_t iFlag) const
    {
        return std::all_of(m_pLevel->m_aFaceVisibility.begin(), m_pLevel->m_aFaceVisibility.end(),
                           [&](const FaceVisibilityInfo &c) { return c.m_iFlag == iFlag; });
    }

    XSubdivisionLevel *m_pLevel;
    Operations::DeleteFaceOperation m_cRecord;
};

} // namespace

TEST(DeleteFaceOperation, FacesRemovedInAnyOrderComeBackLinkedBothWays)
{
    GridFixture f;
    XSubdivisionLevel &cLevel = *f.m_pLevel;
    const auto aAllFaces = FaceSet(cLevel);
    const auto aAllLinks = QuadLinks(cLevel);
    cLevel.SetFaceVisible(2, false);
    cLevel.m_iHiddenFaceCount = 1;
    cLevel.SetFaceSelected(4, true, false, false);
    // Unsorted: the centre, a corner, the last face and the hidden one.
    f.List({4, 0, 8, 2});

    for (int iRound = 0; iRound < 2; ++iRound)
    {
        EXPECT_TRUE(f.m_cRecord.ExecuteAndInvert());
        ASSERT_EQ(cLevel.FaceCount(), 5u) << iRound;
        EXPECT_TRUE(f.AllFlags(1));
        EXPECT_EQ(cLevel.m_iHiddenFaceCount, 0u);
        EXPECT_EQ(cLevel.SelectedFaceCount(), 0u);
        EXPECT_EQ(cLevel.m_iRecordedFaceCount, 5u);
        EXPECT_EQ(cLevel.m_iGenericFaceCount, 5u);
        // The faces left link to each other exactly as a fresh build links them: the sides that
        // faced a removed face are open.
        EXPECT_EQ(QuadLinks(cLevel), RebuiltQuadLinks(cLevel)) << iRound;

        EXPECT_TRUE(f.m_cRecord.ExecuteAndInvert());
        ASSERT_EQ(cLevel.FaceCount(), 9u) << iRound;
        EXPECT_TRUE(f.AllFlags(0));
        EXPECT_EQ(FaceSet(cLevel), aAllFaces);
        EXPECT_EQ(QuadLinks(cLevel), RebuiltQuadLinks(cLevel)) << iRound;
        EXPECT_EQ(cLevel.m_iHiddenFaceCount, 1u);
        EXPECT_EQ(cLevel.m_iRecordedFaceCount, 9u);
        EXPECT_EQ(cLevel.m_iGenericFaceCount, 9u);
    }
    // The visible-face list is kept while a face is hidden.
    EXPECT_EQ(cLevel.m_aFaceIndexTable.ItemCount(), 8u);
    EXPECT_NE(QuadLinks(cLevel), aAllLinks); // the faces moved; the links followed them
}

TEST(DeleteFaceOperation, TheLastFaceGoesWithoutMovingAndAWholeListEmptiesTheLevel)
{
    GridFixture f;
    XSubdivisionLevel &cLevel = *f.m_pLevel;
    const auto aAllLinks = QuadLinks(cLevel);
    f.List({8});
    f.m_cRecord.ExecuteAndInvert();
    ASSERT_EQ(cLevel.FaceCount(), 8u);
    // Only the two sides that faced face 8 changed.
    const auto aLinks = QuadLinks(cLevel);
    int iChanged = 0;
    for (size_t i = 0; i < aLinks.size(); ++i)
        if (aLinks[i] != aAllLinks[i])
        {
            ++iChanged;
            EXPECT_EQ(aLinks[i], 0xFFFFFFFFu);
        }
    EXPECT_EQ(iChanged, 2);
    f.m_cRecord.ExecuteAndInvert();
    EXPECT_EQ(QuadLinks(cLevel), aAllLinks);

    // Every face at once, a hidden one among them: gone, then back as they were.
    cLevel.SetFaceVisible(5, false);
    cLevel.m_iHiddenFaceCount = 1;
    f.List({0, 1, 2, 3, 4, 5, 6, 7, 8});
    f.m_cRecord.ExecuteAndInvert();
    EXPECT_EQ(cLevel.FaceCount(), 0u);
    EXPECT_EQ(cLevel.m_iHiddenFaceCount, 0u);
    EXPECT_EQ(cLevel.m_iRecordedFaceCount, 0u);
    EXPECT_TRUE(f.AllFlags(1));
    f.m_cRecord.ExecuteAndInvert();
    EXPECT_EQ(cLevel.FaceCount(), 9u);
    EXPECT_EQ(QuadLinks(cLevel), aAllLinks);
    EXPECT_FALSE(cLevel.IsFaceVisible(5));
    EXPECT_EQ(cLevel.m_iHiddenFaceCount, 1u);
    EXPECT_EQ(cLevel.m_iRecordedFaceCount, 9u);
    EXPECT_TRUE(f.AllFlags(0));
}

TEST(DeleteFaceOperation, ReportsItsWorkAndLeavesLevelsThatCannotTakeTheirList)
{
    GridFixture f;
    XSubdivisionLevel &cLevel = *f.m_pLevel;
    f.List({0, 1, 3});
    const int iEnds = f.m_cServices.m_cApplication.m_iProgressEnds;
    f.m_cRecord.ExecuteAndInvert();
    EXPECT_TRUE(f.m_cServices.m_cApplication.m_aLog.contains(QStringLiteral(" deleting 3 faces from level 0")));
    EXPECT_EQ(f.m_cServices.m_cApplication.m_aProgressTitles.last(), QStringLiteral("deleting..."));
    EXPECT_EQ(f.m_cServices.m_cApplication.m_iProgressEnds, iEnds + 1);
    EXPECT_EQ(f.m_cServices.m_cDialogs.m_iSceneInfoRefreshes, 1);
    f.m_cRecord.ExecuteAndInvert();

    struct Case
    {
        const char *m_pName;
        std::function<void()> m_fSetUp;
    };
    const Case aCases[] = {
        {"polygon list", [&] { f.List({0}), cLevel.m_aGenericFaces.Add(GenericFace()); }},
        {"face beyond the count", [&] { f.List({0, 9}); }},
        {"face twice", [&] { f.List({3, 3}); }},
        {"no face kept beyond the count", [&] { f.List({0, 1}, 1); }},
        {"removal and return mixed", [&] { f.List({0, 1}), cLevel.m_aFaceVisibility[1].m_iFlag = 1; }},
        {"empty list", [&] { f.List({}); }},
    };
    for (const Case &c : aCases)
    {
        c.m_fSetUp();
        const auto aLinks = QuadLinks(cLevel);
        f.m_cServices.m_cApplication.m_aLog.clear();
        EXPECT_TRUE(f.m_cRecord.ExecuteAndInvert());
        EXPECT_EQ(cLevel.FaceCount(), 9u) << c.m_pName;
        EXPECT_EQ(QuadLinks(cLevel), aLinks) << c.m_pName;
        EXPECT_TRUE(f.m_cServices.m_cApplication.m_aLog.filter(QStringLiteral(" level 0 left as it is")).size() == 1)
            << c.m_pName;
        cLevel.m_aGenericFaces.Clear();
    }
}

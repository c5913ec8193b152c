#include "brush/Operations/HideFaceOperation.h"
#include "mesh/GeometryTestSupport.h"
#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;
using namespace kalvex::test;

TEST(HideFaceOperation, HidingTheActiveLevelStepsDownAndShowingItStepsBackUp)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(2, 1), 2);
    XSubdivisionLevel *pLow = SceneFixture::Level(*pGeometry, 0);
    XSubdivisionLevel *pHigh = SceneFixture::Level(*pGeometry, 1);
    pGeometry->SetActiveLevel(pHigh);
    // Stepping up left the level below without shown faces; here it shows them.
    for (unsigned i = 0; i < pLow->FaceCount(); ++i)
        pLow->SetFaceVisible(i, true);
    pLow->m_iHiddenFaceCount = 0;
    // 2 faces subdivide into 2 × 4 = 8.
    ASSERT_EQ(pHigh->FaceCount(), 8u);
    for (uint32_t i = 0; i < pHigh->FaceCount(); ++i)
        pHigh->m_aFaceVisibility.Add(FaceVisibilityInfo{i, 0, {0, 0, 0}});
    Operations::HideFaceOperation cRecord;
    cRecord.AddLevel(f.m_pScene->LevelID(pHigh));
    RecordingApplication &cApplication = f.m_cServices.m_cApplication;
    const int iSceneInfoRefreshes = f.m_cServices.m_cDialogs.m_iSceneInfoRefreshes;

    EXPECT_TRUE(cRecord.ExecuteAndInvert());
    EXPECT_EQ(pHigh->m_iHiddenFaceCount, 8u);
    EXPECT_FALSE(pGeometry->Visible());
    EXPECT_EQ(pGeometry->GetActiveLevel(), pLow);
    // Each record keeps the visibility it replaced.
    EXPECT_EQ(pHigh->m_aFaceVisibility[0].m_iFlag, 1);
    // A run of 8 records, updated every 8 / 25 = 0 records (the bar then takes every one).
    EXPECT_EQ(cApplication.m_aProgressStages.last(), QStringLiteral("hiding/unhiding... 8 0"));
    ASSERT_FALSE(f.m_cServices.m_cInterface.m_aSelects.empty());
    EXPECT_EQ(f.m_cServices.m_cInterface.m_aSelects.back().m_pGeometry, nullptr);
    EXPECT_FALSE(f.m_cServices.m_cInterface.m_aSelects.back().m_bSelect);
    EXPECT_EQ(f.m_cServices.m_cLayerPanels.m_aRefreshFlags, std::vector<bool>{false});

    // Shown again: every level shows faces, so the highest one is active.
    EXPECT_TRUE(cRecord.ExecuteAndInvert());
    EXPECT_EQ(pHigh->m_iHiddenFaceCount, 0u);
    EXPECT_TRUE(pGeometry->Visible());
    EXPECT_EQ(pGeometry->GetActiveLevel(), pHigh);
    EXPECT_EQ(pHigh->m_aFaceIndexTable.ItemCount(), 0u);
    EXPECT_EQ(f.m_cServices.m_cDialogs.m_iSceneInfoRefreshes, iSceneInfoRefreshes);
}

// The loading policy of Patchstat without drawing: proxy levels, when video memory counts as
// low, the first repaint, the loading by the histogram within the budget, and the reactions
// to the kernel's gates and key events.
#include "PatchstatDoubles.h"

#include "Patchstat/Patchstat.h"
#include "Patchstat/PatchstatPreferences.h"

#include "AttributeFloatRange.h"
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "Preferences.h"
#include "objectmodel/KernelState.h"
#include "render/XCamera.h"
#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr long long s_iGB = 1024LL * 1024 * 1024;

/// A scene with cameras, preferences, a card of the given memory and one geometry whose
/// material has four tiles in a row and one channel of the given video memory; the settings
/// are put back at the end.
struct PolicyScene
{
    explicit PolicyScene(long long iCard = 2 * s_iGB, long long iPaint = s_iGB)
        : m_cMaterial({UnitCell(0, 0), UnitCell(1, 0), UnitCell(2, 0), UnitCell(3, 0)}), m_cChannel(iPaint, 4)
    {
        // The node first: a gate that has fired before fires again when connected, and must
        // find no camera then.
        detail::SetTotalVideoMemory(iCard);
        PatchstatPreferences::Register();
        Patchstat::s_iPaintLayerMemory = -1;
        m_pNode = std::make_unique<PatchstatProbe>();
        m_cScene.m_pScene->CreateDefaultCameras();
        m_cMaterial.m_aChannels = {&m_cChannel};
        m_pGeometry = m_cScene.AddGeometry(Grid(1, 1));
        m_pGeometry->SetMaterial(&m_cMaterial);
    }
    ~PolicyScene()
    {
        m_pNode.reset();
        Kernel()->m_pActiveBrush = nullptr;
        detail::SetTotalVideoMemory(0);
        Patchstat::s_iPaintLayerMemory = -1;
    }
    static void Set(std::optional<Preferences::Float> &cHandle, float f) { cHandle->m_pAttribute->SetValue(f, Attribute::tfSilent); }
    static void Set(std::optional<Preferences::Bool> &cHandle, bool b) { cHandle->m_pAttribute->SetValue(b, Attribute::tfSilent); }

    /// A tile table over the material's tiles with the memory per tile, and a histogram of
    /// (identifier, count, detail) entries in the order given.
    void Run(std::vector<HistogramEntry> aEntries, int iMemoryKB, unsigned iSize = 1024)
    {
        Store<TileInfo> aTiles(true, "test tiles");
        aTiles.Add(TileInfo());
        for (unsigned t = 0; t < 4; ++t)
            aTiles.Add(TileInfo{t, UnitCell(int(t), 0), &m_cMaterial, m_pGeometry->ID(), iSize, 0, iMemoryKB});
        Store<HistogramEntry> aHistogram(true, "test histogram");
        for (const HistogramEntry &e : aEntries)
            aHistogram.Add(e);
        m_pNode->LoadTiles(aTiles, aHistogram);
    }

    SceneFixture m_cScene;
    Preferences m_cPreferences;
    TiledMaterial m_cMaterial;
    TileChannel m_cChannel;
    XGeometry *m_pGeometry = nullptr;
    std::unique_ptr<PatchstatProbe> m_pNode;
};

} // namespace

TEST(PatchstatPolicy, ProxyLevelIsTheLogOfTexelsPerPixelCutToZeroToThree)
{
    struct Case
    {
        float m_fDetail;
        unsigned m_iSize, m_iLevel;
    };
    const Case aCases[] = {{0.001f, 1024, 0}, {0.01f, 1024, 3}, {0.004f, 1024, 2}, {1.0f, 1024, 3},
                           {0.0001f, 1024, 0}, {100.0f, 0, 0}, {0.0f, 512, 0}};
    for (const Case &c : aCases)
        EXPECT_EQ(PatchstatProbe::LODLevel(c.m_fDetail, c.m_iSize), c.m_iLevel) << c.m_fDetail << " × " << c.m_iSize;
}

TEST(PatchstatPolicy, VideoMemoryIsLowAboveTwoLessTheTendencyTimesTheCard)
{
    struct Case
    {
        long long m_iCard, m_iPaint;
        float m_fTendency;
        bool m_bLow;
    };
    const Case aCases[] = {
        {2 * s_iGB, s_iGB, 1.0f, false},             // the defaults: half the card is not low
        {2 * s_iGB, 3 * s_iGB, 1.0f, true},
        {2 * s_iGB, 1024 * 1024, 2.0f, true},        // tendency 2: any use is low
        {2 * s_iGB, 4 * s_iGB, 0.0f, false},         // tendency 0: only above twice the card
        {2 * s_iGB, 4 * s_iGB + 1024 * 1024, 0.0f, true},
        {0, 4 * s_iGB, 2.0f, false},                 // an unknown card is never low
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_iPaint << " of " << c.m_iCard << " at " << c.m_fTendency);
        PolicyScene s(c.m_iCard, c.m_iPaint);
        PolicyScene::Set(PatchstatPreferences::s_cLoadingTendency, c.m_fTendency);
        EXPECT_EQ(s.m_pNode->IsVideoMemoryLow(), c.m_bLow);
        PolicyScene::Set(PatchstatPreferences::s_cLoadingTendency, 1.0f);
    }
}

TEST(PatchstatPolicy, PaintLayerMemoryCountsEachSharedMaterialOnceAndIsCachedUntilForced)
{
    PolicyScene s(2 * s_iGB, 3000);
    s.m_cScene.AddGeometry(Grid(1, 1))->SetMaterial(&s.m_cMaterial);
    TiledMaterial cOther({UnitCell(0, 0)});
    TileChannel cOtherChannel(500, 1);
    cOther.m_aChannels = {&cOtherChannel, nullptr};
    s.m_cScene.AddGeometry(Grid(1, 1))->SetMaterial(&cOther);
    EXPECT_EQ(s.m_pNode->PaintLayerMemoryUsage(false), 3500);
    s.m_cChannel.m_iBytes = 5000;
    EXPECT_EQ(s.m_pNode->PaintLayerMemoryUsage(false), 3500) << "cached";
    EXPECT_EQ(s.m_pNode->PaintLayerMemoryUsage(true), 5500);
    EXPECT_EQ(Patchstat::s_iPaintLayerMemory, 5500);
}

TEST(PatchstatPolicy, LoadsByPixelCountWithinTheBudgetAfterUnloadingWhatIsNotSeen)
{
    // A card of 1 000 000 KB; each tile takes 300 000 KB. Tile 4 is live but unseen.
    PolicyScene s(1000000LL * 1024, 0);
    s.m_cMaterial.m_aLive = {QStringLiteral("3,0")};
    PolicyScene::Set(PatchstatPreferences::s_cLoadProxyTexture, false);
    s.Run({{2, 50, 0.001f}, {3, 40, 0.004f}, {1, 30, 0.001f}, {0, 900, 100.0f}, {4, 0, 100.0f}, {9, 20, 0.001f}}, 300000);
    // 0.3, 0.6, then 0.9 > 0.8 after the third: the loop stops there. Identifier 9 is no tile.
    const double fUsed = double(Kernel()->VideoMemoryUsage()) / 1024.0 / 1000000.0;
    ASSERT_LT(fUsed, 0.1) << "the kernel's own figure leaves room for three tiles";
    EXPECT_EQ(s.m_cMaterial.m_aCalls, (QStringList{"off 3,0", "on 1,0 0", "on 2,0 0", "on 0,0 0"}));

    // Nothing seen: still unloaded, nothing loaded.
    s.m_cMaterial.m_aCalls.clear();
    s.Run({{1, 0, 100.0f}, {0, 900, 100.0f}}, 300000);
    EXPECT_EQ(s.m_cMaterial.m_aCalls, (QStringList{"off 0,0"}));
    PolicyScene::Set(PatchstatPreferences::s_cLoadProxyTexture, true);
}

TEST(PatchstatPolicy, ProxyLevelsAreLoadedAgainEachRunAndFullTilesOnce)
{
    {
        PolicyScene s(2 * s_iGB, 0);
        PolicyScene::Set(PatchstatPreferences::s_cLoadProxyTexture, true);
        for (int iRun = 0; iRun < 2; ++iRun)
            s.Run({{1, 50, 0.001f}, {2, 40, 0.004f}}, 1000); // levels 0 and 2
        EXPECT_EQ(s.m_cMaterial.m_aCalls, (QStringList{"on 0,0 0", "on 1,0 2", "on 1,0 2"}));
    }
    // With an unknown card there is no budget: every seen tile is loaded.
    PolicyScene cUnknown(0, 0);
    cUnknown.Run({{1, 50, 0.001f}, {2, 40, 0.001f}, {3, 30, 0.001f}, {4, 20, 0.001f}}, 1 << 30);
    EXPECT_EQ(cUnknown.m_cMaterial.m_aCalls.size(), 4);
}

TEST(PatchstatPolicy, TangentMirrorAlsoLoadsTheMirroredArea)
{
    PolicyScene s(2 * s_iGB, 0);
    BrushOperation cBrush;
    MirrorConfiguration cMirror;
    cMirror.SetMirrorMode(7);
    cBrush.SetMirrorConfig(cMirror);
    Kernel()->m_pActiveBrush = &cBrush;
    MirrorEntry cEntry;
    cEntry.m_pGeometry = s.m_pGeometry;
    cEntry.m_aFaceAreas = {UnitCell(2, 0), UnitCell(1, 0)};
    cEntry.m_aMirroredAreas = {UnitCell(2, 0), UnitCell(3, 0)};
    s.m_pNode->m_mMirrorTable.insert(unsigned(s.m_pGeometry->ID()), cEntry);
    // Tile 2 (cell 1) pairs with cell 3; tile 1 (cell 0) has no face area.
    s.Run({{2, 50, 0.001f}, {1, 10, 0.001f}}, 1000);
    EXPECT_EQ(s.m_cMaterial.m_aCalls, (QStringList{"on 1,0 0", "on 3,0 0", "on 0,0 0"}));
}

TEST(PatchstatEvents, FirstRepaintMakesEveryTileLiveWhenMemoryIsPlentiful)
{
    PolicyScene s; // 1 GB of paint layers on a 2 GB card
    Kernel()->m_eRedrawBegin.Trigger();
    EXPECT_EQ(s.m_cMaterial.m_aCalls, (QStringList{"on 0,0 0", "on 1,0 0", "on 2,0 0", "on 3,0 0"}));
    s.m_cMaterial.m_aCalls.clear();
    Kernel()->m_eRedrawBegin.Trigger();
    EXPECT_TRUE(s.m_cMaterial.m_aCalls.isEmpty()) << "no jump in memory: nothing to do";

    // A jump of more than half the card loads again (every tile is live already).
    s.m_cChannel.m_iBytes = 3 * s_iGB;
    s.m_cMaterial.m_aLive.clear();
    PolicyScene::Set(PatchstatPreferences::s_cLoadingTendency, 0.0f); // 3 GB is not low at 0
    Kernel()->m_eRedrawBegin.Trigger();
    EXPECT_EQ(s.m_cMaterial.m_aCalls.size(), 4);
    PolicyScene::Set(PatchstatPreferences::s_cLoadingTendency, 1.0f);
}

TEST(PatchstatEvents, NothingReactsWhileAPoseToolIsActiveOrTheLoaderIsOff)
{
    PolicyScene s;
    BrushOperation cBrush;
    BrushConfiguration cPose(BrushOperation::StaticClass(), 1, QStringLiteral("Pose"), QStringLiteral("Pose"),
                             BrushConfiguration::pcPoseTools, QString());
    cBrush.SetActiveConfiguration(&cPose);
    Kernel()->m_pActiveBrush = &cBrush;
    Kernel()->m_eRedrawBegin.Trigger();
    EXPECT_TRUE(s.m_cMaterial.m_aCalls.isEmpty());
    Kernel()->m_pActiveBrush = nullptr;
    PolicyScene::Set(PatchstatPreferences::s_cUseAutoLoader, false);
    Kernel()->m_eRedrawBegin.Trigger();
    EXPECT_TRUE(s.m_cMaterial.m_aCalls.isEmpty());
    PolicyScene::Set(PatchstatPreferences::s_cUseAutoLoader, true);
    Kernel()->m_eRedrawBegin.Trigger();
    EXPECT_EQ(s.m_cMaterial.m_aCalls.size(), 4);
}

TEST(PatchstatEvents, AltNavigationCountsCameraChangesAndRefreshesAfterTwo)
{
    struct Case
    {
        int m_iMoves;
        bool m_bPending;
    };
    for (const Case &c : {Case{1, false}, Case{2, true}})
    {
        SCOPED_TRACE(c.m_iMoves);
        PolicyScene s;
        Kernel()->m_eRedrawBegin.Trigger(); // knows the camera, loads everything
        KeyboardEventNotifier cKey;
        cKey.m_iModifiers = Qt::AltModifier;
        Kernel()->m_pKeyboardEvent = &cKey;
        Kernel()->m_pKeyboardEvent = nullptr;
        EXPECT_TRUE(s.m_pNode->m_bNavigating);
        Camera *pCamera = s.m_cScene.m_pScene->ActiveCamera();
        s.m_cMaterial.m_aCalls.clear();
        for (int i = 0; i < c.m_iMoves; ++i)
        {
            pCamera->SetPosition(pCamera->Position() + Vector(1.0f, 0.0f, 0.0f));
            Kernel()->m_eRedrawBegin.Trigger();
        }
        Kernel()->m_eRedrawBegin.Trigger(); // unchanged: not counted
        EXPECT_EQ(s.m_pNode->m_iCameraChangeCount, c.m_iMoves);
        EXPECT_TRUE(s.m_cMaterial.m_aCalls.isEmpty()) << "navigation only counts";
        cKey.m_iModifiers = 0;
        Kernel()->m_pKeyboardEvent = &cKey;
        Kernel()->m_pKeyboardEvent = nullptr;
        EXPECT_FALSE(s.m_pNode->m_bNavigating);
        EXPECT_EQ(s.m_pNode->m_bRefreshPending, c.m_bPending);
        Kernel()->m_eRedrawBegin.Trigger();
        EXPECT_FALSE(s.m_pNode->m_bRefreshPending) << "the next repaint takes the refresh";
    }
}

TEST(PatchstatEvents, LayerGatesMeasureAgainAndSceneGatesUpdateTheMirrorTable)
{
    PolicyScene s(2 * s_iGB, 1000);
    Kernel()->m_ePaintLayerAdded.Trigger();
    EXPECT_EQ(Patchstat::s_iPaintLayerMemory, 1000);
    s.m_cChannel.m_iBytes = 2000;
    Kernel()->m_ePaintLayerRemoved.Trigger();
    EXPECT_EQ(Patchstat::s_iPaintLayerMemory, 2000);

    XSubdivisionLevel *pLevel = s.m_pGeometry->GetLowestLevel();
    pLevel->m_aSymmetry.SetItemCount(pLevel->FaceCount());
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
        pLevel->m_aSymmetry[f] = f * 4;
    EXPECT_EQ(s.m_pNode->MirrorTableEntry(unsigned(s.m_pGeometry->ID())), nullptr);
    Kernel()->m_eSymmetryChanged.Trigger();
    EXPECT_NE(s.m_pNode->MirrorTableEntry(unsigned(s.m_pGeometry->ID())), nullptr);
    XGeometry *pLater = s.m_cScene.AddGeometry(Grid(1, 1)); // fires the added gate
    pLater->SetMaterial(&s.m_cMaterial);
    pLater->GetLowestLevel()->m_aSymmetry.SetItemCount(1);
    Kernel()->m_eGeometryRemoved.Trigger();
    EXPECT_NE(s.m_pNode->MirrorTableEntry(unsigned(pLater->ID())), nullptr);
}

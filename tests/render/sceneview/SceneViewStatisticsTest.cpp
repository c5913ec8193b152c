#include "SceneViewFixture.h"

#include "Kernel.h"
#include "Preferences.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/MemoryStream.h"
#include "render/StatisticsLabel.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

namespace kalvex {
namespace {

/// Interface services that only name an active geometry.
class ActiveGeometryServices : public detail::InterfaceServices
{
public:
    Geometry *ActiveGeometry() const override { return m_pActive; }
    Geometry *m_pActive = nullptr;
};

struct StatisticsFixture : test::ViewFixture
{
    StatisticsFixture() { m_pPrevious = detail::InterfaceServices::Install(&m_cServices); }
    ~StatisticsFixture()
    {
        detail::InterfaceServices::Install(m_pPrevious);
        detail::s_fStatisticsLabel = nullptr;
        detail::SetTestMode(false);
    }
    static void SetHud(bool bOn)
    {
        Preferences &cPreferences = *Kernel()->Preferences();
        for (AttributeInstance<bool> *pSwitch :
             {&cPreferences.hudvisible, &cPreferences.hudrender, &cPreferences.hudselected, &cPreferences.hudfps})
            pSwitch->SetValue(bOn, Attribute::tfSilent);
    }

    ActiveGeometryServices m_cServices;
    detail::InterfaceServices *m_pPrevious = nullptr;
};

// The text names only what the preferences ask for; the video memory is always there.
TEST(SceneViewStatistics, TextFollowsThePreferences)
{
    KALVEX_REQUIRE_VIEW();
    StatisticsFixture f;
    // Three levels of one quad; the lower levels, unmapped, count no visible faces; of the
    // highest level's 16 faces 6 are hidden and 2 selected.
    XGeometry *pGeometry = f.m_cScene.AddGeometry(test::Grid(1, 1), 3);
    XSubdivisionLevel *pHighest = test::SceneFixture::Level(*pGeometry, 2);
    ASSERT_NE(pHighest, nullptr);
    ASSERT_EQ(pHighest->FaceCount(), 16u);
    pHighest->m_iHiddenFaceCount = 6;
    pHighest->SetFaceSelected(0, true, false, false);
    pHighest->SetFaceSelected(5, true, false, false);
    pGeometry->SetActiveLevel(test::SceneFixture::Level(*pGeometry, 1));
    f.m_pView->m_iFramePolygons = 3;
    f.m_pView->m_fFPS = 30.0f;
    const QString sMemory = QString::number(Kernel()->VideoMemoryUsage() / 1048576);

    StatisticsFixture::SetHud(false);
    EXPECT_EQ(f.m_pView->StatisticsText(), QStringLiteral(" GPU Mem: ") + sMemory);

    StatisticsFixture::SetHud(true);
    f.m_cServices.m_pActive = pGeometry;
    detail::SetTestMode(true);
    EXPECT_EQ(f.m_pView->StatisticsText(),
              QStringLiteral("Total: 10  polys: 3  Selected: 2 GPU Mem: %1  Active: 1, Highest: 2  FPS: 30").arg(sMemory));
    detail::SetTestMode(false);
    f.m_pView->m_fFPS = 27.5f;
    EXPECT_EQ(f.m_pView->StatisticsText(),
              QStringLiteral("Total: 10  Selected: 2 GPU Mem: %1  Active: 1, Highest: 2  FPS: 27.5").arg(sMemory))
        << "polygons only in test mode";
}

// Every paint hands the text to the statistics label, with a width of at least 400.
TEST(SceneViewStatistics, PaintUpdatesTheLabel)
{
    KALVEX_REQUIRE_VIEW();
    StatisticsFixture f;
    QString sShown;
    int iWidth = 0;
    detail::s_fStatisticsLabel = [&](const QString &sText, int iMinimumWidth) {
        sShown = sText;
        iWidth = iMinimumWidth;
    };
    f.Paint();
    EXPECT_EQ(sShown, f.m_pView->StatisticsText());
    EXPECT_TRUE(sShown.contains(QStringLiteral("GPU Mem: ")));
    EXPECT_EQ(iWidth, 400);
}

// The view writes its own switches as the settings record, and reading sets them again.
TEST(SceneViewSettings, RecordCarriesTheDisplaySwitches)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    EXPECT_TRUE(v.m_bLight);
    EXPECT_FALSE(v.m_bShowCube);
    EXPECT_TRUE(v.m_bSelectionHighlight);
    v.m_bShowGrid = false;
    v.m_bShowCube = true;
    v.m_bLight = false;
    detail::MemoryStream cStream;
    v.Serialize(cStream);
    EXPECT_EQ(cStream.Bytes().toHex(), QByteArray("0001000000010101000101"));

    v.m_bShowGrid = true;
    v.m_bShowCube = false;
    v.m_bLight = true;
    cStream.Reopen(false);
    v.Serialize(cStream);
    EXPECT_FALSE(v.m_bShowGrid);
    EXPECT_TRUE(v.m_bShowCube);
    EXPECT_FALSE(v.m_bLight);
}

} // namespace
} // namespace kalvex

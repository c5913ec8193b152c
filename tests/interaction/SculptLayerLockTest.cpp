// The first stroke on an unlocked sculpt layer locks it to the stroked level, so that the
// layer's strength, visibility, deletion and copies reach that level's positions; a stroke or
// a flood on another level is refused while the layer is locked, and a stroke's refusal leaves
// the status line once a stroke begins again.
#include "StrokeFixture.h"

#include "Kernel.h"
#include "app/MainWindowParts.h"
#include "mesh/Layer3D.h"
#include "subdivision/XSubdivisionLevel.h"

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

class SculptLayerEffect : public StrokeFixture
{
protected:
    SculptLayerEffect() : m_pGeometry(m_cScene.AddGeometry(Grid(4, 4), 2))
    {
        m_pLayer = m_pGeometry->CreateSculptLayer(nullptr, nullptr);
        m_pGeometry->SetActiveSculptLayer(m_pLayer);
        m_pGeometry->SetActiveLevel(Finer());
        I().SelectBrush(&m_cBuiltIn, false);
    }
    /// One stroke of one dab on the finer level, the active one; whether it began.
    bool StrokeOnFinerLevel()
    {
        I().ClearCursorHits();
        I().CursorHits().AddHit(Finer(), 0, Vector(1.0f, 1.0f, 0.0f), Vector(0.0f, 0.0f, 1.0f), 1.0f, 0);
        I().StrokeInput(true, 0);
        const bool bBegun = I().IsStrokeInProgress();
        if (bBegun)
            I().EndStroke(false);
        return bBegun;
    }

    XSubdivisionLevel *Finer() const { return SceneFixture::Level(*m_pGeometry, 1); }

    XGeometry *m_pGeometry;
    Layer3D *m_pLayer = nullptr;
};

TEST_F(SculptLayerEffect, FirstStrokeLocksTheLayerToTheStrokedLevel)
{
    ASSERT_EQ(m_pLayer->LockedLevelIndex(), ~0u);
    ASSERT_TRUE(StrokeOnFinerLevel());
    EXPECT_EQ(m_pLayer->m_pLock.Value(), Finer());
    EXPECT_EQ(RecordingStrokeOperation::s_aDabs.size(), 1u);
    // The lock stays, and a second stroke on the same level is welcome.
    EXPECT_TRUE(StrokeOnFinerLevel());
    EXPECT_EQ(m_pLayer->m_pLock.Value(), Finer());
}

TEST_F(SculptLayerEffect, StrokeAndFloodOnAnotherLevelThanTheLockAreRefused)
{
    XSubdivisionLevel *pLowest = m_pGeometry->GetLowestLevel();
    ASSERT_TRUE(m_pLayer->LockToLevel(pLowest));
    EXPECT_FALSE(StrokeOnFinerLevel());
    EXPECT_TRUE(RecordingStrokeOperation::s_aDabs.empty());

    I().Flood(false);
    EXPECT_TRUE(RecordingStrokeOperation::s_aFloods.empty());
    EXPECT_EQ(m_pLayer->m_pLock.Value(), pLowest) << "a refusal keeps the lock";
}

TEST_F(SculptLayerEffect, ARefusalLeavesTheStatusLineOnceAStrokeBegins)
{
    // The status line as the window keeps it: its last text.
    static QString s_sShown;
    detail::MainWindowParts &cParts = detail::CurrentMainWindowParts();
    const auto pBefore = cParts.m_pSetStatus;
    cParts.m_pSetStatus = [](int iType, const QString &sText) { s_sShown = QStringLiteral("%1 %2").arg(iType).arg(sText); };
    cParts.m_pStatusText = [] { return s_sShown.section(QLatin1Char(' '), 1); };

    m_pLayer->SetVisible(false);
    EXPECT_FALSE(StrokeOnFinerLevel());
    EXPECT_EQ(s_sShown, QStringLiteral("1 Could not edit invisible layer!"));
    m_pLayer->SetVisible(true);
    EXPECT_TRUE(StrokeOnFinerLevel());
    EXPECT_EQ(s_sShown, QStringLiteral("0 ")) << "the layer shows again";

    // A message shown after the refusal is not taken back.
    m_pLayer->SetLocked(true);
    EXPECT_FALSE(StrokeOnFinerLevel());
    Kernel()->SetStatus(Kernel::stNormal, QStringLiteral("done"));
    m_pLayer->SetLocked(false);
    EXPECT_TRUE(StrokeOnFinerLevel());
    EXPECT_EQ(s_sShown, QStringLiteral("0 done"));

    cParts.m_pSetStatus = pBefore;
    cParts.m_pStatusText = nullptr;
}

} // namespace
} // namespace kalvex::test

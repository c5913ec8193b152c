// Flooding a level through the stencil, headless: the depth tolerance from the view's depth
// values; the refusals with their log line and status message; a flood that hands every
// visible face to the collection and is one undo step.
#include "PaintSceneFixture.h"

#include "BrushStencil.h"
#include "app/MainWindowParts.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;

TEST(PigmentstrokeFlood, DepthToleranceFollowsTheDrawnDepthRange)
{
    struct Case
    {
        std::vector<float> m_aDepths;
        // The expected value is a thousandth of the drawn range, where depths of 0 and 1 do not
        // count as drawn. For 0, 0.3, 0.9 and 1 the range is 0.9 - 0.3 = 0.6, giving 0.0006. A
        // range below 0.001 is raised to 0.001, so 0.0004 gives 0.000001 and not 0.0000004.
        float m_fTolerance;
        const char *m_pWhat;
    } aCases[] = {
        {{1.0f, 1.0f, 1.0f, 1.0f}, 0.001f, "nothing drawn: lowest 0, highest 1"},
        {{0.5f, 0.5004f, 1.0f}, 0.000001f, "a range narrower than 0.001"},
        {{0.2f, 0.7f, 1.0f}, 0.0005f, "a range of 0.5"},
        {{0.0f, 0.3f, 0.9f, 1.0f}, 0.0006f, "depth 0 is no nearest drawn depth"},
    };
    for (const Case &c : aCases)
        EXPECT_NEAR(Pigmentstroke::DepthTolerance(c.m_aDepths.data(), c.m_aDepths.size()), c.m_fTolerance, 1e-7f)
            << c.m_pWhat;
}

TEST(PigmentstrokeFlood, WithoutAStencilOrWithCloneOrBlurNothingIsPainted)
{
    struct Case
    {
        const char *m_pTool;
        bool m_bStencil;
    } aCases[] = {{"Projection", false}, {"Clone", true}, {"Blur", true}};
    // Static because the status lambda captures nothing. It therefore keeps its entries between
    // cases and is cleared at the start of each.
    static QStringList s_aStatus;
    detail::CurrentMainWindowParts().m_pSetStatus = [](int iType, const QString &sText) {
        s_aStatus << QStringLiteral("%1 %2").arg(iType).arg(sText);
    };
    for (const Case &c : aCases)
    {
        s_aStatus.clear();
        SCOPED_TRACE(c.m_pTool);
        test::PaintSceneFixture f;
        test::PaintTools cTools;
        test::TouchingPigmentstroke &b = *f.m_pBrush;
        test::VersionedTile cTile;
        b.m_pTouch = &cTile;
        b.m_pTouchPool = &f.m_cPool;
        // The stencil object exists in every case, so the refusal of "Projection" comes from the
        // switch below and not from a null pointer.
        if (!b.m_pStencil)
            b.m_pStencil = new BrushStencil();
        b.SetActiveConfiguration(cTools.Named(c.m_pTool));
        b.m_bStencilEnabled = c.m_bStencil;
        auto &cInterface = f.m_cServices.m_cInterface;
        // Counted beforehand, since only a store added by the flood would matter.
        const size_t iStores = cInterface.m_aStores.size();
        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        b.Flood(f.m_pLevel, 1.0f, false);
        // Clone and Blur are refused with the same log line and message although their stencil is
        // on.
        EXPECT_TRUE(f.m_cLog.Text().contains(QStringLiteral("Pigmentstroke::Flood -- ERROR -- not UsingStencil\n")));
        EXPECT_EQ(s_aStatus, QStringList{QStringLiteral("2 Flood painting needs a stencil. Please select a stencil.")});
        EXPECT_TRUE(b.m_aOperated.empty());
        EXPECT_EQ(cInterface.m_aStores.size(), iStores);
        // No call at all means that no undo record was even begun on the tile.
        EXPECT_TRUE(cTile.m_aCalls.isEmpty());
    }
    // The hook is shared by the whole program, so it must not stay set for later tests.
    detail::CurrentMainWindowParts().m_pSetStatus = nullptr;
}

TEST(PigmentstrokeFlood, EveryVisibleFaceIsCollectedAsOneUndoStep)
{
    test::PaintSceneFixture f;
    test::PaintTools cTools;
    test::TouchingPigmentstroke &b = *f.m_pBrush;
    test::VersionedTile cTile;
    b.m_pTouch = &cTile;
    b.m_pTouchPool = &f.m_cPool;
    if (!b.m_pStencil)
        b.m_pStencil = new BrushStencil();
    b.SetActiveConfiguration(cTools.Named("Projection"));
    b.m_bStencilEnabled = true;
    // One hidden face shows that the flood goes by visibility and does not simply take all 64.
    f.m_pLevel->SetFaceVisible(9, false);
    auto &cInterface = f.m_cServices.m_cInterface;
    const size_t iStores = cInterface.m_aStores.size();

    b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    b.Flood(f.m_pLevel, 1.0f, false);
    EXPECT_TRUE(f.m_cLog.Text().contains(QStringLiteral("Pigmentstroke::Flood\n")));
    EXPECT_EQ(b.m_aOperated.size(), 64u - 1u) << "8 × 8 faces, one hidden";
    // The count of 63 alone would also fit a flood that dropped some other face, so the hidden one
    // is looked for by its index.
    EXPECT_EQ(std::count(b.m_aOperated.begin(), b.m_aOperated.end(), 9u), 0);
    EXPECT_FLOAT_EQ(b.m_fLocalRadius, -1.0f) << "no opacity texture";
    EXPECT_FLOAT_EQ(b.BatchStrength(), b.BrushStrength() / b.m_fMaxBrushStrength.Value())
        << "a brush that never stroked floods at its full strength";
    // This fallback differs from the 0.001 that DepthTolerance gives for a view in which nothing
    // was drawn.
    EXPECT_FLOAT_EQ(b.m_fDepthTolerance, 0.0001f) << "no view, no depth texture";
    EXPECT_EQ(Pigmentstroke::DabStamp(), nullptr);
    // Checked before EndStroke, so the flood itself must have stored the step.
    ASSERT_EQ(cInterface.m_aStores.size(), iStores + 1) << "one undo step";
    // One begin and one end for 63 faces: the tile is recorded once for the whole flood, not once
    // per face.
    EXPECT_EQ(cTile.m_aCalls, (QStringList{QStringLiteral("begin"), QStringLiteral("end")}));
    EXPECT_TRUE(b.m_bFlooding) << "until the next stroke";
    b.EndStroke();
    // EndStroke does not have to reset the flag. The next BeginStroke must, or an ordinary stroke
    // would still count as a flood.
    b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_FALSE(b.m_bFlooding);
    b.EndStroke();
}

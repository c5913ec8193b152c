// The brush adjustments and the eyedropper, run through the dispatcher with a built-in brush
// entry current and a real 3D view.
#include "FunctionBlockFixture.h"

#include "brush/Brush.h"

#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

using namespace kalvex;
using GUI::FunctionEvent;

namespace {

// Fixture that makes a built-in brush named Draw current before a test runs, so that the functions
// named in Run act on m_cBrush. Tests write the brush's values directly, send an event through the
// dispatcher, then read the brush or the interface back.
class BrushAdjustment : public test::FunctionBlockFixture
{
protected:
    BrushAdjustment()
    {
        // Without this, the size would follow the static value that brushes share, and a size left
        // by another test could show up here.
        m_cBrush.m_bSharedSize = false;
        if (m_pInterface)
            I().SetCurrentBrush(&m_cBrush);
    }
    Brush m_cBrush{QStringLiteral("Draw")};
};

TEST_F(BrushAdjustment, StepsChangeByATenthAndRestartFromTheFloor)
{
    // A step is a tenth of the present value: size 1.0 goes to 1.1 or 0.9, strength 0.5 to 0.45.
    // Upwards that would hardly move 0.005 and never move 0, so the rows starting at 0, 0.005 and
    // 0.01 expect 0.02 instead. Downwards 0 stays 0.
    struct Case
    {
        const char *m_pName;
        bool m_bStrength;
        float m_fFrom, m_fTo;
    };
    const Case aCases[] = {
        {"Scale brush up", false, 0.005f, 0.02f},  {"Scale brush up", false, 0.01f, 0.02f},
        {"Scale brush up", false, 1.0f, 1.1f},     {"Scale brush down", false, 1.0f, 0.9f},
        {"Higher brush strength", true, 0.0f, 0.02f}, {"Lower brush strength", true, 0.5f, 0.45f},
        {"Lower brush strength", true, 0.0f, 0.0f},
    };
    for (const Case &c : aCases)
        for (const FunctionEvent eKind : {FunctionEvent::Press, FunctionEvent::Repeat})
        {
            // The start value is written again for both event kinds. Otherwise Repeat would go on
            // from the result of Press, 1.1 to 1.21, and miss the expected value.
            if (c.m_bStrength)
                m_cBrush.SetStrength(c.m_fFrom);
            else
                m_cBrush.SetSize(c.m_fFrom);
            Run(eKind, c.m_pName);
            EXPECT_NEAR(c.m_bStrength ? m_cBrush.Strength() : m_cBrush.Size(), c.m_fTo, 1e-6f) << c.m_pName << " " << c.m_fFrom;
        }
}

TEST_F(BrushAdjustment, StepsDoNothingFromAMenuButTheStrengthOnesClearTheIndicator)
{
    m_cBrush.SetSize(1.0f);
    m_cBrush.SetStrength(0.5f);
    for (const char *pName : {"Scale brush up", "Scale brush down", "Higher brush strength", "Lower brush strength"})
        Run(FunctionEvent::Menu, pName);
    // These checks come before the press below, which itself raises the strength.
    EXPECT_FLOAT_EQ(m_cBrush.Size(), 1.0f);
    EXPECT_FLOAT_EQ(m_cBrush.Strength(), 0.5f);

    Run(FunctionEvent::Press, "Higher brush strength");
    EXPECT_TRUE(I().ShowsBrushIndicator());
    Run(FunctionEvent::Release, "Higher brush strength");
    EXPECT_FALSE(I().ShowsBrushIndicator());
}

TEST_F(BrushAdjustment, OptionSwitchesFlipTheBrushAndLog)
{
    test::LogCapture cLog;
    Run(FunctionEvent::Press, "Toggle orient to surface");
    Run(FunctionEvent::Menu, "Toggle project through");
    // A release must not act: a second flip would turn the option off again and add a third log
    // line.
    Run(FunctionEvent::Release, "Toggle project through");
    EXPECT_TRUE(m_cBrush.m_bOrientToSurface);
    EXPECT_TRUE(m_cBrush.m_bProjectThrough);
    EXPECT_EQ(cLog.Text(), QStringLiteral("Toggle orient to surface on\nToggle project through on\n"));
}

TEST_F(BrushAdjustment, IndicatorAndDragFlagsLastFromPressToRelease)
{
    for (const char *pName : {"Show brush indicator", "Show brush indicator 2", "Change brush size", "Change brush strength"})
    {
        Run(FunctionEvent::Press, pName);
        EXPECT_TRUE(I().ShowsBrushIndicator()) << pName;
        Run(FunctionEvent::Release, pName);
        EXPECT_FALSE(I().ShowsBrushIndicator()) << pName;
        // No release follows this menu run, so a flag that it set would stay on.
        Run(FunctionEvent::Menu, pName);
        EXPECT_FALSE(I().ShowsBrushIndicator()) << pName;
        EXPECT_FALSE(I().IsAdjustingBrush()) << pName;
    }
    Run(FunctionEvent::Press, "Change brush size");
    EXPECT_TRUE(I().IsAdjustingBrush());
    Run(FunctionEvent::Release, "Change brush size");
}

TEST_F(BrushAdjustment, DragsInScreenSpaceSnapToHalfTheViewAndNeverGoNegative)
{
    m_cBrush.m_bScreenSpace = true;
    // No surface under the cursor: the view is 320 × 240 pixels.
    m_cBrush.SetSize(200.0f);
    // The first pair is the old cursor position and the second the new one, as fractions of the
    // view. This is 0.05 of the width to the left, or 320 × 0.05 = 16 pixels.
    MoveCursor(0.5f, 0.5f, 0.45f, 0.5f);
    Run(FunctionEvent::Move, "Change brush size");
    EXPECT_FLOAT_EQ(m_cBrush.Size(), 160.0f) << "a brush wider than half the view moving left";
    // The first move only snapped 200 to 160, half the width. From there the same move takes off
    // its 16 pixels and leaves 144.
    Run(FunctionEvent::Move, "Change brush size");
    EXPECT_FLOAT_EQ(m_cBrush.Size(), 160.0f - 320.0f * 0.05f);
    MoveCursor(0.5f, 0.5f, 0.0f, 0.5f);
    Run(FunctionEvent::Move, "Change brush size");
    // The move is worth 160 pixels, and 144 − 160 would be −16.
    EXPECT_FLOAT_EQ(m_cBrush.Size(), 0.0f);

    m_cBrush.SetStrength(10.0f);
    MoveCursor(0.5f, 0.5f, 0.5f, 0.55f); // down: d = 0.05, 10 − 240 × 0.05 < 0
    Run(FunctionEvent::Move, "Change brush strength");
    EXPECT_FLOAT_EQ(m_cBrush.Strength(), 0.0f);
    MoveCursor(0.5f, 0.5f, 0.5f, 0.45f); // up: d = −0.05 adds 12
    Run(FunctionEvent::Move, "Change brush strength");
    // Exactly 12 also shows that the stop at 0 was stored: going on from −2 would give 10.
    EXPECT_FLOAT_EQ(m_cBrush.Strength(), 12.0f);
}

TEST_F(BrushAdjustment, TheEyedropperCursorReplacesTheBrushCursorWhileHeld)
{
    // Override cursors belong to the whole application, so one may be set before this test. The
    // release has to restore that state, whichever it was.
    const int iDepth = QGuiApplication::overrideCursor() ? 1 : 0;
    Run(FunctionEvent::Press, "Show EyeDropper cursor");
    EXPECT_FALSE(I().ShowsBrushCursor());
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    Run(FunctionEvent::Release, "Show EyeDropper cursor");
    EXPECT_TRUE(I().ShowsBrushCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor() ? 1 : 0, iDepth);
    Run(FunctionEvent::Release, "Show EyeDropper cursor");
    EXPECT_EQ(QGuiApplication::overrideCursor() ? 1 : 0, iDepth) << "a second release restores nothing of others";
}

TEST_F(BrushAdjustment, TheEyedropperSamplesWithItsBrushAndReturnsToTheOneBefore)
{
    Brush *pDropper = Brush::Create(-1, QStringLiteral("Eyedropper"), QStringLiteral("Eyedropper"), QString(), 0, QString(),
                                    QString(), 0, 1.0f, 1.0f, false, true, true, false);
    ASSERT_NE(pDropper, nullptr);
    SceneView &cView = *m_pView->m_pView;
    Run(FunctionEvent::Press, "Eyedropper");
    EXPECT_EQ(I().CurrentBrush(), pDropper);
    EXPECT_TRUE(I().temporaryBrush);
    EXPECT_FALSE(cView.m_bStencilAllowed);
    Run(FunctionEvent::Move, "Eyedropper");
    Run(FunctionEvent::Release, "Eyedropper");
    EXPECT_EQ(I().CurrentBrush(), &m_cBrush);
    EXPECT_TRUE(cView.m_bStencilAllowed);
    // The list must not keep a pointer to the brush deleted next.
    Brush::List().removeAll(pDropper);
    delete pDropper;

    // With the selection brush current nothing happens.
    Brush cSelection{QStringLiteral("selection")};
    // The name is all that marks this entry as the selection brush.
    I().SetCurrentBrush(&cSelection);
    Run(FunctionEvent::Press, "Eyedropper");
    EXPECT_EQ(I().CurrentBrush(), &cSelection);
}

} // namespace

// The eye-dropper tool stroked through the controller: its stroke end gives the tool before it
// back (the dropper's operation is deleted while its stroke end still runs) and hands the
// picked colour to the colour chooser; the held-key function then does not return again.
#include "StrokeFixture.h"

#include "Colorsip/Colorsip.h"
#include "gui/brushes/colour/QorvtColorEyeDropper.h"
#include "gui/brushes/colour/QorvtColorHistoryWidget.h"
#include "gui/brushes/colour/QorvtColorPicker.h"

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

class EyedropperReturn : public StrokeFixture
{
protected:
    EyedropperReturn() : m_pGeometry(Add(Grid(4, 4))) {}
    XGeometry *m_pGeometry;
};

TEST_F(EyedropperReturn, TheStrokeEndReturnsToThePreviousToolAndSetsTheColour)
{
    ::Brush cDropper(QStringLiteral("Eyedropper"), QStringLiteral("Eyedropper"), ::Brush::s_iClassBrushType);
    cDropper.m_pBrushClass = Colorsip::StaticClass();
    I().SelectBrush(&m_cPlugin, false);
    I().SelectBrush(&cDropper, false);
    auto *pDropper = dynamic_cast<Colorsip *>(I().CurrentOperation());
    ASSERT_NE(pDropper, nullptr);
    I().ClearCursorHits();
    AddHit(I().CursorHits(), *m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    I().StrokeInput(true, 0);
    pDropper->m_cPaintColor.SetValue(Color(0.5f, 0.25f, 1.f, 0.5f), Attribute::tfSilent);
    I().EndStroke(false);
    EXPECT_EQ(I().CurrentBrush(), &m_cPlugin);
    EXPECT_NE(dynamic_cast<Colorsip *>(I().CurrentOperation()), pDropper);
    ASSERT_NE(I().ColorPicker(), nullptr);
    EXPECT_EQ(I().ColorPicker()->currentColor().r, 0.5f);
    EXPECT_EQ(I().ColorPicker()->currentColor().g, 0.25f);
    EXPECT_EQ(I().ColorPicker()->currentColor().b, 1.f);
    EXPECT_EQ(I().ColorPicker()->currentColor().a, 1.f);
    EXPECT_FALSE(I().ColorPicker()->historyWidget()->eyeDropper()->isChecked());
}

TEST_F(EyedropperReturn, TheHeldKeyLeavesThePreviousToolCurrentAfterItsRelease)
{
    ::Brush cDropper(QStringLiteral("Eyedropper"), QStringLiteral("Eyedropper"), ::Brush::s_iClassBrushType);
    cDropper.m_pBrushClass = Colorsip::StaticClass();
    ::Brush::List().append(&cDropper);
    I().SelectBrush(&m_cPlugin, false);
    I().ClearCursorHits();
    AddHit(I().CursorHits(), *m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    I().Events().Dispatch(GUI::FunctionEvent::Press, QStringLiteral("Eyedropper"));
    auto *pDropper = dynamic_cast<Colorsip *>(I().CurrentOperation());
    EXPECT_EQ(I().CurrentBrush(), &cDropper);
    if (pDropper)
        pDropper->m_cPaintColor.SetValue(Color(0.25f, 0.5f, 0.75f, 1.f), Attribute::tfSilent);
    I().Events().Dispatch(GUI::FunctionEvent::Release, QStringLiteral("Eyedropper"));
    ::Brush::List().removeAll(&cDropper);
    ASSERT_NE(pDropper, nullptr);
    // The dropper's own stroke end gave the tool back; the key's release must not return a
    // second time, which would select the dropper again.
    EXPECT_EQ(I().CurrentBrush(), &m_cPlugin);
    EXPECT_EQ(dynamic_cast<Colorsip *>(I().CurrentOperation()), nullptr);
    ASSERT_NE(I().ColorPicker(), nullptr);
    EXPECT_EQ(I().ColorPicker()->currentColor().r, 0.25f);
    EXPECT_EQ(I().ColorPicker()->currentColor().g, 0.5f);
    EXPECT_EQ(I().ColorPicker()->currentColor().b, 0.75f);
}

} // namespace
} // namespace kalvex::test

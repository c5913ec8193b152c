// The values the paint programs get, headless: the shader mode over tools, stencils, opacity
// textures and floods; the effect matrix and its hue and contrast; the facing-angle values of
// a flood; the screen inverses; the UV-space matrix; the dry brush's mode.
#include "PaintSceneFixture.h"

#include "ViewPort.h"
#include "render/SceneViewLink.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;

namespace {

// Checks the values the brush would hand to its paint programs, without drawing anything. Each
// test picks a tool, sets brush state, then reads the two value lists, PreparedValues and
// BatchValues, by name through ValuesOf. Helper classes supply what those values depend on: a
// brush whose stencil inversion can be set directly, a texture whose presence is enough, and a
// scene view of known size. The brush has to be configured before its values are read, and the
// third test also reads them inside an open stroke.
class ModeBrush : public test::RecordingPigmentstroke
{
public:
    // Replaces the answer for the stencil only; other mask types still get the base brush's
    // answer.
    bool IsMaskInverted(MaskType eType) const override
    {
        return eType == mtStencil ? m_bStencilInverted : test::RecordingPigmentstroke::IsMaskInverted(eType);
    }
    bool m_bStencilInverted = false;
};

/// An opacity texture that is only there.
class OpacityTexture : public Texture
{
};

/// A view of 800 × 600 for the screen inverses.
class SizedViewPort : public ViewPort
{
public:
    int Width() override { return 800; }
    int Height() override { return 600; }
};

class SizedView : public detail::SceneViewLink
{
public:
    // Installs itself as the scene view and keeps the one it displaced, which the destructor puts
    // back. Nested instances must therefore end in reverse order, as locals do.
    SizedView() : m_pPrevious(detail::SetSceneView(this)) {}
    ~SizedView() override { detail::SetSceneView(m_pPrevious); }
    // A copy would restore the previous view a second time from its own destructor.
    SizedView(const SizedView &) = delete;
    SizedView &operator=(const SizedView &) = delete;
    // The return type is qualified because inside this class the plain name ViewPort means this
    // method. The pointer stays owned by the view.
    kalvex::ViewPort *ViewPort() override { return &m_cViewPort; }
    int Width() const override { return 800; }
    int Height() const override { return 600; }
    void Redraw() override {}
    void SetMessageOpen(bool) override {}

    // Declared before m_pPrevious so that it is constructed before that member's initialiser
    // publishes this view.
    SizedViewPort m_cViewPort;

private:
    detail::SceneViewLink *m_pPrevious;
};

// Returns the values of the first entry with this name, comparing text rather than pointers. An
// absent name gives an empty vector, which the tests use to assert that a value is not passed.
std::vector<float> ValuesOf(const Pigmentstroke::ProgramValues &aValues, const char *pName)
{
    for (const Pigmentstroke::ProgramValue &cValue : aValues)
        if (QLatin1String(cValue.m_pName) == QLatin1String(pName))
            return cValue.m_aValues;
    return {};
}

} // namespace

TEST(PigmentstrokePrograms, TheShaderModeFollowsToolStencilOpacityAndFlood)
{
    test::PigmentstrokeFixture f;
    test::PaintTools cTools;
    ModeBrush b;
    // The cases below switch m_bStencil but never supply a stencil, so the brush must already have
    // one.
    ASSERT_NE(b.m_pStencil, nullptr);
    struct Case
    {
        const char *m_pTool;
        bool m_bStencil;
        bool m_bInverted;
        bool m_bOpacity;
        bool m_bFlood;
        bool m_bOldClone;
        int m_iMode;
    };
    // Inversion lowers the Paint Brush from 2 to 1 but raises Projection from 3 to 4. Clone and
    // Blur give 5, or 3 with the old clone switch. An opacity texture or a flood gives 7 ahead of
    // the tool's own mode: Projection with a stencil is 3, yet 7 while flooding.
    const Case aCases[] = {
        {"Paint Brush", false, false, false, false, false, 0},
        {"Paint Brush", true, false, false, false, false, 2},
        {"Paint Brush", true, true, false, false, false, 1},
        {"Dry Brush", true, true, false, false, false, 1},
        {"Projection", true, false, false, false, false, 3},
        {"Projection", true, true, false, false, false, 4},
        {"Clone", false, false, false, false, false, 5},
        {"Blur", true, false, false, false, false, 5},
        {"Clone", false, false, false, false, true, 3},
        {"Blur", false, false, false, false, true, 3},
        {"Paint Brush", true, false, true, false, false, 7},
        {"Clone", false, false, true, false, false, 7},
        {"Projection", true, false, false, true, false, 7},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_pTool << " stencil " << c.m_bStencil << " inverted " << c.m_bInverted
                                        << " opacity " << c.m_bOpacity << " flood " << c.m_bFlood << " old clone "
                                        << c.m_bOldClone);
        b.SetActiveConfiguration(cTools.Named(c.m_pTool));
        b.m_bStencil = c.m_bStencil;
        b.m_bStencilInverted = c.m_bInverted;
        b.m_pOpacityTexture = c.m_bOpacity ? new OpacityTexture() : nullptr;
        b.m_bFlooding = c.m_bFlood;
        if (c.m_bOldClone)
            qputenv("KALVEX_OLD_CLONE", "");
        // EXPECT rather than ASSERT, so a failing case still reaches the clean-up below.
        EXPECT_EQ(b.ShaderMode(), c.m_iMode);
        EXPECT_EQ(ValuesOf(b.PreparedValues(), "maskMode"), std::vector<float>{float(c.m_iMode)});
        // The environment belongs to the whole process, so the switch must not leak into the next
        // case.
        qunsetenv("KALVEX_OLD_CLONE");
        delete b.m_pOpacityTexture;
        // Cleared so that neither the next case nor the brush's destructor sees a deleted texture.
        b.m_pOpacityTexture = nullptr;
    }
}

TEST(PigmentstrokePrograms, TheBatchValuesOfTheToolsAndTheFlood)
{
    test::PaintSceneFixture cScene;
    test::PaintTools cTools;
    SizedView cView;
    test::RecordingPigmentstroke b;

    // Effects: the parameter matrix, column after column, the dab's strength last.
    b.SetActiveConfiguration(cTools.Named("Contrast"));
    b.m_cPaintColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    b.m_fExposure = 0.5f;
    b.m_fHueShift = 0.25f;
    b.m_fMaxBrushStrength = 100.0f;
    b.SetBrushStrength(50.0f);
    b.m_fDabStrength = 0.8f;
    // Expected values are read back from the brush. The contrast factor comes from the function
    // itself, so this test checks its place in the matrix, and the next test its arithmetic.
    const float E = b.m_fExposure.Value();
    const float C = Pigmentstroke::ContrastFactor(b.m_fContrast.Value(), false);
    const float S = b.m_fHueShift.Value();
    const float H = Pigmentstroke::HueInDegrees(b.m_cPaintColor.Value());
    EXPECT_NEAR(H, 120.0f, 0.01f);
    // 50 of a maximum of 100 is 0.5, times the dab strength 0.8 gives 0.4.
    const float s = b.BatchStrength();
    EXPECT_FLOAT_EQ(s, 0.4f) << b.BrushStrength() << " of " << b.m_fMaxBrushStrength.Value();
    const Pigmentstroke::ProgramValues aEffect = b.BatchValues();
    EXPECT_EQ(ValuesOf(aEffect, "effectsParameters"),
              (std::vector<float>{E, H, C, S, H, 0, 0, 0, C, 0, 0, 0, S, 0, 0, s}));
    EXPECT_TRUE(ValuesOf(aEffect, "color").empty());
    EXPECT_TRUE(ValuesOf(b.PreparedValues(), "cameraMatrix").empty()) << "effect programs have no camera";

    // Plain paint: the colour with the strength; the screen inverses; the UV-space matrix.
    b.SetActiveConfiguration(cTools.Named("Paint Brush"));
    b.m_cPaintColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    // Read again after the tool change, so the expected alpha does not assume that 0.4 carried
    // over.
    const float sPaint = b.BatchStrength();
    const Pigmentstroke::ProgramValues aPaint = b.BatchValues();
    EXPECT_EQ(ValuesOf(aPaint, "color"), (std::vector<float>{0.1f, 0.2f, 0.3f, sPaint}));
    EXPECT_EQ(ValuesOf(aPaint, "screenWidthInverse"), std::vector<float>{1.5f / 800.0f});
    EXPECT_EQ(ValuesOf(aPaint, "screenHeightInverse"), std::vector<float>{1.5f / 600.0f});
    // Read column by column, this maps UV to clip space as x = 2u − 1 and y = 1 − 2v: UV (0, 0)
    // lands at (−1, 1) and (1, 1) at (1, −1).
    EXPECT_EQ(ValuesOf(aPaint, "modelViewProj"),
              (std::vector<float>{2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 2, 0, -1, 1, 0, 1}));
    EXPECT_EQ(ValuesOf(aPaint, "isFalloffFacingAngleOn"), std::vector<float>{0.0f});
    EXPECT_EQ(ValuesOf(b.PreparedValues(), "cameraMatrix").size(), 16u);
    EXPECT_EQ(ValuesOf(b.PreparedValues(), "dryMode"), std::vector<float>{0.0f});

    // A flood's facing angles are fixed.
    b.m_bFlooding = true;
    const Pigmentstroke::ProgramValues aFlood = b.BatchValues();
    EXPECT_EQ(ValuesOf(aFlood, "isFalloffFacingAngleOn"), std::vector<float>{1.0f});
    EXPECT_EQ(ValuesOf(aFlood, "falloffStartAngle"), std::vector<float>{1.1606439f});
    EXPECT_EQ(ValuesOf(aFlood, "falloffAngleRange"), std::vector<float>{0.04363323f});
    b.m_bFlooding = false;
}

TEST(PigmentstrokePrograms, HueContrastAndTheDryBrushModeFromTheModifier)
{
    EXPECT_FLOAT_EQ(Pigmentstroke::HueInDegrees(Color(0.5f, 0.5f, 0.5f, 1.0f)), -359.9989929199219f) << "a grey";
    struct Contrast
    {
        float m_fValue;
        bool m_bInverse;
        float m_fFactor;
    };
    // 3 gives 1 + 3 = 4, while −5 gives 1 − 5 ÷ 10 = 0.5. Inverse swaps the branches, so 3 gives 1
    // − 3 ÷ 10 = 0.7. For −20 inverse the result is 11, not 21.
    for (const Contrast &c : {Contrast{-20.0f, true, 11.0f}, Contrast{-5.0f, false, 0.5f}, Contrast{3.0f, false, 4.0f},
                              Contrast{3.0f, true, 0.7f}, Contrast{0.0f, false, 1.0f}})
        EXPECT_FLOAT_EQ(Pigmentstroke::ContrastFactor(c.m_fValue, c.m_bInverse), c.m_fFactor)
            << c.m_fValue << (c.m_bInverse ? " inverse" : "");

    test::PaintSceneFixture cScene;
    test::PaintTools cTools;
    struct Dry
    {
        const char *m_pTool;
        int m_iModifier;
        float m_fDryMode;
        float m_fModifier;
    };
    // The modifier reaches the program as 0 or 1, not as its enum number: 2 arrives as 1. It
    // raises dryMode from 1 to 2 for the Dry Brush only; the Paint Brush stays at 0.
    for (const Dry &c : {Dry{"Dry Brush", 0, 1.0f, 0.0f}, Dry{"Dry Brush", 2, 2.0f, 1.0f}, Dry{"Paint Brush", 2, 0.0f, 1.0f}})
    {
        SCOPED_TRACE(testing::Message() << c.m_pTool << " modifier " << c.m_iModifier);
        test::RecordingPigmentstroke b;
        b.SetActiveConfiguration(cTools.Named(c.m_pTool));
        // The modifier is handed over here, so the values are read before EndStroke.
        b.BeginStroke(cScene.m_pLevel, BrushOperation::Modifier(c.m_iModifier), BrushOperation::ttDefault);
        const Pigmentstroke::ProgramValues aValues = b.PreparedValues();
        EXPECT_EQ(ValuesOf(aValues, "dryMode"), std::vector<float>{c.m_fDryMode});
        EXPECT_EQ(ValuesOf(aValues, "modifier"), std::vector<float>{c.m_fModifier});
        b.EndStroke();
    }
}

/*
 * Selects tools on one brush and checks the state each selection leaves, without running a dab.
 * The first test walks a table with one row per tool, spoiling the brush's values before every
 * selection so that a default that was not written shows up. The other two return to a tool chosen
 * earlier and check what it kept and what the brush carried over. Each test builds its own tool
 * set and brush, because a tool's first selection behaves differently from later ones.
 */
#include "BriskcarveFixture.h"

#include "CheckableFloat.h"
#include "StampConfiguration.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kalvex;

namespace {

/// What selecting a tool for the first time leaves on the brush.
struct ToolCase
{
    unsigned m_iID;
    // A letter that is absent means the switch must be off, so every row fixes all six. The letter
    // l also decides whether the m_bGlobalPlane and m_bUpdatePlane attributes are visible.
    const char *m_pSwitches; ///< letters of the switches set: s smear, p pinch, m smooth, l plane, b bulge, w wax
    bool m_bGridPlane;
    // The limits and the factor are compared exactly. The scale multiplies the brush strength of
    // 15, so 0.01 expects an effective strength of 0.15 and 0.2 expects 3.
    float m_fPlaneFactor, m_fLimitLow, m_fLimitHigh, m_fStrengthScale;
    // m_bImprintSettings swaps two groups of attributes: when true, the seven in aImprintHides are
    // hidden and m_bDrawFromCenter is shown; when false, the reverse.
    bool m_bDirectionShown, m_bAffectAllLayersShown, m_bSeparator, m_bImprintSettings;
    bool m_bSmoothing;
    // The smoothing distance is checked even where m_bSmoothing is false, so rows with smoothing
    // off still need their real distance here.
    float m_fSmoothing, m_fBuildUpRate;
    const char *m_pStamp; ///< null: stamp off
    bool m_bRandomize;
    int m_iFalloff;
    // Expected size bias. The strength bias has no column and is derived from it: 100 expects 100,
    // any other value expects 0.
    float m_fBias;
};

// Stands for "no limit" on either side of the plane. The value is exactly representable as a
// float, which the exact comparisons of the limits rely on.
constexpr float s_fNo = 100000000.0f;

// clang-format off
const ToolCase s_aCases[] = {
    {0,  "",   true,  1, -s_fNo, s_fNo, 1,    true,  false, true,  false, true,  0.0625f, 0.5f,  nullptr, false, 2, 25},
    {1,  "s",  true,  1, -s_fNo, s_fNo, 1,    false, false, true,  false, true,  0.0625f, 0.5f,  nullptr, false, 2, 25},
    {2,  "p",  true,  1, -s_fNo, s_fNo, 0.01f, false, false, true, false, true,  0.0625f, 0.5f,  nullptr, false, 2, 25},
    {3,  "m",  true,  1, -s_fNo, s_fNo, 1,    false, true,  false, false, true,  0.0625f, 0.5f,  nullptr, false, 2, 25},
    {4,  "l",  true,  -1, -s_fNo, s_fNo, 0.2f, true, false, false, false, true,  0.0625f, 0.5f,  nullptr, false, 2, 25},
    {5,  "l",  false, 1, -s_fNo, s_fNo, 1,    true,  false, false, false, true,  0.0625f, 0.5f,  nullptr, false, 2, 25},
    {6,  "l",  false, 1, -s_fNo, 0,     1,    true,  false, false, false, true,  0.0625f, 0.5f,  nullptr, false, 2, 25},
    {7,  "l",  false, 1, 0,      s_fNo, 1,    true,  false, false, false, true,  0.0625f, 0.5f,  nullptr, false, 2, 25},
    {8,  "lw", false, 1, -s_fNo, s_fNo, 0.5f, true,  false, false, false, true,  0.1f,    0.5f,  nullptr, false, 2, 25},
    {9,  "b",  true,  1, -s_fNo, s_fNo, 1,    false, false, true,  false, true,  0.0625f, 0.5f,  nullptr, false, 2, 25},
    {10, "",   true,  1, -s_fNo, s_fNo, 1,    true,  false, true,  false, true,  0.0625f, 0.5f,  "Stamps/bw_brickTile.tif", true, 2, 25},
    {11, "",   true,  1, -s_fNo, s_fNo, 1,    true,  false, true,  false, true,  0.0625f, 0.5f,  "Stamps/bw_scale.tif", false, 2, 25},
    {12, "",   true,  1, -s_fNo, s_fNo, 1,    true,  false, true,  false, true,  0.2625f, 0.5f,  "Stamps/knife.tif", false, 2, 25},
    {13, "",   true,  1, -s_fNo, s_fNo, 1,    true,  false, true,  false, false, 0.1125f, 0.25f, nullptr, false, 2, 25},
    {14, "",   true,  1, -s_fNo, s_fNo, 1,    true,  false, true,  true,  false, 0.1125f, 1.0f,  "Stamps/rubble.tif", false, 7, 100},
    {15, "",   true,  1, -s_fNo, s_fNo, 1,    true,  false, true,  false, true,  0.0625f, 0.5f,  nullptr, false, 2, 25},
};
// clang-format on

bool Has(const char *pSwitches, char c)
{
    // strchr also finds the terminating null, so c must be a real letter: '\0' would count as set
    // in every row.
    return std::strchr(pSwitches, c) != nullptr;
}

} // namespace

// Every tool once, in identifier order on one brush (so each row also shows that what the
// tool before set is reset), on its first selection.
TEST(BriskcarveTools, EachToolSetsItsSwitchesVisibilityAndFirstUseDefaults)
{
    // Lives outside the loop, and no identifier occurs twice in the table, so every selection
    // below is that tool's first.
    test::ToolSet cTools;
    test::BriskcarveFixture f;
    Briskcarve &b = *f.m_pBrush;
    std::vector<Attribute *> aImprintHides = {&b.m_cPressure, &b.m_fBrushSizeBias, &b.m_fBrushStrengthBias,
                                              &b.m_fBuildUpRate, &b.m_eFlood, &b.m_cStrokeSmoothing, &b.m_cSteadyStroke};
    for (const ToolCase &c : s_aCases)
    {
        SCOPED_TRACE(c.m_iID);
        // Values a first use must overwrite.
        b.m_bInverted = true;
        b.m_bOrientToSurface = true;
        b.SetStamp(true, QStringLiteral("Stamps/other.tif"));
        // The spoiled values must differ from what every row expects, or a missing reset would
        // pass unnoticed: 5 works because the rows expect 2 or 7. Keep this true when adding a
        // row.
        b.SetFalloffIndex(5);
        b.m_bAffectAllLayers = false;
        b.m_bGlobalPlane = true;
        b.m_iDirection = int(BrushOperation::dCenterNormal);

        b.SetActiveConfiguration(cTools[c.m_iID]);
        EXPECT_EQ(b.ActiveConfiguration(), cTools[c.m_iID]);
        EXPECT_EQ(b.m_bSmear, Has(c.m_pSwitches, 's'));
        EXPECT_EQ(b.m_bPinch, Has(c.m_pSwitches, 'p'));
        EXPECT_EQ(b.m_bSmooth, Has(c.m_pSwitches, 'm'));
        EXPECT_EQ(b.m_bPlane, Has(c.m_pSwitches, 'l'));
        EXPECT_EQ(b.m_bBulge, Has(c.m_pSwitches, 'b'));
        EXPECT_EQ(b.m_bWax, Has(c.m_pSwitches, 'w'));
        EXPECT_EQ(b.m_bGridPlane, c.m_bGridPlane);
        EXPECT_EQ(b.m_fPlaneFactor, c.m_fPlaneFactor);
        EXPECT_EQ(b.m_fPlaneOffsetFactor, 0.0f);
        EXPECT_EQ(b.m_fPlaneLimitLow, c.m_fLimitLow);
        EXPECT_EQ(b.m_fPlaneLimitHigh, c.m_fLimitHigh);
        EXPECT_FLOAT_EQ(b.BrushStrength(), 15.0f);
        // Checked next to the unscaled strength to show that the scale is applied on reading and
        // leaves the stored 15 alone.
        EXPECT_FLOAT_EQ(b.EffectiveBrushStrength(), 15.0f * c.m_fStrengthScale);

        EXPECT_EQ(b.m_iDirection.Visible(), c.m_bDirectionShown);
        EXPECT_EQ(b.m_bAffectAllLayers.Visible(), c.m_bAffectAllLayersShown);
        EXPECT_EQ(b.m_bOrientToSurface.Separator(), c.m_bSeparator);
        for (Attribute *pAttribute : aImprintHides)
            EXPECT_EQ(pAttribute->Visible(), !c.m_bImprintSettings) << pAttribute->ID().toStdString();
        EXPECT_EQ(b.m_bDrawFromCenter.Visible(), c.m_bImprintSettings);
        EXPECT_EQ(b.m_bGlobalPlane.Visible(), Has(c.m_pSwitches, 'l'));
        EXPECT_EQ(b.m_bUpdatePlane.Visible(), Has(c.m_pSwitches, 'l'));

        EXPECT_FALSE(b.m_bInverted.Value());
        EXPECT_FALSE(b.m_bOrientToSurface.Value());
        EXPECT_EQ(b.Direction(), BrushOperation::dAveragedNormal);
        EXPECT_FLOAT_EQ(b.BrushSizeBias(), c.m_fBias);
        EXPECT_FLOAT_EQ(b.BrushStrengthBias(), c.m_fBias == 100 ? 100.0f : 0.0f);
        EXPECT_EQ(b.UsesStrokeSmoothing(), c.m_bSmoothing);
        EXPECT_FLOAT_EQ(b.StrokeSmoothingDistance(), c.m_fSmoothing);
        EXPECT_FALSE(b.UsesSteadyStroke());
        EXPECT_FLOAT_EQ(b.SteadyStrokeDistance(), 0.04f);
        EXPECT_TRUE(b.m_bUpdatePlane.Value());
        EXPECT_FALSE(b.m_bGlobalPlane.Value());
        EXPECT_TRUE(b.m_bAffectAllLayers.Value());
        EXPECT_FLOAT_EQ(b.BuildUpRate(), c.m_fBuildUpRate);
        EXPECT_EQ(b.FalloffIndex(), c.m_iFalloff);
        const StampConfiguration &cStamp = b.StampConfig();
        EXPECT_EQ(cStamp.m_bEnabled, c.m_pStamp != nullptr);
        // With the stamp off the name must be empty too, so the other.tif set above may not linger
        // behind a cleared enabled flag.
        EXPECT_EQ(cStamp.m_sFileName, c.m_pStamp ? QString::fromLatin1(c.m_pStamp) : QString());
        EXPECT_EQ(cStamp.m_bRandomize, c.m_bRandomize);
    }
    // Every selection switched the layer panel to sculpt layers.
    EXPECT_EQ(f.m_cServices.m_cInterface.m_aLayerSystems, std::vector<int>(std::size(s_aCases), 0));
}

// A tool selected again keeps what the user changed; the switches and scale come back.
TEST(BriskcarveTools, LaterSelectionsKeepTheToolsOwnSettings)
{
    test::ToolSet cTools;
    test::BriskcarveFixture f;
    Briskcarve &b = *f.m_pBrush;
    b.SetActiveConfiguration(cTools[Briskcarve::toolKnife]);
    // The stamp and the rate are changed while the knife is active and differ from its first-use
    // values, so finding them again later cannot be a repeated reset.
    b.SetStamp(true, QStringLiteral("Stamps/rubble.tif"));
    b.m_fBuildUpRate = 0.8f;
    b.SetActiveConfiguration(cTools[Briskcarve::toolPinch]);
    EXPECT_FLOAT_EQ(b.EffectiveBrushStrength(), 0.01f * b.BrushStrength());
    b.SetActiveConfiguration(cTools[Briskcarve::toolSculpt]);
    // Follows the 0.01 of Pinch on purpose: the scale has to return to 1 rather than stay or
    // multiply up.
    EXPECT_FLOAT_EQ(b.EffectiveBrushStrength(), b.BrushStrength());
    EXPECT_EQ(b.StampConfig().m_sFileName, QString());
    b.SetActiveConfiguration(cTools[Briskcarve::toolKnife]);
    EXPECT_EQ(b.StampConfig().m_sFileName, QStringLiteral("Stamps/rubble.tif"));
    EXPECT_FLOAT_EQ(b.BuildUpRate(), 0.8f);
    // The test never changes this distance; it is the first-use value from the knife.tif row, so
    // untouched settings must survive the detour as well.
    EXPECT_FLOAT_EQ(b.StrokeSmoothingDistance(), 0.2625f);
}

// The brush size carries over from tool to tool unless each tool remembers its own.
TEST(BriskcarveTools, RememberSizeDecidesWhetherTheSizeCarriesOver)
{
    for (bool bRemember : {false, true})
    {
        SCOPED_TRACE(bRemember);
        // Created anew for each pass, so that no tool enters the second pass with a size from the
        // first.
        test::ToolSet cTools;
        test::BriskcarveFixture f;
        Briskcarve &b = *f.m_pBrush;
        b.SetActiveConfiguration(cTools[Briskcarve::toolSculpt]);
        b.m_bRememberSize = bRemember;
        b.SetBrushSize(0.3f);
        b.SetActiveConfiguration(cTools[Briskcarve::toolSmear]);
        // Expected in both passes: on its first selection Smear has no size of its own yet, so it
        // takes over 0.3 even when sizes are remembered.
        EXPECT_FLOAT_EQ(b.BrushSize(), 0.3f);
        b.SetBrushSize(0.6f);
        b.SetActiveConfiguration(cTools[Briskcarve::toolSculpt]);
        // Sculpt was left at 0.3 and Smear set to 0.6. Back on Sculpt, remembering restores 0.3,
        // otherwise the latest size, 0.6, stays.
        EXPECT_FLOAT_EQ(b.BrushSize(), bRemember ? 0.3f : 0.6f);
    }
}

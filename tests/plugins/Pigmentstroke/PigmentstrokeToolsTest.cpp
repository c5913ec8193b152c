// The paint tools on the brush: what each activation sets and shows, what a tool keeps of its
// own between activations, the heads-up messages, copying between tools and the switches.
#include "PigmentstrokeFixture.h"

#include "BrushStencil.h"
#include "CheckableFloat.h"
#include "Color.h"
#include "Kernel.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kalvex;

namespace {

// Compares all four channels exactly, with no tolerance. That suits these tests because they
// compare colours that were set and handed on, not calculated ones. Alpha counts too, so two
// colours that differ only there are unequal.
bool SameColor(const Color &a, const Color &b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// These three are defined ahead of the case table on purpose: objects in one source file are
// initialised in the order they are defined, and each table row copies its colour during that
// initialisation.
const Color s_cWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Color s_cBlack(0.0f, 0.0f, 0.0f, 1.0f);
const Color s_cRed(1.0f, 0.0f, 0.0f, 1.0f);

/// What the first activation of a tool leaves on the brush, with the paint buffer off.
struct ToolCase
{
    // Compared with the name of the tool at the same index, so a row out of registration order
    // stops the test instead of checking the wrong tool.
    const char *m_pName;
    Pigmentstroke::ToolKind m_eKind;
    const char *m_pShader;
    // Empty for the tools without a second shader. The Dodge and Burn rows end in "Midtones"
    // because the test sets the shared dodge mode to 1 before its loop; another mode there would
    // need other names here.
    const char *m_pSecondary;
    /// Letters of the attributes shown besides remembersize: c paintcolor, b blurradius, e exposure,
    /// d dodgeMode, k contrast, h hueShift, n normalbrushstrength.
    const char *m_pShown;
    // Size and strength as the brush reports them after activation. Airbrush (15 and 2) and Pencil
    // (0.75 and 100) are the rows that leave the usual 25 and 100.
    float m_fSize, m_fStrength;
    Color m_cColor;
    bool m_bSmoothing;
    // Checked even when smoothing is off: Airbrush has it disabled and must still carry a distance
    // of 0.1125.
    float m_fSmoothing;
    bool m_bRememberSize;
};

// clang-format off
const ToolCase s_aCases[] = {
    {"Paint Brush", Pigmentstroke::tkPainting, "normal",  "",               "cn", 25, 100, s_cWhite, true,  0.0625f, false},
    {"Projection",  Pigmentstroke::tkPainting, "normal",  "",               "cn", 25, 100, s_cWhite, true,  0.0625f, false},
    {"Airbrush",    Pigmentstroke::tkPainting, "normal",  "",               "cn", 15, 2,   s_cWhite, false, 0.1125f, true},
    {"Pencil",      Pigmentstroke::tkPainting, "normal",  "",               "cn", 0.75f, 100, s_cBlack, true, 0.0625f, true},
    {"Paint Erase", Pigmentstroke::tkErase,    "erase",   "",               "n",  25, 100, s_cWhite, true,  0.0625f, false},
    {"Clone",       Pigmentstroke::tkClone,    "normal",  "",               "cn", 25, 100, s_cWhite, true,  0.0625f, false},
    {"Dry Brush",   Pigmentstroke::tkDryBrush, "normal",  "",               "cn", 25, 100, s_cWhite, true,  0.0625f, false},
    {"Blur",        Pigmentstroke::tkBlur,     "normal",  "",               "b",  25, 100, s_cWhite, true,  0.0625f, false},
    {"Dodge",       Pigmentstroke::tkEffect,   "FX_Base", "DodgeMidtones",  "edn", 25, 100, s_cRed,  true,  0.0625f, false},
    {"Burn",        Pigmentstroke::tkEffect,   "FX_Base", "BurnMidtones",   "edn", 25, 100, s_cRed,  true,  0.0625f, false},
    {"Contrast",    Pigmentstroke::tkEffect,   "FX_Base", "Contrast",       "kn", 25, 100, s_cRed,   true,  0.0625f, false},
    {"Sponge",      Pigmentstroke::tkEffect,   "FX_Base", "Sponge",         "en", 25, 100, s_cRed,   true,  0.0625f, false},
    {"Hue",         Pigmentstroke::tkEffect,   "FX_Base", "Hue",            "cn", 25, 100, s_cRed,   true,  0.0625f, false},
    {"Hue Shift",   Pigmentstroke::tkEffect,   "FX_Base", "HueShift",       "hn", 25, 100, s_cRed,   true,  0.0625f, false},
    {"Invert",      Pigmentstroke::tkEffect,   "FX_Base", "Invert",         "n",  25, 100, s_cRed,   true,  0.0625f, false},
};
// clang-format on

bool Shows(const char *pShown, char c)
{
    // Scans up to the terminating null. With "edn", looking for 'd' matches on the second letter,
    // while looking for 'c' runs to the end and gives false.
    for (; *pShown; ++pShown)
        if (*pShown == c)
            return true;
    // Also reached at once for an empty list, which means that no optional attribute is shown.
    return false;
}

} // namespace

// Every tool once, in registration order on one brush (so each row also shows that what the
// tool before set is taken back), on its first activation.
TEST(PigmentstrokeTools, FirstActivationSetsKindShadersDisplayAndDefaults)
{
    // Declared before the fixture and so destroyed after it: the configurations are still there
    // while the fixture that holds the brush is torn down.
    test::PaintTools cTools;
    test::PigmentstrokeFixture f;
    test::RecordingPigmentstroke &b = *f.m_pBrush;
    // Values every first activation must overwrite; the dodge mode is shared and kept.
    b.m_iDodgeMode = 1;
    // Table and tool list are walked with one index. A tool added without a row would make the
    // loop read past the end of the table, so the test stops here when the counts differ.
    ASSERT_EQ(sizeof(s_aCases) / sizeof(s_aCases[0]), size_t(PigmentstrokeTools::s_iToolCount));
    for (unsigned i = 0; i < PigmentstrokeTools::s_iToolCount; ++i)
    {
        const ToolCase &c = s_aCases[i];
        SCOPED_TRACE(c.m_pName);
        // From here to the stamp, every value is set to something the checks below do not expect,
        // such as a size bias of 3 against 25 or an exposure of 0.5 against 1. This is repeated
        // for each row, so a tool that forgets a default fails under its own name and cannot
        // profit from the reset done by the tool before it.
        b.m_bInverted = true;
        b.m_bOrientToSurface = true;
        b.m_fExposure = 0.5f;
        b.m_fBrushSizeBias = 3.0f;
        b.m_cSteadyStroke = CheckableFloat(true, 0.5f);
        b.SetStamp(true, QStringLiteral("Stamps/other.tif"));
        // The recorders add up over the whole loop, so both counts are taken right before the
        // activation and only the difference is checked.
        const int iLoads = b.m_iProgramLoads;
        const size_t iLayerCalls = f.m_cServices.m_cInterface.m_aLayerSystems.size();

        b.SetActiveConfiguration(cTools[i]);
        ASSERT_EQ(cTools[i]->Name(), QLatin1String(c.m_pName));
        EXPECT_EQ(b.Kind(), c.m_eKind);
        EXPECT_EQ(b.ToolID(), PigmentstrokeTools::ID(i));
        EXPECT_EQ(b.m_sShaderFileName.Value(), QLatin1String(c.m_pShader));
        EXPECT_EQ(b.SecondaryShaderName(), QLatin1String(c.m_pSecondary));
        // Expected for every tool, which is why this attribute has no letter in the table.
        EXPECT_TRUE(b.m_bRememberSize.Visible());
        EXPECT_EQ(b.m_cPaintColor.Visible(), Shows(c.m_pShown, 'c'));
        EXPECT_EQ(b.m_fBlurRadius.Visible(), Shows(c.m_pShown, 'b'));
        EXPECT_EQ(b.m_fExposure.Visible(), Shows(c.m_pShown, 'e'));
        EXPECT_EQ(b.m_iDodgeMode.Visible(), Shows(c.m_pShown, 'd'));
        EXPECT_EQ(b.m_fContrast.Visible(), Shows(c.m_pShown, 'k'));
        EXPECT_EQ(b.m_fHueShift.Visible(), Shows(c.m_pShown, 'h'));
        EXPECT_EQ(b.m_fNormalBrushStrength.Visible(), Shows(c.m_pShown, 'n'));
        // This attribute and the next three stay hidden whichever tool is active, so they need no
        // letter either.
        EXPECT_FALSE(b.m_sShaderFileName.Visible());
        EXPECT_FALSE(b.m_sShaderSecondaryName.Visible());
        EXPECT_FALSE(b.m_eFlood.Visible());
        EXPECT_FALSE(b.m_iDirection.Visible());
        // The index changes along with the visibility: 1 while Blur is active and 0 for all other
        // rows, so the tool that follows Blur has to put it back.
        EXPECT_EQ(b.m_fBlurRadius.Index(), Shows(c.m_pShown, 'b') ? 1 : 0);

        EXPECT_FLOAT_EQ(b.BrushSize(), c.m_fSize);
        EXPECT_FLOAT_EQ(b.BrushStrength(), c.m_fStrength);
        // The colour is not spoiled above; the row order tests it instead. Paint Erase expects
        // white straight after Pencil left black, and Dodge expects red straight after the white
        // of Blur.
        EXPECT_TRUE(SameColor(b.m_cPaintColor.Value(), c.m_cColor));
        EXPECT_EQ(b.UsesStrokeSmoothing(), c.m_bSmoothing);
        EXPECT_FLOAT_EQ(b.StrokeSmoothingDistance(), c.m_fSmoothing);
        EXPECT_FALSE(b.UsesSteadyStroke());
        EXPECT_FLOAT_EQ(b.SteadyStrokeDistance(), 0.04f);
        EXPECT_EQ(b.m_bRememberSize.Value(), c.m_bRememberSize);
        EXPECT_FALSE(b.m_bInverted.Value());
        EXPECT_FALSE(b.m_bOrientToSurface.Value());
        EXPECT_FLOAT_EQ(b.m_fBrushSizeBias.Value(), 25.0f);
        EXPECT_FALSE(b.StampConfig().m_bEnabled);
        EXPECT_FLOAT_EQ(b.m_fExposure.Value(), 1.0f);
        // Exactly one load per activation. A tool that reloads the programs for each setting it
        // changes would fail here.
        EXPECT_EQ(b.m_iProgramLoads, iLoads + 1);
        // Stops on a wrong count, which also guarantees that the list has an element before back()
        // is used on it.
        ASSERT_EQ(f.m_cServices.m_cInterface.m_aLayerSystems.size(), iLayerCalls + 1);
        EXPECT_EQ(f.m_cServices.m_cInterface.m_aLayerSystems.back(), 1);
    }
    // Read with Invert active, the last row, and with the attribute hidden: the name does not
    // depend on Blur being the current tool.
    EXPECT_EQ(b.m_fBlurRadius.Name(), QStringLiteral("Blur Strength"));
}

// The effect attributes each effect tool shows carry their own names, ranges and tips.
TEST(PigmentstrokeTools, EffectToolsNameAndRangeTheirAttributes)
{
    test::PaintTools cTools;
    test::PigmentstrokeFixture f;
    test::RecordingPigmentstroke &b = *f.m_pBrush;
    // Sponge goes first because it gives the exposure attribute another name and a negative
    // minimum. Burn, activated next, must then replace both, which would go unnoticed in the
    // reverse order.
    b.SetActiveConfiguration(cTools.Named("Sponge"));
    EXPECT_EQ(b.m_fExposure.Name(), QStringLiteral("Amount"));
    EXPECT_FLOAT_EQ(b.m_fExposure.Min(), -1.0f);
    EXPECT_FLOAT_EQ(b.m_fExposure.Max(), 1.0f);
    EXPECT_EQ(b.m_fExposure.ToolTip(), QStringLiteral("Adjust the maximum saturation effect a single brush stroke can have."));
    b.SetActiveConfiguration(cTools.Named("Burn"));
    EXPECT_EQ(b.m_fExposure.Name(), QStringLiteral("Exposure"));
    // Sponge left -1 here, so this fails if Burn sets the name and tip but not the range.
    EXPECT_FLOAT_EQ(b.m_fExposure.Min(), 0.0f);
    EXPECT_EQ(b.m_fExposure.ToolTip(),
              QStringLiteral("Adjust the maximum amount of brightening or darkening a single brush stroke can do."));
    b.SetActiveConfiguration(cTools.Named("Hue Shift"));
    EXPECT_FLOAT_EQ(b.m_fHueShift.Min(), -180.0f);
    EXPECT_FLOAT_EQ(b.m_fHueShift.Max(), 180.0f);
    EXPECT_EQ(b.m_fHueShift.ToolTip(), QStringLiteral("Specify the amount of Hue Shift in degrees, from -180 to 180."));
    b.SetActiveConfiguration(cTools.Named("Contrast"));
    EXPECT_EQ(b.m_fContrast.ToolTip(),
              QStringLiteral("Adjust the maximum amount of contrast adjustment a single brush stroke can do."));
}

// With the paint buffer on, erasing and the colour effects paint plainly.
TEST(PigmentstrokeTools, PaintBufferTurnsEraseAndEffectsIntoPlainPainting)
{
    test::PaintTools cTools;
    test::PigmentstrokeFixture f(true);
    test::RecordingPigmentstroke &b = *f.m_pBrush;
    // The rest is meaningless unless the fixture really turned the buffer on, so that is confirmed
    // first.
    ASSERT_TRUE(b.m_bPaintBuffer);
    for (unsigned i = 0; i < PigmentstrokeTools::s_iToolCount; ++i)
    {
        SCOPED_TRACE(PigmentstrokeTools::Name(i));
        b.SetActiveConfiguration(cTools[i]);
        const ToolCase &c = s_aCases[i];
        // Decided by the kind in the table. Paint Erase and the seven effect tools fall back,
        // eight of the fifteen rows; the painting, clone, dry brush and blur tools must keep their
        // own kind.
        const bool bFallsBack = c.m_eKind == Pigmentstroke::tkErase || c.m_eKind == Pigmentstroke::tkEffect;
        EXPECT_EQ(b.Kind(), bFallsBack ? Pigmentstroke::tkPainting : c.m_eKind);
        EXPECT_EQ(b.m_sShaderFileName.Value(), bFallsBack ? QStringLiteral("normal") : QLatin1String(c.m_pShader));
        // Comes out empty for every row: the rows that fall back lose their second shader, and the
        // others have none in the table. Dodge, for example, goes from "FX_Base" with
        // "DodgeMidtones" to "normal" with nothing.
        EXPECT_EQ(b.SecondaryShaderName(), bFallsBack ? QString() : QLatin1String(c.m_pSecondary));
    }
}

// A tool left and chosen again gets back its own colour and shader, while the effect values
// stay shared; Pencil keeps a colour the user changed; Blur returns to strength 100.
TEST(PigmentstrokeTools, ReturningToAToolRestoresItsOwnSettings)
{
    test::PaintTools cTools;
    test::PigmentstrokeFixture f;
    test::RecordingPigmentstroke &b = *f.m_pBrush;
    BrushConfiguration *pHue = cTools.Named("Hue");
    BrushConfiguration *pDodge = cTools.Named("Dodge");
    BrushConfiguration *pPencil = cTools.Named("Pencil");
    BrushConfiguration *pBlur = cTools.Named("Blur");

    b.SetActiveConfiguration(pPencil);
    const Color cGreen(0.0f, 1.0f, 0.0f, 1.0f);
    // Set after the activation, since the first one writes Pencil's black default and would
    // overwrite an earlier change.
    b.m_cPaintColor = cGreen;
    b.SetActiveConfiguration(pHue);
    const Color cBlue(0.0f, 0.0f, 1.0f, 1.0f);
    b.m_cPaintColor = cBlue;
    // Dodge needs its first activation before the shared effect values are set below. A first
    // activation puts the exposure back to 1, so without this step the 0.25 would be lost on the
    // way to Dodge and the sharing could not be seen.
    b.SetActiveConfiguration(pDodge);
    b.SetActiveConfiguration(pHue);
    // Set while Hue is active: shared by every tool.
    b.m_fExposure = 0.25f;
    b.m_fContrast = 0.5f;
    b.m_fHueShift = 0.75f;
    b.SetActiveConfiguration(pDodge);
    // Dodge's own red, although the brush held Hue's blue a moment ago. The effect values checked
    // below, in contrast, come through the change of tool untouched.
    EXPECT_TRUE(SameColor(b.m_cPaintColor.Value(), s_cRed));
    EXPECT_EQ(b.m_sShaderFileName.Value(), QStringLiteral("FX_Base"));
    EXPECT_FLOAT_EQ(b.m_fExposure.Value(), 0.25f);
    EXPECT_FLOAT_EQ(b.m_fContrast.Value(), 0.5f);
    EXPECT_FLOAT_EQ(b.m_fHueShift.Value(), 0.75f);
    b.SetActiveConfiguration(pHue);
    EXPECT_TRUE(SameColor(b.m_cPaintColor.Value(), cBlue));
    b.SetActiveConfiguration(pPencil);
    // Green and not the black default: coming back restores what the tool last had and does not
    // repeat its first activation.
    EXPECT_TRUE(SameColor(b.m_cPaintColor.Value(), cGreen));
    EXPECT_FLOAT_EQ(b.BrushSize(), 0.75f);

    b.SetActiveConfiguration(pBlur);
    // This change is meant to be lost. Unlike the colours above, Blur's strength is not kept while
    // another tool is active, so the 40 must be gone after the detour over Pencil.
    b.SetBrushStrength(40.0f);
    b.SetActiveConfiguration(pPencil);
    b.SetActiveConfiguration(pBlur);
    EXPECT_FLOAT_EQ(b.BrushStrength(), 100.0f);
}

// The dodge mode completes the effect program's name; changing it logs and activates the tool
// again, which reloads the programs.
TEST(PigmentstrokeTools, DodgeModeNamesTheProgramAndReactivatesTheTool)
{
    struct Case
    {
        int m_iMode;
        const char *m_pText;
    };
    // Modes 0 to 3 have their own texts. 9 and -1 lie on either side of that range and give the
    // same text as mode 1, so a stray stored value still yields a usable program name.
    for (const Case &c : {Case{0, "Highlights"}, Case{1, "Midtones"}, Case{2, "Shadows"}, Case{3, "All"},
                          Case{9, "Midtones"}, Case{-1, "Midtones"}})
        EXPECT_EQ(Pigmentstroke::DodgeModeText(c.m_iMode), QLatin1String(c.m_pText)) << c.m_iMode;

    test::LogCapture cLog;
    test::PaintTools cTools;
    test::PigmentstrokeFixture f;
    test::RecordingPigmentstroke &b = *f.m_pBrush;
    b.SetActiveConfiguration(cTools.Named("Dodge"));
    // Taken after the tool's first activation, so that its load is not counted as one caused by
    // the mode change.
    const int iLoads = b.m_iProgramLoads;
    b.m_iDodgeMode.SetValue(3, 0);
    // The tool supplies "Dodge" and mode 3 adds "All". The name must already be rebuilt when
    // SetValue returns.
    EXPECT_EQ(b.SecondaryShaderName(), QStringLiteral("DodgeAll"));
    EXPECT_EQ(b.m_iProgramLoads, iLoads + 1);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Pigmentstroke: DodgeMode Changed")));
    // An out-of-range mode goes through the same path and ends in the fallback text, so the name
    // is still complete.
    b.m_iDodgeMode.SetValue(9, 0);
    EXPECT_EQ(b.SecondaryShaderName(), QStringLiteral("DodgeMidtones"));

    // Another tool is activated again as well.
    b.SetActiveConfiguration(cTools.Named("Paint Brush"));
    const int iBefore = b.m_iProgramLoads;
    // The mode still holds 9 from above, so 0 is a real change. It causes a reload even though
    // Paint Brush does not use the mode, and the two checks after the count show that the same
    // tool and kind stay active.
    b.m_iDodgeMode.SetValue(0, 0);
    EXPECT_EQ(b.m_iProgramLoads, iBefore + 1);
    EXPECT_EQ(b.ActiveConfiguration(), cTools.Named("Paint Brush"));
    EXPECT_EQ(b.Kind(), Pigmentstroke::tkPainting);
}

// Clone shows how to pick a source; Projection without stamp or stencil asks for a stencil,
// which enabling one takes away; a stamp change leaves the message; Blur and the effects
// empty the clone positions.
TEST(PigmentstrokeTools, HeadsUpMessagesAndClonePositions)
{
    test::PaintTools cTools;
    test::PigmentstrokeFixture f;
    test::RecordingPigmentstroke &b = *f.m_pBrush;
    test::RecordingInterface &cInterface = f.m_cServices.m_cInterface;
    // The two kinds under which messages arrive in this test: the request for a stencil comes as
    // 14 and Clone's text as 15. Later checks use them to tell which message was shown or hidden.
    constexpr int iHint = 14, iMessage = 15;

    b.SetActiveConfiguration(cTools.Named("Clone"));
    // back() on an empty list is undefined, so the test stops here if activating Clone showed
    // nothing.
    ASSERT_FALSE(cInterface.m_aHUDMessages.empty());
    EXPECT_EQ(cInterface.m_aHUDMessages.back().m_iKind, iMessage);
    EXPECT_EQ(cInterface.m_aHUDMessages.back().m_aTexts[0],
              QStringLiteral("Hold down the <b>Ctrl</b> key<br>to choose a sampling point."));
    // The stencil check leaves Clone's message alone: nothing hidden after it was shown.
    const size_t iHidden = cInterface.m_aHiddenHUDKinds.size();
    b.CheckStencilRequirement();
    EXPECT_EQ(cInterface.m_aHiddenHUDKinds.size(), iHidden);

    b.SetActiveConfiguration(cTools.Named("Projection"));
    ASSERT_EQ(cInterface.m_aHUDMessages.back().m_iKind, iHint);
    EXPECT_EQ(cInterface.m_aHUDMessages.back().m_aTexts[0],
              QStringLiteral("The Projection brush is designed to work with a stencil. Please select a stencil."));
    // Both counts are taken with the stencil request on screen. The steps below compare against
    // them to tell "nothing happened" from "shown again" and "hidden".
    size_t iShown = cInterface.m_aHUDMessages.size();
    size_t iHiddenBefore = cInterface.m_aHiddenHUDKinds.size();
    // Projection is still without a stencil here, so a stamp event that repeated the check would
    // show the request a second time and raise the first count.
    b.OnMaskChanged(BrushOperation::mtStamp);
    EXPECT_EQ(cInterface.m_aHUDMessages.size(), iShown);
    EXPECT_EQ(cInterface.m_aHiddenHUDKinds.size(), iHiddenBefore);
    // Enabling a stencil takes the message away.
    b.m_bStencilEnabled = true;
    // The flag alone does nothing in this test; the stencil event makes the brush look at it. One
    // hide and no new message are expected.
    b.OnMaskChanged(BrushOperation::mtStencil);
    EXPECT_EQ(cInterface.m_aHUDMessages.size(), iShown);
    ASSERT_EQ(cInterface.m_aHiddenHUDKinds.size(), iHiddenBefore + 1);
    EXPECT_EQ(cInterface.m_aHiddenHUDKinds.back(), iHint);
    b.m_bStencilEnabled = false;
    // Turning the stencil off brings the request back, so the shown count grows by one for the
    // first time since it was taken.
    b.OnMaskChanged(BrushOperation::mtStencil);
    EXPECT_EQ(cInterface.m_aHUDMessages.size(), iShown + 1);

    // One tool of the blur kind and one of the effect kind, as both have to empty the positions.
    for (const char *pTool : {"Blur", "Invert"})
    {
        // The three lists are static and belong to no single brush. They are filled again for each
        // tool, because the previous round left them empty and the check would then pass without
        // any clearing.
        Pigmentstroke::s_aCloneScreen.SetItemCount(2);
        Pigmentstroke::s_aCloneProjected.SetItemCount(2);
        Pigmentstroke::s_aCloneOffset.SetItemCount(2);
        b.SetActiveConfiguration(cTools.Named(pTool));
        EXPECT_EQ(Pigmentstroke::s_aCloneScreen.ItemCount(), 0u) << pTool;
        EXPECT_EQ(Pigmentstroke::s_aCloneProjected.ItemCount(), 0u) << pTool;
        EXPECT_EQ(Pigmentstroke::s_aCloneOffset.ItemCount(), 0u) << pTool;
    }
    Pigmentstroke::s_aCloneScreen.SetItemCount(1);
    // The opposite case: activating Clone must keep the sampled position, or the chosen source
    // would be lost on each return to the tool.
    b.SetActiveConfiguration(cTools.Named("Clone"));
    EXPECT_EQ(Pigmentstroke::s_aCloneScreen.ItemCount(), 1u);
    // Static data outlives this brush, so the leftover item is removed before other tests run.
    Pigmentstroke::ClearClonePositions();

    // The brush's own stencil paints colour for Projection only.
    if (b.m_pStencil)
    {
        // Projection switches the stencil to colour mode 1, and the next tool has to set it back
        // to 0. Dry Brush stands here for a tool that does not want it.
        b.SetActiveConfiguration(cTools.Named("Projection"));
        EXPECT_EQ(b.m_pStencil->ColorMode(), 1u);
        b.SetActiveConfiguration(cTools.Named("Dry Brush"));
        EXPECT_EQ(b.m_pStencil->ColorMode(), 0u);
    }
}

// The copy between tools takes the base part, the colour (announced to linked attributes) and
// the shader name; the rest of the brush is shared.
TEST(PigmentstrokeTools, CopyTakesBaseColourAndShaderOnly)
{
    test::PigmentstrokeFixture f;
    Pigmentstroke &a = *f.m_pBrush;
    Pigmentstroke b;
    // Linked as a target of b's colour. It follows only if the copy sets the colour in the way
    // that notifies targets; writing the stored value directly would leave it behind.
    AttributeInstance<Color> cLinked(nullptr, QStringLiteral("linked"));
    b.m_cPaintColor.AddTarget(cLinked);
    a.m_cPaintColor = Color(0.25f, 0.5f, 0.75f, 1.0f);
    a.m_sShaderFileName = QStringLiteral("erase");
    // This and the next two values are set on the source only to show that they do not travel.
    a.m_sShaderSecondaryName = QStringLiteral("Invert");
    a.m_fExposure = 0.125f;
    a.m_fBlurRadius = 0.5f;
    a.SetBrushSize(12.0f);
    // Differs from the 0.125 in the source, so the check below can tell a kept value from a copied
    // one.
    b.m_fExposure = 0.75f;
    // Assigned through the base type, yet the colour and shader name of the derived brush must
    // arrive as well. The assignment therefore has to reach the derived class; copying the base
    // part alone would bring over just settings such as the size of 12.
    static_cast<BrushOperation &>(b) = a;
    EXPECT_TRUE(SameColor(b.m_cPaintColor.Value(), a.m_cPaintColor.Value()));
    EXPECT_TRUE(SameColor(cLinked.Value(), a.m_cPaintColor.Value()));
    EXPECT_EQ(b.m_sShaderFileName.Value(), QStringLiteral("erase"));
    EXPECT_EQ(b.SecondaryShaderName(), QString());
    EXPECT_FLOAT_EQ(b.m_fExposure.Value(), 0.75f);
    EXPECT_NE(b.m_fBlurRadius.Value(), 0.5f);
    EXPECT_FLOAT_EQ(b.BrushSize(), 12.0f);
}

// The environment switches are read once, by the first brush; the paint buffer follows the
// preference at every construction and stays off without it.
TEST(PigmentstrokeSwitches, EnvironmentReadOnceAndPaintBufferPerConstruction)
{
    test::ServiceFixture cServices;
    // Brushes made by earlier tests may already have read the environment. Without forgetting that
    // first, the variables set below would have no effect on the first brush here.
    Pigmentstroke::ForgetSwitches();
    qputenv("KALVEX_PAINT_UNDO_HACK", "");
    qunsetenv("KALVEX_PAINT_DISABLE_UNDO");
    qunsetenv("KALVEX_PAINT_CONTEXT_FLUSH");
    {
        auto pPreferences = std::make_unique<Preferences>();
        Pigmentstroke cFirst;
        // Both variables are turned round between the two brushes. The second one must still go by
        // what the first one read, so the hack switch stays on and the undo switch stays off.
        qunsetenv("KALVEX_PAINT_UNDO_HACK");
        qputenv("KALVEX_PAINT_DISABLE_UNDO", "1");
        Pigmentstroke cSecond;
        EXPECT_TRUE(Pigmentstroke::UndoHackSwitch());
        EXPECT_FALSE(Pigmentstroke::DisableUndoSwitch());
        EXPECT_FALSE(Pigmentstroke::ContextFlushSwitch());
        EXPECT_FALSE(Pigmentstroke::IsUndoDisabled());
        EXPECT_FALSE(cSecond.m_bPaintBuffer) << "no preference: off";

        // The preference takes effect at once, without a new brush and although the environment
        // switch is off: it is looked up on each call and not remembered like the switches.
        pPreferences->nopaintundo = true;
        EXPECT_TRUE(Pigmentstroke::IsUndoDisabled());
        pPreferences->nopaintundo = false;

        // Up to here the preference did not exist, which is the case the second brush covered. It
        // is registered with the value true, so the next brush is the first that can find it.
        AttributeInstance<bool> *pBuffer = pPreferences->RegisterBoolVariable(
            QStringLiteral("Enable paint buffer"), QStringLiteral("Paint"), QStringLiteral("Enable paint buffer"),
            QStringLiteral("Paint"), true);
        Pigmentstroke cThird;
        EXPECT_TRUE(cThird.m_bPaintBuffer);
        // Each brush keeps the state it was constructed with. The second one stays without a
        // buffer although the preference now says otherwise.
        EXPECT_FALSE(cSecond.m_bPaintBuffer);
        *pBuffer = false;
        Pigmentstroke cFourth;
        EXPECT_FALSE(cFourth.m_bPaintBuffer);
        EXPECT_FALSE(Pigmentstroke::PaintBufferSwitch());
    }
    // The other two variables are already unset at this point. This one goes before the switches
    // are forgotten, so that the next brush in the process reads the environment afresh and
    // without this test's value.
    qunsetenv("KALVEX_PAINT_DISABLE_UNDO");
    Pigmentstroke::ForgetSwitches();
}

// The brush's attributes, in their order, with their keys and what is shown.
TEST(Pigmentstroke, ConstructionMakesTheAttributesAndDisplay)
{
    test::PigmentstrokeFixture f;
    Pigmentstroke &b = *f.m_pBrush;
    // Only the presence of each key is checked. The second shader's key is looked up with its
    // leading and trailing space, so the spaces must be kept wherever the key is used.
    for (const char *pKey : {"shaderfilename", " shaderfileSecondaryName ", "activecamera", "scene", "mesh", "paintcolor",
                             "blurradius", "exposure", "contrast", "hueShift", "dodgeMode"})
        EXPECT_NE(b.AttributeByID(QString::fromLatin1(pKey)), nullptr) << pKey;
    EXPECT_TRUE(SameColor(b.m_cPaintColor.Value(), s_cWhite));
    EXPECT_TRUE(b.m_cPaintColor.Visible());
    // No tool has been activated yet, so these are the constructor's own display settings, before
    // any tool shows what it needs.
    EXPECT_FALSE(b.m_fContrast.Visible());
    EXPECT_FALSE(b.m_iDodgeMode.Visible());
    EXPECT_FALSE(b.m_bInverted.Visible());
    EXPECT_TRUE(b.m_cFalloffBasedOnFacingAngle.Visible());
    // Four items for the modes 0 to 3. The test stops on a different count, since the next line
    // reads the item at index 3.
    ASSERT_EQ(b.m_iDodgeMode.ItemCount(), 4u);
    EXPECT_EQ(b.m_iDodgeMode.Item(3), QStringLiteral("All"));
    EXPECT_EQ(b.m_pKeyboard.Name(), QString());
    EXPECT_EQ(b.m_iUndoState, Pigmentstroke::usNotRecorded);
    EXPECT_TRUE(b.OverlayIcon().isEmpty());
    EXPECT_EQ(b.OverlayOffset(), QPoint());
    // The fixture's brush is a recording subclass, yet it reports the class of the brush proper,
    // so the tests see it under the same class as a plain one.
    EXPECT_EQ(b.RuntimeClass(), Pigmentstroke::StaticClass());
    EXPECT_EQ(Pigmentstroke::StaticClass()->Name(), QStringLiteral("Pigmentstroke"));
    EXPECT_EQ(Pigmentstroke::StaticClass()->DisplayName(), QStringLiteral("Texture Paint Tools"));
}

// Channel renders and the images made from them, through the recording frame renderer: the
// view's switches during and after a render, also when the frame fails, and the checks the
// extractions make before anything changes.
#include "RecordingFrameRenderer.h"

#include "Kernel.h"
#include "Preferences.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test {
namespace {

TEST(KernelChannelRender, SwitchesAreOffDuringTheFrameAndBackAfterwards)
{
    struct Case
    {
        Kernel::SceneRenderMode m_eMode;
        bool m_bGradientDuringFrame;
    };
    const Case aCases[] = {{Kernel::ChannelOnBlack, false}, {Kernel::ChannelOnWhite, false}, {Kernel::FlatShading, true},
                           {Kernel::LitShading, true}};
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(int(c.m_eMode));
        RecordingFrameRenderer cRenderer;
        std::unique_ptr<Image> pImage(Kernel()->RenderScene(QStringLiteral("Specular"), 16, 8, c.m_eMode, Image::e8integer, false));
        ASSERT_TRUE(pImage);
        ASSERT_EQ(cRenderer.m_aSwitchesAtFrame.size(), 1u);
        EXPECT_EQ(cRenderer.m_aSwitchesAtFrame[0], (detail::ViewSwitches{false, false, c.m_bGradientDuringFrame}));
        EXPECT_EQ(cRenderer.m_cSwitches, detail::ViewSwitches{});
    }
    // Mode 0 changes nothing.
    RecordingFrameRenderer cRenderer;
    std::unique_ptr<Image> pImage(Kernel()->RenderScene(16, 8, Kernel::Normal, Image::e8integer, false));
    ASSERT_EQ(cRenderer.m_aSwitchesAtFrame.size(), 1u);
    EXPECT_EQ(cRenderer.m_aSwitchesAtFrame[0], detail::ViewSwitches{});
}

TEST(KernelChannelRender, AFailingFrameLeavesTheViewAsItWas)
{
    RecordingFrameRenderer cRenderer;
    cRenderer.m_bThrow = true;
    cRenderer.m_cCamera.m_bOrthographic = true;
    EXPECT_TRUE(RaisedGeneralError([] { delete Kernel()->RenderScene(5000, 100, Kernel::ChannelOnBlack, Image::e8integer, true); }));
    EXPECT_EQ(cRenderer.m_cSwitches, detail::ViewSwitches{});
    EXPECT_EQ(cRenderer.m_iWidth, 640);
    EXPECT_EQ(cRenderer.m_iHeight, 480);
    EXPECT_EQ(cRenderer.m_aLocks, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(cRenderer.m_cCamera.m_fDistance, 10.0f);
    EXPECT_EQ(cRenderer.m_cCamera.m_fScale2D, 1.5f);
    EXPECT_EQ(cRenderer.m_cCamera.m_cPosition2D, Vector(0.25f, -0.5f, 0.0f));
    // The next render is an outermost one again.
    cRenderer.m_bThrow = false;
    std::unique_ptr<Image> pImage(Kernel()->RenderScene(5000, 100, Image::e8integer, true));
    EXPECT_EQ(cRenderer.m_cCamera.m_aMoves.size(), 4u);
}

TEST(KernelChannelRender, ExtractionsTakeOnlyEightBitsAndChangeNothingBefore)
{
    RecordingFrameRenderer cRenderer;
    ExpectError([] { delete Kernel()->ExtractUnprojectedTextures(16, 8, Image::e16integer, false, true); },
                QStringLiteral("Only 8 bit images are suported for this operation"), "kalvex::Kernel::ExtractUnprojectedTextures");
    ExpectError([] { delete Kernel()->ExtractShadingMap(16, 8, Image::e32float, false); },
                QStringLiteral("Only 8 bit images are suported for this operation"), "kalvex::Kernel::ExtractShadingMap");
    EXPECT_TRUE(cRenderer.m_aFrames.empty());
    EXPECT_TRUE(cRenderer.m_aSwitchesAtFrame.empty());
}

TEST(KernelChannelRender, OldUnprojectionAndShadingMapCombineTwoRenders)
{
    // Both renders show the same picture: nothing is brighter over white, so the coverage
    // keeps full alpha; nothing is darker lit than flat, so the shading map is all zero.
    RecordingFrameRenderer cRenderer;
    std::unique_ptr<Image> pCoverage(Kernel()->ExtractUnprojectedTextures(16, 8, Image::e8integer, false, true));
    ASSERT_TRUE(pCoverage);
    EXPECT_EQ(cRenderer.m_aFrames.size(), 2u);
    std::vector<uint8_t> aPixels(16 * 8 * 4);
    pCoverage->getSubTile(pCoverage->getBounds(), aPixels.data(), pCoverage->getBounds(), nullptr);
    for (size_t i = 3; i < aPixels.size(); i += 4)
        ASSERT_EQ(aPixels[i], 255);

    std::unique_ptr<Image> pShading(Kernel()->ExtractShadingMap(0, 0, Image::e8integer, false));
    ASSERT_TRUE(pShading);
    EXPECT_EQ(pShading->xSize(), 640);
    aPixels.assign(640 * 480 * 4, 1);
    pShading->getSubTile(pShading->getBounds(), aPixels.data(), pShading->getBounds(), nullptr);
    EXPECT_TRUE(std::all_of(aPixels.begin(), aPixels.end(), [](uint8_t i) { return i == 0; }));
}

// The process's preferences with the optional "Fast render scale", made once.
Preferences &TestPreferences()
{
    static Preferences *s_pPreferences = [] {
        auto *pPreferences = new Preferences();
        pPreferences->RegisterFloatVariable(QStringLiteral("Fast render scale"), QStringLiteral("Display"),
                                            QStringLiteral("Fast render scale"), QStringLiteral("Display"), 1.0f);
        return pPreferences;
    }();
    return *s_pPreferences;
}

TEST(KernelChannelRender, PreferencesChangeForTheFrameOnly)
{
    Preferences &cPreferences = TestPreferences();
    auto *pFastScale = dynamic_cast<AttributeInstance<float> *>(cPreferences.AttributeByID(QStringLiteral("Fast render scale")));
    ASSERT_TRUE(pFastScale);
    pFastScale->SetValue(0.75f, 0);
    cPreferences.wireonshaded.SetValue(true, Attribute::tfSilent);
    cPreferences.viewportflat.SetValue(Color(0.2f, 0.3f, 0.4f, 1.0f), Attribute::tfSilent);
    cPreferences.m_bFlatLighting = false;
    struct Seen
    {
        float m_fFastScale;
        bool m_bWireOnShaded;
        bool m_bFlatLighting;
        Color m_cViewportFlat;
    };
    const struct
    {
        Kernel::SceneRenderMode m_eMode;
        bool m_bFlatLighting;
        bool m_bFlatViewport;
    } aCases[] = {{Kernel::ChannelOnBlack, true, true}, {Kernel::FlatShading, true, false}, {Kernel::LitShading, false, false}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(int(c.m_eMode));
        RecordingFrameRenderer cRenderer;
        std::vector<Seen> aSeen;
        cRenderer.m_fAtFrame = [&] {
            aSeen.push_back({pFastScale->Value(), cPreferences.wireonshaded.Value(), cPreferences.m_bFlatLighting,
                             cPreferences.viewportflat.Value()});
        };
        // Tiled, so that the tiles' own scale change nests inside the tiled render's.
        std::unique_ptr<Image> pImage(Kernel()->RenderScene(QStringLiteral("Diffuse"), 2100, 8, c.m_eMode, Image::e8integer, true));
        ASSERT_EQ(aSeen.size(), 2u);
        for (const Seen &cSeen : aSeen)
        {
            EXPECT_FLOAT_EQ(cSeen.m_fFastScale, 0.1f);
            EXPECT_FALSE(cSeen.m_bWireOnShaded);
            EXPECT_EQ(cSeen.m_bFlatLighting, c.m_bFlatLighting);
            EXPECT_EQ(cSeen.m_cViewportFlat == Color(0.0f, 0.0f, 0.0f, 0.0f), c.m_bFlatViewport);
        }
        EXPECT_FLOAT_EQ(pFastScale->Value(), 0.75f);
        EXPECT_TRUE(cPreferences.wireonshaded.Value());
        EXPECT_FALSE(cPreferences.m_bFlatLighting);
        EXPECT_EQ(cPreferences.viewportflat.Value(), Color(0.2f, 0.3f, 0.4f, 1.0f));
    }
}

} // namespace
} // namespace kalvex::test

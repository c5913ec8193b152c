// The kernel's scene render: the tile grid it renders for a size, the camera's 2D zoom and
// pan per tile, the stitched picture, the fitting of frames of the wrong size and the state
// every render leaves behind.
#include "RecordingFrameRenderer.h"

#include "Kernel.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>

#include <memory>

namespace kalvex::test {
namespace {

struct EnvironmentVariable
{
    EnvironmentVariable(const char *pName, const char *pValue) : m_pName(pName) { qputenv(pName, QByteArray(pValue)); }
    ~EnvironmentVariable() { qunsetenv(m_pName); }
    const char *m_pName;
};

// Every pixel of the render, bottom row first, against the analytic picture.
void ExpectPattern(Image &cImage, int iWidth, int iHeight)
{
    ASSERT_EQ(cImage.xSize(), iWidth);
    ASSERT_EQ(cImage.ySize(), iHeight);
    std::vector<uint8_t> aPixels(size_t(iWidth) * size_t(iHeight) * 4);
    cImage.getSubTile(cImage.getBounds(), aPixels.data(), cImage.getBounds(), nullptr);
    int iWrong = 0;
    for (int y = 0; y < iHeight && iWrong < 5; ++y)
        for (int x = 0; x < iWidth && iWrong < 5; ++x)
        {
            const auto aExpected = PatternPixel(x, iHeight - 1 - y);
            const uint8_t *pPixel = &aPixels[(size_t(y) * size_t(iWidth) + size_t(x)) * 4];
            if (!std::equal(aExpected.begin(), aExpected.end(), pPixel))
            {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") from the bottom differs";
                ++iWrong;
            }
        }
}

struct TileCase
{
    const char *m_pName;
    int m_iWidth;
    int m_iHeight;
    bool m_bTiled;
    bool m_bLargeTiles;
    int m_iMargin;
    std::vector<std::array<int, 4>> m_aTiles; // x0, y0, rendered width, rendered height
};

TEST(KernelRenderScene, TileGridCoversTheImageAndStitchesToOnePicture)
{
    const std::vector<TileCase> aCases = {
        {"2048 square fits one tiled frame", 2048, 2048, true, false, 10, {{0, 0, 2048, 2048}}},
        // 2049 / 2028 content pixels rounds up to 2 columns of 1025 and 1024, each plus 2 × 10.
        {"2049 wide takes two tiles", 2049, 100, true, false, 10, {{0, 0, 1045, 120}, {1025, 0, 1044, 120}}},
        {"5000 wide tiled", 5000, 40, true, false, 10, {{0, 0, 1687, 60}, {1667, 0, 1687, 60}, {3334, 0, 1686, 60}}},
        {"5000 wide untiled has no margin", 5000, 40, false, false, 0, {{0, 0, 2500, 40}, {2500, 0, 2500, 40}}},
        // 4096 − 2 × 10 = 4076 content pixels: 2 columns.
        {"large tiles", 5000, 40, true, true, 10, {{0, 0, 2520, 60}, {2500, 0, 2520, 60}}},
        {"two rows", 30, 5000, false, false, 0, {{0, 0, 30, 2500}, {0, 2500, 30, 2500}}},
    };
    for (const TileCase &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        std::unique_ptr<EnvironmentVariable> pLarge;
        if (cCase.m_bLargeTiles)
            pLarge = std::make_unique<EnvironmentVariable>("KALVEX_RENDER_4KTILES", "");
        RecordingFrameRenderer cRenderer;
        cRenderer.m_iMargin = cCase.m_aTiles.size() > 1 ? cCase.m_iMargin : 0;
        for (const auto &aTile : cCase.m_aTiles)
            cRenderer.m_aOrigins.push_back({aTile[0], aTile[1]});
        std::unique_ptr<Image> pImage(Kernel()->RenderScene(cCase.m_iWidth, cCase.m_iHeight, Image::e8integer, cCase.m_bTiled));
        ASSERT_TRUE(pImage);
        ASSERT_EQ(cRenderer.m_aFrames.size(), cCase.m_aTiles.size());
        for (size_t i = 0; i < cCase.m_aTiles.size(); ++i)
        {
            EXPECT_EQ(cRenderer.m_aFrames[i].m_iWidth, cCase.m_aTiles[i][2]) << "tile " << i;
            EXPECT_EQ(cRenderer.m_aFrames[i].m_iHeight, cCase.m_aTiles[i][3]) << "tile " << i;
        }
        ExpectPattern(*pImage, cCase.m_iWidth, cCase.m_iHeight);
        // Everything the render changed is back.
        EXPECT_EQ(cRenderer.m_iWidth, 640);
        EXPECT_EQ(cRenderer.m_iHeight, 480);
        EXPECT_EQ(cRenderer.m_cCamera.m_fScale2D, 1.5f);
        EXPECT_EQ(cRenderer.m_cCamera.m_cPosition2D, Vector(0.25f, -0.5f, 0.0f));
        if (cCase.m_aTiles.size() > 1)
            EXPECT_EQ(cRenderer.m_aLocks, (std::vector<bool>{true, false}));
        else
            EXPECT_TRUE(cRenderer.m_aLocks.empty());
    }
}

TEST(KernelRenderScene, TilesZoomAndPanTheCameraPerRowAndColumn)
{
    RecordingFrameRenderer cRenderer;
    std::unique_ptr<Image> pImage(Kernel()->RenderScene(5000, 40, Image::e8integer, true));
    ASSERT_EQ(cRenderer.m_aFrames.size(), 3u);
    // Zoom H / th = 40 / 60. The pan centres each tile, margins included, in tile units:
    // py = (60 · 0.5 + 0 − 10 − 20) · 2 / 60 = 0;
    // px = ((2500 − (tw · 0.5 + x0)) + 10) · 2 / tw · 640 / 480.
    const float aX[3] = {(2500.0f - 843.5f + 10.0f) * 2.0f / 1687.0f * (640.0f / 480.0f),
                         (2500.0f - (843.5f + 1667.0f) + 10.0f) * 2.0f / 1687.0f * (640.0f / 480.0f),
                         (2500.0f - (843.0f + 3334.0f) + 10.0f) * 2.0f / 1686.0f * (640.0f / 480.0f)};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(cRenderer.m_aFrames[size_t(i)].m_fScale2D, 40.0f / 60.0f);
        EXPECT_NEAR(cRenderer.m_aFrames[size_t(i)].m_cPosition2D.x, aX[i], 1e-5f);
        EXPECT_FLOAT_EQ(cRenderer.m_aFrames[size_t(i)].m_cPosition2D.y, 0.0f);
    }
    EXPECT_NEAR(aX[0], 2.6343f, 1e-4f);

    // An orthographic view keeps its zoom; the second row's pan follows the row's start.
    RecordingFrameRenderer cOrthographic;
    cOrthographic.m_cCamera.m_bOrthographic = true;
    pImage.reset(Kernel()->RenderScene(20, 5000, Image::e8integer, false));
    ASSERT_EQ(cOrthographic.m_aFrames.size(), 2u);
    EXPECT_EQ(cOrthographic.m_aFrames[1].m_fScale2D, 1.5f);
    // py = (2500 · 0.5 + 2500 − 2500) · 2 / 2500 = 1.
    EXPECT_FLOAT_EQ(cOrthographic.m_aFrames[1].m_cPosition2D.y, 1.0f);
}

TEST(KernelRenderScene, OrthographicCameraMovesBackForTheOutermostRenderOnly)
{
    for (const int iHeight : {960, 5000})
    {
        SCOPED_TRACE(iHeight);
        RecordingFrameRenderer cRenderer;
        cRenderer.m_cCamera.m_bOrthographic = true;
        std::unique_ptr<Image> pImage(Kernel()->RenderScene(100, iHeight, Image::e8integer, false));
        ASSERT_TRUE(pImage);
        // s = d − d · vh / H with d = 10, vh = 480.
        const float fShift = 10.0f - 10.0f * 480.0f / float(iHeight);
        ASSERT_EQ(cRenderer.m_cCamera.m_aMoves.size(), 2u);
        EXPECT_FLOAT_EQ(cRenderer.m_cCamera.m_aMoves[0], -fShift);
        EXPECT_FLOAT_EQ(cRenderer.m_cCamera.m_aMoves[1], fShift);
        for (const FrameCall &cFrame : cRenderer.m_aFrames)
            EXPECT_FLOAT_EQ(cFrame.m_fCameraDistance, 10.0f + fShift);
        EXPECT_FLOAT_EQ(cRenderer.m_cCamera.m_fDistance, 10.0f);
    }
}

TEST(KernelRenderScene, SizeBelowOneTakesTheViewsAndNoViewGivesNull)
{
    {
        RecordingFrameRenderer cRenderer;
        std::unique_ptr<Image> pImage(Kernel()->RenderScene(0, -5, Image::e8integer, true));
        ASSERT_TRUE(pImage);
        EXPECT_EQ(pImage->xSize(), 640);
        EXPECT_EQ(pImage->ySize(), 480);
    }
    EXPECT_EQ(Kernel()->RenderScene(100, 100, Image::e8integer, true), nullptr);
}

TEST(KernelRenderScene, FrameOfAnotherSizeIsCroppedOrScaled)
{
    // Without filter requirements the top rows are kept: the frame's rows start at the bottom,
    // so the source offset is the frame's height − H.
    RecordingFrameRenderer cCropping;
    cCropping.m_iFrameWidth = 300;
    cCropping.m_iFrameHeight = 250;
    std::unique_ptr<Image> pImage(Kernel()->RenderScene(200, 100, Image::e8integer, false));
    ASSERT_TRUE(pImage);
    ExpectPattern(*pImage, 200, 100);

    // With requirements the frame is scaled: a frame of one colour stays that colour.
    for (const bool bTiled : {true, false})
    {
        SCOPED_TRACE(bTiled);
        RecordingFrameRenderer cScaling;
        cScaling.m_iFrameWidth = 2;
        cScaling.m_iFrameHeight = 1;
        cScaling.m_iRequirements = 1;
        cScaling.m_aOrigins = {{100, 50}};
        pImage.reset(Kernel()->RenderScene(8, 6, Image::e8integer, bTiled));
        ASSERT_TRUE(pImage);
        EXPECT_EQ(pImage->xSize(), 8);
        EXPECT_EQ(pImage->ySize(), 6);
        EXPECT_EQ(pImage->ChannelCount(), 4u);
        // The 2 × 1 frame holds (100, 50, 0, 255) and (101, 50, 0, 255): scaled, every pixel
        // keeps red first, green 50, blue 0 and full alpha.
        std::vector<uint8_t> aPixels(8 * 6 * 4);
        pImage->getSubTile(pImage->getBounds(), aPixels.data(), pImage->getBounds(), nullptr);
        for (size_t i = 0; i < aPixels.size(); i += 4)
        {
            EXPECT_GE(aPixels[i], 99);
            EXPECT_LE(aPixels[i], 102);
            EXPECT_NEAR(aPixels[i + 1], 50, 1);
            EXPECT_LE(aPixels[i + 2], 1);
            EXPECT_EQ(aPixels[i + 3], 255);
        }
    }
}

} // namespace
} // namespace kalvex::test

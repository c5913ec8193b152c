// A real 3D view under the test command's X server: the scene rendered in small stitched
// tiles looks like the same scene rendered in one frame, through a perspective and an
// orthographic camera, and channel renders run without the view's filters.
#include "render/sceneview/FakeFilters.h"
#include "render/sceneview/SceneViewFixture.h"
#include "render/XCamera.h"

#include "Image.h"
#include "Kernel.h"
#include "app/SceneFrameRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace kalvex::test {
namespace {

std::vector<uint8_t> RGBAOf(Image &cImage)
{
    std::vector<uint8_t> aPixels(size_t(cImage.xSize()) * size_t(cImage.ySize()) * 4);
    cImage.getSubTile(cImage.getBounds(), aPixels.data(), cImage.getBounds(), nullptr);
    return aPixels;
}

class SceneRenderTiles : public ::testing::TestWithParam<bool>
{
};

TEST_P(SceneRenderTiles, SmallTilesMatchTheDirectFrame)
{
    KALVEX_REQUIRE_VIEW();
    ViewFixture f(320, 240);
    f.AddSquare(16, 6.0f);
    f.Camera()->SetOrthographic(GetParam());
    f.Paint();
    ASSERT_EQ(SceneView::Current(), f.m_pView);

    std::unique_ptr<Image> pDirect(Kernel()->RenderScene(600, 400, Image::e8integer, false));
    const int iPrevious = detail::SetTestingTileEdge(256); // content 236: 3 × 2 tiles
    std::unique_ptr<Image> pTiled(Kernel()->RenderScene(600, 400, Image::e8integer, true));
    detail::SetTestingTileEdge(iPrevious);
    ASSERT_TRUE(pDirect);
    ASSERT_TRUE(pTiled);
    ASSERT_EQ(pTiled->xSize(), 600);
    ASSERT_EQ(pTiled->ySize(), 400);
    EXPECT_EQ(f.m_pView->ViewportWidth(), 320); // the view is back at its size

    const std::vector<uint8_t> aDirect = RGBAOf(*pDirect);
    const std::vector<uint8_t> aTiled = RGBAOf(*pTiled);
    ASSERT_EQ(aDirect.size(), aTiled.size());
    // The grid and the square are in the picture: not every pixel has the corner's colour.
    size_t iDrawn = 0;
    size_t iDiffering = 0;
    for (size_t i = 0; i < aDirect.size(); i += 4)
    {
        int iDistance = 0;
        bool bCorner = true;
        for (size_t c = 0; c < 3; ++c)
        {
            iDistance = std::max(iDistance, std::abs(int(aDirect[i + c]) - int(aTiled[i + c])));
            bCorner = bCorner && aDirect[i + c] == aDirect[c];
        }
        iDrawn += bCorner ? 0 : 1;
        iDiffering += iDistance > 24 ? 1 : 0;
    }
    EXPECT_GT(iDrawn, aDirect.size() / 4 / 100);
    // Rasterisation at tile seams may move a few edge pixels, nothing more.
    EXPECT_LT(iDiffering, aDirect.size() / 4 / 100) << iDiffering << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(SceneRenderView, SceneRenderTiles, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &cInfo) { return cInfo.param ? "Orthographic" : "Perspective"; });

TEST(SceneRenderView, ChannelRendersHideTheViewsFilters)
{
    KALVEX_REQUIRE_VIEW();
    ViewFixture f(320, 240);
    f.AddSquare(4, 2.0f);
    f.Paint();
    auto *pFilter = new FakeFilter();
    pFilter->Initialize();
    f.m_pView->AddFilter(pFilter);
    std::unique_ptr<Image> pImage(Kernel()->RenderScene(64, 48, Image::e8integer, false));
    const int iRuns = pFilter->m_iRuns;
    EXPECT_GT(iRuns, 0);
    pImage.reset(Kernel()->RenderScene(QStringLiteral("Diffuse"), 64, 48, Kernel::ChannelOnBlack, Image::e8integer, false));
    ASSERT_TRUE(pImage);
    EXPECT_EQ(pFilter->m_iRuns, iRuns);
    EXPECT_TRUE(pFilter->Visible());
}

} // namespace
} // namespace kalvex::test

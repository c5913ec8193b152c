// The unprojector against the kernel's two-render method: with the same frames both give the
// same image, the unprojector learns the channel for its call only, and its texture goes
// through graphics memory and back unchanged.
#include "TextureUnprojector/KVTextureUnprojector.h"

#include "app/scenerender/RecordingFrameRenderer.h"
#include "ImageStore/ImageStore.h"
#include "texture/KalvexTexture.h"
#include "support/gl/GLTestContext.h"
#include "support/gl/TextureFixtures.h"
#include "support/LogCapture.h"

#include "Kernel.h"

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test {
namespace {

TEST(KVTextureUnprojector, GivesTheImageOfTheTwoRenderMethod)
{
    KALVEX_REQUIRE_GL_VIEW();
    // The plug-ins are linked, not loaded: naming their classes keeps the libraries.
    [[maybe_unused]] const ClassDesc *volatile pClass = KVTextureUnprojector::StaticClass();
    [[maybe_unused]] const ClassDesc *volatile pTextureClass = KalvexTexture::StaticClass();
    [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
    qunsetenv("KALVEX_USE_OLD_TEXTURE_UNPROJECT");

    RecordingFrameRenderer cRenderer;
    QStringList aChannels;
    // Frames alternate over white and over black. The left half is paint covering the
    // background fully; the right half lets the background show through partly.
    cRenderer.m_fPixel = [&aChannels](size_t iFrame, int x, int y) -> std::array<uint8_t, 4> {
        aChannels << TextureUnprojector::UnprojectedChannel();
        const uint8_t iBackground = iFrame % 2 == 0 ? 255 : 0;
        if (x < 8)
            return {uint8_t(10 + 20 * x), uint8_t(30 * y), 200, 255};
        return {uint8_t(iBackground / 2 + x), uint8_t(iBackground / 3), uint8_t(iBackground / 4 + y), 255};
    };
    std::unique_ptr<Image> pOld(Kernel()->ExtractUnprojectedTextures(QStringLiteral("Specular"), 16, 8, Image::e8integer, false, true));
    ASSERT_TRUE(pOld);
    EXPECT_TRUE(aChannels.filter(QStringLiteral("Specular")).isEmpty());
    aChannels.clear();

    LogCapture cLog;
    std::unique_ptr<Image> pNew(Kernel()->ExtractUnprojectedTextures(QStringLiteral("Specular"), 16, 8, Image::e8integer, false, false));
    ASSERT_TRUE(pNew);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("\n------------- Using new Unproject Texture!!! ---------------\n")));
    EXPECT_EQ(aChannels.size(), 2 * 16 * 8);
    EXPECT_EQ(aChannels.filter(QStringLiteral("Specular")).size(), aChannels.size());
    EXPECT_TRUE(TextureUnprojector::UnprojectedChannel().isEmpty());
    EXPECT_EQ(cRenderer.m_aFrames.size(), 4u);

    ASSERT_EQ(pNew->xSize(), pOld->xSize());
    ASSERT_EQ(pNew->ySize(), pOld->ySize());
    const std::vector<unsigned char> aOld = PixelsOf(*pOld);
    EXPECT_EQ(PixelsOf(*pNew), aOld);
    // The right half really is partly covered: the alpha differs from the left half's.
    EXPECT_EQ(aOld[3], 255);
    EXPECT_LT(aOld[(8 * 4) + 3], 255);
}

} // namespace
} // namespace kalvex::test

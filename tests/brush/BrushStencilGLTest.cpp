/*
 * Checks that a stencil built from a solid 4×4 image ends up with the expected pixels on the GPU.
 * Source images are filled through the kernel's image class, handed to a stencil with
 * SetFromImage, and the resulting textures are read back as bytes. The services and then a current
 * OpenGL context have to exist before any stencil is made.
 */
#include "BrushStencil.h"
#include "Image.h"
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "Texture.h"
#include "support/gl/GLTestContext.h"
#include "support/ServiceFixture.h"
#include "texture/KalvexTexture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The first pixel of the texture as 8-bit RGBA.
std::vector<int> FirstTexel(QOpenGLFunctions_4_5_Compatibility &cGL, const Texture &cTexture)
{
    // glGetTexImage writes the whole level, so the buffer covers every texel even though four
    // bytes are returned. The texture must not be empty, as the return line indexes the first
    // texel unconditionally.
    std::vector<unsigned char> aBytes(size_t(cTexture.Width()) * cTexture.Height() * 4);
    cGL.glBindTexture(GL_TEXTURE_2D, cTexture.OpenGLName());
    cGL.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, aBytes.data());
    cGL.glBindTexture(GL_TEXTURE_2D, 0);
    return {aBytes[0], aBytes[1], aBytes[2], aBytes[3]};
}

// Returns a 4×4 opaque image owned by the caller. Channel values run from 0 to 1.
Image *ColouredImage(float fRed, float fGreen, float fBlue)
{
    auto *pImage = dynamic_cast<Image *>(Kernel()->CreateClassInstance(ImageStore::StaticClass()));
    pImage->Create(4, 4, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 4; ++x)
        {
            pImage->SetValueAt(x, y, 0, fRed);
            pImage->SetValueAt(x, y, 1, fGreen);
            pImage->SetValueAt(x, y, 2, fBlue);
            pImage->SetValueAt(x, y, 3, 1.0f);
        }
    return pImage;
}

} // namespace

TEST(BrushStencilGL, GreyAndColourStencilsFillTheirTextures)
{
    ServiceFixture cServices;
    GLTestContext cContext;
    // GTEST_SKIP returns from the test body, so no OpenGL call below runs without a context.
    if (!cContext.IsCurrent())
        GTEST_SKIP() << "no OpenGL 4.5 context";
    ASSERT_EQ(Kernel()->PreferredDescendant(Texture::StaticClass()), KalvexTexture::StaticClass());
    std::unique_ptr<Image> pGreySource(ColouredImage(0.25f, 0.25f, 0.25f));
    std::unique_ptr<Image> pColourSource(ColouredImage(1.0f, 0.5f, 0.0f));

    std::unique_ptr<BrushStencil> pGrey(dynamic_cast<BrushStencil *>(BrushStencil::CreateInstances(1)));
    // Mode 0 is set before the image arrives; the colour stencil further down keeps its default
    // mode.
    pGrey->SetColorMode(0);
    pGrey->SetFromImage(pGreySource.get());
    const std::vector<int> aMask = FirstTexel(cContext.GL(), *pGrey->MaskTexture());
    const std::vector<int> aInverse = FirstTexel(cContext.GL(), *pGrey->getTexture());
    // 0.25 × 255 = 63.75, so about 64 in the mask and 255 − 64 = 191 in the inverse.
    EXPECT_NEAR(aMask[0], 64, 2);
    EXPECT_NEAR(aInverse[0], 191, 2);
    EXPECT_TRUE(pGrey->Activate());
    EXPECT_TRUE(pGrey->Deactivate());

    std::unique_ptr<BrushStencil> pColour(dynamic_cast<BrushStencil *>(BrushStencil::CreateInstances(1)));
    pColour->SetFromImage(pColourSource.get());
    // A width of 0 shows that the mask texture stays unfilled here; the colours go to the main
    // texture alone.
    EXPECT_EQ(pColour->MaskTexture()->Width(), 0u);
    const std::vector<int> aColour = FirstTexel(cContext.GL(), *pColour->getTexture());
    EXPECT_NEAR(aColour[0], 255, 1);
    EXPECT_NEAR(aColour[1], 128, 2);
    EXPECT_NEAR(aColour[2], 0, 1);
}

/*
 * Sends pixels from an Image in memory to a KalvexTexture and back, and compares the bytes with
 * those of the source. Pixels go in through CopyFrom, ReplaceWith or a drawn texture-to-texture
 * copy and come out through CopyTo or AsImage. Location() and OpenGLName() tell where they live: 1
 * after an upload, 2 with name 0 once they are held in memory. AsImage can itself move a texture
 * off the card, so CopyTo and the location checks have to come before it. Refused images must
 * leave neither a GL name nor a change in the video memory count.
 */
#include "support/gl/GLTestContext.h"
#include "support/gl/TextureFixtures.h"

#include "texture/KalvexTexture.h"

#include "HalfFloat.h"
#include "Kernel.h"

#include "support/ExpectError.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace kalvex;

namespace {

// A pattern that every format holds exactly: bytes for 8-bit images, eighths as half or
// float values otherwise, different in every channel of neighbouring texels.
void FillPattern(Image &cImage)
{
    const PixelDescriptor cLayout = cImage.getDescriptor().pixel;
    const int iChannels = cLayout.channels;
    std::vector<unsigned char> aPixels(size_t(cImage.xSize()) * size_t(cImage.ySize()) * size_t(cLayout.PixelSize()));
    for (int y = 0; y < cImage.ySize(); ++y)
        for (int x = 0; x < cImage.xSize(); ++x)
            for (int c = 0; c < iChannels; ++c)
            {
                // Counts values, not bytes, in tightly packed rows: with width 37 and 3 channels,
                // x 2, y 1, c 1 gives 111 + 6 + 1 = 118. The branches for wider types scale it to
                // a byte offset.
                const size_t iValue = size_t(y) * size_t(cImage.xSize()) * size_t(iChannels) + size_t(x) * size_t(iChannels) + size_t(c);
                // The factors are odd, so a step of one in x, y or c changes the result. For x 1,
                // y 2, c 3 the sum is 34 and the step 2, stored as byte 2 * 32 + 3 = 67 or as
                // 0.25. The largest byte is 7 * 32 + 3 = 227, so nothing wraps.
                const int iStep = (x * 3 + y * 5 + c * 7) % 8;
                if (cLayout.type == PixelDescriptor::eUChar)
                    aPixels[iValue] = static_cast<unsigned char>(iStep * 32 + c);
                else if (cLayout.type == PixelDescriptor::eHalf)
                {
                    const uint16_t iHalf = FloatToHalf(float(iStep) / 8.0f);
                    std::memcpy(aPixels.data() + 2 * iValue, &iHalf, 2);
                }
                else
                {
                    // Whatever is neither eUChar nor eHalf is taken as a 4-byte float. The buffer
                    // is sized by PixelSize(), so a type with smaller values must not get here;
                    // the tests pass formats 0, 3 and 4.
                    const float fValue = float(iStep) / 8.0f;
                    std::memcpy(aPixels.data() + 4 * iValue, &fValue, 4);
                }
            }
    cImage.setTile(0, 0, cImage.xSize(), cImage.ySize(), aPixels.data(), &cLayout);
}

} // namespace

// Formats 0, 3 and 4 with 1 to 4 channels, at a size read back without pixel buffer
// (below 128) and one read back through it.
TEST(TextureTransfers, UploadAndReadBackGiveTheImageAgain)
{
    KALVEX_REQUIRE_GL_VIEW();
    // A row of 37 texels with three one-byte channels has 111 bytes, which is no multiple of GL's
    // default row alignment of 4. Padding left in or skipped wrongly would shift the rows and fail
    // the comparison.
    for (int iFormat : {0, 3, 4})
        for (unsigned iChannels = 1; iChannels <= 4; ++iChannels)
            for (const auto &[iWidth, iHeight] : {std::pair{37u, 20u}, std::pair{160u, 130u}})
            {
                SCOPED_TRACE(testing::Message() << "format " << iFormat << ", " << iChannels << " channels, " << iWidth
                                                << " x " << iHeight);
                auto pSource = test::NewImage(iWidth, iHeight, iChannels, iFormat);
                FillPattern(*pSource);
                // Taken before the upload, so a CopyFrom that altered its source would not alter
                // the expectation too.
                const std::vector<unsigned char> aExpected = test::PixelsOf(*pSource);

                auto pTexture = test::NewTexture();
                pTexture->CopyFrom(pSource.get());
                EXPECT_EQ(pTexture->Location(), 1u);
                EXPECT_EQ(pTexture->Width(), iWidth);
                EXPECT_EQ(int(pTexture->Format()), iFormat);

                // Starts with a size and layout that differ from the source, so the checks below
                // show that CopyTo redefines the image it is given.
                auto pRead = test::NewImage(1, 1, 4, 0);
                pTexture->CopyTo(pRead.get(), false, nullptr, PixelDescriptor::eRGBA);
                EXPECT_EQ(pRead->cSize(), int(iChannels));
                EXPECT_EQ(int(pRead->Format()), iFormat);
                EXPECT_TRUE(test::PixelsOf(*pRead) == aExpected) << "CopyTo";

                // Moves the pixels off the card: the location goes from 1 to 2 and the GL name to
                // 0. The CopyTo check therefore has to stand before this call.
                const Image *pInMemory = pTexture->AsImage();
                ASSERT_NE(pInMemory, nullptr);
                EXPECT_TRUE(test::PixelsOf(*const_cast<Image *>(pInMemory)) == aExpected) << "AsImage";
                EXPECT_EQ(pTexture->Location(), 2u);
                EXPECT_EQ(pTexture->OpenGLName(), 0u);
                pTexture->CheckValidity();
            }
    // GL keeps an error flag until it is asked for, so one query covers all 24 combinations,
    // though it cannot tell which of them raised it.
    EXPECT_EQ(test::ViewGL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TextureTransfers, ReadBackOfAnAreaAndOfADepthTexture)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pSource = test::NewImage(40, 30, 4, 0);
    FillPattern(*pSource);
    auto pTexture = test::NewTexture();
    pTexture->CopyFrom(pSource.get());
    auto pRead = test::NewImage(1, 1, 4, 0);
    // Columns 5 to 11 and rows 6 to 13. Position and extent are four different numbers, so swapped
    // arguments would pick other pixels.
    const ImgTile cArea(5, 6, 7, 8);
    pTexture->CopyTo(pRead.get(), false, &cArea, PixelDescriptor::eRGBA);
    // The image takes the texture's full size although only an area is read. That lets getTile use
    // the same coordinates in both images; pixels outside the area are not compared.
    ASSERT_EQ(pRead->xSize(), 40);
    std::vector<unsigned char> aGot(7 * 8 * 4), aWanted(7 * 8 * 4);
    const PixelDescriptor cLayout = pSource->getDescriptor().pixel;
    pRead->getTile(cArea, aGot.data(), &cLayout);
    pSource->getTile(cArea, aWanted.data(), &cLayout);
    EXPECT_EQ(aGot, aWanted);

    // A 24-bit depth texture reads back as one channel of format 5.
    auto pDepth = test::NewTexture();
    pDepth->Create(16, 16, 1, Image::eDepth6);
    auto pDepthRead = test::NewImage(1, 1, 4, 0);
    pDepth->CopyTo(pDepthRead.get(), true, nullptr, PixelDescriptor::eRGBA);
    // The four-channel image and the eRGBA order passed in do not force four channels on the
    // result. Depth values are not compared, as the test draws none.
    EXPECT_EQ(pDepthRead->cSize(), 1);
    EXPECT_EQ(int(pDepthRead->Format()), 5);
    EXPECT_EQ(pDepthRead->xSize(), 16);
}

TEST(TextureTransfers, ImagesWithoutDataOrTextureStorageAreRefused)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pTexture = test::NewTexture();
    // A real object of size 0 x 0, whereas ReplaceWith below gets a null pointer; both count as an
    // image without data.
    auto pEmpty = test::NewImage(0, 0, 4, 0);
    test::ExpectError([&] { pTexture->CopyFrom(pEmpty.get()); },
                      QStringLiteral("KalvexTexture::CopyFrom -- Image has no associated data"), "KalvexTexture::CopyFrom");
    test::ExpectError([&] { pTexture->ReplaceWith(nullptr); },
                      QStringLiteral("KalvexTexture::ReplaceWith -- Image has no associated data"),
                      "KalvexTexture::ReplaceWith");
    // A depth image has no colour storage to upload into: refused, nothing counted.
    const long long iBefore = Kernel()->VideoMemoryUsage();
    auto pDepthImage = test::NewImage(8, 8, 1, 5);
    test::ExpectError([&] { pTexture->CopyFrom(pDepthImage.get()); },
                      QStringLiteral("KalvexTexture::CopyFrom -- Image format 5 cannot be uploaded"),
                      "KalvexTexture::CopyFrom");
    EXPECT_EQ(pTexture->OpenGLName(), 0u);
    EXPECT_EQ(Kernel()->VideoMemoryUsage(), iBefore);
}

TEST(TextureTransfers, ReplaceWithPutsThePixelsWhereTheyLive)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pSource = test::NewImage(8, 8, 4, 0);
    FillPattern(*pSource);
    const std::vector<unsigned char> aExpected = test::PixelsOf(*pSource);

    // On the card: uploaded there, and the texture stays on the card.
    auto pLive = test::NewTexture();
    pLive->Create(8, 8, 4, Image::e8integer);
    pLive->ReplaceWith(pSource.get());
    EXPECT_EQ(pLive->Location(), 1u);
    pLive->CheckValidity();
    auto pRead = test::NewImage(1, 1, 4, 0);
    pLive->CopyTo(pRead.get(), false, nullptr, PixelDescriptor::eRGBA);
    EXPECT_EQ(test::PixelsOf(*pRead), aExpected);

    // Never created: an in-memory image at location 2.
    auto pFresh = test::NewTexture();
    // Unlike CopyFrom, which puts a fresh texture on the card, ReplaceWith leaves a texture
    // without storage in memory and makes no GL name. The location is checked before AsImage,
    // which could itself bring it to 2.
    pFresh->ReplaceWith(pSource.get());
    EXPECT_EQ(pFresh->Location(), 2u);
    EXPECT_EQ(pFresh->OpenGLName(), 0u);
    EXPECT_EQ(test::PixelsOf(*const_cast<Image *>(pFresh->AsImage())), aExpected);
}

TEST(TextureTransfers, TextureCopyDrawsTexelForTexel)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pPattern = test::NewImage(64, 64, 4, 0);
    FillPattern(*pPattern);
    auto pSource = test::NewTexture();
    // The copy is drawn, and neighbouring texels differ by design, so any blending between them
    // would break the exact comparison.
    pSource->SetFiltered(false);
    pSource->CopyFrom(pPattern.get());
    auto pTarget = test::NewTexture();
    // The target has the source's size, so one texel falls on one pixel.
    pTarget->Create(64, 64, 4, Image::e8integer);
    pSource->CopyTo(*pTarget);
    auto pRead = test::NewImage(1, 1, 4, 0);
    pTarget->CopyTo(pRead.get(), false, nullptr, PixelDescriptor::eRGBA);
    EXPECT_TRUE(test::PixelsOf(*pRead) == test::PixelsOf(*pPattern));

    // The copy leaves depth test, blending, culling and lighting off; this test turns
    // texturing off again for the ones after it.
    QOpenGLFunctions_4_5_Compatibility &cGL = test::ViewGL();
    cGL.glDisable(GL_TEXTURE_2D);
    cGL.glBindTexture(GL_TEXTURE_2D, 0);
}

// Where a texture's pixels live: the moves between card and memory, the proxy level, the
// in-memory image handed out, replacing the pixels, and loading from files.
#include "support/gl/GLCallRecorder.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "support/gl/TextureFixtures.h"
#include "TextureTestPatterns.h"

#include "texture/FrameBufferObject.h"
#include "texture/KalvexRenderTarget.h"
#include "texture/KalvexTexture.h"
#include "texture/RenderBuffer.h"

#include "Kernel.h"

#include "support/LogCapture.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

using namespace kalvex;
using texture::GLTransfer;

// Each of these owns OpenGL objects or an image that a copy would free twice.
static_assert(!std::is_copy_constructible_v<KalvexTexture> && !std::is_copy_assignable_v<KalvexTexture>);
static_assert(!std::is_copy_constructible_v<KalvexRenderTarget> && !std::is_copy_assignable_v<KalvexRenderTarget>);
static_assert(!std::is_copy_constructible_v<texture::FrameBufferObject> &&
              !std::is_copy_assignable_v<texture::FrameBufferObject>);
static_assert(!std::is_copy_constructible_v<texture::RenderBuffer> && !std::is_copy_assignable_v<texture::RenderBuffer>);

namespace {

// Counts the TexSubImage2D calls recorded since the recorder was made or last cleared. It counts
// calls, not bytes, so an upload sent in several strips counts once for each strip.
size_t Uploads(const test::GLCallRecorder &cRecorder)
{
    return cRecorder.Calls(GLTransfer::TexSubImage2D).size();
}

// Adds up both ways of reading pixels back, ReadPixels and GetTexImage, so the tests hold
// whichever of the two a texture uses.
size_t Reads(const test::GLCallRecorder &cRecorder)
{
    return cRecorder.Calls(GLTransfer::ReadPixels).size() + cRecorder.Calls(GLTransfer::GetTexImage).size();
}

// A live 8-bit texture on the card, without in-memory image (GPU-modified flag set).
std::unique_ptr<Texture> OnCard(unsigned iSize)
{
    auto pTexture = test::NewTexture();
    // Four channels of one byte each: at size 64 this is 64 * 64 * 4 = 16384 bytes, the amount
    // that the video memory check in a later test counts on.
    pTexture->Create(iSize, iSize, 4, Image::e8integer);
    return pTexture;
}

// A live texture in memory: read from the card into a tiled image.
std::unique_ptr<Texture> InMemory(unsigned iSize)
{
    auto pTexture = OnCard(iSize);
    // Locations as these tests use them: 0 means no pixels anywhere, 1 on the card, 2 in memory.
    // The move to 2 costs a read from the card, so a recorder that should not count it has to be
    // made or cleared after this call.
    pTexture->SetLocation(2);
    return pTexture;
}

// A live texture back on the card with its tiled memory copy; the GPU-modified flag is clear.
std::unique_ptr<Texture> OnCardWithImage(unsigned iSize)
{
    auto pTexture = InMemory(iSize);
    // The upload leaves the memory copy in place because that image is tiled; an untiled one would
    // be dropped here, and the fixture would not have the image its callers rely on.
    pTexture->SetLocation(1);
    return pTexture;
}

// Clears the texture on the card to the colour through its render target.
void ClearOnCard(Texture &cTexture, float r, float g, float b)
{
    // The render target has to be set before glClear, which acts on whatever target is current.
    // The clear colour is context state that outlives this call, so it goes back to zero before
    // the old target is restored. Callers mark the drawn area with AddToDirtyTile themselves.
    cTexture.SetAsRenderTarget();
    test::ViewGL().glClearColor(r, g, b, 1.0f);
    test::ViewGL().glClear(GL_COLOR_BUFFER_BIT);
    test::ViewGL().glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    cTexture.RestoreRenderTarget();
}

// The first pixel of the image in its own layout.
std::vector<unsigned char> FirstPixel(const Image &cImage)
{
    std::vector<unsigned char> aAll = test::PixelsOf(const_cast<Image &>(cImage));
    // Cuts the copied bytes down to one pixel, so the result has as many bytes as the image's own
    // layout gives a pixel, in stored order. Fewer bytes than that would be filled up with zeros.
    aAll.resize(size_t(cImage.getDescriptor().pixel.PixelSize()));
    return aAll;
}

} // namespace

TEST(TexturePlacement, SetLocationMovesPixelsOnlyWhenItMust)
{
    KALVEX_REQUIRE_GL_VIEW();
    // One move: m_fMake builds the starting texture, m_iTo is the location asked for, and the next
    // three fields are the location, uploads and reads expected afterwards. m_fAfter may be null;
    // it runs after the counts are checked, so it is free to clear the recorder and count again.
    struct Case
    {
        const char *m_pName;
        std::function<std::unique_ptr<Texture>()> m_fMake;
        unsigned m_iTo;
        unsigned m_iLocation;
        size_t m_iUploads;
        size_t m_iReads;
        std::function<void(Texture &, test::GLCallRecorder &)> m_fAfter;
    };
    // Asks for the image after the move and counts only what that request reads. No read means
    // AsImage could answer from the copy kept in memory.
    const auto fKeepsImage = [](Texture &cTexture, test::GLCallRecorder &cRecorder) {
        cRecorder.Clear();
        EXPECT_NE(cTexture.AsImage(), nullptr);
        EXPECT_EQ(Reads(cRecorder), 0u) << "the memory copy was kept and is current";
    };
    // The counterpart: with no copy left in memory, AsImage has to fetch the pixels from the card,
    // which shows up as exactly one read.
    const auto fDropsImage = [](Texture &cTexture, test::GLCallRecorder &cRecorder) {
        cRecorder.Clear();
        EXPECT_NE(cTexture.AsImage(), nullptr);
        EXPECT_EQ(Reads(cRecorder), 1u) << "an untiled image is not kept beside the texture";
    };
    // Rows where the expected location differs from the one asked for are refused moves: a texture
    // never created stays at 0, and one that is not live ends at 2 without an upload although 1
    // was asked for.
    const std::vector<Case> aCases = {
        {"never created, to the card", [] { return test::NewTexture(); }, 1, 0, 0, 0, nullptr},
        {"never created, to memory", [] { return test::NewTexture(); }, 2, 0, 0, 0, nullptr},
        {"not live",
         [] {
             // Live is switched off before Create, so that the pixels are already made under that
             // setting and not first placed on the card.
             auto p = test::NewTexture();
             p->SetLive(false);
             p->Create(64, 64, 4, Image::e8integer);
             return p;
         },
         1, 2, 0, 0, nullptr},
        {"memory to card keeps a tiled image", [] { return InMemory(64); }, 1, 1, 1, 0, fKeepsImage},
        {"memory to card drops an untiled image",
         [] {
             // Makes the texture's own image anew, untiled but with the same size and channels, so
             // that the tiling is what sets this row apart from the one before. The cast is needed
             // because AsImage hands out a const image. The pattern gives the new image defined
             // pixels to upload.
             auto p = InMemory(64);
             Image *pImage = const_cast<Image *>(p->AsImage());
             pImage->Create(64, 64, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
             test::FillPattern(*pImage);
             return p;
         },
         1, 1, 1, 0, fDropsImage},
        {"card to memory with a current image reads nothing", [] { return OnCardWithImage(64); }, 2, 2, 0, 0,
         [](Texture &cTexture, test::GLCallRecorder &) { EXPECT_EQ(cTexture.OpenGLName(), 0u); }},
        {"card to memory after drawing reads first",
         [] {
             auto p = OnCardWithImage(64);
             // Nothing is really drawn here: the mark alone makes the memory copy out of date, and
             // a tile smaller than the texture is enough to make the move read once.
             p->AddToDirtyTile(ImgTile(0, 0, 4, 4));
             return p;
         },
         2, 2, 0, 1, nullptr},
        {"card to card again uploads nothing", [] { return OnCardWithImage(64); }, 1, 1, 0, 0, nullptr},
        {"memory to memory again reads nothing", [] { return InMemory(64); }, 2, 2, 0, 0, nullptr},
        {"any other location is stored as it is", [] { return OnCard(64); }, 3, 3, 0, 0,
         [](Texture &cTexture, test::GLCallRecorder &) { EXPECT_NE(cTexture.OpenGLName(), 0u); }},
    };
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        std::unique_ptr<Texture> pTexture = cCase.m_fMake();
        // Made after m_fMake has run, because the fixtures upload and read while they set the
        // texture up and those transfers would spoil the counts. A new recorder for each row also
        // keeps the rows apart.
        test::GLCallRecorder cRecorder;
        pTexture->SetLocation(cCase.m_iTo);
        EXPECT_EQ(pTexture->Location(), cCase.m_iLocation);
        EXPECT_EQ(Uploads(cRecorder), cCase.m_iUploads);
        EXPECT_EQ(Reads(cRecorder), cCase.m_iReads);
        if (cCase.m_fAfter)
            cCase.m_fAfter(*pTexture, cRecorder);
    }
    // Asked once for the whole table, so an error here may come from any row, or from its
    // m_fAfter.
    EXPECT_EQ(test::ViewGL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TexturePlacement, MovingToMemoryFreesTheCardAndKeepsWhatWasDrawn)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pTexture = OnCardWithImage(64);
    ClearOnCard(*pTexture, 1.0f, 0.0f, 0.0f);
    pTexture->AddToDirtyTile(ImgTile(0, 0, 64, 64));
    // The figure is the kernel's, not this texture's, so nothing else may take or free video
    // memory between here and the check. The move should lower it by 64 * 64 * 4 = 16384 bytes.
    const long long iBefore = Kernel()->VideoMemoryUsage();
    pTexture->SetLocation(2);
    EXPECT_EQ(Kernel()->VideoMemoryUsage(), iBefore - 64 * 64 * 4);
    ASSERT_NE(pTexture->AsImage(), nullptr);
    // The red was put on the card only, after the memory copy was made, so finding it here proves
    // that the move read the card and did not hand back the older copy.
    EXPECT_EQ(FirstPixel(*pTexture->AsImage()), (std::vector<unsigned char>{255, 0, 0, 255}));

    // AsImage of drawn pixels reads them into memory first, and the texture moves there.
    auto pDrawn = OnCardWithImage(64);
    ClearOnCard(*pDrawn, 0.0f, 0.0f, 1.0f);
    // The mark names only the position 2, 3, while the check below looks at the first pixel, so
    // that pixel has to come across too.
    pDrawn->AddToDirtyTile(2, 3);
    const Image *pImage = pDrawn->AsImage();
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(FirstPixel(*pImage), (std::vector<unsigned char>{0, 0, 255, 255}));
    EXPECT_EQ(pDrawn->Location(), 2u);

    // A texture that is not live and has no image has nothing to hand out.
    auto pNotLive = test::NewTexture();
    pNotLive->SetLive(false);
    EXPECT_EQ(pNotLive->AsImage(), nullptr);
}

TEST(TexturePlacement, ProxyLevelUploadsTheReducedImageOnce)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pTexture = OnCardWithImage(256);
    test::GLCallRecorder cRecorder;
    pTexture->setProxyLevel(1);
    EXPECT_EQ(pTexture->getProxyLevel(), 1);
    // The upload may arrive in several strips, so the number of calls is left open: each must have
    // the full reduced width, and their heights must add up to 128. Level 1 halves the side, 256
    // to 128.
    const auto aUploads = cRecorder.Calls(GLTransfer::TexSubImage2D);
    ASSERT_FALSE(aUploads.empty());
    int iRows = 0;
    for (const GLTransfer &cUpload : aUploads)
    {
        EXPECT_EQ(cUpload.width, 128);
        iRows += cUpload.height;
    }
    EXPECT_EQ(iRows, 128);
    EXPECT_EQ(pTexture->Width(), 128u);
    EXPECT_EQ(pTexture->Location(), 1u);

    // The reload is done: neither a move to the card nor the same level uploads again.
    cRecorder.Clear();
    pTexture->SetLocation(1);
    pTexture->setProxyLevel(1);
    // Looks at the whole list of transfers and not just at Uploads, so a read back from the card
    // would fail this as well.
    EXPECT_TRUE(cRecorder.transfers.empty());

    // Without image the level has nowhere to go.
    auto pBare = OnCard(256);
    // The recorder is still running while pBare is made, so its list is emptied before the call
    // under test.
    cRecorder.Clear();
    pBare->setProxyLevel(1);
    EXPECT_EQ(pBare->getProxyLevel(), 0);
    EXPECT_TRUE(cRecorder.transfers.empty());
    EXPECT_EQ(pBare->Width(), 256u);
}

TEST(TexturePlacement, ReplaceWithInMemoryKeepsTheTextureThere)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pTexture = InMemory(64);
    auto pSource = test::NewImage(64, 64, 4, 0);
    test::FillPattern(*pSource);
    // Made after InMemory, whose read from the card would otherwise appear in the list that has to
    // stay empty.
    test::GLCallRecorder cRecorder;
    // The source is handed over as a plain pointer and still belongs to the test, which compares
    // its pixels afterwards; ReplaceWith must neither free nor change it.
    pTexture->ReplaceWith(pSource.get());
    EXPECT_EQ(pTexture->Location(), 2u);
    EXPECT_EQ(pTexture->OpenGLName(), 0u);
    EXPECT_TRUE(cRecorder.transfers.empty());
    EXPECT_TRUE(test::PixelsOf(*const_cast<Image *>(pTexture->AsImage())) == test::PixelsOf(*pSource));
}

namespace {

// A PNG of the size in a temporary folder: red rising to the right, green upwards, blue 7,
// with or without alpha.
QString WritePng(const QTemporaryDir &cFolder, const char *pName, int iWidth, int iHeight, bool bAlpha)
{
    // The pixel format decides whether the PNG carries alpha, and so whether loading it has to
    // convert three channels to four. Blue is 7 in every pixel, which lets the tests check it at
    // any position, whatever the row order of the loaded image.
    QImage cImage(iWidth, iHeight, bAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    for (int y = 0; y < iHeight; ++y)
        for (int x = 0; x < iWidth; ++x)
            cImage.setPixelColor(x, y, QColor(x * 2 % 256, y * 3 % 256, 7, bAlpha ? 100 : 255));
    const QString sPath = cFolder.filePath(QString::fromLatin1(pName));
    EXPECT_TRUE(cImage.save(sPath, "PNG"));
    return sPath;
}

} // namespace

TEST(TexturePlacement, CreateFromFileLoadsIntoMemoryOrOntoTheCard)
{
    KALVEX_REQUIRE_GL_VIEW();
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    const QString sRgb = WritePng(cFolder, "rgb.png", 40, 24, false);

    // A file that is not there: false, nothing thrown, nothing changed.
    for (bool bLive : {true, false})
    {
        // Tried both live and not live, since the two take different ways when the load succeeds
        // but must leave the same empty texture when it fails.
        auto pMissing = test::NewTexture();
        pMissing->SetLive(bLive);
        EXPECT_FALSE(pMissing->CreateFromFile(cFolder.filePath(QStringLiteral("missing.png"))));
        EXPECT_EQ(pMissing->Location(), 0u);
        EXPECT_EQ(pMissing->AsImage(), nullptr) << "no empty image left behind";
    }

    // Not live: a tiled four-channel image with full alpha, clean, at location 2.
    {
        test::LogCapture cLog;
        auto pTexture = test::NewTexture();
        pTexture->SetLive(false);
        ASSERT_TRUE(pTexture->CreateFromFile(sRgb));
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Attempting to load a 3 channel texture, converting to 4 channel.\n")));
        EXPECT_EQ(pTexture->Location(), 2u);
        EXPECT_FALSE(pTexture->IsDirty());
        const Image *pImage = pTexture->AsImage();
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(pImage->cSize(), 4);
        EXPECT_TRUE(pImage->Tiled());
        EXPECT_EQ(pImage->xSize(), 40);
        const std::vector<unsigned char> aPixels = test::PixelsOf(*const_cast<Image *>(pImage));
        bool bFullAlpha = true;
        // Starts at byte 3 and steps by 4 to visit the alpha of each pixel: 40 * 24 = 960 values
        // out of 3840 bytes. They are gathered into one flag, so a failure is reported once and
        // not for each pixel.
        for (size_t i = 3; i < aPixels.size(); i += 4)
            bFullAlpha = bFullAlpha && aPixels[i] == 255;
        EXPECT_TRUE(bFullAlpha);
        EXPECT_EQ(aPixels[2], 7) << "blue of the first pixel";
    }

    // Live: uploaded, on the card, the file's texels there.
    auto pLive = test::NewTexture();
    ASSERT_TRUE(pLive->CreateFromFile(sRgb));
    EXPECT_EQ(pLive->Location(), 1u);
    ASSERT_NE(pLive->OpenGLName(), 0u);
    EXPECT_EQ(pLive->Width(), 40u);
    EXPECT_EQ(pLive->Height(), 24u);
    const auto cTexels = test::TexImage<uint8_t>(pLive->OpenGLName(), GL_RGBA);
    // The last index picks the channel: 2 is blue, 7 throughout the file, and 3 is alpha, which
    // the file does not have and the load fills with 255.
    EXPECT_EQ(cTexels.at(5, 0, 2), 7);
    EXPECT_EQ(cTexels.at(5, 0, 3), 255);

    // A live texture with a memory copy: the copy does not outlive the load with old pixels.
    auto pWithImage = OnCardWithImage(64);
    ASSERT_TRUE(pWithImage->CreateFromFile(sRgb));
    const Image *pAfter = pWithImage->AsImage();
    ASSERT_NE(pAfter, nullptr);
    // The old copy was 64 wide, so a width of 40 tells the new image from one left over.
    EXPECT_EQ(pAfter->xSize(), 40);
    EXPECT_EQ(FirstPixel(*pAfter)[2], 7);
}

TEST(TexturePlacement, CreateFromFileWarnsAboveTheCardsLimitAndLoadsAnyway)
{
    KALVEX_REQUIRE_GL_VIEW();
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    const QString sLarge = WritePng(cFolder, "large.png", 100, 80, true);
    test::GLCallRecorder cRecorder;
    // Lowers the reported limit to 64, so a picture of 100 x 80 is already too large and no huge
    // file is needed. It has to be set before CreateFromFile looks at the limit.
    cRecorder.hooks.maxTextureSize = 64;
    test::LogCapture cLog;
    auto pTexture = test::NewTexture();
    pTexture->SetLive(false);
    ASSERT_TRUE(pTexture->CreateFromFile(sLarge));
    const QString sLog = cLog.Text();
    EXPECT_TRUE(sLog.contains(QStringLiteral("Attempting to load a texture that exceeds graphics hardware's texture size "
                                             "limitations.")));
    EXPECT_TRUE(sLog.contains(QStringLiteral(
        "Warning: Texture of dimensions 100 x 80 exceeds the graphics hardware limitation of 64 x 64.  Undefined "
        "results may happen.  Please resize texture to ensure happy operation.")))
        << sLog.toStdString();
    // This file was written with alpha, so it has four channels already and the conversion message
    // must not appear.
    EXPECT_FALSE(sLog.contains(QStringLiteral("3 channel")));
    ASSERT_NE(pTexture->AsImage(), nullptr);
    // The warning does not shrink anything: the image keeps its full width of 100 and is not cut
    // to the limit of 64.
    EXPECT_EQ(pTexture->AsImage()->xSize(), 100);
    EXPECT_EQ(pTexture->Location(), 2u);
}

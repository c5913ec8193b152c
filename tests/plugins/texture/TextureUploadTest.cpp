// Uploads from images: the texels a shader then sees per format and channel count, the float
// storage, the channel orders, redefinition on a size change, and the bands of rows.
#include "support/gl/GLCallRecorder.h"
#include "support/gl/GLCompare.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "support/gl/TextureFixtures.h"
#include "TextureTestPatterns.h"

#include "texture/KalvexTexture.h"
#include "texture/TextureRows.h"

#include "Kernel.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using texture::GLTransfer;

namespace {

// The pattern's value of a channel in the units the texture is read in.
template <typename T>
T PatternValue(int x, int y, int c)
{
    const int iStep = test::PatternStep(x, y, c);
    if constexpr (std::is_same_v<T, uint8_t>)
        return T(iStep * 32 + c);
    else if constexpr (std::is_same_v<T, uint16_t>)
        return T(iStep * 8192 + c);
    else
        return T(float(iStep) / 8.0f);
}

// The texels a shader sees after an upload of the pattern with the channel count: one channel
// v as (v, v, v, full), two (a, b) as (a, a, a, b), three with alpha full.
template <typename T>
test::Pixels<T> ExpectedTexels(int iWidth, int iHeight, int iChannels)
{
    const T tFull = std::is_floating_point_v<T> ? T(1) : std::numeric_limits<T>::max();
    test::Pixels<T> cPixels{iWidth, iHeight, 4, std::vector<T>(size_t(iWidth) * size_t(iHeight) * 4)};
    for (int y = 0; y < iHeight; ++y)
        for (int x = 0; x < iWidth; ++x)
        {
            T aTexel[4] = {PatternValue<T>(x, y, 0), PatternValue<T>(x, y, 1), PatternValue<T>(x, y, 2),
                           PatternValue<T>(x, y, 3)};
            if (iChannels == 1)
                aTexel[1] = aTexel[2] = aTexel[0], aTexel[3] = tFull;
            else if (iChannels == 2)
                aTexel[3] = aTexel[1], aTexel[1] = aTexel[2] = aTexel[0];
            else if (iChannels == 3)
                aTexel[3] = tFull;
            for (int c = 0; c < 4; ++c)
                cPixels.at(x, y, c) = aTexel[c];
        }
    return cPixels;
}

template <typename T>
void ExpectUploadedPattern(int iFormat, int iChannels)
{
    SCOPED_TRACE(testing::Message() << "format " << iFormat << ", " << iChannels << " channels");
    auto pImage = test::NewImage(64, 48, unsigned(iChannels), iFormat);
    test::FillPattern(*pImage);
    auto pTexture = test::NewTexture();
    pTexture->CopyFrom(pImage.get());
    EXPECT_TRUE(test::PixelsMatch(test::DrawnTexels<T>(pTexture->OpenGLName()), ExpectedTexels<T>(64, 48, iChannels)));
}

} // namespace

TEST(TextureUpload, TexelsAreWhatAShaderSeesPerFormatAndChannelCount)
{
    KALVEX_REQUIRE_GL_VIEW();
    for (int iChannels = 1; iChannels <= 4; ++iChannels)
    {
        ExpectUploadedPattern<uint8_t>(0, iChannels);
        ExpectUploadedPattern<uint16_t>(1, iChannels);
        ExpectUploadedPattern<float>(3, iChannels);
        ExpectUploadedPattern<float>(4, iChannels);
    }
    EXPECT_EQ(test::ViewGL().glGetError(), GLenum(GL_NO_ERROR));
}

// With the convert flag a float image is kept as half floats in RGBA whatever its channel
// count; without it a one-channel image keeps 32-bit luminance.
TEST(TextureUpload, FloatImagesFollowTheConvertFlag)
{
    KALVEX_REQUIRE_GL_VIEW();
    for (unsigned iChannels = 1; iChannels <= 4; ++iChannels)
    {
        auto pImage = test::NewImage(64, 16, iChannels, 4);
        std::vector<float> aValues(size_t(64) * 16 * iChannels);
        for (size_t i = 0; i < aValues.size(); ++i)
            aValues[i] = 0.1234567f + float(i % 97) * 0.0071f;
        const PixelDescriptor cLayout = pImage->getDescriptor().pixel;
        pImage->setTile(0, 0, 64, 16, aValues.data(), &cLayout);
        auto pTexture = test::NewTexture();
        pTexture->SetConvert32To16bitFloat(true);
        pTexture->CopyFrom(pImage.get());
        EXPECT_EQ(test::TexLevelParameter(pTexture->OpenGLName(), GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA16F)
            << iChannels << " channels";
        // Read back through the texture: the image's own layout, within half precision.
        auto pRead = test::NewImage(1, 1, 4, 0);
        pTexture->CopyTo(pRead.get(), false, nullptr, PixelDescriptor::eRGBA);
        ASSERT_EQ(pRead->cSize(), int(iChannels));
        const std::vector<unsigned char> aRead = test::PixelsOf(*pRead);
        EXPECT_TRUE(test::PixelsMatch(test::PixelsOfMemory<float>(aRead.data(), 64, 16, int(iChannels)),
                                      test::PixelsOfMemory<float>(aValues.data(), 64, 16, int(iChannels)), 1e-3));
    }
    auto pImage = test::NewImage(64, 16, 1, 4);
    auto pTexture = test::NewTexture();
    pTexture->SetConvert32To16bitFloat(false);
    pTexture->CopyFrom(pImage.get());
    EXPECT_EQ(test::TexLevelParameter(pTexture->OpenGLName(), GL_TEXTURE_INTERNAL_FORMAT), GL_LUMINANCE32F_ARB);
}

TEST(TextureUpload, ChannelOrderThreeGoesUpAsBGRAWithTheSamePixels)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pRGBA = test::NewImage(64, 32, 4, 0);
    test::FillPattern(*pRGBA);
    // The same pixels in order 3: blue, green, red, alpha in memory.
    std::unique_ptr<Image> pBGRA(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    pBGRA->Create(64, 32, 4, Image::e8integer, false, PixelDescriptor::eBGRA);
    std::vector<unsigned char> aPixels = test::PixelsOf(*pRGBA);
    for (size_t i = 0; i < aPixels.size(); i += 4)
        std::swap(aPixels[i], aPixels[i + 2]);
    const PixelDescriptor cLayout = pBGRA->getDescriptor().pixel;
    pBGRA->setTile(0, 0, 64, 32, aPixels.data(), &cLayout);

    struct Case
    {
        Image *m_pImage;
        GLenum m_eFormat;
        GLenum m_eType;
    };
    std::vector<test::Pixels<uint8_t>> aTexels;
    for (const Case &cCase : {Case{pRGBA.get(), GL_RGBA, GL_UNSIGNED_BYTE},
                              Case{pBGRA.get(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV}})
    {
        test::GLCallRecorder cRecorder;
        auto pTexture = test::NewTexture();
        pTexture->CopyFrom(cCase.m_pImage);
        const std::vector<GLTransfer> aUploads = cRecorder.Calls(GLTransfer::TexSubImage2D);
        ASSERT_EQ(aUploads.size(), 1u);
        EXPECT_EQ(aUploads[0].format, cCase.m_eFormat);
        EXPECT_EQ(aUploads[0].type, cCase.m_eType);
        aTexels.push_back(test::DrawnTexels<uint8_t>(pTexture->OpenGLName()));
    }
    EXPECT_TRUE(test::PixelsMatch(aTexels[1], aTexels[0]));
    EXPECT_TRUE(test::PixelsMatch(aTexels[0], ExpectedTexels<uint8_t>(64, 32, 4)));
}

// An image of another size redefines the storage and reports its memory; one of the same size
// and format only replaces the texels.
TEST(TextureUpload, AnotherSizeRedefinesTheStorage)
{
    KALVEX_REQUIRE_GL_VIEW();
    const long long iStart = Kernel()->VideoMemoryUsage();
    auto pTexture = test::NewTexture();
    auto pWide = test::NewImage(64, 32, 4, 0);
    auto pTall = test::NewImage(32, 128, 4, 3);
    test::GLCallRecorder cRecorder;
    pTexture->CopyFrom(pWide.get());
    EXPECT_EQ(cRecorder.Calls(GLTransfer::TexImage2D).size(), 1u);
    EXPECT_EQ(Kernel()->VideoMemoryUsage() - iStart, 64 * 32 * 4);
    const GLuint iName = pTexture->OpenGLName();

    cRecorder.Clear();
    pTexture->CopyFrom(pWide.get());
    EXPECT_EQ(cRecorder.Calls(GLTransfer::TexImage2D).size(), 0u) << "same size and format";
    EXPECT_EQ(pTexture->OpenGLName(), iName);

    pTexture->CopyFrom(pTall.get());
    const std::vector<GLTransfer> aDefinitions = cRecorder.Calls(GLTransfer::TexImage2D);
    ASSERT_EQ(aDefinitions.size(), 1u);
    EXPECT_EQ(aDefinitions[0].width, 32);
    EXPECT_EQ(aDefinitions[0].height, 128);
    EXPECT_EQ(test::TexLevelParameter(pTexture->OpenGLName(), GL_TEXTURE_HEIGHT), 128);
    EXPECT_EQ(Kernel()->VideoMemoryUsage() - iStart, 32 * 128 * 8);
    EXPECT_EQ(pTexture->GPUMemoryUsageInBytes(), 32 * 128 * 8);
}

TEST(TextureUpload, BandHeightFollowsTheSourceRowSize)
{
    struct Case
    {
        int64_t m_iRowBytes;
        int m_iHeight;
        int m_iDivisor;
        int m_iRows;
    };
    const Case aCases[] = {
        {8192, 2048, 1, 1024},  // RGBA8 of width 2048: two bands
        {16384, 2048, 1, 512},  // width 4096: four bands
        {32768, 2048, 1, 256},  // width 8192: eight bands
        {8193, 2048, 1, 512},   {16385, 2048, 1, 256}, {192, 2048, 1, 1024},
        {100, 100, 1, 100},     // never more than the image's height
        {1024, 256, 8, 128},    {256, 100, 8, 100},   {32768, 2048, 1000, 1}, {8192, 0, 1, 1},
    };
    for (const Case &c : aCases)
        EXPECT_EQ(texture::UploadBandRows(c.m_iRowBytes, c.m_iHeight, c.m_iDivisor), c.m_iRows)
            << c.m_iRowBytes << " bytes, " << c.m_iHeight << " rows, divisor " << c.m_iDivisor;
}

TEST(TextureUpload, BandsGoUpInTurnWithTheSamePixels)
{
    KALVEX_REQUIRE_GL_VIEW();
    struct Case
    {
        unsigned m_iWidth;
        unsigned m_iHeight;
        std::vector<std::pair<int, int>> m_aBands; // first row, rows
    };
    for (const Case &cCase : {Case{256, 256, {{0, 128}, {128, 128}}}, Case{64, 100, {{0, 100}}}})
    {
        auto pImage = test::NewImage(cCase.m_iWidth, cCase.m_iHeight, 4, 0);
        test::FillPattern(*pImage);
        auto pWhole = test::NewTexture();
        pWhole->CopyFrom(pImage.get());

        test::GLCallRecorder cRecorder;
        cRecorder.hooks.bandDivisor = 8;
        auto pBanded = test::NewTexture();
        pBanded->CopyFrom(pImage.get());
        // The bands of the untiled image go up straight from its own rows.
        const auto *pRows = static_cast<const unsigned char *>(pImage->Data(-1, false));
        std::vector<std::pair<int, int>> aBands;
        for (const GLTransfer &cUpload : cRecorder.Calls(GLTransfer::TexSubImage2D))
        {
            EXPECT_EQ(cUpload.x, 0);
            EXPECT_EQ(cUpload.width, int(cCase.m_iWidth));
            EXPECT_EQ(cUpload.data, pRows + size_t(cUpload.y) * cCase.m_iWidth * 4);
            aBands.emplace_back(cUpload.y, cUpload.height);
        }
        EXPECT_EQ(aBands, cCase.m_aBands) << cCase.m_iWidth << " x " << cCase.m_iHeight;
        EXPECT_TRUE(test::PixelsMatch(test::DrawnTexels<uint8_t>(pBanded->OpenGLName()),
                                      test::DrawnTexels<uint8_t>(pWhole->OpenGLName())));
    }
}

// Images that need widening say so in the log with their source and upload row sizes.
TEST(TextureUpload, ConversionIsLoggedWithTheRowSizes)
{
    KALVEX_REQUIRE_GL_VIEW();
    test::LogCapture cLog;
    auto pTexture = test::NewTexture();
    auto pRGB = test::NewImage(64, 8, 3, 0);
    pTexture->CopyFrom(pRGB.get());
    EXPECT_EQ(cLog.Text(), QStringLiteral("Texture::CopyFrom -- needsConversion is true!!! (r, r2) 192, 256\n"));
    auto pHalf = test::NewImage(64, 8, 2, 3);
    cLog.Clear();
    pTexture->CopyFrom(pHalf.get());
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("(r, r2) 256, 512\n"))) << cLog.Text().toStdString();
    auto pRGBA = test::NewImage(64, 8, 4, 0);
    cLog.Clear();
    pTexture->CopyFrom(pRGBA.get());
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("needsConversion"))) << cLog.Text().toStdString();
}

// Sampling, colours, premultiplication and the QImage the base makes of an image.
#include "Image.h"

#include "Error.h"

#include "RowImage.h"
#include "support/ExpectError.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace kalvex;
using kalvex::test::RowImage;
using T = PixelDescriptor;

namespace {

// aValues must hold exactly iWidth * iHeight floats, row 0 first, since its size alone decides how
// much is copied.
std::unique_ptr<RowImage> FloatImage(int iWidth, int iHeight, const std::vector<float> &aValues)
{
    auto pImage = std::make_unique<RowImage>(iWidth, iHeight, PixelDescriptor(1, T::eFloat));
    std::memcpy(pImage->Bytes(), aValues.data(), aValues.size() * sizeof(float));
    return pImage;
}

void ExpectColor(const Color &cActual, const Color &cExpected)
{
    EXPECT_FLOAT_EQ(cActual.r, cExpected.r);
    EXPECT_FLOAT_EQ(cActual.g, cExpected.g);
    EXPECT_FLOAT_EQ(cActual.b, cExpected.b);
    EXPECT_FLOAT_EQ(cActual.a, cExpected.a);
}

} // namespace

TEST(ImageSampling, BilinearValueExtrapolatesAtTheBorder)
{
    auto pImage = FloatImage(2, 2, {0.0f, 1.0f, 2.0f, 3.0f});
    // A coordinate maps to x * width - 0.5, so pixel centres lie at 0.25 and 0.75 here. 0.5 falls
    // halfway between them and averages all four pixels.
    EXPECT_FLOAT_EQ(pImage->ValueAt(0.5f, 0.5f, 0u), 1.5f);
    EXPECT_FLOAT_EQ(pImage->ValueAt(0.0f, 0.0f, 0u), -1.5f); // tx = ty = −0.5
    // Here tx = ty = 1.5, past the last centre. The slope of the cell is carried on instead of
    // clamped: 1.5 * 1 + 1.5 * 2 = 4.5.
    EXPECT_FLOAT_EQ(pImage->ValueAt(1.0f, 1.0f, 0u), 4.5f);
    EXPECT_FLOAT_EQ(pImage->ValueAt(0.75f, 0.25f, 0u), 1.0f);
}

TEST(ImageSampling, NarrowImagesReadOnlyTheirPixels)
{
    // With one pixel there is no neighbour to blend with, so the position has no influence.
    EXPECT_FLOAT_EQ(FloatImage(1, 1, {0.7f})->ValueAt(0.3f, 0.9f, 0u), 0.7f);
    auto pColumn = FloatImage(1, 3, {0.0f, 3.0f, 6.0f});
    EXPECT_FLOAT_EQ(pColumn->ValueAt(0.9f, 0.5f, 0u), 3.0f);
    // y maps to 1/3 * 3 - 0.5 = 0.5, halfway between 0 and 3. x is ignored because the image is
    // one pixel wide.
    EXPECT_FLOAT_EQ(pColumn->ValueAt(0.0f, 1.0f / 3.0f, 0u), 1.5f);
    EXPECT_FLOAT_EQ(FloatImage(3, 1, {0.0f, 3.0f, 6.0f})->ValueAt(0.5f, 0.2f, 0u), 3.0f);
}

TEST(ImageSampling, ColoursByChannelCount)
{
    auto pGrey = FloatImage(2, 2, {0.25f, 0.25f, 0.25f, 0.25f});
    // A single channel goes into red only and is not spread as grey; green and blue are 0 and
    // alpha is 1.
    ExpectColor(pGrey->ColorAt(0u, 0u), Color(0.25f, 0.0f, 0.0f, 1.0f));
    ExpectColor(pGrey->ColorAt(0.5f, 0.5f), Color(0.25f, 0.0f, 0.0f, 1.0f));

    RowImage cFive(1, 1, PixelDescriptor(5, T::eFloat));
    // Unsigned arguments pick the overload for pixels and floats the sampling one. Both must
    // refuse five channels with the same error.
    for (auto fCall : {std::function<void()>([&] { cFive.ColorAt(0u, 0u); }),
                       std::function<void()>([&] { cFive.ColorAt(0.5f, 0.5f); })})
    {
        try
        {
            fCall();
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            EXPECT_EQ(pError->Message(), QStringLiteral("Invalid image data"));
            EXPECT_EQ(pError->Code(), Error::ecGeneral);
            EXPECT_STREQ(pError->Function(), "kalvex::Image::ColorAt");
            EXPECT_STREQ(pError->File(), "Image");
            pError->Discard();
        }
    }
}

TEST(ImageSampling, SetColorWritesTheChannelsThereAre)
{
    RowImage cTwo(2, 2, PixelDescriptor(2, T::eFloat));
    cTwo.SetColorAt(1u, 0u, Color(0.1f, 0.2f, 0.3f, 0.4f));
    // Channels are written from the highest down, so the recorded calls start with green; blue and
    // alpha have nowhere to go.
    ASSERT_EQ(cTwo.m_aSetValues.size(), 2u);
    EXPECT_EQ(cTwo.m_aSetValues[0].m_iChannel, 1u);
    EXPECT_FLOAT_EQ(cTwo.m_aSetValues[0].m_fValue, 0.2f);
    EXPECT_EQ(cTwo.m_aSetValues[1].m_iChannel, 0u);
    EXPECT_FLOAT_EQ(cTwo.m_aSetValues[1].m_fValue, 0.1f);
    EXPECT_EQ(cTwo.m_aSetValues[1].m_iX, 1u);
    RowImage cFour(1, 1, PixelDescriptor(4, T::eFloat));
    cFour.SetColorAt(0u, 0u, Color(0.1f, 0.2f, 0.3f, 0.4f));
    ASSERT_EQ(cFour.m_aSetValues.size(), 4u);
    EXPECT_EQ(cFour.m_aSetValues[0].m_iChannel, 3u);
    RowImage cFive(1, 1, PixelDescriptor(5, T::eFloat));
    cFive.SetColorAt(0u, 0u, Color());
    // Five channels are ignored silently here, whereas ColorAt raises an error for them.
    EXPECT_TRUE(cFive.m_aSetValues.empty());
}

TEST(ImageSampling, PremultipliesByAlpha)
{
    unsigned char aPixels[12] = {255, 128, 10, 128, 1, 2, 3, 0, 9, 9, 9, 255};
    Image::MultiplyRGBByAlpha_uc4(aPixels, 3);
    // The product is shifted, not divided by 255: 255 * 128 >> 8 = 127 and 10 * 128 >> 8 = 5.
    // Opaque pixels must be left as they are, since 9 * 255 >> 8 would darken 9 to 8.
    const unsigned char aExpected[12] = {127, 64, 5, 128, 0, 0, 0, 0, 9, 9, 9, 255};
    EXPECT_EQ(std::memcmp(aPixels, aExpected, 12), 0);
}

namespace {

std::vector<unsigned char> QtPixel(const QImage &cImage, int iX, int iY)
{
    // Returns the bytes as they lie in memory, which for Qt's 32-bit words on a little-endian
    // machine is blue, green, red, alpha.
    const uchar *p = cImage.constScanLine(iY) + iX * 4;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(ImageQImage, BytesBecomeQtsWordsWithRowsReversed)
{
    RowImage cImage(3, 2, PixelDescriptor(4, T::eUChar));
    const unsigned char aPixel[4] = {10, 20, 30, 40};
    // Sets the second pixel of row 0, which must turn up in Qt's last row.
    std::memcpy(cImage.RowAddress(0) + 4, aPixel, 4);
    std::unique_ptr<QImage> pQt(cImage.ConvertToQImage());
    ASSERT_NE(pQt, nullptr);
    EXPECT_EQ(pQt->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(pQt->size(), QSize(3, 2));
    // Red and blue change places, but the colours are not multiplied by alpha although the format
    // is a premultiplied one.
    EXPECT_EQ(QtPixel(*pQt, 1, 1), (std::vector<unsigned char>{30, 20, 10, 40}));
    EXPECT_EQ(QtPixel(*pQt, 1, 0), (std::vector<unsigned char>{0, 0, 0, 0}));

    // An image without pixels gives a null pointer, not an error.
    RowImage cEmpty(0, 0);
    EXPECT_EQ(cEmpty.ConvertToQImage(), nullptr);
}

TEST(ImageQImage, TiledImagesGoThroughBandsOf128Rows)
{
    // 300 rows make two full bands of 128 and a last one of 44, so a short final band is covered.
    RowImage cImage(3, 300, PixelDescriptor(4, T::eFloat));
    cImage.m_bTiled = true;
    auto *pFloats = reinterpret_cast<float *>(cImage.Bytes());
    // Values run from -0.1 to 1.1, so clamping at both ends takes part.
    for (size_t i = 0; i < size_t(3 * 300 * 4); ++i)
        pFloats[i] = float(i % 97) / 80.0f - 0.1f;
    std::unique_ptr<QImage> pQt(cImage.ConvertToQImage());
    ASSERT_NE(pQt, nullptr);
    const PixelDescriptor cFloat(4, T::eFloat);
    const PixelDescriptor cBytes(4, T::eUChar);
    for (int iY = 0; iY < 300; ++iY)
        for (int iX = 0; iX < 3; ++iX)
        {
            unsigned char aRGBA[4];
            // The expected bytes come from ConvertPixels itself: this test checks that the bands
            // put rows and channels in the right place, not the conversion rules.
            Image::ConvertPixels(aRGBA, pFloats + (iY * 3 + iX) * 4, 1, cBytes, &cFloat);
            ASSERT_EQ(QtPixel(*pQt, iX, 299 - iY), (std::vector<unsigned char>{aRGBA[2], aRGBA[1], aRGBA[0], aRGBA[3]}))
                << iX << ", " << iY;
        }
}

TEST(ImageQImage, TwoChannelImagesShowTransparentBlack)
{
    RowImage cImage(2, 2, PixelDescriptor(2, T::eUChar));
    // Non-zero source bytes make sure the zeros below do not come from the image. ConvertPixels
    // writes nothing for two channels, so the picture has to be cleared beforehand.
    std::memset(cImage.Bytes(), 0x77, cImage.m_aBytes.size());
    std::unique_ptr<QImage> pQt(cImage.ConvertToQImage());
    ASSERT_NE(pQt, nullptr);
    for (int iY = 0; iY < 2; ++iY)
        EXPECT_EQ(QtPixel(*pQt, 1, iY), (std::vector<unsigned char>{0, 0, 0, 0}));
}

namespace {

// An image claiming a width whose QImage cannot exist.
class HugeImage : public RowImage
{
public:
    // Only the reported size is huge; the pixels behind it are those of a 1 × 1 image, so the
    // error has to come before any of them are read.
    HugeImage() : RowImage(1, 1) {}
    unsigned Width() const override { return 0x7FFFFFFFu; }
    unsigned Height() const override { return 3; }
};

} // namespace

TEST(ImageQImage, UnavailableQImageRaises)
{
    HugeImage cImage;
    // The delete matters only if no error is raised; it then frees the picture the test did not
    // expect.
    test::ExpectError([&] { delete cImage.ConvertToQImage(); }, QStringLiteral("Unable to allocate a QT Image"),
                      "kalvex::Image::ConvertToQImage");
}

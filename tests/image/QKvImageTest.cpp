// The image browser's picture, on an image double: display formats and the load record,
// exposure, dither and flat-colour marking per format, pixel queries, and failed loads that
// keep the previous picture.
#include "image/QKvImage.h"

#include "ScriptedImage.h"

#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include "HalfFloat.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include <omp.h>

using namespace kalvex;
using test::Picture;
using test::ScriptedImage;

namespace {

// Packs samples into a picture, top row first and channels interleaved. T must have the sample
// size of eFormat: uint16_t serves both the 16-bit integer and the half format, whose values are
// given as bits.
template <class T>
Picture MakePicture(int iWidth, int iHeight, int iChannels, enum Image::Format eFormat, const std::vector<T> &aSamples)
{
    Picture cPicture{iWidth, iHeight, iChannels, eFormat, {}, false};
    cPicture.m_aTopRowFirst.resize(aSamples.size() * sizeof(T));
    std::memcpy(cPicture.m_aTopRowFirst.data(), aSamples.data(), cPicture.m_aTopRowFirst.size());
    return cPicture;
}

/// Registers the picture under a fresh name and loads it.
void Load(QKvImage &cImage, const Picture &cPicture)
{
    // The counter runs on across tests, so a load can't meet a picture that an earlier call
    // registered.
    static int s_iCount = 0;
    const QString sName = QStringLiteral("picture%1").arg(++s_iCount);
    ScriptedImage::Register(sName, cPicture);
    cImage.load(sName);
}

} // namespace

TEST(QKvImage, LoadRecordsTheLayoutAndShowsTheTopRowFirst)
{
    QKvImage cImage;
    // Opened before the load, because the load writes the line that is checked.
    test::LogCapture cLog;
    Load(cImage, MakePicture<uint8_t>(2, 2, 3, Image::e8integer, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
    EXPECT_EQ(cLog.Text(), QStringLiteral("Image loaded size nx=2, ny=2, nc=3, dType=0\n"));
    ASSERT_NE(cImage.m_pDisplay, nullptr);
    EXPECT_EQ(cImage.m_pDisplay->format(), QImage::Format_RGB32);
    // Pixel (1, 0) is the second triple and (0, 1) the third, so a flipped or transposed picture
    // would fail.
    EXPECT_EQ(cImage.m_pDisplay->pixel(1, 0), qRgb(40, 50, 60));
    EXPECT_EQ(cImage.m_pDisplay->pixel(0, 1), qRgb(70, 80, 90));
    EXPECT_EQ(cImage.m_iBitsPerPixel, 24);
    EXPECT_FALSE(cImage.m_bFloat);

    Load(cImage, MakePicture<uint16_t>(1, 1, 4, Image::e16float, {0, 0, 0, 0}));
    EXPECT_EQ(cImage.m_pDisplay->format(), QImage::Format_ARGB32);
    // The bits per pixel are those of the source, 4 × 16 = 64, not the 32 of the display.
    EXPECT_EQ(cImage.m_iBitsPerPixel, 64);
    EXPECT_TRUE(cImage.m_bFloat);
    EXPECT_EQ(cImage.m_iChannelCount, 4);

    // A picture kept in tiles is shown from an untiled copy.
    Picture cTiled = MakePicture<uint8_t>(2, 1, 1, Image::e8integer, {7, 9});
    cTiled.m_bTiled = true;
    Load(cImage, cTiled);
    EXPECT_EQ(cImage.m_pDisplay->pixel(1, 0), qRgb(9, 9, 9));
    EXPECT_EQ(cImage.m_iBitsPerPixel, 8);
}

TEST(QKvImage, SamplesShowUnderExposureAndFlatColour)
{
    const uint16_t iHalfSubnormal = 0x0001;
    struct Case
    {
        const char *m_pName;
        Picture m_cPicture;
        float m_fExposure;
        bool m_bFlatColor;
        QRgb m_iPixel; // at (0, 0), where the dither threshold is 0
    };
    // Exposure multiplies by a power of two, alpha included: 8-bit {200, 100, 50, 100} doubles to
    // 400, 200, 100, 200, and with 400 clamped to 255 the ARGB value is 0xC8FFC864. Floats scale
    // by 255 and truncate, 0.2 to 51 = 0x33. A 16-bit 40000 shows as 40000 / 256 = 156 = 0x9C.
    // Without flat colour a negative channel shows as 0; with it the whole pixel turns green, and
    // for grey the magnitude sets green and alpha, 0.25 × 255 = 63 = 0x3F.
    const Case aCases[] = {
        {"8-bit below a thousandth of a stop", MakePicture<uint8_t>(1, 1, 1, Image::e8integer, {200}), 0.0005f, false, 0xFFC8C8C8},
        {"8-bit one stop up", MakePicture<uint8_t>(1, 1, 1, Image::e8integer, {200}), 1, false, 0xFFFFFFFF},
        {"16-bit one stop up", MakePicture<uint16_t>(1, 1, 1, Image::e16integer, {40000}), 1, false, 0xFFFFFFFF},
        {"16-bit", MakePicture<uint16_t>(1, 1, 1, Image::e16integer, {40000}), 0, false, 0xFF9C9C9C},
        {"8-bit RGBA one stop up", MakePicture<uint8_t>(1, 1, 4, Image::e8integer, {200, 100, 50, 100}), 1, false, 0xC8FFC864},
        {"grey float: alpha is grey", MakePicture<float>(1, 1, 1, Image::e32float, {0.5f}), 0, false, 0x7F7F7F7F},
        {"negative grey, flat colour", MakePicture<float>(1, 1, 1, Image::e32float, {-0.25f}), 0, true, 0x3F003F00},
        {"negative grey", MakePicture<float>(1, 1, 1, Image::e32float, {-0.25f}), 0, false, 0x00000000},
        {"negative RGB, flat colour", MakePicture<float>(1, 1, 3, Image::e32float, {0.5f, -0.1f, 0.2f}), 0, true, 0xFF00FF00},
        {"negative RGB", MakePicture<float>(1, 1, 3, Image::e32float, {0.5f, -0.1f, 0.2f}), 0, false, 0xFF7F0033},
        {"RGBA float one stop down", MakePicture<float>(1, 1, 4, Image::e32float, {1.0f, 0.5f, 2.0f, 1.0f}), -1, false, 0x7F7F3FFF},
        {"half subnormal", MakePicture<uint16_t>(1, 1, 1, Image::e16float, {iHalfSubnormal}), 0, false, 0x00000000},
        {"half one", MakePicture<uint16_t>(1, 1, 3, Image::e16float, {0x3C00, 0x3800, 0}), 0, false, 0xFFFF7F00},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // A new object for each case, since toggleFlatColor flips the flag and a reused image
        // would carry it into the next case.
        QKvImage cImage;
        cImage.setExposure(c.m_fExposure); // survives the load
        if (c.m_bFlatColor)
            cImage.toggleFlatColor();
        Load(cImage, c.m_cPicture);
        EXPECT_EQ(cImage.m_pDisplay->pixel(0, 0), c.m_iPixel) << std::hex << cImage.m_pDisplay->pixel(0, 0);
    }

    // Changing the exposure or the flag converts again at once.
    QKvImage cImage;
    Load(cImage, MakePicture<float>(1, 1, 1, Image::e32float, {-0.25f}));
    EXPECT_EQ(cImage.m_pDisplay->pixel(0, 0), 0x00000000u);
    cImage.toggleFlatColor();
    EXPECT_EQ(cImage.m_pDisplay->pixel(0, 0), 0x3F003F00u);
    cImage.changeExposure(1); // −0.25 × 2 × −255 = 127.5
    // 127.5 is truncated to 127 = 0x7F, in green and alpha alike.
    EXPECT_EQ(cImage.m_pDisplay->pixel(0, 0), 0x7F007F00u);
}

TEST(QKvImage, FloatColourIsOrderedDithered)
{
    // Thresholds 0 and 0.5 in row 0: 127.5 becomes 127 and 128.
    QKvImage cImage;
    // Two equal pixels, so a difference can come only from the position: 127.5 + 0 truncates to
    // 127 and 127.5 + 0.5 to 128.
    Load(cImage, MakePicture<float>(2, 1, 3, Image::e32float, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(cImage.m_pDisplay->pixel(0, 0), qRgb(127, 127, 127));
    EXPECT_EQ(cImage.m_pDisplay->pixel(1, 0), qRgb(128, 128, 128));
    EXPECT_EQ(cImage.m_iBitsPerPixel, 96);
}

TEST(QKvImage, FailedLoadsKeepThePreviousPicture)
{
    QKvImage cImage;
    Load(cImage, MakePicture<uint8_t>(1, 1, 1, Image::e8integer, {42}));
    // The addresses are kept to show that a failing load does not replace the display or the
    // source.
    QImage *pDisplay = cImage.m_pDisplay;
    Image *pSource = cImage.m_pSource;
    // This picture is registered and then refused for its channel count; the next load fails on
    // the name itself.
    test::ExpectError([&] { Load(cImage, MakePicture<uint8_t>(1, 1, 2, Image::e8integer, {1, 2})); },
                      QStringLiteral("Image Browser does not support 2 channel images.\n"), "QKvImage::updateImage",
                      "utils/kvimage");
    test::ExpectError([&] { cImage.load(QStringLiteral("not registered")); },
                      QStringLiteral("Unable to load image file not registered"));
    EXPECT_EQ(cImage.m_pDisplay, pDisplay);
    EXPECT_EQ(cImage.m_pSource, pSource);
    EXPECT_EQ(cImage.m_iChannelCount, 1);
    EXPECT_EQ(cImage.m_pDisplay->pixel(0, 0), qRgb(42, 42, 42));

    // A layout without a display form shows nothing and keeps the bits per pixel.
    Load(cImage, MakePicture<uint32_t>(1, 1, 1, Image::e32integer, {0xFFFFFFFF}));
    EXPECT_EQ(cImage.m_pDisplay->pixel(0, 0), 0u);
    // The 8 is left from the first picture, although this one has 32 bits per pixel.
    EXPECT_EQ(cImage.m_iBitsPerPixel, 8);
}

TEST(QKvImage, PixelValuesComeFromTheSourceInsideThePicture)
{
    QKvImage cImage;
    // -1 marks a value that pixelValue did not write; no picture in this test holds it.
    float r = -1, g = -1, b = -1, a = -1;
    cImage.pixelValue(0, 0, r, g, b, a); // nothing loaded
    EXPECT_EQ(r, -1);

    Load(cImage, MakePicture<float>(2, 1, 3, Image::e32float, {1, 2, 3, 4, 5, 6}));
    // One step past each edge of the 2 × 1 picture, x = 2 and y = 1 being the first positions
    // outside.
    for (const auto &[iX, iY] : {std::pair{2, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}})
    {
        cImage.pixelValue(iX, iY, r, g, b, a);
        EXPECT_EQ(r, -1) << iX << ", " << iY;
    }
    cImage.pixelValue(1, 0, r, g, b, a);
    // Three channels leave alpha unwritten, so a keeps its -1. This has to come before the
    // four-channel picture, which sets a.
    EXPECT_EQ((std::vector<float>{r, g, b, a}), (std::vector<float>{4, 5, 6, -1}));

    Load(cImage, MakePicture<float>(1, 1, 4, Image::e32float, {1, 2, 3, 4}));
    cImage.pixelValue(0, 0, r, g, b, a);
    EXPECT_EQ((std::vector<float>{r, g, b, a}), (std::vector<float>{1, 2, 3, 4}));
    Load(cImage, MakePicture<float>(1, 1, 1, Image::e32float, {7}));
    cImage.pixelValue(0, 0, r, g, b, a);
    // A single channel is returned in all four values, alpha included.
    EXPECT_EQ((std::vector<float>{r, g, b, a}), (std::vector<float>{7, 7, 7, 7}));
}

// A picture large enough to be shown on several threads: the display of one thread, with its
// exposure and its flat colour.
TEST(QKvImage, LargePicturesShowTheSameOnOneAndEightThreads)
{
    const int iWidth = 512, iHeight = 256;
    std::vector<float> aSamples(size_t(iWidth) * iHeight * 3);
    // Multiplying the index scatters the values without a random generator, so each run sees the
    // same picture. The remainder runs from 0 to 1199, which puts the samples between -100 / 999
    // and 1099 / 999, so some also lie above 1.
    for (size_t i = 0; i < aSamples.size(); ++i)
        aSamples[i] = float(int((i * 2654435761u) % 1200) - 100) / 999.0f; // a few below zero
    const Picture cPicture = MakePicture<float>(iWidth, iHeight, 3, Image::e32float, aSamples);
    const auto Shown = [&](int iThreads, bool bFlatColor) {
        omp_set_num_threads(iThreads);
        QKvImage cImage;
        cImage.setExposure(0.5f);
        if (bFlatColor)
            cImage.toggleFlatColor();
        Load(cImage, cPicture);
        // A deep copy, because cImage ends with the lambda and its display must not be used after
        // it.
        return cImage.m_pDisplay->copy();
    };
    const int iThreads = omp_get_max_threads();
    for (bool bFlatColor : {false, true})
    {
        const QImage cOne = Shown(1, bFlatColor);
        const QImage cEight = Shown(8, bFlatColor);
        EXPECT_EQ(cOne, cEight) << "flat colour " << bFlatColor;
        // Equal pictures would not reveal rows that neither run drew, so the last row must also
        // hold many colours.
        std::set<QRgb> aLastRow;
        for (int x = 0; x < iWidth; ++x)
            aLastRow.insert(cOne.pixel(x, iHeight - 1));
        EXPECT_GT(aLastRow.size(), 100u) << "the last row is drawn";
    }
    // Puts back the thread count found at the start, as the setting would outlast this test.
    omp_set_num_threads(iThreads);
}

// The dab's stamp image: the process-wide cache and when it is rebuilt, the plain and stamped
// dab images, and the colour and falloff passes over every handled pixel format against a
// scalar reference, at one and at eight threads.
#include "PaintSceneFixture.h"

#include "Pigmentstroke/StampPasses.h"

#include "BrushStamp.h"
#include "CheckableFloatArray.h"
#include "Image.h"
#include "half_.h"
#include "support/TemporaryFolder.h"
#include "support/gl/GLTestContext.h"
#include "support/gl/TextureFixtures.h"
#include "texture/KalvexTexture.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace kalvex;

namespace {

/// A brush whose stamp is the test's, with the dab image's update reachable.
class StampBrush : public test::RecordingPigmentstroke
{
public:
    using Pigmentstroke::UpdateStampImage;
    // Only the stamp mask is redirected to the test's file name; a request for another mask type
    // still goes to the recording base class.
    QString MaskName(MaskType eType) const override
    {
        return eType == mtStamp ? m_sStamp : test::RecordingPigmentstroke::MaskName(eType);
    }
    QString m_sStamp;
};

// The dab images are process-wide statics, so this fixture deletes them both before and after its
// test. Without that, a test would start from whatever settings the previous one left in the
// cache.
struct StampFixture : test::PigmentstrokeFixture
{
    StampFixture()
    {
        Pigmentstroke::DeleteDabImages();
        m_pStampBrush = std::make_unique<StampBrush>();
        m_pStampBrush->SetActiveConfiguration(m_cTools.Named("Paint Brush"));
        m_pStampBrush->m_cPaintColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
    }
    ~StampFixture()
    {
        // The switch is static as well and would outlive the test. The brush goes before the
        // images, so no brush of this fixture is left when they are deleted.
        CheckableFloatArray::s_bActive = false;
        m_pStampBrush.reset();
        Pigmentstroke::DeleteDabImages();
    }
    // Dereferences the cached stamp without a check, so call it only after UpdateStampImage() has
    // succeeded.
    Image &DabImage() const { return *Pigmentstroke::DabStamp()->Image(); }

    test::PaintTools m_cTools;
    std::unique_ptr<StampBrush> m_pStampBrush;
};

/// Channel values of any handled format as floats, as the passes read them.
float Read(const void *pRow, int iFormat, int i)
{
    // The index i counts channel values along the row, not pixels: channel c of pixel x is x *
    // channels + c. Formats without a case of their own are read as 32-bit floats.
    switch (iFormat)
    {
    case 0:
        // The factor is 1/255 as a rounded float. It has to stay a multiplication by this
        // constant, because one test compares the results exactly and a division could differ in
        // the last bit.
        return float(static_cast<const uint8_t *>(pRow)[i]) * 0.003921569f;
    case 1:
        return float(static_cast<const uint16_t *>(pRow)[i]) * 0.000015259022f;
    case 3:
        return float(static_cast<const half_ *>(pRow)[i]);
    default:
        return static_cast<const float *>(pRow)[i];
    }
}

/// The value as the format stores it, read back as the passes would read it.
float Stored(int iFormat, float f)
{
    // The integer formats truncate instead of rounding: 0.5 in 8 bits is 127.5, stored as 127 and
    // read back as about 0.498. The clamp comes first because converting an out-of-range float to
    // an integer type is undefined. Half and float values are not clamped.
    switch (iFormat)
    {
    case 0:
        return float(uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f)) * 0.003921569f;
    case 1:
        return float(uint16_t(std::clamp(f, 0.0f, 1.0f) * 65535.0f)) * 0.000015259022f;
    case 3:
        return float(half_(f));
    default:
        return f;
    }
}

// The seed decides the whole picture, so a failing pixel can be reproduced by running the same
// case again.
void FillNoise(Image &cImage, uint32_t iSeed)
{
    std::mt19937 cRandom(iSeed);
    std::uniform_real_distribution<float> cValue(0.0f, 1.0f);
    for (unsigned y = 0; y < cImage.Height(); ++y)
        for (unsigned x = 0; x < cImage.Width(); ++x)
            for (unsigned c = 0; c < cImage.ChannelCount(); ++c)
                cImage.SetValueAt(x, y, c, cValue(cRandom));
}

// Raw pixel bytes, so that two runs can be compared for identity and not just within a tolerance.
std::vector<unsigned char> Bytes(Image &cImage)
{
    return test::PixelsOf(cImage);
}

} // namespace


// The steps build on each other: each expects the build count left by the one before, so a step
// inserted in the middle shifts the later numbers.
TEST(PigmentstrokeStamp, TheCacheRebuildsOnlyWhenASettingOfTheDabChanges)
{
    StampFixture f;
    StampBrush &b = *f.m_pStampBrush;
    ASSERT_TRUE(b.UpdateStampImage());
    ASSERT_NE(Pigmentstroke::DabStamp(), nullptr);
    // The counter belongs to the process and may already have counted other tests' builds, hence
    // only differences from this value are checked.
    const unsigned iFirst = Pigmentstroke::DabImageBuilds();

    ASSERT_TRUE(b.UpdateStampImage());
    EXPECT_EQ(Pigmentstroke::DabImageBuilds(), iFirst) << "same settings";
    // Doubling and adding one gives a different size even if the current one is zero.
    b.SetBrushSize(b.BrushSize() * 2.0f + 1.0f);
    ASSERT_TRUE(b.UpdateStampImage());
    EXPECT_EQ(Pigmentstroke::DabImageBuilds(), iFirst) << "the size places the dab, it does not change it";
    // Only blue differs from the fixture's colour, 0.7 for 0.6, so a change in a single channel
    // has to be enough for a rebuild.
    b.m_cPaintColor = Color(0.2f, 0.4f, 0.7f, 1.0f);
    ASSERT_TRUE(b.UpdateStampImage());
    EXPECT_EQ(Pigmentstroke::DabImageBuilds(), iFirst + 1) << "another paint colour";

    // The plain dab: 256² of 16-bit RGBA, the colour times the falloff, nothing from R on.
    Image &cDab = f.DabImage();
    ASSERT_EQ(cDab.Width(), 256u);
    ASSERT_EQ(cDab.Height(), 256u);
    ASSERT_EQ(cDab.ChannelCount(), 4u);
    ASSERT_EQ(cDab.Format(), Image::e16integer);
    // The 256-pixel dab has its centre at pixel 128 and a radius of 128. Pixel 138 of row 128 is
    // therefore 10 pixels from the centre, at 10/128 of the radius.
    const float f10 = b.FalloffValue(10.0f / 128.0f);
    const auto *pRow = static_cast<const uint16_t *>(cDab.Data(128, true));
    EXPECT_NEAR(Read(pRow, 1, 4 * 138 + 2), 0.7f * f10, 2e-5f);
    EXPECT_NEAR(Read(pRow, 1, 4 * 138 + 3), f10, 2e-5f);
    EXPECT_EQ(pRow[3], 0u) << "the pixel at distance R";

    // The facing-angle switch rebuilds the dab and its falloff lookup: texel j = F(j / 512).
    EXPECT_EQ(Pigmentstroke::FalloffLookupImage(), nullptr);
    // The colour stays as it was, so the rebuild expected below can only come from this switch.
    CheckableFloatArray::s_bActive = true;
    ASSERT_TRUE(b.UpdateStampImage());
    EXPECT_EQ(Pigmentstroke::DabImageBuilds(), iFirst + 2);
    Image *pLookup = Pigmentstroke::FalloffLookupImage();
    ASSERT_NE(pLookup, nullptr);
    ASSERT_EQ(pLookup->Width(), 512u);
    ASSERT_EQ(pLookup->Height(), 2u);
    for (int y = 0; y < 2; ++y)
    {
        const auto *pTexels = static_cast<const half_ *>(pLookup->Data(y, true));
        // Texel 256 holds F(0.5), and the last one F(511/512), just short of the rim.
        for (unsigned j : {0u, 100u, 256u, 511u})
        {
            // The expected value takes the same trip through half precision as the stored one,
            // which is what allows an exact comparison.
            EXPECT_EQ(float(pTexels[4 * j]), float(half_(b.FalloffValue(float(j) / 512.0f)))) << j;
            EXPECT_EQ(float(pTexels[4 * j + 3]), 1.0f);
        }
    }
}

TEST(PigmentstrokeStamp, CtrlInvertsThePlainDabExceptForTheDryBrush)
{
    test::PaintSceneFixture cScene;
    test::PaintTools cTools;
    for (const char *pTool : {"Paint Brush", "Dry Brush"})
    {
        SCOPED_TRACE(pTool);
        // Each tool starts without a cached dab, so the first tool's image cannot pass for the
        // second's.
        Pigmentstroke::DeleteDabImages();
        StampBrush b;
        b.SetActiveConfiguration(cTools.Named(pTool));
        b.m_cPaintColor = Color(0.25f, 0.5f, 1.0f, 1.0f);
        // The modifier reaches the brush through the stroke's start, so this has to come before
        // the dab is built.
        b.BeginStroke(cScene.m_pLevel, BrushOperation::Modifier(2), BrushOperation::ttDefault);
        ASSERT_TRUE(b.UpdateStampImage());
        const bool bInverted = QLatin1String(pTool) == QLatin1String("Paint Brush");
        const auto *pRow = static_cast<const uint16_t *>(Pigmentstroke::DabStamp()->Image()->Data(128, true));
        const float fF = b.FalloffValue(5.0f / 128.0f);
        const float aColour[3] = {0.25f, 0.5f, 1.0f};
        // Inversion takes the premultiplied colour from the alpha: red 0.25 becomes 0.75 F and
        // blue 1.0 becomes 0. The Dry Brush keeps 0.25 F and F. Alpha is F for both, as checked
        // after the loop.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(Read(pRow, 1, 4 * 133 + c), bInverted ? fF - aColour[c] * fF : aColour[c] * fF, 3e-5f) << c;
        EXPECT_NEAR(Read(pRow, 1, 4 * 133 + 3), fF, 3e-5f);
        b.EndStroke();
    }
    Pigmentstroke::DeleteDabImages();
}

TEST(PigmentstrokeStamp, AStampedDabIsTintedFromItsPristinePictureEveryTime)
{
    // The stamp's mask makes textures of its picture: a context and the texture class.
    test::GLTestContext cContext;
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    [[maybe_unused]] const ClassDesc *volatile pTextureClass = KalvexTexture::StaticClass();
    // Declared after the context and so destroyed before it: the dab images, with their texture,
    // are deleted while the context still exists.
    StampFixture f;
    test::TemporaryFolder cFolder;
    QImage cPicture(64, 64, QImage::Format_Grayscale8);
    cPicture.fill(200);
    const QString sFile = cFolder.filePath(QStringLiteral("stamp.png"));
    ASSERT_TRUE(cPicture.save(sFile));
    StampBrush &b = *f.m_pStampBrush;
    b.m_sStamp = sFile;
    b.m_bStamp = true;
    const float v = 200.0f / 255.0f;
    // The second colour exposes a tint applied on top of the first: its green of 1.0 must give v *
    // F, about 0.78 F, where a picture already tinted by 0.5 would give only half of that.
    for (const Color &cColour : {Color(1.0f, 0.5f, 0.25f, 1.0f), Color(0.5f, 1.0f, 1.0f, 1.0f)})
    {
        b.m_cPaintColor = cColour;
        ASSERT_TRUE(b.UpdateStampImage());
        Image &cDab = f.DabImage();
        ASSERT_EQ(cDab.ChannelCount(), 4u) << "a grey picture paints as grey with alpha 1";
        ASSERT_EQ(cDab.Width(), 64u);
        // Pixel (32, 32) is the centre of the 64-pixel picture, so the falloff is taken at
        // distance zero.
        const float fF = b.FalloffValue(0.0f);
        const Color cCentre(cDab.ValueAt(32u, 32u, 0u), cDab.ValueAt(32u, 32u, 1u), cDab.ValueAt(32u, 32u, 2u),
                            cDab.ValueAt(32u, 32u, 3u));
        // Each colour tints the picture as loaded, not the previous tint.
        EXPECT_NEAR(cCentre.r, v * cColour.r * fF, 1.0f / 255.0f);
        EXPECT_NEAR(cCentre.g, v * cColour.g * fF, 1.0f / 255.0f);
        EXPECT_NEAR(cCentre.b, v * cColour.b * fF, 1.0f / 255.0f);
        EXPECT_NEAR(cCentre.a, fF, 1.0f / 255.0f);
        EXPECT_NE(Pigmentstroke::DabTexture(), nullptr);
    }
}

TEST(PigmentstrokeStamp, PicturesThePassesCannotHandleBecomeRGBA16)
{
    test::PigmentstrokeFixture f;
    struct Case
    {
        unsigned m_iChannels;
        int m_iFormat;
        float m_aIn[4];
        float m_aOut[4];
    };
    // One channel is spread as grey over RGB, two are grey and alpha, and a missing alpha becomes
    // 1. The last two cases have channel counts the passes do accept, so format 2 alone rules them
    // out.
    const Case aCases[] = {
        {1, 0, {0.6f}, {0.6f, 0.6f, 0.6f, 1.0f}},
        {2, 1, {0.6f, 0.3f}, {0.6f, 0.6f, 0.6f, 0.3f}},
        {4, 2, {0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.4f}},
        {3, 2, {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f, 1.0f}},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_iChannels << " channels, format " << c.m_iFormat);
        // The value written below goes to (4, 2), the last pixel of the last row, so a conversion
        // that stops short is noticed.
        auto pImage = test::NewImage(5, 3, c.m_iChannels, c.m_iFormat);
        EXPECT_FALSE(stamppasses::Handles(*pImage));
        for (unsigned ch = 0; ch < c.m_iChannels; ++ch)
            pImage->SetValueAt(4, 2, ch, c.m_aIn[ch]);
        stamppasses::MakeRGBA16(*pImage);
        ASSERT_EQ(pImage->ChannelCount(), 4u);
        ASSERT_EQ(pImage->Format(), Image::e16integer);
        ASSERT_TRUE(stamppasses::Handles(*pImage));
        for (unsigned ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(pImage->ValueAt(4u, 2u, ch), c.m_aOut[ch], 1e-4f) << ch;
    }
}

TEST(PigmentstrokeStamp, EveryPassBodyMatchesTheScalarReferenceAtAnyThreadCount)
{
    test::PigmentstrokeFixture f;
    const Pigmentstroke &b = *f.m_pBrush;
    // All four factors differ and alpha is below 1, so swapped channels or an untinted alpha show
    // up.
    const Color cColour(0.9f, 0.5f, 0.25f, 0.75f);
    // Odd sizes, and enough pixels for the parallel loops.
    const unsigned iWidth = 257;
    const unsigned iHeight = 131;
    // The thread count set below outlasts the test, so it is restored at the end. A fatal
    // assertion added in between would return early and skip that.
    const int iThreadsBefore = omp_get_max_threads();
    // Format 2 is left out because the passes do not handle it, as the test above checks.
    for (int iFormat : {0, 1, 3, 4})
        for (unsigned iChannels : {3u, 4u})
            for (bool bInvert : {false, true})
            {
                SCOPED_TRACE(testing::Message() << "format " << iFormat << ", " << iChannels << " channels"
                                                << (bInvert ? ", inverted" : ""));
                auto pOriginal = test::NewImage(iWidth, iHeight, iChannels, iFormat);
                FillNoise(*pOriginal, 7 * iChannels + unsigned(iFormat));
                std::vector<std::vector<unsigned char>> aRuns;
                for (int iThreads : {1, 8})
                {
                    omp_set_num_threads(iThreads);
                    auto pImage = test::NewImage(iWidth, iHeight, iChannels, iFormat);
                    // The passes work in place, so each run gets its own copy and the original
                    // stays available as the reference's input.
                    pImage->copyTile(0, 0, int(iWidth), int(iHeight), *pOriginal, 0, 0);
                    stamppasses::ColourPass(*pImage, cColour);
                    stamppasses::FalloffPass(b, *pImage, bInvert);
                    aRuns.push_back(Bytes(*pImage));
                    // Only the single-threaded run is compared with the reference; the
                    // eight-thread run is then held to the same bytes.
                    if (iThreads != 1)
                        continue;
                    const float fRadius = float(std::min(iWidth, iHeight)) * 0.5f;
                    const float aColour[4] = {cColour.r, cColour.g, cColour.b, cColour.a};
                    int iMismatches = 0;
                    for (unsigned y = 0; y < iHeight; ++y)
                    {
                        const void *pIn = pOriginal->Data(int(y), true);
                        const void *pOut = pImage->Data(int(y), true);
                        const int j = int(y) - int(iHeight / 2);
                        for (unsigned x = 0; x < iWidth; ++x)
                        {
                            const int i = int(x) - int(iWidth / 2);
                            const float fD2 = float(i * i + j * j);
                            const bool bInside = fD2 < fRadius * fRadius;
                            const float fF = bInside ? b.FalloffValue(std::sqrt(fD2) / fRadius) : 0.0f;
                            float aValue[4];
                            for (unsigned c = 0; c < iChannels; ++c)
                            {
                                // The tint is stored in the image between the two passes, so its
                                // precision loss belongs to the result. An 8-bit 201 tinted by 0.5
                                // gives 100.5, is stored as 100, and the falloff multiplies 100.
                                const float fTinted = Stored(iFormat, Read(pIn, iFormat, int(x * iChannels + c)) * aColour[c]);
                                aValue[c] = bInside ? fTinted * fF : 0.0f;
                            }
                            // With alpha the inverse is alpha minus colour, so pixels outside the
                            // disc stay 0. Without alpha it is 1 minus colour, and they become 1.
                            if (bInvert)
                                for (unsigned c = 0; c < 3; ++c)
                                    aValue[c] = iChannels == 4 ? aValue[3] - aValue[c] : 1.0f - aValue[c];
                            // The counter is reached only on a difference, so every mismatch is
                            // counted but just the first three are reported.
                            for (unsigned c = 0; c < iChannels; ++c)
                                if (Read(pOut, iFormat, int(x * iChannels + c)) != Stored(iFormat, aValue[c]) &&
                                    iMismatches++ < 3)
                                    ADD_FAILURE() << "pixel " << x << ", " << y << " channel " << c;
                        }
                    }
                    EXPECT_EQ(iMismatches, 0);
                }
                EXPECT_EQ(aRuns[0], aRuns[1]) << "one and eight threads";
            }
    omp_set_num_threads(iThreadsBefore);
}

TEST(PigmentstrokeStamp, TheFalloffPassReachesTheLastRowAndColumnOfOddImages)
{
    test::PigmentstrokeFixture f;
    auto pImage = test::NewImage(255, 255, 4, 4);
    for (unsigned y = 0; y < 255; ++y)
        for (unsigned x = 0; x < 255; ++x)
            pImage->SetColorAt(x, y, Color(1.0f, 1.0f, 1.0f, 1.0f));
    // The radius is 127.5 and the centre pixel 127, so a corner is about 180 pixels away. The
    // image starts as all ones, and a pixel the pass missed would still read 1.
    stamppasses::FalloffPass(*f.m_pBrush, *pImage, false);
    EXPECT_EQ(pImage->ValueAt(254u, 254u, 3u), 0.0f) << "a corner lies beyond R";
    EXPECT_EQ(pImage->ValueAt(254u, 0u, 0u), 0.0f);
    EXPECT_EQ(pImage->ValueAt(0u, 254u, 0u), 0.0f);
}

TEST(PigmentstrokeStamp, ThePlainDabFollowsTheTileWithinItsLimits)
{
    struct Case
    {
        unsigned m_iTile;
        float m_fRatio;
        // The expected width: tile times ratio, truncated and held to 256 to 4096. 2048 * 0.99 =
        // 2027.52 gives 2027, and 1024 * 0.1 is raised to 256. The height follows the same rule
        // from half the tile, as computed in the loop.
        int m_iSide;
    };
    for (const Case &c : {Case{1024, 0.5f, 512}, Case{1024, 0.1f, 256}, Case{300, 1.0f, 300}, Case{8192, 1.0f, 4096},
                          Case{2048, 0.99f, 2027}})
        EXPECT_EQ(Pigmentstroke::PlainDabSize(c.m_iTile, c.m_iTile / 2, c.m_fRatio),
                  QSize(c.m_iSide, std::max(256, std::min(4096, int(float(c.m_iTile / 2) * c.m_fRatio)))))
            << c.m_iTile << " × " << c.m_fRatio;
}

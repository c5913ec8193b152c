// The tone mapper on llvmpipe with synthetic float frames: registration and settings, the
// pyramid's levels, the measured maximum and the adaptation over frames, the final image
// against a processor model of our shaders, and its textures over switching and new scenes.
#include "Exposurefx/Exposurefx.h"

#include "Ambishade/Ambishade.h"

#include "plugins/Ambishade/FilterFixture.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "Plugin.h"
#include "Shadercoat/CgProgram.h"
#include "Texture.h"
#include "foundation/DataDirectory.h"
#include "render/SceneView.h"
#include "support/LogCapture.h"

#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The weights add up to 1, so a grey texel has its own value as luminance: (4, 4, 4) gives 4. The
// tests below rely on this when they fill a frame with one grey.
float Luminance(const float *c)
{
    return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
}

/// Seeded colours in [0, fScale) with one texel of known luminance above all others.
FloatPicture NoisePicture(int w, int h, float fScale, uint32_t iSeed)
{
    // The fixed seed repeats the same picture on each run of a given build. The three colour
    // channels are drawn and alpha stays 1.
    std::minstd_rand cRandom(iSeed);
    std::uniform_real_distribution<float> cValue(0.0f, fScale);
    FloatPicture c = FilledPicture(w, h, 0, 0, 0, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                c.at(x, y)[k] = cValue(cRandom);
    return c;
}

/// The picture halved n times by 2 × 2 means, as "Downscale" does.
FloatPicture Downscaled(FloatPicture c, int n)
{
    // Each pass halves both sides in whole numbers, so an odd last column or row is dropped, and
    // 2x + 1 never leaves the source. With n = 2 a 256 × 128 picture becomes 64 × 32; with n = 0
    // it comes back unchanged.
    for (int i = 0; i < n; ++i)
    {
        FloatPicture d = FilledPicture(c.width / 2, c.height / 2, 0, 0, 0, 0);
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x)
                for (int k = 0; k < 4; ++k)
                    d.at(x, y)[k] = 0.25f * (c.at(2 * x, 2 * y)[k] + c.at(2 * x + 1, 2 * y)[k] + c.at(2 * x, 2 * y + 1)[k] +
                                             c.at(2 * x + 1, 2 * y + 1)[k]);
        c = std::move(d);
    }
    return c;
}

/// "Gamma" on the processor: the same formulas, the glare sampled bilinearly between texel
/// centres with clamped edges.
FloatPicture GammaModel(const FloatPicture &cColor, const FloatPicture &g, float fInverseGamma, float fInverseMax,
                        float fScale, float fBias)
{
    // Starting from a copy keeps the alpha of the colour, since the loops below write just the
    // first three channels.
    FloatPicture c = cColor;
    auto Texel = [&](int x, int y, int k) {
        return g.at(std::clamp(x, 0, g.width - 1), std::clamp(y, 0, g.height - 1))[k];
    };
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
        {
            // The pixel centre is carried over to the glare picture's texel grid. For x = 0 with
            // widths 256 and 64, px is 0.5 / 256 × 64 - 0.5 = -0.375, so ix = -1 and fx = 0.625.
            // Both neighbours then clamp to column 0. Truncating instead of std::floor would give
            // ix = 0 and a negative weight.
            const float px = (x + 0.5f) / c.width * g.width - 0.5f, py = (y + 0.5f) / c.height * g.height - 0.5f;
            const int ix = int(std::floor(px)), iy = int(std::floor(py));
            const float fx = px - ix, fy = py - iy;
            for (int k = 0; k < 3; ++k)
            {
                const float b = Texel(ix, iy, k) * (1 - fx) + Texel(ix + 1, iy, k) * fx;
                const float t = Texel(ix, iy + 1, k) * (1 - fx) + Texel(ix + 1, iy + 1, k) * fx;
                // The sum is cut at 0 before the power, because std::pow of a negative base with a
                // fractional exponent is NaN. The bias is added before the power, so it is bent by
                // the gamma as well.
                const float v = std::max(cColor.at(x, y)[k] * fInverseMax + fScale * (b * (1 - fy) + t * fy) + fBias, 0.0f);
                c.at(x, y)[k] = std::pow(v, fInverseGamma);
            }
        }
    return c;
}

// Alpha is left out of the comparison. The size of a bounds the loops, so b must be at least as
// large.
float LargestDifference(const FloatPicture &a, const FloatPicture &b)
{
    float fLargest = 0.0f;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int k = 0; k < 3; ++k)
                fLargest = std::max(fLargest, std::fabs(a.at(x, y)[k] - b.at(x, y)[k]));
    return fLargest;
}

// The state points at the caller's texture, which must outlive it. Process replaces m_pColor with
// the filter's output, so the tests make a new state for each frame; reusing one would feed the
// filter its own result.
ViewPortState StateOf(Texture &cColor, bool bFloat = true)
{
    ViewPortState c;
    c.m_pColor = &cColor;
    c.m_bFloatColor = bFloat;
    return c;
}

// The functions are looked up for whichever context is current at the call, so a context must be
// current.
QOpenGLFunctions_4_5_Compatibility &GL()
{
    return *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
}

// The macro is a plain run of statements without a block, because the fixture it declares has to
// live until the test ends. GTEST_SKIP returns from the enclosing function, so the macro belongs
// directly in a test body.
#define KALVEX_REQUIRE_FILTER_VIEW(cFixture)                                                                           \
    KALVEX_REQUIRE_VIEW();                                                                                             \
    FilterFixture cFixture;                                                                                            \
    if (!cFixture.IsCurrent())                                                                                         \
    GTEST_SKIP() << "no OpenGL context"

} // namespace

TEST(Exposurefx, RegistersAndComesLastInTheViewsFilterList)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("Exposurefx"));
    ASSERT_EQ(pClass, Exposurefx::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Tonemapper"));
    EXPECT_TRUE(pClass->IsDerivedFrom(ViewPortFilter::StaticClass()));
    EXPECT_EQ(pClass->Version(), 1); // the precedence
    EXPECT_EQ(pClass->FileVersion(), 0);
    int iRecords = 0;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Tonemapper") && cPlugin.m_sDescription == QLatin1String("Exposure Fx") &&
            !cPlugin.m_pInitialize)
            ++iRecords;
    EXPECT_EQ(iRecords, 1);

    // The checks above need no context and run even where the rest of the test is skipped.
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    // Linked, not loaded: naming the class keeps the occlusion filter's library.
    [[maybe_unused]] const ClassDesc *volatile pOcclusion = Ambishade::StaticClass();
    SceneView &cView = *cFixture.m_pView;
    cView.CreateDefaultFilters();
    QStringList aClasses;
    for (unsigned i = 0; i < cView.FilterCount(); ++i)
    {
        aClasses << cView.Filter(i)->RuntimeClass()->Name();
        EXPECT_FALSE(cView.Filter(i)->Visible());
    }
    EXPECT_EQ(aClasses, QStringList({"Ambishade", "Exposurefx"}));
    auto *pFilter = dynamic_cast<Exposurefx *>(cView.Filter(1));
    ASSERT_NE(pFilter, nullptr);
    EXPECT_EQ(pFilter->Name(), QStringLiteral("Tonemapper"));
    EXPECT_EQ(pFilter->HelpID(), QStringLiteral("ToneMapperFilterHelp"));
    EXPECT_EQ(pFilter->Requirement(), 1);

    // A new scene's list holds new filters, adapted from 1.0 again.
    Texture &cColor = *TextureOf(FilledPicture(64, 64, 4.0f, 4.0f, 4.0f, 1.0f), Image::e16float).release();
    pFilter->SetVisible(true);
    ViewPortState cState = StateOf(cColor);
    pFilter->Process(cState);
    // One frame moves the value a tenth of the way from 1.0 to the luminance 4: 0.9 × 1 + 0.1 × 4
    // = 1.3, clearly above the bound.
    EXPECT_GT(pFilter->AdaptedLuminance(), 1.2f);
    cView.CreateDefaultFilters();
    // The filter is fetched again because the call has replaced the list; the earlier pointer
    // belongs to the previous one.
    pFilter = dynamic_cast<Exposurefx *>(cView.Filter(1));
    ASSERT_NE(pFilter, nullptr);
    EXPECT_FLOAT_EQ(pFilter->AdaptedLuminance(), 1.0f);
    delete &cColor;
}

TEST(Exposurefx, StartsWithItsSettingsInTheirCategories)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    RedrawCounter cRedraws;
    Exposurefx cFilter;
    // The counter exists before the filter, so this shows that construction asks for no redraw.
    EXPECT_EQ(cRedraws.m_iRedraws, 0);
    const struct
    {
        Attribute *m_pAttribute;
        float m_fValue;
        const char *m_pCategory;
    } aCases[] = {{&cFilter.m_fGamma, 2.0f, ""},         {&cFilter.m_fLuminanceMax, 1.0f, ""},
                  {&cFilter.m_iLevelCount, 5.0f, "Glare"}, {&cFilter.m_fGlareScale, 0.0f, "Glare"},
                  {&cFilter.m_fGlareBias, 0.0f, "Glare"},  {&cFilter.m_fAdaptionTime, 1.0f, "Adaption"},
                  {&cFilter.m_fAdaptionEpsilon, 1.0f, "Adaption"}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pAttribute->Name().toStdString());
        // Reading through the text lets one table cover the whole-number level count and the float
        // settings alike.
        EXPECT_EQ(c.m_pAttribute->AsString().toFloat(), c.m_fValue);
        EXPECT_EQ(c.m_pAttribute->Category(), QLatin1String(c.m_pCategory));
    }
    EXPECT_FLOAT_EQ(cFilter.m_fGamma.Min(), 0.01f);
    EXPECT_FLOAT_EQ(cFilter.m_fGamma.Max(), 3.0f);
    EXPECT_FLOAT_EQ(cFilter.AdaptedLuminance(), 1.0f);
    EXPECT_TRUE(cFilter.Levels().isEmpty());
    // The four programs must already have their OpenGL names after construction, before any frame
    // is processed.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(cFilter.Program(i)->Program(), 0u) << i;
}

TEST(Exposurefx, BuildsOneLevelPerHalvingOfTheShorterSide)
{
    // The count is the whole part of the base 2 logarithm of the shorter side. 1080 lies between
    // 1024 and 2048 and gives 10, 500 gives 8, and a side of 1 gives 0.
    const struct
    {
        unsigned w, h;
        int L;
    } aCounts[] = {{1920, 1080, 10}, {1000, 500, 8}, {1024, 1024, 10}, {8192, 8192, 13}, {3, 1, 0}, {2, 2, 1}};
    for (const auto &c : aCounts)
        EXPECT_EQ(Exposurefx::LevelCount(c.w, c.h), c.L) << c.w << " x " << c.h;
    // The last level of a 1000 × 500 view is 3 × 1; its largest green counts.
    const float aLast[9] = {0.1f, 0.4f, 0.0f, 0.2f, 0.9f, 0.3f, 0.0f, 0.5f, 0.0f};
    // The array holds three texels of red, green and blue, so the greens are 0.4, 0.9 and 0.5. The
    // second argument counts texels, not floats.
    EXPECT_FLOAT_EQ(Exposurefx::LargestGreen(aLast, 3), 0.9f);
    EXPECT_EQ(1000 >> 8, 3);

    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    Exposurefx cFilter;
    cFilter.SetVisible(true);
    // One filter sees both sizes, so the second pass also proves that the textures are rebuilt.
    // The size 500 × 250 brings odd sides: its heights run 125, 62, 31, 15, 7, 3, 1.
    for (const auto &[w, h] : {std::pair{256, 128}, std::pair{500, 250}})
    {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        std::unique_ptr<Texture> pColor = TextureOf(FilledPicture(w, h, 0.5f, 0.5f, 0.5f, 1.0f), Image::e16float);
        ViewPortState cState = StateOf(*pColor);
        cFilter.Process(cState);
        const int L = Exposurefx::LevelCount(unsigned(w), unsigned(h));
        ASSERT_EQ(cFilter.Levels().size(), L);
        for (int i = 0; i < L; ++i)
        {
            Texture &cLevel = *cFilter.Levels()[i];
            // Level 0 is already half the view, hence the shift by i + 1. For 256 × 128 the first
            // level is 128 × 64 and the seventh 2 × 1.
            EXPECT_EQ(cLevel.Width(), unsigned(w >> (i + 1)));
            EXPECT_EQ(cLevel.Height(), unsigned(h >> (i + 1)));
            EXPECT_EQ(cLevel.Format(), Image::e16float);
            // The parameter queries answer for the bound texture, so the level is bound first. The
            // variables start at 0, which is none of the expected values, so a query that writes
            // nothing fails the test.
            cLevel.Activate();
            GLint iMin = 0, iMag = 0, iS = 0, iT = 0;
            GL().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &iMin);
            GL().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &iMag);
            GL().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &iS);
            GL().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &iT);
            cLevel.Deactivate();
            EXPECT_EQ(iMin, GL_NEAREST);
            EXPECT_EQ(iMag, GL_NEAREST);
            EXPECT_EQ(iS, GL_CLAMP_TO_EDGE);
            EXPECT_EQ(iT, GL_CLAMP_TO_EDGE);
        }
        EXPECT_EQ(cFilter.m_pOutput->Width(), unsigned(w));
        // The same size again keeps every texture.
        const QList<Texture *> aLevels = cFilter.Levels();
        // The OpenGL name is compared as well as the levels' pointers, because a texture object
        // could stay in place while what it holds in OpenGL is created anew.
        const unsigned iOutput = cFilter.m_pOutput->OpenGLName();
        cState = StateOf(*pColor);
        cFilter.Process(cState);
        EXPECT_EQ(cFilter.Levels(), aLevels);
        EXPECT_EQ(cFilter.m_pOutput->OpenGLName(), iOutput);
    }
}

TEST(Exposurefx, MeasuresTheLargestLuminanceAndAdaptsATenthPerFrame)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    FloatPicture cPicture = NoisePicture(256, 128, 1.0f, 7);
    // The noise stays below 1 in each channel, hence also in luminance, while this texel has at
    // least 0.2126 × 3 + 0.7152 × 2.5 = 2.43. A pyramid that averaged the measured value would
    // lose such a single peak.
    cPicture.at(201, 77)[0] = 3.0f;
    cPicture.at(201, 77)[1] = 2.5f;
    std::unique_ptr<Texture> pColor = TextureOf(cPicture, Image::e16float);
    // The picture is read back because half floats round the values; the expected maximum comes
    // from what the filter really samples.
    const FloatPicture cStored = PictureOf(*pColor);
    float fLargest = -1.0f;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
            fLargest = std::max(fLargest, Luminance(cStored.at(x, y)));

    Exposurefx cFilter;
    cFilter.SetVisible(true);
    RedrawCounter cRedraws;
    float a = 1.0f;
    for (int k = 1; k <= 10; ++k)
    {
        ViewPortState cState = StateOf(*pColor);
        cFilter.Process(cState);
        EXPECT_NEAR(cFilter.MeasuredLuminance(), fLargest, fLargest * 1e-3f);
        a = 0.9f * a + 0.1f * cFilter.MeasuredLuminance();
        const float m = cFilter.MeasuredLuminance();
        // With a constant m the recursion has this closed form. For m near 2.43 the first frame
        // gives about 1.14 and the tenth about 1.93, as 0.9 to the tenth power is 0.349. The next
        // check follows the same path step by step.
        EXPECT_NEAR(cFilter.AdaptedLuminance(), m + (1.0f - m) * std::pow(0.9f, float(k)), 1e-5f) << k;
        EXPECT_NEAR(cFilter.AdaptedLuminance(), a, 1e-5f);
        // While the value is still moving, each frame has to ask for the next one, or the
        // adaptation would stand still in an idle view.
        EXPECT_EQ(cRedraws.m_iRedraws, k);
    }
    // Locked, as while the scene is rendered off screen: no change and no redraw.
    const float fHeld = cFilter.AdaptedLuminance();
    cFilter.LockCalibration(true);
    ViewPortState cState = StateOf(*pColor);
    cFilter.Process(cState);
    EXPECT_EQ(cFilter.AdaptedLuminance(), fHeld);
    EXPECT_EQ(cRedraws.m_iRedraws, 10);
    cFilter.LockCalibration(false);
    // An adaption time of 0 holds the value just as the lock does, and again no redraw is
    // requested.
    cFilter.m_fAdaptionTime.SetValue(0.0f, 0);
    cState = StateOf(*pColor);
    cFilter.Process(cState);
    EXPECT_EQ(cFilter.AdaptedLuminance(), fHeld);
    EXPECT_EQ(cRedraws.m_iRedraws, 10);

    // The redraws go on while the value moves by more than epsilon × r × 0.001 and stop once
    // it settles.
    cFilter.m_fAdaptionTime.SetValue(1.0f, 0);
    int iFrames = 0;
    // The start value -1 lets the first frame run; after that the loop ends at the first frame
    // that requests no redraw. The remaining distance of about 0.5 shrinks by a tenth per frame
    // and needs some fifty frames to fall below 0.002, so 400 is reached only if the redraws never
    // stop.
    for (int iBefore = -1; iBefore != cRedraws.m_iRedraws && iFrames < 400; ++iFrames)
    {
        iBefore = cRedraws.m_iRedraws;
        cState = StateOf(*pColor);
        cFilter.Process(cState);
    }
    EXPECT_LT(iFrames, 400);
    EXPECT_LT(std::fabs(cFilter.AdaptedLuminance() - cFilter.MeasuredLuminance()), 2e-3f);
    const int iSettled = cRedraws.m_iRedraws;
    // One more frame shows that the rest lasts and was not a single frame without a request.
    cState = StateOf(*pColor);
    cFilter.Process(cState);
    EXPECT_EQ(cRedraws.m_iRedraws, iSettled);
}

TEST(Exposurefx, MapsTheColourAsTheModelOfItsShadersDoes)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    // Colours below 0.5 keep the results below 1, where half floats resolve 1/2048.
    std::unique_ptr<Texture> pColor = TextureOf(NoisePicture(256, 128, 0.5f, 11), Image::e16float);
    const FloatPicture cStored = PictureOf(*pColor);
    Exposurefx cFilter;
    cFilter.SetVisible(true);
    cFilter.m_fGlareScale.SetValue(0.3f, 0);
    cFilter.m_fGlareBias.SetValue(0.05f, 0);
    cFilter.m_fLuminanceMax.SetValue(0.8f, 0);
    const int L = Exposurefx::LevelCount(256, 128);
    // The level count is limited to the range 1 to L, here 7: 0 and -3 use level 1, and 99 uses
    // the last. The cases also alternate between float and 8-bit output, so the output has to
    // change its format between frames.
    const struct
    {
        int m_iLevelCount, m_iUsed;
        bool m_bFloat;
    } aCases[] = {{2, 2, true}, {0, 1, true}, {-3, 1, false}, {5, 5, false}, {99, L, true}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "level count " << c.m_iLevelCount);
        cFilter.m_iLevelCount.SetValue(c.m_iLevelCount, 0);
        ViewPortState cState = StateOf(*pColor, c.m_bFloat);
        cFilter.Process(cState);
        ASSERT_EQ(cState.m_pColor, cFilter.m_pOutput);
        EXPECT_EQ(cFilter.m_pOutput->Format(), c.m_bFloat ? Image::e16float : Image::e8integer);
        // The adaptation moves with each frame, so the model takes its value after Process: the
        // image is scaled with the luminance updated in the same frame. The 0.5 is the inverse of
        // the default gamma 2.
        const FloatPicture cModel =
            GammaModel(cStored, Downscaled(cStored, c.m_iUsed), 0.5f, 1.0f / (0.8f * cFilter.AdaptedLuminance()), 0.3f, 0.05f);
        const FloatPicture cOut = PictureOf(*cFilter.m_pOutput);
        // An 8-bit output can hold just 0 to 1, so the model is clamped likewise, and the
        // permitted error is one step of 1/255.
        FloatPicture cExpected = cModel;
        if (!c.m_bFloat)
            for (float &v : cExpected.values)
                v = std::clamp(v, 0.0f, 1.0f);
        EXPECT_LE(LargestDifference(cOut, cExpected), c.m_bFloat ? 1e-3f : 1.0f / 255.0f);
    }

    // A maximum of 0 and a frame holding Inf keep everything finite; a measured maximum that is
    // not finite would leave the adaptation as it is.
    cFilter.m_fLuminanceMax.SetValue(0.0f, 0);
    ViewPortState cState = StateOf(*pColor);
    cFilter.Process(cState);
    // With a maximum of 0 the model's factor 1 / (0 × adapted) would be infinite, so the filter
    // must not use the bare quotient.
    for (float v : PictureOf(*cFilter.m_pOutput).values)
        ASSERT_TRUE(std::isfinite(v));
    FloatPicture cBad = FilledPicture(64, 64, 0.5f, 0.5f, 0.5f, 1.0f);
    cBad.at(3, 3)[1] = INFINITY;
    std::unique_ptr<Texture> pBad = TextureOf(cBad, Image::e16float);
    const float fBefore = cFilter.AdaptedLuminance();
    cState = StateOf(*pBad);
    cFilter.Process(cState);
    EXPECT_TRUE(std::isfinite(cFilter.AdaptedLuminance()));
    // Whether the Inf reaches the measured value is left open. If it does, the frame must not
    // change the adaptation, since one infinite step could never be averaged away again.
    if (!std::isfinite(cFilter.MeasuredLuminance()))
    {
        EXPECT_EQ(cFilter.AdaptedLuminance(), fBefore);
    }
    // The bad values sit in green, the channel that is read. In the second array the NaN comes
    // first and a finite 0.7 follows; comparisons with NaN are false, so a simple running maximum
    // could lose it, and the result must still not be finite.
    const float aInfinite[6] = {0.5f, 0.5f, 0.5f, 0.5f, INFINITY, 0.5f}, aNaN[6] = {0.5f, NAN, 0.5f, 0.5f, 0.7f, 0.5f};
    EXPECT_FALSE(std::isfinite(Exposurefx::LargestGreen(aInfinite, 2)));
    EXPECT_FALSE(std::isfinite(Exposurefx::LargestGreen(aNaN, 2)));

    // A view shorter than 2 pixels has no level: the colour passes through.
    std::unique_ptr<Texture> pThin = TextureOf(FilledPicture(1, 64, 0.5f, 0.5f, 0.5f, 1.0f), Image::e16float);
    cState = StateOf(*pThin);
    cFilter.Process(cState);
    EXPECT_EQ(cState.m_pColor, pThin.get());
}

TEST(Exposurefx, RedrawsForTheImageSettingsOnly)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    Exposurefx cFilter;
    // The counter starts after construction, and the values set below differ from the defaults, so
    // each of the five image settings accounts for one redraw. The two adaption settings do not
    // add any.
    RedrawCounter cRedraws;
    cFilter.m_fGamma.SetValue(1.5f, 0);
    cFilter.m_fLuminanceMax.SetValue(0.5f, 0);
    cFilter.m_fGlareScale.SetValue(0.5f, 0);
    cFilter.m_fGlareBias.SetValue(0.5f, 0);
    cFilter.m_iLevelCount.SetValue(3, 0);
    EXPECT_EQ(cRedraws.m_iRedraws, 5);
    cFilter.m_fAdaptionTime.SetValue(0.5f, 0);
    cFilter.m_fAdaptionEpsilon.SetValue(0.5f, 0);
    EXPECT_EQ(cRedraws.m_iRedraws, 5);
}

TEST(Exposurefx, ReleasesItsTexturesWhenSwitchedOffAndKeepsItsAdaptation)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    std::unique_ptr<Texture> pColor = TextureOf(FilledPicture(64, 32, 3.0f, 3.0f, 3.0f, 1.0f), Image::e16float);
    Exposurefx cFilter;
    cFilter.SetVisible(true);
    ViewPortState cState = StateOf(*pColor);
    cFilter.Process(cState);
    const float fAdapted = cFilter.AdaptedLuminance();
    EXPECT_GT(fAdapted, 1.0f);
    // Hiding the filter frees the output and the levels at once, without waiting for a frame.
    cFilter.SetVisible(false);
    EXPECT_EQ(cFilter.m_pOutput, nullptr);
    EXPECT_TRUE(cFilter.Levels().isEmpty());
    cFilter.SetVisible(true);
    ASSERT_NE(cFilter.m_pOutput, nullptr);
    // Showing it again creates the output object without a size; Process gives it the size of the
    // incoming colour.
    EXPECT_EQ(cFilter.m_pOutput->Width(), 0u);
    EXPECT_EQ(cFilter.AdaptedLuminance(), fAdapted);
    // A new size: output and levels at it, on the next frame.
    std::unique_ptr<Texture> pLarger = TextureOf(FilledPicture(128, 64, 3.0f, 3.0f, 3.0f, 1.0f), Image::e16float);
    cState = StateOf(*pLarger);
    cFilter.Process(cState);
    EXPECT_EQ(cFilter.m_pOutput->Width(), 128u);
    // The shorter side of 64 halves six times, down to 1.
    EXPECT_EQ(cFilter.Levels().size(), 6);
}

TEST(Exposurefx, BothFiltersMadeUnderAnotherContextWorkInTheViews)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    // Another context current while the filters are made, as a menu choice in the program may
    // find one: the frames in the view's context must not use what was built there.
    QOffscreenSurface cSurface;
    // The offscreen surface lets the second context become current without a window.
    cSurface.create();
    QOpenGLContext cOther;
    ASSERT_TRUE(cOther.create());
    ASSERT_TRUE(cOther.makeCurrent(&cSurface));
    // Both constructors run while the other context is current, which is the situation under test.
    Exposurefx cToneMapper;
    Ambishade cOcclusion;
    cOther.doneCurrent();
    // The view's context must be current before the filters are shown, because showing them
    // creates textures.
    cFixture.m_pView->makeCurrent();
    cToneMapper.SetVisible(true);
    cOcclusion.SetVisible(true);

    std::unique_ptr<Texture> pColor = TextureOf(FilledPicture(64, 64, 0.25f, 0.25f, 0.25f, 1.0f), Image::e16float);
    ViewPortState cState = StateOf(*pColor);
    cToneMapper.Process(cState);
    ASSERT_EQ(cState.m_pColor, cToneMapper.m_pOutput);
    // With the default maximum of 1 and no glare or bias, what remains is the square root of the
    // scaled colour. The adapted value is 0.9 + 0.1 × 0.25 = 0.925, so the result is about 0.52.
    const float fExpected = std::sqrt(0.25f / cToneMapper.AdaptedLuminance());
    EXPECT_NEAR(PictureOf(*cToneMapper.m_pOutput).at(10, 10)[0], fExpected, 1e-3f);

    std::unique_ptr<Texture> pNormal = TextureOf(FilledPicture(64, 64, 0.0f, 0.0f, 1.0f, 1.0f), Image::e16float);
    // One depth and one normal throughout describe a flat wall facing the viewer. Nothing stands
    // out to occlude it, so the ambient term at the centre must be close to 1.
    std::unique_ptr<Texture> pDepth = TextureOf(FilledPicture(64, 64, 200.0f, 200.0f, 200.0f, 1.0f), Image::e32float);
    cOcclusion.m_bOnlyAO.SetValue(true, 0);
    cState = StateOf(*pColor);
    cState.m_pFaceNormal = pNormal.get();
    cState.m_pLinearDepth = pDepth.get();
    cState.m_pDepth = pDepth.get();
    cOcclusion.Process(cState);
    ASSERT_EQ(cState.m_pColor, cOcclusion.m_pAmbient);
    // The radius starts at 0, so the value checked below has to come from the program itself and
    // proves that the parameter reached it.
    float fRadius = 0.0f;
    ASSERT_TRUE(cOcclusion.AOProgram()->ScalarParameterValues(QStringLiteral("pRadius"), &fRadius, 1));
    EXPECT_FLOAT_EQ(fRadius, 20.0f);
    EXPECT_GE(PictureOf(*cOcclusion.m_pAmbient).at(32, 32)[0], 0.95f);
}

TEST(Exposurefx, PassesTheColourThroughWhenItsProgramsCannotBeBuilt)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    // The programs are built in the constructor, so the capture has to begin before the filter is
    // made.
    LogCapture cLog;
    detail::SetDataDirectory(QStringLiteral("/nonexistent"));
    Exposurefx cFilter;
    // The directory is a setting of the whole program; it is put back right after the constructor
    // so that later tests find their shaders again.
    detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
    cFilter.SetVisible(true);
    std::unique_ptr<Texture> pColor = TextureOf(FilledPicture(64, 64, 0.5f, 0.5f, 0.5f, 1.0f), Image::e16float);
    // Two frames are processed to show that the failure is logged once and not repeated per frame,
    // while the colour passes through both times.
    for (int i = 0; i < 2; ++i)
    {
        ViewPortState cState = StateOf(*pColor);
        cFilter.Process(cState);
        EXPECT_EQ(cState.m_pColor, pColor.get());
    }
    EXPECT_EQ(cLog.Text().count(QStringLiteral("tone-mapping programs could not be built")), 1) << cLog.Text().toStdString();
}

// The blur image filter: its registration and parameter block, the box radii, exact results
// against a plain reference for every pixel layout, tiled sources, threads, the refused
// layouts and the printed closeness to a true Gaussian.
#include "Softfocus/BlurRoutines.h"
#include "Softfocus/Softfocus.h"

#include "BlurReference.h"

#include "ClassDesc.h"
#include "ImageStore/ImageStore.h"
#include "Image.h"
#include "Kernel.h"
#include "Plugin.h"
#include "Texture.h"

#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

using namespace kalvex;
using softfocus::BoxRadii;
using softfocus::MakeBoxRadii;
using softfocus::test::ReferenceBlur;

namespace {

// Each call hands the caller a fresh image that owns no samples yet. It is created through the
// kernel from the base class, so these tests never name the concrete image's constructor.
std::unique_ptr<Image> NewImage()
{
    // The concrete image registers when its library is loaded: naming it keeps it linked.
    static const ClassDesc *s_pStore = ImageStore::StaticClass();
    (void)s_pStore;
    return std::unique_ptr<Image>(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
}

/// An untiled (or tiled) image of the layout holding the samples.
template <typename T>
std::unique_ptr<Image> ImageOf(const std::vector<T> &aSamples, int iWidth, int iHeight, unsigned iChannels,
                               enum Image::Format eFormat, bool bTiled = false)
{
    std::unique_ptr<Image> pImage = NewImage();
    // Create comes before setTile because it sets the size and layout the samples are copied into.
    // aSamples must hold iWidth * iHeight * iChannels values of the type eFormat stands for; only
    // its address is passed on, so a shorter vector would be read past its end.
    pImage->Create(unsigned(iWidth), unsigned(iHeight), iChannels, eFormat, bTiled, PixelDescriptor::eRGBA);
    pImage->setTile(0, 0, iWidth, iHeight, aSamples.data(), nullptr);
    return pImage;
}

// T must be the image's own sample type. The vector is sized in units of T, but getTile sees only
// its address, so reading a float image as uint8_t would give a buffer four times too small.
template <typename T>
std::vector<T> SamplesOf(Image &cImage)
{
    std::vector<T> aSamples(std::size_t(cImage.Width()) * cImage.Height() * cImage.ChannelCount());
    cImage.getTile(0, 0, int(cImage.Width()), int(cImage.Height()), aSamples.data(), nullptr);
    return aSamples;
}

// Runs the whole filter from plain samples to plain samples. An error fails the current test and
// gives an empty vector, so a comparison with a full reference fails as well instead of ending the
// program.
template <typename T>
std::vector<T> Blurred(const std::vector<T> &aSamples, int iWidth, int iHeight, unsigned iChannels,
                       enum Image::Format eFormat, float fRadius, bool bTiled = false)
{
    // A new filter for each call keeps runs independent, and it puts one "Creating" and one
    // "Deleting" line into the log, which the tiled source test counts on.
    Softfocus cFilter;
    // The 4 is the block's size in bytes, a single float. A block of another size leaves the
    // radius as it was, as the registration test shows.
    cFilter.setParameterBlock(&fRadius, 4);
    const std::unique_ptr<Image> pSource = ImageOf(aSamples, iWidth, iHeight, iChannels, eFormat, bTiled);
    const std::unique_ptr<Image> pDestination = NewImage();
    try
    {
        // The destination goes in without storage: the filter gives it the source's size and
        // layout, so SamplesOf can size its result from it.
        cFilter.ProcessFilter(pSource.get(), pDestination.get());
        return SamplesOf<T>(*pDestination);
    }
    catch (Error *pError)
    {
        ADD_FAILURE() << pError->Message().toStdString() << " in " << (pError->Function() ? pError->Function() : "");
        // The error is thrown by pointer, so its message and function are read first and it is not
        // touched after Discard.
        pError->Discard();
        return {};
    }
}

// Draws from 0 up to but not including fMaximum and truncates for integer types, so the maximum
// has to be one above the largest sample: 256 makes 0 to 255 equally likely. The fixed seed makes
// every run see the same image.
template <typename T>
std::vector<T> Random(std::size_t iCount, double fMaximum, unsigned iSeed)
{
    std::mt19937 cRandom(iSeed);
    std::uniform_real_distribution<double> cDistribution(0., fMaximum);
    std::vector<T> a(iCount);
    for (T &x : a)
        x = T(cDistribution(cRandom));
    return a;
}

// The integer rules are compared for exact equality, so their order of operations matters:
// multiply by the float reciprocal, then truncate. Dividing directly or rounding to nearest would
// change some results by one.
const auto s_fGray8 = [](double fSum, int iCount) { return uint8_t(float(fSum) * (1.0f / float(iCount))); };
const auto s_fGray16 = [](double fSum, int iCount) { return uint16_t(float(fSum) * (1.0f / float(iCount))); };
// 16.16 fixed point, where the reciprocal is truncated too. For 14 white samples the sum is 3570
// and the reciprocal 4681; their product shifted down gives 254, not 255. The product stays below
// 2^32, since the sum is at most 255 * iCount and the reciprocal at most 65536 / iCount.
const auto s_fFixed8 = [](double fSum, int iCount) {
    return uint8_t((uint32_t(fSum) * uint32_t((1.0f / float(iCount)) * 65536.0f)) >> 16);
};
const auto s_fFloat = [](double fSum, int iCount) { return float(fSum / iCount); };
const auto s_fHalf = [](double fSum, int iCount) { return half_(float(fSum / iCount)); };

// The tolerance is absolute for expected values up to 1 and relative above that, so samples near
// zero do not demand impossible precision. The size check comes first to keep the loop in bounds
// when Blurred returned nothing. A failed ASSERT leaves only this helper; the calling test goes
// on.
void ExpectCloseRelative(const std::vector<float> &aActual, const std::vector<float> &aExpected, double fRelative)
{
    ASSERT_EQ(aActual.size(), aExpected.size());
    for (std::size_t i = 0; i < aActual.size(); ++i)
        ASSERT_NEAR(aActual[i], aExpected[i], fRelative * std::max(1.0, std::fabs(double(aExpected[i])))) << i;
}

} // namespace

TEST(Softfocus, IsTheRegisteredImageFilter)
{
    // Capturing starts before the filter exists, because its creation line is part of the text
    // expected below.
    test::LogCapture cLog;
    const ClassDesc *pClass = Softfocus::StaticClass();
    EXPECT_EQ(pClass->Name(), "Softfocus");
    EXPECT_EQ(pClass->DisplayName(), "Soft Focus");
    EXPECT_EQ(pClass->Parent(0), ImageFilter::StaticClass());
    EXPECT_EQ(pClass->Version(), 1) << "the preferred image filter";
    EXPECT_EQ(pClass->FileVersion(), 0);
    {
        // Asking for the base class must yield a Softfocus, which proves that the kernel prefers
        // it. The enclosing scope destroys the node before the log is read, so the "Deleting" line
        // is in it.
        std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(ImageFilter::StaticClass()));
        auto *pFilter = dynamic_cast<Softfocus *>(pNode.get());
        ASSERT_NE(pFilter, nullptr);
        EXPECT_EQ(pFilter->getName(), "Gaussian Blur");
        EXPECT_EQ(int(pFilter->getType()), 1);
        EXPECT_EQ(int(pFilter->getLocationSupported()), 1);
        EXPECT_EQ(pFilter->getParameterBlockSize(), 4);
        EXPECT_EQ(pFilter->m_fRadiusAttribute.Value(), 1.f);
        float fRadius = 7.5f;
        pFilter->setParameterBlock(&fRadius, 4);
        // A block of 8 bytes must be ignored: the checks after it still find 7.5.
        double fWrong = 3.;
        pFilter->setParameterBlock(&fWrong, 8);
        EXPECT_EQ(pFilter->m_fRadiusAttribute.Value(), 7.5f);
        EXPECT_EQ(*static_cast<const float *>(pFilter->getParameterBlockPtr()), 7.5f);
        EXPECT_EQ(pFilter->m_fRadiusAttribute.Min(), 1.f);
        EXPECT_EQ(pFilter->m_fRadiusAttribute.Max(), 64.f);
        // The cast picks the texture overload, since a bare nullptr would fit the image overload
        // equally well.
        test::ExpectNotOverridden([&] { pFilter->ProcessFilter(static_cast<Texture *>(nullptr), nullptr); },
                                  "kalvex::ImageFilter::ProcessFilter", "Softfocus");
    }
    EXPECT_EQ(cLog.Text(), "Creating blur filter object\nDeleting blur filter object\n");

    const Plugin *pRecord = nullptr;
    for (uint32_t i = 0; i < Plugin::s_aPlugins.ItemCount(); ++i)
        if (Plugin::s_aPlugins.Item(i).m_sName == "Soft Focus")
            pRecord = &Plugin::s_aPlugins.Item(i);
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_sDescription, "Blur Image Filter");
    // Drops the filter's creation and deletion lines, so that only the plugin's own line is
    // compared.
    cLog.Clear();
    pRecord->m_pInitialize();
    EXPECT_EQ(cLog.Text(), "Softfocus: Plugin initialized\n");
}

TEST(Softfocus, BoxRadii)
{
    struct Case
    {
        float fRadius;
        int r[4];
        int iStart;
    };
    // In each row iStart is one below minus the widest radius, as with 64 and -65. At 0.8 the
    // first window has radius 0 and the second 1, so the widest is not always r[0].
    for (const Case &c : {Case{1.f, {1, 1, 0, 0}, -2}, Case{2.f, {2, 1, 1, 1}, -3}, Case{4.f, {4, 3, 2, 1}, -5},
                          Case{10.f, {10, 7, 5, 3}, -11}, Case{64.f, {64, 44, 31, 16}, -65},
                          Case{0.8f, {0, 1, 0, 0}, -2}})
    {
        SCOPED_TRACE(c.fRadius);
        // A line of 1000 puts the limit at 4004, far above these radii, so none of them is
        // lowered.
        const BoxRadii cRadii = MakeBoxRadii(c.fRadius, 1000);
        EXPECT_FALSE(cRadii.bCopy);
        EXPECT_EQ(std::vector<int>(cRadii.r, cRadii.r + 4), std::vector<int>(c.r, c.r + 4));
        EXPECT_EQ(cRadii.iStart, c.iStart);
    }
    EXPECT_EQ(MakeBoxRadii(0.8f, 10).iWidest, 1) << "the widest window bounds the interior";
    for (float fCopy : {0.7f, 0.f, -3.f, NAN, INFINITY})
        EXPECT_TRUE(MakeBoxRadii(fCopy, 10).bCopy) << fCopy;
    // Beyond 4 × the longer side + 4 every window covers the line: the radius is lowered.
    EXPECT_EQ(MakeBoxRadii(1e30f, 10).r[0], 44);
}

TEST(Softfocus, KnownResults)
{
    test::LogCapture cQuiet;
    // Radius 1 on one bright sample: 1/4, 1/2, 1/4 along each axis.
    std::vector<float> aDot(81, 0.f);
    // Radius 1 gives windows of 3, 3, 1 and 1 samples, 8 in all. The centre is counted 4 times and
    // each neighbour twice, hence 1/2 and 1/4 per axis, 0.25 in the middle and 0.0625 on the
    // diagonal. These are exact in binary, so the floats can be compared for equality.
    aDot[4 * 9 + 4] = 1.f;
    const std::vector<float> aSpread = Blurred(aDot, 9, 9, 1, Image::e32float, 1.f);
    EXPECT_EQ((std::vector<float>(aSpread.begin() + 4 * 9 + 3, aSpread.begin() + 4 * 9 + 6)),
              (std::vector<float>{0.125f, 0.25f, 0.125f}));
    EXPECT_EQ(aSpread[3 * 9 + 3], 0.0625f);
    EXPECT_EQ(aSpread[2 * 9 + 4], 0.f);

    // At a line's first sample radius 2 averages what lies inside: 3 + 2 + 2 + 2 samples.
    const std::vector<float> aLine{9.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
    // The bright sample lies in all four windows, so the sum is 36 over 9 samples. The column pass
    // over a height of 1 averages the sample with itself and changes nothing.
    EXPECT_FLOAT_EQ(Blurred(aLine, 8, 1, 1, Image::e32float, 2.f)[0], 4 * 9.f / 9.f);

    // The truncations of the integer layouts on a constant image.
    const std::vector<uint8_t> aWhite(40 * 40, 255);
    EXPECT_EQ(Blurred(aWhite, 40, 40, 1, Image::e8integer, 2.f)[20 * 40 + 20], 255);
    // Here the float product falls just short of the whole number and truncation takes one step in
    // each pass: 255, 254, 253. The sample at (20, 20) is far enough inside that no window is
    // clipped.
    EXPECT_EQ(Blurred(aWhite, 40, 40, 1, Image::e8integer, 16.f)[20 * 40 + 20], 253);
    const std::vector<uint8_t> aWhiteRGBA(20 * 20 * 4, 255);
    // Each window set has 5 + 3 + 3 + 3 = 14 samples, and the fixed point rule loses one step per
    // pass, even at a radius where the grey layout keeps 255.
    const std::vector<uint8_t> aRGBA = Blurred(aWhiteRGBA, 20, 20, 4, Image::e8integer, 2.f);
    EXPECT_EQ((std::vector<uint8_t>(aRGBA.begin() + (10 * 20 + 10) * 4, aRGBA.begin() + (10 * 20 + 11) * 4)),
              (std::vector<uint8_t>{253, 253, 253, 253}));
}

TEST(Softfocus, EveryLayoutMatchesThePlainReference)
{
    struct Size
    {
        int w, h;
    };
    const Size aSizes[] = {{1, 1}, {1, 300}, {257, 3}, {300, 200}};
    // 0.8 makes the second window the widest, 0.5 is a plain copy, 64 is wider than the short
    // sides, and 5000 is above the limit for every size here, at most 4 * 300 + 4 = 1204, so it is
    // lowered.
    const float aRadii[] = {0.8f, 1.f, 2.5f, 7.f, 64.f, 5000.f, 0.5f};
    unsigned iSeed = 1;
    test::LogCapture cQuiet;
    // Float layouts: the running sums round at every step, the reference sums each window
    // afresh in double; a few units in the last place apart after two passes.
    for (const Size &s : aSizes)
        for (float fRadius : aRadii)
        {
            SCOPED_TRACE(testing::Message() << s.w << " x " << s.h << ", radius " << fRadius);
            // The reference takes its radii from MakeBoxRadii, so this test judges the summing and
            // dividing only; the BoxRadii test pins the radii themselves. The longer side is used
            // for both axes.
            const BoxRadii cRadii = MakeBoxRadii(fRadius, std::max(s.w, s.h));
            const std::size_t n = std::size_t(s.w) * s.h;
            const auto aGray8 = Random<uint8_t>(n, 256., ++iSeed);
            EXPECT_EQ(Blurred(aGray8, s.w, s.h, 1, Image::e8integer, fRadius),
                      ReferenceBlur<1>(aGray8, s.w, s.h, cRadii, s_fGray8));
            const auto aRGBA8 = Random<uint8_t>(n * 4, 256., ++iSeed);
            EXPECT_EQ(Blurred(aRGBA8, s.w, s.h, 4, Image::e8integer, fRadius),
                      ReferenceBlur<4>(aRGBA8, s.w, s.h, cRadii, s_fFixed8));
            // At radius 10 the windows hold 21 + 15 + 11 + 7 = 54 samples, whose sum stays well
            // below 2^24, where float stops holding every whole number. The 8-bit layouts need no
            // such limit: 1200 samples of 255 make 306000.
            if (fRadius <= 10.f)
            {
                // Float sums of 16-bit samples stay exact for windows of up to 256 samples.
                const auto aGray16 = Random<uint16_t>(n, 65536., ++iSeed);
                EXPECT_EQ(Blurred(aGray16, s.w, s.h, 1, Image::e16integer, fRadius),
                          ReferenceBlur<1>(aGray16, s.w, s.h, cRadii, s_fGray16));
            }
            const auto aFloat = Random<float>(n, 1., ++iSeed);
            ExpectCloseRelative(Blurred(aFloat, s.w, s.h, 1, Image::e32float, fRadius),
                                ReferenceBlur<1>(aFloat, s.w, s.h, cRadii, s_fFloat), 1e-5);
            const auto aRGBAFloat = Random<float>(n * 4, 1., ++iSeed);
            ExpectCloseRelative(Blurred(aRGBAFloat, s.w, s.h, 4, Image::e32float, fRadius),
                                ReferenceBlur<4>(aRGBAFloat, s.w, s.h, cRadii, s_fFloat), 1e-5);
            // Half samples: the same rule, within the half's own precision.
            const auto aHalf = Random<half_>(n, 1., ++iSeed);
            const std::vector<half_> aHalfOut = Blurred(aHalf, s.w, s.h, 1, Image::e16float, fRadius);
            const std::vector<half_> aHalfRef = ReferenceBlur<1>(aHalf, s.w, s.h, cRadii, s_fHalf);
            // Neighbouring halves just below 1 are about 0.0005 apart, so the tolerance allows
            // roughly two steps.
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_NEAR(float(aHalfOut[i]), float(aHalfRef[i]), 1e-3f) << i;
        }
}

TEST(Softfocus, TiledSourcesAndThreadCountsGiveTheSameBytes)
{
    const auto aSamples = Random<uint8_t>(300 * 300 * 4, 256., 7);
    test::LogCapture cLog;
    const auto aUntiled = Blurred(aSamples, 300, 300, 4, Image::e8integer, 12.f);
    EXPECT_FALSE(cLog.Text().contains("making non tiled source"));
    // Clears the untiled run's lines, so that the exact text below belongs to the tiled run alone.
    cLog.Clear();
    EXPECT_EQ(Blurred(aSamples, 300, 300, 4, Image::e8integer, 12.f, true), aUntiled);
    EXPECT_EQ(cLog.Text(), "Creating blur filter object\n"
                           "Softfocus::ProcessFilter - Blurring Image (300, 300), radius = 12\n"
                           "BlurImage -- making non tiled source\n"
                           "Softfocus::Using fixed point threaded blur\n"
                           "Deleting blur filter object\n");
    // The thread count outlives this test, so it is saved here and put back at the end. The loop
    // uses EXPECT rather than ASSERT so that a mismatch cannot skip the restoring.
    const int iThreads = omp_get_max_threads();
    for (int i : {1, 2})
    {
        omp_set_num_threads(i);
        EXPECT_EQ(Blurred(aSamples, 300, 300, 4, Image::e8integer, 12.f), aUntiled) << i << " threads";
    }
    omp_set_num_threads(iThreads);
}

TEST(Softfocus, EmptyAndRefusedSources)
{
    test::LogCapture cLog;
    Softfocus cFilter;
    const std::unique_ptr<Image> pEmpty = NewImage();
    const std::unique_ptr<Image> pUntouched = NewImage();
    // Removes the filter's creation line. No parameter block is set in this test, so the radius in
    // the log is the default 1.
    cLog.Clear();
    cFilter.ProcessFilter(pEmpty.get(), pUntouched.get());
    EXPECT_EQ(cLog.Text(), "Softfocus::ProcessFilter - Blurring Image (0, 0), radius = 1\n");
    EXPECT_FALSE(pUntouched->isAllocated());

    struct Case
    {
        unsigned iChannels;
        enum Image::Format eFormat;
        const char *pMessage;
    };
    // One and four channels are refused only for their sample type, three channels for the count
    // alone, hence the two wordings. 16-bit integers are accepted with one channel but not with
    // four.
    for (const Case &c : {Case{4, Image::e16integer, "BlurImage: Unsupported channel count & dataType 4\n"},
                          Case{3, Image::e8integer, "BlurImage: Unsupported channel count 3\n"},
                          Case{1, Image::e32integer, "BlurImage: Unsupported channel count & dataType 1\n"}})
    {
        SCOPED_TRACE(c.pMessage);
        const std::unique_ptr<Image> pSource = NewImage();
        pSource->Create(4, 4, c.iChannels, c.eFormat, false, PixelDescriptor::eRGBA);
        const std::unique_ptr<Image> pDestination = NewImage();
        test::ExpectError([&] { cFilter.ProcessFilter(pSource.get(), pDestination.get()); }, c.pMessage,
                          "Softfocus::ProcessFilter");
        // A refused blur still leaves a destination with the source's layout, so an allocated
        // destination does not mean that the blur succeeded.
        EXPECT_EQ(pDestination->ChannelCount(), c.iChannels) << "the destination is made first";
        EXPECT_EQ(int(pDestination->Format()), int(c.eFormat));
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Left out under the address and thread sanitizers, whose allocators by default end the process on
// such a request instead of reporting failure.
TEST(Softfocus, AnIntermediateTooLargeRaisesTheOutOfMemoryError)
{
    // A terabyte of intermediate: refused before anything is read or written.
    uint8_t iSample = 0;
    // 2^20 * 2^20 is 2^40 bytes. In 32-bit arithmetic the product would wrap to 0 and the
    // allocation would succeed, so this also checks that the size is computed wide enough. The
    // single sample stands for both images, which works only because the error comes first.
    test::ExpectOutOfMemory(
        [&] { softfocus::BlurGray8(&iSample, &iSample, 1 << 20, 1 << 20, MakeBoxRadii(2.f, 1 << 20)); });
}
#endif

// How close the stepped kernel comes to a true Gaussian of its own spread: printed, not checked.
TEST(Softfocus, PrintsItsClosenessToATrueGaussian)
{
    const int iSide = 257;
    test::LogCapture cQuiet;
    std::vector<float> aImage(std::size_t(iSide) * iSide, 0.f);
    std::mt19937 cRandom(3);
    for (float &x : aImage)
        x = float(cRandom() % 256) / 255.f;
    for (float fRadius : {2.f, 4.f, 10.f, 16.f, 32.f, 64.f})
    {
        const BoxRadii cRadii = MakeBoxRadii(fRadius, iSide);
        // The kernel's spread: weights are the number of windows that reach each distance.
        double fWeights = 0., fMoment = 0.;
        // The loop is bounded by r[0], so r[0] must be the widest window; that would not hold at
        // radius 0.8. For radius 2 the weights add up to 14 and the moments to 10 + 2 + 2 + 2 =
        // 16, a sigma of about 1.07.
        for (int d = -cRadii.r[0]; d <= cRadii.r[0]; ++d)
            for (int b = 0; b < 4; ++b)
                if (std::abs(d) <= cRadii.r[b])
                    fWeights += 1., fMoment += double(d) * d;
        const double fSigma = std::sqrt(fMoment / fWeights);
        // At four sigma the Gaussian has fallen to about 0.0003 of its peak, so cutting it there
        // hardly affects the comparison.
        const int iReach = int(std::ceil(4. * fSigma));
        std::vector<double> aKernel(std::size_t(2 * iReach + 1));
        for (int d = -iReach; d <= iReach; ++d)
            aKernel[std::size_t(d + iReach)] = std::exp(-0.5 * d * d / (fSigma * fSigma));
        // Separable convolution, normalised by the weights inside the image like the blur.
        const auto Convolve = [&](const std::vector<double> &aIn, bool bRows) {
            std::vector<double> aOut(aIn.size());
            for (int y = 0; y < iSide; ++y)
                for (int x = 0; x < iSide; ++x)
                {
                    double fSum = 0., fWeight = 0.;
                    for (int d = -iReach; d <= iReach; ++d)
                    {
                        const int u = bRows ? x + d : y + d;
                        if (u < 0 || u >= iSide)
                            continue;
                        const double w = aKernel[std::size_t(d + iReach)];
                        fSum += w * aIn[std::size_t(bRows ? y * iSide + u : u * iSide + x)];
                        fWeight += w;
                    }
                    // fWeight cannot be zero, because d = 0 is always inside the image and adds a
                    // weight of 1.
                    aOut[std::size_t(y * iSide + x)] = fSum / fWeight;
                }
            return aOut;
        };
        // The Gaussian is computed in double throughout, so its own rounding does not show in the
        // measured difference.
        const std::vector<double> aGauss = Convolve(Convolve(std::vector<double>(aImage.begin(), aImage.end()), true), false);
        const std::vector<float> aBlur = Blurred(aImage, iSide, iSide, 1, Image::e32float, fRadius);
        double fSquares = 0., fLargest = 0.;
        for (std::size_t i = 0; i < aBlur.size(); ++i)
        {
            const double e = std::fabs(double(aBlur[i]) - aGauss[i]);
            fSquares += e * e;
            fLargest = std::max(fLargest, e);
        }
        // The samples lie in 0 to 1, so the peak is 1 and the ratio is one over the mean squared
        // error: a root mean square error of 0.01 gives 40 dB.
        const double fPsnr = 10. * std::log10(1. / (fSquares / double(aBlur.size())));
        std::printf("radius %4.0f  sigma %6.2f  PSNR %6.1f dB  largest error %.4f\n", double(fRadius), fSigma, fPsnr,
                    fLargest);
    }
}

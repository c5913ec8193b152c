/*
 * Builds convolution kernels from sharpness, radius and sigma or from given weights, and checks
 * the float weights, their 16-bit fixed-point copy and the reported parameters. ValuesOf and
 * FixedPointOf copy the n × n weights into vectors, so that whole kernels can be compared, also
 * with their state before a change. A fixed-point value is the weight × 2048 with the fraction cut
 * off, and the copy exists only if every weight fits. Unusable parameters are expected to raise a
 * general error and leave the kernel as it was.
 */
#include "ConvolutionKernel.h"
#include "Error.h"

#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using kalvex::ConvolutionKernel;

namespace {

std::vector<float> ValuesOf(const ConvolutionKernel &cKernel)
{
    return std::vector<float>(cKernel.Values(), cKernel.Values() + cKernel.Size() * cKernel.Size());
}

// A kernel without a fixed-point copy gives an empty vector, as does one of size 0; only the
// pointer itself tells them apart.
std::vector<int16_t> FixedPointOf(const ConvolutionKernel &cKernel)
{
    const int16_t *pFixed = cKernel.FixedPointValues();
    return pFixed ? std::vector<int16_t>(pFixed, pFixed + cKernel.Size() * cKernel.Size()) : std::vector<int16_t>();
}

} // namespace

TEST(ConvolutionKernel, SharpeningKernelFromParameters)
{
    // Radius 1.5 → n = 2 × 1 + 1 = 3; Gaussian of deviation 1.5 × 1/3 = 0.5: e^−2 at the edges,
    // e^−4 at the corners, scaled to sum to −0.5, then 1.5 added at the centre.
    const ConvolutionKernel cKernel(0.5f, 1.5f, 1.0f / 3.0f);
    ASSERT_EQ(cKernel.Size(), 3);
    EXPECT_TRUE(cKernel.IsComputed());
    const std::vector<float> aValues = ValuesOf(cKernel);
    // The unscaled sum is 1 + 4 × (e^−2 + e^−4) ≈ 1.6146, so the centre becomes 1.5 − 0.5 / 1.6146
    // ≈ 1.190327. Index 4 is the centre of the nine weights, which are stored row by row.
    EXPECT_NEAR(aValues[4], 1.190327f, 1e-6f);
    for (int i : {1, 3, 5, 7})
        EXPECT_NEAR(aValues[size_t(i)], -0.0419098f, 1e-7f) << i;
    for (int i : {0, 2, 6, 8})
        EXPECT_NEAR(aValues[size_t(i)], -0.00567187f, 1e-8f) << i;
    float fSum = 0.0f;
    for (float fValue : aValues)
        fSum += fValue;
    EXPECT_NEAR(fSum, 1.0f, 1e-6f);
    // 1.190327 × 2048 = 2437.8 becomes 2437 and −0.0419098 × 2048 = −85.8 becomes −85. Because
    // each weight is cut off by itself, the fixed-point sum is 2053 and not exactly 2048.
    EXPECT_EQ(FixedPointOf(cKernel), (std::vector<int16_t>{-11, -85, -11, -85, 2437, -85, -11, -85, -11}));
}

TEST(ConvolutionKernel, ParameterLimitsAndIdentity)
{
    ConvolutionKernel cKernel(0.5f, -1.0f, 0.0f);
    // A negative radius is raised to 0 and a sigma of 0 to a small positive value, without an
    // error. The setters below apply the same limits.
    EXPECT_EQ(cKernel.Radius(), 0.0f);
    EXPECT_EQ(cKernel.Sigma(), 0.00001f);
    EXPECT_EQ(ValuesOf(cKernel), std::vector<float>{1.0f}); // radius 0: the 1 × 1 identity

    // Sharpness 0 keeps the size of the radius but gives the identity.
    cKernel.SetRadius(2.7f);
    cKernel.SetSharpness(0.0f);
    // The radius is cut to a whole number first: 2.7 → n = 2 × 2 + 1 = 5, so index 12 is the
    // centre of the 25 weights.
    ASSERT_EQ(cKernel.Size(), 5);
    std::vector<float> aIdentity(25, 0.0f);
    aIdentity[12] = 1.0f;
    EXPECT_EQ(ValuesOf(cKernel), aIdentity);
    EXPECT_EQ(FixedPointOf(cKernel)[12], 2048);

    cKernel.SetRadius(-3.0f);
    cKernel.SetSigma(-1.0f);
    EXPECT_EQ(cKernel.Radius(), 0.0f);
    EXPECT_EQ(cKernel.Sigma(), 0.00001f);
    EXPECT_EQ(cKernel.Size(), 1);

    // Each setter rebuilds: back to the sharpening kernel of the first test.
    cKernel.SetSharpness(0.5f);
    cKernel.SetRadius(1.5f);
    cKernel.SetSigma(1.0f / 3.0f);
    EXPECT_EQ(cKernel.Size(), 3);
    EXPECT_EQ(FixedPointOf(cKernel)[4], 2437);
    EXPECT_TRUE(cKernel.IsComputed());
}

TEST(ConvolutionKernel, GivenWeightsAreCopiedWithDefaultParameters)
{
    float aWeights[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    ConvolutionKernel cKernel(aWeights, 2);
    aWeights[0] = 9.0f; // the kernel holds its own copy
    EXPECT_EQ(ValuesOf(cKernel), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_FALSE(cKernel.IsComputed());
    // Kernels with given weights still report parameters, but these are the defaults and do not
    // describe the weights. IsComputed() is what tells the two kinds apart.
    EXPECT_EQ(cKernel.Sharpness(), 0.5f);
    EXPECT_EQ(cKernel.Radius(), 1.5f);
    EXPECT_EQ(cKernel.Sigma(), 1.0f / 3.0f);
    EXPECT_EQ(FixedPointOf(cKernel), (std::vector<int16_t>{2048, 4096, 6144, 8192}));

    // A copy owns separate blocks with the same content.
    const ConvolutionKernel cCopy(cKernel);
    EXPECT_NE(cCopy.Values(), cKernel.Values());
    EXPECT_NE(cCopy.FixedPointValues(), cKernel.FixedPointValues());
    EXPECT_EQ(ValuesOf(cCopy), ValuesOf(cKernel));
    EXPECT_EQ(FixedPointOf(cCopy), FixedPointOf(cKernel));
    EXPECT_FALSE(cCopy.IsComputed());

    // New weights replace the old ones and bring back the default parameters.
    ConvolutionKernel cComputed(0.8f, 2.0f, 0.5f);
    const float aThree[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    // The kernel was built with 0.8, 2.0 and 0.5, none of them a default, so the checks below can
    // see the reset.
    cComputed.SetValues(aThree, 3);
    EXPECT_EQ(cComputed.Size(), 3);
    EXPECT_EQ(ValuesOf(cComputed), std::vector<float>(aThree, aThree + 9));
    EXPECT_FALSE(cComputed.IsComputed());
    EXPECT_EQ(cComputed.Sharpness(), 0.5f);
    EXPECT_EQ(cComputed.Radius(), 1.5f);
}

TEST(ConvolutionKernel, CopyValuesNeedsADestination)
{
    const ConvolutionKernel cKernel(0.5f, 1.5f, 1.0f / 3.0f);
    const std::vector<float> aBefore = ValuesOf(cKernel);
    cKernel.CopyValues(nullptr);
    EXPECT_EQ(ValuesOf(cKernel), aBefore);
    // One element more than the 3 × 3 kernel needs: the −7 at the end must survive, which shows
    // that exactly nine values are written.
    std::vector<float> aCopy(10, -7.0f);
    cKernel.CopyValues(aCopy.data());
    EXPECT_EQ(std::vector<float>(aCopy.begin(), aCopy.begin() + 9), aBefore);
    EXPECT_EQ(aCopy[9], -7.0f);
}

TEST(ConvolutionKernel, FixedPointTruncatesWithinTheSixteenBitRange)
{
    struct Case
    {
        float fWeight;
        int iFixed;
    };
    // Lowering the bit pattern of a positive float by 1 gives the next smaller float. Two steps
    // below 32767 / 2048 the product is about 32766.996, which is accepted and cut to 32766; one
    // step below is already refused.
    const float fBelowBound = std::bit_cast<float>(std::bit_cast<uint32_t>(32767.0f / 2048.0f) - 2);
    const Case aCases[] = {
        {1.0f, 2048}, {-0.5f, -1024}, {0.1f, 204}, {0.0004f, 0}, {-0.0004f, 0}, {15.999f, 32765}, {fBelowBound, 32766},
    };
    for (const Case &cCase : aCases)
    {
        const ConvolutionKernel cKernel(&cCase.fWeight, 1);
        EXPECT_EQ(FixedPointOf(cKernel), std::vector<int16_t>{int16_t(cCase.iFixed)}) << cCase.fWeight;
    }

    // One weight out of range (the bound itself included) leaves no fixed-point copy at all.
    const float fBound = std::bit_cast<float>(std::bit_cast<uint32_t>(32767.0f / 2048.0f) - 1);
    // The range is symmetric: −15.99951171875 × 2048 = −32767 would fit an int16_t, yet it is
    // refused like its positive counterpart.
    for (float fBad : {fBound, -fBound, 15.99951171875f, -15.99951171875f, 100.0f,
                       std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()})
    {
        const float aWeights[4] = {0.25f, 0.25f, fBad, 0.25f};
        const ConvolutionKernel cKernel(aWeights, 2);
        EXPECT_EQ(cKernel.FixedPointValues(), nullptr) << fBad;
        // Compared as bits because a NaN is not equal to itself.
        EXPECT_EQ(std::bit_cast<uint32_t>(cKernel.Values()[2]), std::bit_cast<uint32_t>(fBad)) << "the float weights stay";
    }

    // n = 0 passes the test and gets an empty block.
    const ConvolutionKernel cEmpty(nullptr, 0);
    // A null pointer means that a weight was out of range, and an empty kernel has no weight that
    // could be.
    EXPECT_NE(cEmpty.FixedPointValues(), nullptr);
}

TEST(ConvolutionKernel, LogsParametersThenOneRowPerLine)
{
    const float aWeights[4] = {1.0f, -0.5f, 0.25f, 2.0f};
    const ConvolutionKernel cKernel(aWeights, 2);
    kalvex::test::LogCapture cLog;
    cKernel.Log();
    EXPECT_EQ(cLog.Text().toStdString(),
              "ConvolutionKernel: Sharpness = 0.5, radius = 1.5, sigma = 0.333333, Size = 2x2\n"
              "1 -0.5\n"
              "0.25 2\n");
}

TEST(ConvolutionKernel, UnusableRadiusOrSigmaIsRefusedAndTheKernelKept)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInfinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char *m_pName;
        float m_fRadius;
        float m_fSigma;
    };
    // Each would overflow the size computation or fill the weights with NaN.
    const Case aCases[] = {{"NaN radius", fNaN, 0.5f},          {"infinite radius", fInfinity, 0.5f},
                           {"huge radius", 1.0e9f, 0.5f},       {"NaN sigma", 1.5f, fNaN},
                           {"infinite sigma", 1.5f, fInfinity}, {"radius x sigma overflows", 1.5f, 3.0e38f}};
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        ConvolutionKernel cKernel(0.5f, 1.5f, 1.0f / 3.0f);
        const std::vector<float> aBefore = ValuesOf(cKernel);
        EXPECT_TRUE(kalvex::test::RaisedGeneralError([&] {
            // A radius of 1.5 marks the cases that test sigma. A NaN radius compares unequal to
            // 1.5 and so goes to SetRadius as intended.
            if (cCase.m_fRadius != 1.5f)
                cKernel.SetRadius(cCase.m_fRadius);
            else
                cKernel.SetSigma(cCase.m_fSigma);
        }));
        // After a refusal neither the parameters nor the weights may have changed, so a caller
        // that catches the error can go on using the kernel.
        EXPECT_EQ(cKernel.Radius(), 1.5f);
        EXPECT_EQ(cKernel.Sigma(), 1.0f / 3.0f);
        EXPECT_EQ(ValuesOf(cKernel), aBefore);
        // The constructor has to refuse the same values, in which case no kernel comes into being.
        EXPECT_TRUE(kalvex::test::RaisedGeneralError([&] { ConvolutionKernel cBuilt(0.5f, cCase.m_fRadius, cCase.m_fSigma); }));
    }
}

/*
 * Fixes the arithmetic, packing and conversions of a colour of four floats, mostly by exact
 * comparison, since the expected values are built from the same float operations. The main theme
 * is alpha: some operations treat it as a fourth channel, while in-place scaling, the QColor
 * conversions and the luminance leave it out or replace it.
 */
#include "Color.h"

#include <gtest/gtest.h>

using namespace kalvex;

TEST(Color, DefaultIsOpaqueWhite)
{
    const Color cDefault;
    EXPECT_EQ(cDefault, Color(1.0f, 1.0f, 1.0f, 1.0f));
    // A single argument sets red only; the other three channels keep their default of 1.
    EXPECT_EQ(Color(0.5f), Color(0.5f, 1.0f, 1.0f, 1.0f));
}

TEST(Color, PacksTruncatedChannelsRedLowAlphaHigh)
{
    struct Case
    {
        Color cColor;
        unsigned int iPacked;
    };
    // A negative channel reaches beyond its own byte: −127.5 truncates towards zero to −127, which
    // wraps to 0xFFFFFF81, so the three upper bytes all read 0xFF.
    const Case aCases[] = {
        {Color(1.0f, 0.5f, 0.0f, 1.0f), 0xFF007FFFu},  // 255·0.5 = 127.5 truncates to 0x7F
        {Color(0.0f, 0.0f, 0.0f, 0.0f), 0u},
        {Color(0.999f, 0.0f, 0.0f, 0.0f), 254u},       // 254.7 truncates, no rounding
        // Not clamped, and added rather than or-ed: 2·255 = 510 carries into green.
        {Color(2.0f, 0.0f, 0.0f, 0.0f), 510u},
        {Color(-0.5f, 0.0f, 0.0f, 0.0f), unsigned(-127)},
    };
    for (const Case &cCase : aCases)
        EXPECT_EQ(static_cast<unsigned int>(cCase.cColor), cCase.iPacked) << std::hex << cCase.iPacked;
}

TEST(Color, QColorConversionsAreAlwaysOpaque)
{
    // QColor keeps 16 bits per channel, so values come back within 1/65535.
    const float fQuantum = 1.0f / 65535.0f;
    QColor cHalfTransparent;
    cHalfTransparent.setRgbF(0.25f, 0.5f, 0.75f, 0.5f);
    // The source alpha of 0.5 is dropped on purpose here; the test expects 1 back, exactly, as no
    // rounding is involved.
    const Color cFrom(cHalfTransparent);
    EXPECT_NEAR(cFrom.r, 0.25f, fQuantum);
    EXPECT_NEAR(cFrom.g, 0.5f, fQuantum);
    EXPECT_NEAR(cFrom.b, 0.75f, fQuantum);
    EXPECT_EQ(cFrom.a, 1.0f);

    const QColor cTo = Color(0.25f, 0.5f, 0.75f, 0.1f);
    EXPECT_TRUE(cTo.isValid());
    EXPECT_NEAR(cTo.redF(), 0.25f, fQuantum);
    EXPECT_NEAR(cTo.greenF(), 0.5f, fQuantum);
    EXPECT_NEAR(cTo.blueF(), 0.75f, fQuantum);
    EXPECT_EQ(cTo.alphaF(), 1.0f);
    // Exact equality holds because 0 and 1 are the ends of QColor's channel range; the alpha of 0
    // given here still ends up opaque.
    EXPECT_EQ(Color(0.0f, 0.0f, 1.0f, 0.0f).ToQColor(), QColor(Qt::blue));
    EXPECT_EQ(Color(QColor(Qt::red)), Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST(Color, InPlaceScalingKeepsAlphaWhileTheProductScalesIt)
{
    Color cColor(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(cColor * 2.0f, Color(1.0f, 1.0f, 1.0f, 1.0f));
    // Alpha stays 0.5 here but became 1 in the product above, so c *= f cannot stand in for c = c
    // * f.
    cColor *= 2.0f;
    EXPECT_EQ(cColor, Color(1.0f, 1.0f, 1.0f, 0.5f));
    // Division multiplies by the reciprocal, on all four channels.
    const float fReciprocal = 1.0f / 3.0f;
    // The rounding differs from a true division: 10·(1/3) gives about 3.3333335 in float, 10/3
    // about 3.3333333.
    EXPECT_EQ(Color(10.0f, 10.0f, 10.0f, 10.0f) / 3.0f,
              Color(10.0f * fReciprocal, 10.0f * fReciprocal, 10.0f * fReciprocal, 10.0f * fReciprocal));
}

TEST(Color, ChannelArithmeticCoversAllFourChannels)
{
    const Color cA(0.1f, 0.2f, 0.3f, 0.4f), cB(0.5f, 0.5f, 2.0f, 0.5f);
    EXPECT_EQ(cA * cB, Color(0.1f * 0.5f, 0.2f * 0.5f, 0.3f * 2.0f, 0.4f * 0.5f));
    EXPECT_EQ(cA + cB, Color(0.1f + 0.5f, 0.2f + 0.5f, 0.3f + 2.0f, 0.4f + 0.5f));
    EXPECT_EQ(cB - cA, Color(0.5f - 0.1f, 0.5f - 0.2f, 2.0f - 0.3f, 0.5f - 0.4f));
    Color cC = cA;
    // Unlike in-place scaling by a number, in-place multiplication by a colour includes alpha:
    // 0.4·0.5 = 0.2.
    cC *= cB;
    EXPECT_EQ(cC, cA * cB);
    cC = cA;
    cC += cB;
    EXPECT_EQ(cC, cA + cB);
    EXPECT_EQ(cA[3u], 0.4f);
    EXPECT_EQ(static_cast<const float *>(cA)[2], 0.3f);
    EXPECT_NE(cA, Color(0.1f, 0.2f, 0.3f, 0.41f));
}

TEST(Color, MixWeighsThisByTheFactor)
{
    const Color cThis(1.0f, 0.0f, 0.0f, 1.0f), cOther(0.0f, 1.0f, 0.0f, 0.0f);
    // The result is this·f + other·(1 − f): red 1·0.25 + 0·0.75 = 0.25 and green 0·0.25 + 1·0.75 =
    // 0.75. A factor of 1 therefore returns this colour, not the other.
    const Color cMixed = cThis.Mix(cOther, 0.25f);
    EXPECT_FLOAT_EQ(cMixed.r, 0.25f);
    EXPECT_FLOAT_EQ(cMixed.g, 0.75f);
    EXPECT_FLOAT_EQ(cMixed.b, 0.0f);
    EXPECT_FLOAT_EQ(cMixed.a, 0.25f);
    EXPECT_EQ(cThis.Mix(cOther, 1.0f), cThis);
    EXPECT_EQ(cThis.Mix(cOther, 0.0f), cOther);
}

TEST(Color, LuminanceIgnoresAlpha)
{
    EXPECT_FLOAT_EQ(Color(1.0f, 0.0f, 0.0f, 0.0f).Luminance(), 0.299f);
    EXPECT_FLOAT_EQ(Color(0.0f, 1.0f, 0.0f, 1.0f).Luminance(), 0.587f);
    EXPECT_FLOAT_EQ(Color(0.0f, 0.0f, 1.0f, 0.5f).Luminance(), 0.114f);
    EXPECT_NEAR(Color(1.0f, 1.0f, 1.0f, 0.0f).Luminance(), 1.0f, 1e-6f);
}

TEST(Color, NamedColoursAreOpaqueAndReadAsFourFloats)
{
    struct Case
    {
        // A reference, so that the floats read through the pointer are those of the shared
        // constant itself and not of a copy.
        const Color &cColor;
        float r, g, b;
    };
    const Case aCases[] = {{Color::black, 0.0f, 0.0f, 0.0f}, {Color::gray, 0.5f, 0.5f, 0.5f}, {Color::red, 1.0f, 0.0f, 0.0f},
                           {Color::green, 0.0f, 1.0f, 0.0f}, {Color::blue, 0.0f, 0.0f, 1.0f},  {Color::white, 1.0f, 1.0f, 1.0f}};
    for (const Case &c : aCases)
    {
        // As OpenGL reads a colour or light parameter: four floats from the pointer.
        const float *p = c.cColor;
        EXPECT_EQ(p[0], c.r);
        EXPECT_EQ(p[1], c.g);
        EXPECT_EQ(p[2], c.b);
        EXPECT_EQ(p[3], 1.0f);
    }
}

// What the paint buffer takes at a stroke start, without a display: the blend mode from the
// brush configuration, the effect parameters and the side of the buffer tiles.
#include "Stratasheet/PaintBufferChoices.h"

#include "Color.h"

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::PaintBufferChoices;

// Compares three pure choice functions with expected values held in tables, so no graphics context
// is needed. One maps a configuration id, name and dodge mode to a blend mode, one fills sixteen
// floats for the brush effect, and one turns memory figures into a tile side. The tests share no
// state, and a failing row prints its inputs or its label.
TEST(PaintBufferChoices, BlendModeFollowsTheConfiguration)
{
    // The dodge mode counts up from the first mode of its group: Dodge starts at 1001, so mode 3
    // gives 1004, and Burn starts at 1005, so mode 2 gives 1007. The last two rows show that id
    // and name must both match, otherwise the result is 0.
    const struct
    {
        unsigned iID;
        const char *pName;
        int iDodgeMode;
        int iExpected;
    } aCases[] = {
        {4, "Eraser", 0, 1000}, {8, "Dodge", 0, 1001}, {8, "Dodge", 3, 1004}, {8, "Burn", 0, 1005},
        {8, "Burn", 2, 1007},   {8, "Contrast", 1, 1009}, {8, "Sponge", 0, 1010}, {8, "Hue", 0, 1011},
        {8, "Hue Shift", 0, 1012}, {8, "Invert", 0, 1013}, {8, "Smudge", 0, 0}, {0, "Dodge", 0, 0},
    };
    for (const auto &c : aCases)
        EXPECT_EQ(BlendMode(c.iID, QString::fromLatin1(c.pName), c.iDodgeMode), c.iExpected) << c.iID << c.pName;
}

TEST(PaintBufferChoices, EffectParametersFromTheBrush)
{
    float a[16];
    EffectParameters(0.4f, 3.0f, 25.0f, Color(0.0f, 1.0f, 0.0f, 0.6f), 0, a);
    EXPECT_FLOAT_EQ(a[0], 0.4f);
    EXPECT_NEAR(a[1], 120.0f * 359.999f / 360.0f, 1e-3f);
    EXPECT_EQ(a[1], a[4]);
    EXPECT_FLOAT_EQ(a[2], 4.0f);
    EXPECT_EQ(a[2], a[8]);
    EXPECT_FLOAT_EQ(a[3], 25.0f);
    EXPECT_EQ(a[3], a[12]);
    EXPECT_EQ(a[5], 0.0f);
    EXPECT_FLOAT_EQ(a[15], 0.6f);
    for (int i : {6, 7, 9, 10, 11, 13, 14})
        EXPECT_EQ(a[i], 0.0f) << i;

    // The contrast factor: limited, negated by modifier 2, below zero 1 - 0.1 |c|.
    const struct
    {
        float fContrast;
        int iModifier;
        float fFactor;
    } aContrasts[] = {{-20.0f, 0, 0.0f}, {3.0f, 0, 4.0f}, {3.0f, 2, 0.7f}, {0.0f, 1, 1.0f}, {15.0f, 0, 11.0f}};
    for (const auto &c : aContrasts)
    {
        EffectParameters(0.0f, c.fContrast, 0.0f, Color(1.0f, 0.0f, 0.0f, 1.0f), c.iModifier, a);
        EXPECT_FLOAT_EQ(a[2], c.fFactor) << c.fContrast << " modifier " << c.iModifier;
        EXPECT_EQ(a[5], c.iModifier != 0 ? 1.0f : 0.0f);
    }
    // The array still holds the result of the last loop pass, which was called with pure red, so
    // its hue must be 0.
    EXPECT_EQ(a[1], 0.0f) << "red";
    EffectParameters(0.0f, 0.0f, 0.0f, Color(0.5f, 0.5f, 0.5f, 1.0f), 0, a);
    EXPECT_FLOAT_EQ(a[1], -359.999f) << "a grey has no hue";
}

TEST(PaintBufferChoices, BufferSizeFromTheFreeGraphicsMemory)
{
    constexpr long long s_iMiB = 1024 * 1024;
    // The expected side is the largest power of two from 32 to 4096 whose square fits the share.
    // With 64 MiB free, 0.8 allows 51.2 MiB: 2048 x 2048 x 4 bytes is 16 MiB and fits, 4096 would
    // need 64 MiB.
    const struct
    {
        const char *pWhat;
        long long iTotal, iUsed, iOwn;
        unsigned iTiles, iBytesPerPixel;
        float fShare;
        unsigned iExpected;
    } aCases[] = {
        {"estimate at 32 already reaches the share", 65536, 0, 0, 1, 16, 0.8f, 32},
        {"doubled while below the share", 64 * s_iMiB, 0, 0, 1, 4, 0.8f, 2048},
        {"a smaller share", 64 * s_iMiB, 0, 0, 1, 4, 0.2f, 1024},
        {"the buffer's own memory is free for it", 64 * s_iMiB, 40 * s_iMiB, 40 * s_iMiB, 1, 4, 0.8f, 2048},
        {"others' use is not", 64 * s_iMiB, 48 * s_iMiB, 0, 1, 4, 0.8f, 1024},
        {"more used than there is", 64 * s_iMiB, 128 * s_iMiB, 0, 1, 4, 0.8f, 32},
        {"no tiles on the card", 64 * s_iMiB, 0, 0, 0, 4, 0.8f, 4096},
        {"plenty of memory", 64 * 1024 * s_iMiB, 0, 0, 1, 4, 0.8f, 4096},
        {"memory not known", 0, 10, 0, 1, 4, 0.8f, 32},
    };
    for (const auto &c : aCases)
        EXPECT_EQ(BufferSize(c.iTotal, c.iUsed, c.iOwn, c.iTiles, c.iBytesPerPixel, c.fShare), c.iExpected) << c.pWhat;

    const unsigned aBytes[] = {4, 8, 16, 8, 16, 4};
    for (int iFormat = 0; iFormat < 6; ++iFormat)
        EXPECT_EQ(BytesPerPixel(iFormat), aBytes[iFormat]) << iFormat;
}

// The classic chooser's colour value: defaults, axes and channels, the strip colours and the
// HSV/RGB conversions against the colorsys reference table.
#include "gui/brushes/colour/Colour.h"

#include "ColourModelTable.h"

#include <gtest/gtest.h>

namespace {

// Holds one triple in the order of the model at hand, r, g, b or h, s, v, so the same case tables
// can describe both sides of a conversion.
struct ColourDoubles
{
    double a, b, c;
};

// The tolerance is absolute and applies to hue in degrees as well as to fractions; 0 demands exact
// equality.
void ExpectColourTriple(double a, double b, double c, ColourDoubles e, double dTolerance = 1e-12)
{
    EXPECT_NEAR(a, e.a, dTolerance);
    EXPECT_NEAR(b, e.b, dTolerance);
    EXPECT_NEAR(c, e.c, dTolerance);
}

} // namespace

TEST(Colour, DefaultsAndAxes)
{
    Colour c;
    EXPECT_FALSE(c.color.isValid());
    EXPECT_TRUE(c.name.isEmpty());
    EXPECT_EQ(c.format, 0);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(c.axisKind(i), 0);
        EXPECT_EQ(c.axisMax(i), 0);
    }
    ExpectColourTriple(c.r, c.g, c.b, {0, 0, 0}, 0);
    ExpectColourTriple(c.h, c.s, c.v, {0, 0, 0}, 0);

    // Arguments are kind and maximum pairs for axes 0, 1 and 2; setSliderAxis below replaces the
    // pair of axis 2 alone.
    c.setAxes(Colour::Saturation, 255, Colour::Value, 254, Colour::Hue, 359);
    EXPECT_EQ(c.axisKind(0), Colour::Saturation);
    EXPECT_EQ(c.axisMax(1), 254);
    EXPECT_EQ(c.axisKind(2), Colour::Hue);
    c.setSliderAxis(Colour::Red, 255);
    EXPECT_EQ(c.axisKind(2), Colour::Red);
    EXPECT_EQ(c.axisMax(2), 255);
    EXPECT_EQ(c.axisKind(1), Colour::Value);
    // An index outside 0 to 2 answers with kind 6, which differs from the default kind 0, and with
    // zero for maximum and channel.
    for (int i : {-1, 3, 100})
    {
        EXPECT_EQ(c.axisKind(i), 6);
        EXPECT_EQ(c.axisMax(i), 0);
        EXPECT_EQ(c.channel(i), 0);
    }
}

TEST(Colour, ChannelsReadAndClampTheEightBitColour)
{
    Colour c;
    c.color = QColor(10, 20, 30, 40);
    const struct
    {
        int iKind, iExpected;
    } aReads[] = {{Colour::Hue, QColor(10, 20, 30).hue()}, {Colour::Saturation, QColor(10, 20, 30).saturation()},
                  {Colour::Value, 30},  {Colour::Red, 10}, {Colour::Green, 20}, {Colour::Blue, 30}};
    for (const auto &cRead : aReads)
    {
        c.setSliderAxis(cRead.iKind, 255);
        EXPECT_EQ(c.channel(2), cRead.iExpected) << cRead.iKind;
    }
    Colour cGrey;
    cGrey.color = QColor(128, 128, 128);
    cGrey.setSliderAxis(Colour::Hue, 359);
    // QColor reports hue -1 for a grey, and channel passes it on without raising it to 0.
    EXPECT_EQ(cGrey.channel(2), -1);

    // Values are limited to the axis's own maximum, not to 255: green 150 with maximum 100 gives
    // 100. Hue is limited too, not wrapped, so 400 gives 359 and not 40. Setting an HSV channel
    // turns alpha 40 into 255.
    const struct
    {
        int iKind, iMax, iValue;
        QColor cExpected;
    } aSets[] = {
        {Colour::Red, 255, 300, QColor(255, 20, 30, 40)}, // alpha is kept by the RGB setters
        {Colour::Green, 100, 150, QColor(10, 100, 30, 40)},
        {Colour::Blue, 255, -5, QColor(10, 20, 0, 40)},
        {Colour::Hue, 359, 400, QColor::fromHsv(359, QColor(10, 20, 30).saturation(), 30, 255)},
        {Colour::Value, 255, 255, QColor::fromHsv(QColor(10, 20, 30).hue(), QColor(10, 20, 30).saturation(), 255, 255)},
    };
    for (const auto &cSet : aSets)
    {
        // Each case starts from a fresh copy, as setChannel changes the colour.
        Colour cCopy = c;
        cCopy.setAxes(cSet.iKind, cSet.iMax, 0, 0, 0, 0);
        cCopy.setChannel(cSet.iValue, 0);
        EXPECT_EQ(cCopy.color, cSet.cExpected) << cSet.iKind;
    }
    Colour cHsv = c;
    cHsv.setAxes(Colour::Saturation, 255, 0, 0, 0, 0);
    cHsv.setChannel(200, 0);
    EXPECT_EQ(cHsv.color.alpha(), 255);
    EXPECT_EQ(cHsv.color.saturation(), 200);
}

TEST(Colour, StripColours)
{
    Colour c;
    // The saturation and value strips keep the other two HSV components of this colour. The hue
    // strip ignores them and shows full saturation and value, and the red, green and blue strips
    // set the other two channels to 0.
    c.color = QColor::fromHsv(200, 100, 50);
    const struct
    {
        int iKind, iMax, iValue;
        QColor cExpected;
    } aCases[] = {
        {Colour::Hue, 359, 120, QColor::fromHsv(120, 255, 255)},
        {Colour::Hue, 359, 500, QColor::fromHsv(359, 255, 255)},
        {Colour::Saturation, 255, 30, QColor::fromHsv(200, 30, 50)},
        {Colour::Value, 255, 240, QColor::fromHsv(200, 100, 240)},
        {Colour::Red, 255, 77, QColor(77, 0, 0)},
        {Colour::Green, 255, -3, QColor(0, 0, 0)},
        {Colour::Blue, 255, 255, QColor(0, 0, 255)},
    };
    for (const auto &cCase : aCases)
    {
        c.setSliderAxis(cCase.iKind, cCase.iMax);
        EXPECT_EQ(c.stripColour(cCase.iValue), cCase.cExpected) << cCase.iKind << " " << cCase.iValue;
    }
}

TEST(Colour, ConversionsAgreeWithTheReferenceTable)
{
    const std::vector<kalvex::test::ModelRow> aRows = kalvex::test::ReferenceTable();
    // ReferenceTable returns no rows when its file can't be opened and skips malformed lines;
    // without this stop the loop would pass having compared nothing.
    ASSERT_GE(aRows.size(), 15u) << "no reference table";
    for (const kalvex::test::ModelRow &cRow : aRows)
    {
        SCOPED_TRACE(testing::Message() << cRow.r << " " << cRow.g << " " << cRow.b);
        Colour c;
        // The double columns are needed here: rounding to the row's float r, g, b can already
        // exceed the 1e-9 tolerance.
        c.r = cRow.rgb[0], c.g = cRow.rgb[1], c.b = cRow.rgb[2];
        c.rgbToHsv();
        ExpectColourTriple(c.h, c.s, c.v, {cRow.hsv[0], cRow.hsv[1], cRow.hsv[2]}, 1e-9);
        // The way back starts from the table's HSV, not from the result above, so errors in the
        // two directions can't cancel out.
        Colour cBack;
        cBack.h = cRow.hsv[0], cBack.s = cRow.hsv[1], cBack.v = cRow.hsv[2];
        cBack.hsvToRgb();
        ExpectColourTriple(cBack.r, cBack.g, cBack.b, {cRow.rgb[0], cRow.rgb[1], cRow.rgb[2]}, 1e-9);
    }
}

TEST(Colour, ConversionCases)
{
    // Hue wraps around the circle. 90 / 60 = 1.5 lies halfway from yellow to green, so red is 0.5;
    // -90 becomes 270, halfway from blue to magenta, so red is 0.5 again.
    const struct
    {
        ColourDoubles hsv, rgb;
    } aToRgb[] = {
        {{90, 1, 1}, {0.5, 1, 0}},   {{360, 1, 1}, {1, 0, 0}},    {{0, 1, 1}, {1, 0, 0}},
        {{-360, 0, 0.5}, {0.5, 0.5, 0.5}}, // a synced grey's hue
        {{-90, 1, 1}, {0.5, 0, 1}},   // same as 270
        {{720 + 90, 1, 1}, {0.5, 1, 0}},
    };
    for (const auto &cCase : aToRgb)
    {
        Colour c;
        c.h = cCase.hsv.a, c.s = cCase.hsv.b, c.v = cCase.hsv.c;
        c.hsvToRgb();
        SCOPED_TRACE(cCase.hsv.a);
        ExpectColourTriple(c.r, c.g, c.b, cCase.rgb);
    }
    // Black and white have no spread between channels, so hue is 0, and black's saturation is 0
    // too. For magenta red's formula gives 60 * (0 - 1) = -60, and adding 360 makes 300.
    const struct
    {
        ColourDoubles rgb, hsv;
    } aToHsv[] = {
        {{0, 0, 0}, {0, 0, 0}},      {{1, 1, 1}, {0, 0, 1}},       {{0, 0, 1}, {240, 1, 1}},
        {{1, 0, 1}, {300, 1, 1}},    // red and blue tie: red's formula, plus 360
        {{1, 1, 0}, {60, 1, 1}},     // red and green tie: red first
        {{0, 1, 1}, {180, 1, 1}},    // green and blue tie: green first
    };
    for (const auto &cCase : aToHsv)
    {
        Colour c;
        c.r = cCase.rgb.a, c.g = cCase.rgb.b, c.b = cCase.rgb.c;
        c.rgbToHsv();
        SCOPED_TRACE(testing::Message() << cCase.rgb.a << cCase.rgb.b << cCase.rgb.c);
        ExpectColourTriple(c.h, c.s, c.v, cCase.hsv);
    }
}

TEST(Colour, SyncAndSetters)
{
    Colour cGrey;
    cGrey.color = QColor(128, 128, 128);
    cGrey.syncFromHsv();
    // The grey's hue of -1 is scaled by 360 like a fraction of the circle. hsvToRgb has to accept
    // this value, since saturation 0 makes the hue irrelevant.
    EXPECT_DOUBLE_EQ(cGrey.h, -360);
    EXPECT_DOUBLE_EQ(cGrey.s, 0);
    ExpectColourTriple(cGrey.r, cGrey.g, cGrey.b, {128 / 255.0, 128 / 255.0, 128 / 255.0}, 1e-4);
    cGrey.applyRgb();
    EXPECT_EQ(cGrey.color, QColor(128, 128, 128));

    Colour c;
    c.color = QColor(51, 102, 204);
    c.syncFromRgb();
    // 51 / 255 = 0.2, and likewise 0.4 and 0.8. Blue is the largest, so hue is 240 + 60 * (0.2 -
    // 0.4) / 0.6 = 220 and saturation is 0.6 / 0.8 = 0.75.
    ExpectColourTriple(c.r, c.g, c.b, {0.2, 0.4, 0.8});
    ExpectColourTriple(c.h, c.s, c.v, {220, 0.75, 0.8});

    c.setHsv(120, 1, 0.5);
    ExpectColourTriple(c.r, c.g, c.b, {0, 0.5, 0});
    // QColor's equality also compares the colour model it is stored in; rgba() compares just the
    // eight-bit channels.
    EXPECT_EQ(c.color.rgba(), QColor::fromRgbF(0, 0.5f, 0).rgba());
    c.setRgb(1, 0.5, 0);
    ExpectColourTriple(c.h, c.s, c.v, {30, 1, 1});
    EXPECT_EQ(c.color, QColor::fromRgbF(1, 0.5f, 0));
    EXPECT_EQ(c.color.alpha(), 255);
}

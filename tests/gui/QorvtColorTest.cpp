// The colour value type: construction, the colour models against a reference table, the
// integer forms, HSL, the conversion to QColor, comparison and arithmetic.
#include "gui/brushes/colour/QorvtColor.h"

#include "ColourModelTable.h"

#include <QtCore/QFile>
#include <QtGui/QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// An aggregate, so expected rows can be written as {1, 0, 0, 1} without going through the
// constructors under test.
struct Rgba
{
    float r, g, b, a;
};

// The default tolerance of 0 asks for exact equality; callers pass one where a conversion rounds.
void ExpectColour(const QorvtColor &c, Rgba e, float fTolerance = 0.f)
{
    EXPECT_NEAR(c.r, e.r, fTolerance);
    EXPECT_NEAR(c.g, e.g, fTolerance);
    EXPECT_NEAR(c.b, e.b, fTolerance);
    EXPECT_NEAR(c.a, e.a, fTolerance);
}

/// Qt's warnings while it lives.
struct WarningCapture
{
    // The handler is a plain function without an object, so the list it fills is static.
    // Constructing a capture empties that list, hence only one should live at a time.
    WarningCapture() : m_pPrevious(qInstallMessageHandler(&Handle)) { s_aWarnings.clear(); }
    ~WarningCapture() { qInstallMessageHandler(m_pPrevious); }
    static void Handle(QtMsgType eType, const QMessageLogContext &, const QString &s)
    {
        // Other message types are dropped, and nothing is forwarded to the previous handler until
        // the destructor puts it back.
        if (eType == QtWarningMsg)
            s_aWarnings << s;
    }
    static inline QStringList s_aWarnings;
    QtMessageHandler m_pPrevious;
};

} // namespace

using kalvex::test::ModelRow;
using kalvex::test::ReferenceTable;

TEST(QorvtColor, ConstructionForms)
{
    // Exactly four floats, with no padding and no virtual table.
    static_assert(sizeof(QorvtColor) == 16);
    ExpectColour(QorvtColor(), {0, 0, 0, 1});
    ExpectColour(QorvtColor(1.5f, -0.25f, 0.5f, 2.f), {1.5f, -0.25f, 0.5f, 2.f});
    const unsigned char aBytes[] = {255, 128, 0, 255};
    // The byte variables select the constructor that divides by 255; floats, as in the line
    // before, are stored unscaled and unclamped.
    ExpectColour(QorvtColor(aBytes[0], aBytes[1], aBytes[2], aBytes[3]), {1, 128.f / 255.f, 0, 1});
    ExpectColour(QorvtColor(Qt::red), {1, 0, 0, 1});
    ExpectColour(QorvtColor(Qt::white), {1, 1, 1, 1});
    // QColor keeps 16 bits per channel, so 0.25 comes back as 16384 / 65535 = 0.250004 and needs
    // the tolerance.
    ExpectColour(QorvtColor(QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.125f)), {0.25f, 0.5f, 0.75f, 0.125f}, 1e-4f);
    QorvtColor cCopy = QorvtColor(0.1f, 0.2f, 0.3f, 0.4f);
    cCopy = QorvtColor(cCopy);
    ExpectColour(cCopy, {0.1f, 0.2f, 0.3f, 0.4f});
}

// Both directions of HSV and HSL against a table made with Python's colorsys.
TEST(QorvtColor, HsvAndHslMatchTheReferenceTable)
{
    const std::vector<ModelRow> aRows = ReferenceTable();
    // An empty table would let the loop pass without checking anything, so a minimum number of
    // rows is required first.
    ASSERT_GE(aRows.size(), 15u) << "no reference table: " << qPrintable(qEnvironmentVariable("KALVEX_COLOUR_MODELS"));
    for (const ModelRow &cRow : aRows)
    {
        SCOPED_TRACE(testing::Message() << cRow.r << " " << cRow.g << " " << cRow.b);
        const QorvtColor c(cRow.r, cRow.g, cRow.b, 0.5f);
        float h, s, v, a = 0.f;
        c.get(QorvtColor::HSV, &h, &s, &v, &a);
        // Hue in degrees: one millionth of the circle.
        EXPECT_NEAR(h, cRow.hsv[0], 360e-6);
        EXPECT_NEAR(s, cRow.hsv[1], 1e-6);
        EXPECT_NEAR(v, cRow.hsv[2], 1e-6);
        EXPECT_EQ(a, 0.5f);
        // HSL gives hue as a fraction of the circle, unlike the degrees of HSV, so the plain
        // tolerance applies. The variable v receives lightness here.
        c.getHsl(&h, &s, &v);
        EXPECT_NEAR(h, cRow.hsl[0], 1e-6);
        EXPECT_NEAR(s, cRow.hsl[1], 1e-6);
        EXPECT_NEAR(v, cRow.hsl[2], 1e-6);

        QorvtColor cFromHsv(0.f, 0.f, 0.f, 0.f);
        // set() writes alpha from its last argument, so the 0 given at construction must turn into
        // 0.25.
        cFromHsv.set(QorvtColor::HSV, cRow.hsv[0], cRow.hsv[1], cRow.hsv[2], 0.25);
        ExpectColour(cFromHsv, {cRow.r, cRow.g, cRow.b, 0.25f}, 2e-6f);
        // setHsl() has no alpha argument and must leave the 0.75 alone.
        QorvtColor cFromHsl(0.f, 0.f, 0.f, 0.75f);
        cFromHsl.setHsl(float(cRow.hsl[0]), float(cRow.hsl[1]), float(cRow.hsl[2]));
        ExpectColour(cFromHsl, {cRow.r, cRow.g, cRow.b, 0.75f}, 2e-6f);
    }
}

TEST(QorvtColor, ModelCases)
{
    struct Case
    {
        const char *pName;
        int iModel;
        // The fourth input is alpha for RGB, HSV and CMY, but black for CMYK.
        float x, y, z, w;
        Rgba cExpected;  // set on (0.5, 0.5, 0.5, 0.5)
    };
    // HSV hues wrap around the circle, so 400 acts as 40 and green becomes 40 / 60. CMYK subtracts
    // ink and black from 1: with 0.25, 0.5, 0 and black 0.5 the channels are 0.25, 0 and 0.5. In
    // the last row 1 − (−1) = 2 stays, while 1 − 2 = −1 is raised to 0.
    const Case aCases[] = {
        {"RGB", QorvtColor::RGB, 0.1f, 0.2f, 0.3f, 0.4f, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"HSV 360 is red", QorvtColor::HSV, 360.f, 1.f, 1.f, 0.25f, {1, 0, 0, 0.25f}},
        {"HSV 0 is red", QorvtColor::HSV, 0.f, 1.f, 1.f, 1.f, {1, 0, 0, 1}},
        {"HSV 450 as 90", QorvtColor::HSV, 450.f, 1.f, 1.f, 1.f, {0.5f, 1, 0, 1}},
        {"HSV -90 as 270", QorvtColor::HSV, -90.f, 1.f, 1.f, 1.f, {0.5f, 0, 1, 1}},
        {"HSV 400 as 40", QorvtColor::HSV, 400.f, 1.f, 1.f, 1.f, {1, 40.f / 60.f, 0, 1}},
        {"CMY", QorvtColor::CMY, 0.25f, 0.5f, 1.f, 0.75f, {0.75f, 0.5f, 0, 0.75f}},
        // CMYK keeps alpha and lowers negative results to 0, without an upper clamp.
        {"CMYK", QorvtColor::CMYK, 0.25f, 0.5f, 0.f, 0.5f, {0.25f, 0, 0.5f, 0.5f}},
        {"CMYK below 0", QorvtColor::CMYK, -1.f, 0.f, 2.f, 0.f, {2, 1, 0, 0.5f}},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.pName);
        QorvtColor cColour(0.5f, 0.5f, 0.5f, 0.5f);
        cColour.set(c.iModel, c.x, c.y, c.z, c.w);
        ExpectColour(cColour, c.cExpected, 1e-6f);
    }

    float x, y, z, w;
    // The colour's alpha of 0.5 must not turn up in the fourth output, which is black for CMYK: 0
    // for white and 1 for black. The CMY call further down does return alpha there.
    QorvtColor(1.f, 1.f, 1.f, 0.5f).get(QorvtColor::CMYK, &x, &y, &z, &w);
    EXPECT_EQ((std::vector<float>{x, y, z, w}), (std::vector<float>{0, 0, 0, 0}));
    QorvtColor(0.f, 0.f, 0.f, 0.5f).get(QorvtColor::CMYK, &x, &y, &z, &w);
    EXPECT_EQ((std::vector<float>{x, y, z, w}), (std::vector<float>{0, 0, 0, 1}));
    QorvtColor(0.25f, 0.5f, 0.75f, 0.5f).get(QorvtColor::CMY, &x, &y, &z, &w);
    EXPECT_EQ((std::vector<float>{x, y, z, w}), (std::vector<float>{0.75f, 0.5f, 0.25f, 0.5f}));
    // A grey has no spread between its channels, so hue and saturation are defined as 0 rather
    // than computed by a division by zero; black also has a maximum of 0.
    for (float fGrey : {0.f, 0.3f, 1.f})
    {
        QorvtColor(fGrey, fGrey, fGrey, 1.f).get(QorvtColor::HSV, &x, &y, &z, &w);
        EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{0, 0, fGrey}));
    }
    QorvtColor(1.f, 1.f, 0.f, 1.f).get(QorvtColor::HSV, &x, &y, &z, &w);
    EXPECT_EQ(x, 60.f);

    // Round trips through CMYK, and the three-output form that loses black.
    const QorvtColor cSome(0.25f, 0.625f, 0.5f, 0.375f);
    cSome.get(QorvtColor::CMYK, &x, &y, &z, &w);
    // Setting CMYK does not touch alpha, so the target starts with the source's 0.375 for all four
    // channels to match.
    QorvtColor cBack(0.f, 0.f, 0.f, 0.375f);
    cBack.set(QorvtColor::CMYK, x, y, z, w);
    ExpectColour(cBack, {0.25f, 0.625f, 0.5f, 0.375f}, 1e-6f);
    // Starting at −1 makes an output that was never written visible. The first three values equal
    // those of the full form, but without black they cannot restore the colour.
    float a = -1.f, b = -1.f, c = -1.f;
    cSome.get(QorvtColor::CMYK, &a, &b, &c);
    EXPECT_EQ((std::vector<float>{a, b, c}), (std::vector<float>{x, y, z}));
}

TEST(QorvtColor, UnknownModelWarnsAndChangesNothing)
{
    WarningCapture cCapture;
    QorvtColor c(0.1f, 0.2f, 0.3f, 0.4f);
    c.set(7, 1.f, 1.f, 1.f, 1.f);
    ExpectColour(c, {0.1f, 0.2f, 0.3f, 0.4f});
    float x = 9.f, y = 9.f, z = 9.f, w = 9.f;
    c.get(7, &x, &y, &z, &w);
    EXPECT_EQ((std::vector<float>{x, y, z, w}), (std::vector<float>{9, 9, 9, 9}));
    unsigned char i = 9;
    // The byte form must leave its outputs alone as well, and warn once per call rather than once
    // per output.
    c.get(7, &i, &i, &i);
    EXPECT_EQ(i, 9);
    EXPECT_EQ(WarningCapture::s_aWarnings,
              (QStringList{"QorvtColor::set: 7", "QorvtColor::get: 7", "QorvtColor::get: 7"}));
}

TEST(QorvtColor, IntegerFormsScaleAndClamp)
{
    QorvtColor c;
    // The casts pick the byte overload; alpha 51 becomes 51 / 255 = 0.2.
    c.set(QorvtColor::HSV, static_cast<unsigned char>(255), static_cast<unsigned char>(255),
          static_cast<unsigned char>(255), static_cast<unsigned char>(51));
    // The hue is scaled like the rest: 255 / 255 = 1 degree.
    float h, s, v, a;
    c.get(QorvtColor::HSV, &h, &s, &v, &a);
    EXPECT_NEAR(h, 1.f, 1e-4f);
    EXPECT_NEAR(a, 0.2f, 1e-7f);
    c.set(QorvtColor::RGB, static_cast<unsigned short>(65535), static_cast<unsigned short>(0),
          static_cast<unsigned short>(32768), static_cast<unsigned short>(65535));
    ExpectColour(c, {1, 0, 32768.f / 65535.f, 1});

    struct Case
    {
        float f;
        unsigned char iByte;
        unsigned short iWord;
    };
    // Values are rounded, not truncated: 0.5 × 255 = 127.5 gives 128 and 0.5 × 65535 = 32767.5
    // gives 32768. Clamping has to come before the narrowing, and NaN must end at 0, because
    // converting it or an out-of-range float to an integer is undefined.
    for (const Case &k : {Case{0.5f, 128, 32768}, Case{1.2f, 255, 65535}, Case{-0.1f, 0, 0}, Case{1.f, 255, 65535},
                          Case{NAN, 0, 0}})
    {
        SCOPED_TRACE(k.f);
        const QorvtColor cValue(k.f, k.f, k.f, k.f);
        unsigned char aBytes[4];
        unsigned short aWords[4];
        cValue.get(QorvtColor::RGB, &aBytes[0], &aBytes[1], &aBytes[2], &aBytes[3]);
        cValue.get(QorvtColor::RGB, &aWords[0], &aWords[1], &aWords[2], &aWords[3]);
        EXPECT_EQ(aBytes[3], k.iByte);
        EXPECT_EQ(aWords[0], k.iWord);
    }
}

TEST(QorvtColor, HslAndQColorConversions)
{
    EXPECT_EQ(QorvtColor(1.5f, -0.2f, 0.5f, 2.f).toQColor(), QColor::fromRgbF(1.f, 0.f, 0.5f, 1.f));
    float h, s, l;
    QorvtColor(Qt::red).getHsl(&h, &s, &l);
    EXPECT_EQ((std::vector<float>{h, s, l}), (std::vector<float>{0, 1, 0.5f}));
    QorvtColor(Qt::white).getHsl(&h, &s, &l);
    EXPECT_EQ((std::vector<float>{h, s, l}), (std::vector<float>{0, 0, 1}));

    QorvtColor c(0.3f, 0.3f, 0.3f, 0.25f);
    // Lightness 0 is black whatever the hue and saturation, and the existing alpha stays.
    c.setHsl(0.5f, 1.f, 0.f);
    ExpectColour(c, {0, 0, 0, 0.25f});
    c.setHsl(0.5f, 0.f, 0.625f);
    ExpectColour(c, {0.625f, 0.625f, 0.625f, 0.25f});
    // Inputs outside 0..1 are clamped: lightness 2 is white.
    c.setHsl(-1.f, 3.f, 2.f);
    ExpectColour(c, {1, 1, 1, 0.25f});
}

TEST(QorvtColor, ComparisonAndArithmetic)
{
    const QorvtColor c(0.5f, 0.25f, 1.f, 0.5f);
    // Alpha differs by 0.5, twice the tolerance, and the colours still count as close: only red,
    // green and blue are compared.
    EXPECT_TRUE(c.isClose(QorvtColor(0.75f, 0.f, 1.25f, 0.f), 0.25f));  // equal to the tolerance counts
    EXPECT_FALSE(c.isClose(QorvtColor(0.5f, 0.25f, 1.5f, 0.5f), 0.25f));

    QorvtColor d = c;
    // The operands carry alpha 9 so that any operator touching alpha would show at once; the
    // target's 0.5 must survive the whole chain. The values are exact in binary, which allows the
    // zero tolerance.
    d += QorvtColor(0.25f, 0.25f, 0.25f, 9.f);
    ExpectColour(d, {0.75f, 0.5f, 1.25f, 0.5f});
    d -= 0.25f;
    ExpectColour(d, {0.5f, 0.25f, 1.f, 0.5f});
    d *= 2.f;
    ExpectColour(d, {1.f, 0.5f, 2.f, 0.5f});
    d /= QorvtColor(2.f, 2.f, 4.f, 9.f);
    ExpectColour(d, {0.5f, 0.25f, 0.5f, 0.5f});
    // From (0.5, 0.25, 0.5) the steps give (1, 0.5, 1), (0.5, 0.5, 1), (0.25, 0.25, 0.5) and
    // finally (0.75, 0.75, 1).
    d *= QorvtColor(2.f, 2.f, 2.f, 9.f);
    d -= QorvtColor(0.5f, 0.f, 0.f, 9.f);
    d /= 2.f;
    d += 0.5f;
    ExpectColour(d, {0.75f, 0.75f, 1.f, 0.5f});
    ExpectColour(1.f / QorvtColor(0.5f, 0.25f, 2.f, 0.75f), {2.f, 4.f, 0.5f, 0.75f});

    QorvtColor x = c;
    // The exclusive or works on bytes that are truncated, unlike the rounding in get(): 0.5
    // becomes 127 and 127 ^ 255 = 128, while 0.25 becomes 63 and 63 ^ 255 = 192. Blue is combined
    // with 0 and stays 1.
    x ^= QorvtColor(1.f, 1.f, 0.f, 0.f);
    ExpectColour(x, {128.f / 255.f, 192.f / 255.f, 1.f, 0.5f});
}

// The colour helpers the styles share: percentage mixing and the cached gradient.
#include "gui/widgets/DrawCachedGradient.h"
#include "gui/widgets/MixColors.h"

#include "StyleTestSupport.h"

#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace kalvex::test;

namespace {

using StyleHelpersTest = StyleTest;

// Checks the two drawing helpers: MixColors() by tables of expected colours, and
// DrawCachedGradient() by painting on transparent canvases and reading pixels back. The gradient
// keeps its pixmaps in Qt's global QPixmapCache under a key made of size, both colours and a flag.
// To prove a cache hit, the tests overwrite an entry with green and draw again. Both suite names
// stand for StyleTest, which empties the cache before and after a test, so an entry found here was
// put there by the same test.
TEST_F(StyleHelpersTest, MixColorsDividesEachTermInIntegers)
{
    struct Row
    {
        QColor cA;
        QColor cB;
        // Percentage of cA; cB gets the rest up to 100.
        int iFactor;
        QColor cExpected;
    };
    const Row aTable[] = {
        {QColor(100, 0, 255), QColor(0, 100, 1), 50, QColor(50, 50, 127)},  // 255/2 + 1/2 = 127 + 0
        {QColor(99, 99, 99), QColor(1, 1, 1), 70, QColor(69, 69, 69)},      // 6930/100 + 30/100 = 69 + 0
        {QColor(10, 20, 30, 40), QColor(200, 200, 200), 100, QColor(10, 20, 30, 40)},
        {QColor(10, 20, 30), QColor(200, 201, 202, 7), 0, QColor(200, 201, 202)},  // A's alpha
    };
    for (const Row &cRow : aTable)
        EXPECT_EQ(MixColors(cRow.cA, cRow.cB, cRow.iFactor), cRow.cExpected) << cRow.iFactor;
    // The result keeps the first colour's spec although white is an RGB colour. QColor's
    // comparison takes the spec into account, so callers can notice it.
    EXPECT_EQ(MixColors(QColor::fromHsv(10, 20, 30), Qt::white, 50).spec(), QColor::Hsv);
}

TEST_F(StyleHelpersTest, GradientRunsTopToBottomAndIsCachedPerSizeAndColours)
{
    const QColor cTop(0, 0, 0);
    const QColor cBottom(0, 0, 200);
    // An odd height has a true middle row: row 20 of 41 lies halfway and must show half of 200.
    QImage cImage = TransparentCanvas(10, 41);
    {
        // The block ends the painter before the image is read.
        QPainter cPainter(&cImage);
        DrawCachedGradient(&cPainter, QRect(0, 0, 10, 41), cTop, cBottom, false);
    }
    // Half a row is 200 / 82, about 2.4, which the tolerance of 3 covers.
    EXPECT_TRUE(ColorNear(cImage.pixelColor(4, 0), cTop, 3));
    EXPECT_TRUE(ColorNear(cImage.pixelColor(4, 20), QColor(0, 0, 100), 3));
    EXPECT_TRUE(ColorNear(cImage.pixelColor(4, 40), cBottom, 3));

    // Width x height, both colours as hexadecimal ARGB, then the flag; a blue of 200 appears as
    // c8.
    const QString sKey = QString::asprintf("10x41-%x-%x-0", cTop.rgba(), cBottom.rgba());
    EXPECT_EQ(sKey, QStringLiteral("10x41-ff000000-ff0000c8-0"));
    QPixmap cCached;
    ASSERT_TRUE(QPixmapCache::find(sKey, &cCached));
    cCached.fill(Qt::green);
    // fill() changed this copy alone, so it has to be put back under the key to replace the entry.
    QPixmapCache::insert(sKey, cCached);
    QImage cAgain = TransparentCanvas(20, 82);
    {
        QPainter cPainter(&cAgain);
        // The same size at another position must hit the same entry, as the position is not in the
        // key.
        DrawCachedGradient(&cPainter, QRect(5, 5, 10, 41), cTop, cBottom, false);
    }
    EXPECT_EQ(cAgain.pixelColor(8, 30), QColor(Qt::green));
    // One column left of the rectangle, which starts at x = 5.
    EXPECT_EQ(cAgain.pixelColor(4, 30).alpha(), 0);
}

using DarkStyleHelpers = StyleTest;

TEST_F(DarkStyleHelpers, MixingRedWithBlue)
{
    const QColor cRed(255, 0, 0);
    const QColor cBlue(0, 0, 255);
    const struct
    {
        QColor cBase;
        // Share of cBase; cBlue supplies the remainder.
        int iPercent;
        QColor cExpected;
    } aRows[] = {
        {cRed, 50, QColor(127, 0, 127)},   // 255 × 50 / 100 = 127, rounded down in each half
        {cRed, 100, cRed},                 // the base colour
        {cRed, 0, cBlue},                  // the other colour's channels
        {QColor(255, 0, 0, 40), 0, QColor(0, 0, 255, 40)}, // ... with the base's alpha
    };
    for (const auto &cRow : aRows)
        EXPECT_EQ(MixColors(cRow.cBase, cBlue, cRow.iPercent), cRow.cExpected) << cRow.iPercent;
}

TEST_F(DarkStyleHelpers, GradientIsCachedOncePerSizeColoursAndFlag)
{
    const QColor cTop(255, 0, 0);
    const QColor cBottom(0, 0, 255);
    const QString sOpaqueKey = QStringLiteral("10x20-ffff0000-ff0000ff-0");
    const QString sTransparentKey = QStringLiteral("10x20-ffff0000-ff0000ff-1");
    QImage cImage = TransparentCanvas(10, 20);
    {
        QPainter cPainter(&cImage);
        DrawCachedGradient(&cPainter, QRect(0, 0, 10, 20), cTop, cBottom, false);
    }
    // Pixels are sampled at their centres: the first and last rows lie half a row in.
    EXPECT_TRUE(ColorNear(cImage.pixelColor(4, 0), cTop, 8));
    // Half a row of 20 is 255 / 40, a little over 6 per channel, hence the tolerance of 8.
    EXPECT_TRUE(ColorNear(cImage.pixelColor(4, 19), cBottom, 8));
    EXPECT_GT(cImage.pixelColor(4, 5).red(), cImage.pixelColor(4, 14).red()); // red fades downwards
    EXPECT_EQ(cImage.pixelColor(0, 10), cImage.pixelColor(9, 10)) << "a vertical gradient";

    QPixmap cCached;
    // The first call must have left its pixmap behind under exactly this key.
    ASSERT_TRUE(QPixmapCache::find(sOpaqueKey, &cCached));
    EXPECT_FALSE(QPixmapCache::find(sTransparentKey, &cCached)) << "the flag is part of the key";
    // A second call is a hit: it draws whatever the cache holds under the key.
    ASSERT_TRUE(QPixmapCache::find(sOpaqueKey, &cCached));
    cCached.fill(Qt::green);
    QPixmapCache::insert(sOpaqueKey, cCached);
    {
        QPainter cPainter(&cImage);
        DrawCachedGradient(&cPainter, QRect(0, 0, 10, 20), cTop, cBottom, false);
    }
    EXPECT_EQ(cImage.pixelColor(4, 10), QColor(Qt::green));
    // The other flag renders an entry of its own.
    {
        QPainter cPainter(&cImage);
        DrawCachedGradient(&cPainter, QRect(0, 0, 10, 20), cTop, cBottom, true);
    }
    EXPECT_TRUE(QPixmapCache::find(sTransparentKey, &cCached));
    // Red again, so this call did not pick up the green entry of the other flag.
    EXPECT_TRUE(ColorNear(cImage.pixelColor(4, 0), cTop, 8));
}

TEST_F(DarkStyleHelpers, EveryNewGradientStartsTransparent)
{
    // Fully transparent colours leave a canvas untouched, but only over a cleared pixmap:
    // blended over the memory a new pixmap happens to get, they would show it.
    for (bool bFlag : {false, true})
    {
        QImage cImage = TransparentCanvas(64, 64);
        {
            QPainter cPainter(&cImage);
            DrawCachedGradient(&cPainter, QRect(0, 0, 64, 64), QColor(0, 0, 0, 0), QColor(255, 255, 255, 0), bFlag);
        }
        // Steps of 7 run from 0 to 63, so the samples include all four edges.
        for (int y = 0; y < 64; y += 7)
            for (int x = 0; x < 64; x += 7)
                ASSERT_EQ(cImage.pixelColor(x, y).alpha(), 0) << bFlag << " " << x << "," << y;
    }
}

TEST_F(DarkStyleHelpers, AOnePixelWideRectangleGetsTheWholeGradient)
{
    // Three columns leave one free on either side of the rectangle, to show that nothing spills
    // over.
    QImage cImage = TransparentCanvas(3, 20);
    {
        QPainter cPainter(&cImage);
        DrawCachedGradient(&cPainter, QRect(1, 0, 1, 20), QColor(0, 0, 0), QColor(0, 0, 255), false);
    }
    EXPECT_TRUE(ColorNear(cImage.pixelColor(1, 0), QColor(0, 0, 0), 8));
    EXPECT_TRUE(ColorNear(cImage.pixelColor(1, 19), QColor(0, 0, 255), 8));
    EXPECT_EQ(cImage.pixelColor(0, 10).alpha(), 0);
    EXPECT_EQ(cImage.pixelColor(2, 10).alpha(), 0);
}

} // namespace

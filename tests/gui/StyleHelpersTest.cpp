// The colour helpers the styles share: percentage mixing and the cached gradient.
#include "gui/widgets/DrawCachedGradient.h"
#include "gui/widgets/MixColors.h"

#include "StyleTestSupport.h"

#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace kalvex::test;

namespace {

using StyleHelpersTest = StyleTest;

TEST_F(StyleHelpersTest, MixColorsDividesEachTermInIntegers)
{
    struct Row
    {
        QColor cA;
        QColor cB;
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
    EXPECT_EQ(MixColors(QColor::fromHsv(10, 20, 30), Qt::white, 50).spec(), QColor::Hsv);
}

TEST_F(StyleHelpersTest, GradientRunsTopToBottomAndIsCachedPerSizeAndColours)
{
    const QColor cTop(0, 0, 0);
    const QColor cBottom(0, 0, 200);
    QImage cImage = TransparentCanvas(10, 41);
    {
        QPainter cPainter(&cImage);
        DrawCachedGradient(&cPainter, QRect(0, 0, 10, 41), cTop, cBottom, false);
    }
    EXPECT_TRUE(ColorNear(cImage.pixelColor(4, 0), cTop, 3));
    EXPECT_TRUE(ColorNear(cImage.pixelColor(4, 20), QColor(0, 0, 100), 3));
    EXPECT_TRUE(ColorNear(cImage.pixelColor(4, 40), cBottom, 3));

    const QString sKey = QString::asprintf("10x41-%x-%x", cTop.rgba(), cBottom.rgba());
    EXPECT_EQ(sKey, QStringLiteral("10x41-ff000000-ff0000c8"));
    QPixmap cCached;
    ASSERT_TRUE(QPixmapCache::find(sKey, &cCached));
    cCached.fill(Qt::green);
    QPixmapCache::insert(sKey, cCached);
    QImage cAgain = TransparentCanvas(20, 82);
    {
        QPainter cPainter(&cAgain);
        DrawCachedGradient(&cPainter, QRect(5, 5, 10, 41), cTop, cBottom, false);
    }
    EXPECT_EQ(cAgain.pixelColor(8, 30), QColor(Qt::green));
    EXPECT_EQ(cAgain.pixelColor(4, 30).alpha(), 0);
}

} // namespace

// The hue ring and its saturation-by-value square: where a press lands and what it emits, a
// drag's single settled colour, which colour updates rebuild the square, resizes rebuilding
// the ring, and the painted square and hue marker.
#include "gui/brushes/colour/QorvtColor.h"
#include "gui/brushes/colour/QorvtColorRingWidget.h"

#include "ButtonMove.h"
#include "GuiApplication.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using kalvex::test::MoveWithButton;

// At 180 × 180 the centre is (89, 89), the ring runs from radius 70 to 89, the grey disc has a
// radius of about 61, and the square spans 49 to 128 both ways.
constexpr QPoint s_cEastOnRing(169, 89);
constexpr QPoint s_cNorthOnRing(89, 9);
constexpr QPoint s_cSquareTopLeft(49, 49);
constexpr QPoint s_cSquareBottomRight(128, 128);
constexpr QPoint s_cOnGreyDisc(144, 89);

class QorvtColorRingWidgetTest : public testing::Test
{
protected:
    QorvtColorRingWidgetTest()
    {
        kalvex::test::GuiApplication();
        m_pRing = new QorvtColorRingWidget;
        m_pRing->resize(180, 180);
        m_pRing->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pRing));
        Picture();
    }
    ~QorvtColorRingWidgetTest() override { delete m_pRing; }

    QImage Picture() { return m_pRing->grab().toImage(); }

    static float Hue(const QorvtColor &c)
    {
        float h = 0.f, s = 0.f, v = 0.f;
        c.get(QorvtColor::HSV, &h, &s, &v);
        return h;
    }
    static QorvtColor Emitted(const QSignalSpy &cSpy, int i) { return cSpy.at(i).at(0).value<QorvtColor>(); }

    QorvtColorRingWidget *m_pRing = nullptr;
};

} // namespace

TEST_F(QorvtColorRingWidgetTest, SizesAndPolicy)
{
    EXPECT_EQ(m_pRing->sizeHint(), QSize(180, 180));
    EXPECT_EQ(m_pRing->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(m_pRing->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
}

TEST_F(QorvtColorRingWidgetTest, LeftPressesEmitByWhereTheyLandAlwaysOpaque)
{
    m_pRing->newColor(QorvtColor(0.f, 1.f, 0.f, 0.25f)); // hue 120, a caller's alpha
    QSignalSpy cEdits(m_pRing, &QorvtColorRingWidget::interactiveEdit);
    QSignalSpy cChanged(m_pRing, &QorvtColorRingWidget::colorChanged);

    const struct
    {
        QPoint cAt;
        QorvtColor cExpected;
    } aCases[] = {
        {s_cSquareTopLeft, QorvtColor(0.f, 0.f, 0.f, 1.f)},     // saturation 0, value 0
        {s_cSquareBottomRight, QorvtColor(0.f, 1.f, 0.f, 1.f)}, // full saturation and value, hue still 120
        {s_cEastOnRing, QorvtColor(1.f, 0.f, 0.f, 1.f)},        // hue 0
        {s_cNorthOnRing, QorvtColor(0.5f, 1.f, 0.f, 1.f)},      // hue 90
    };
    for (const auto &c : aCases)
    {
        cEdits.clear();
        cChanged.clear();
        QTest::mousePress(m_pRing, Qt::LeftButton, {}, c.cAt);
        ASSERT_EQ(cEdits.count(), 1) << c.cAt.x() << "," << c.cAt.y();
        const QorvtColor cEdit = Emitted(cEdits, 0);
        EXPECT_TRUE(cEdit.isClose(c.cExpected, 1e-4f)) << c.cAt.x() << "," << c.cAt.y() << ": " << cEdit.r << " "
                                                       << cEdit.g << " " << cEdit.b;
        EXPECT_EQ(cEdit.a, 1.f);
        QTest::mouseRelease(m_pRing, Qt::LeftButton, {}, c.cAt);
        ASSERT_EQ(cChanged.count(), 1);
        EXPECT_TRUE(Emitted(cChanged, 0).isClose(cEdit, 0.f));
        EXPECT_EQ(Emitted(cChanged, 0).a, 1.f);
    }
}

TEST_F(QorvtColorRingWidgetTest, PressesThatStartNoDragEmitNothing)
{
    QSignalSpy cEdits(m_pRing, &QorvtColorRingWidget::interactiveEdit);
    QSignalSpy cChanged(m_pRing, &QorvtColorRingWidget::colorChanged);
    QTest::mousePress(m_pRing, Qt::LeftButton, {}, s_cOnGreyDisc);
    MoveWithButton(m_pRing, s_cEastOnRing);
    QTest::mouseRelease(m_pRing, Qt::LeftButton, {}, s_cEastOnRing);
    QTest::mousePress(m_pRing, Qt::RightButton, {}, s_cEastOnRing);
    MoveWithButton(m_pRing, s_cNorthOnRing, Qt::RightButton);
    QTest::mouseRelease(m_pRing, Qt::RightButton, {}, s_cNorthOnRing);
    QTest::mousePress(m_pRing, Qt::LeftButton, {}, QPoint(2, 2)); // outside the ring's circle
    QTest::mouseRelease(m_pRing, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(cEdits.count() + cChanged.count(), 0);
}

TEST_F(QorvtColorRingWidgetTest, DragEditsLiveAndSettlesOnceOnRelease)
{
    QSignalSpy cEdits(m_pRing, &QorvtColorRingWidget::interactiveEdit);
    QSignalSpy cChanged(m_pRing, &QorvtColorRingWidget::colorChanged);
    QTest::mousePress(m_pRing, Qt::LeftButton, {}, s_cEastOnRing);
    // The hue follows the pointer off the ring, and into the square, while the drag lasts.
    const QPoint aPath[] = {QPoint(146, 32), s_cNorthOnRing, QPoint(89, 60)};
    for (const QPoint &cAt : aPath)
        MoveWithButton(m_pRing, cAt);
    ASSERT_EQ(cEdits.count(), 4);
    EXPECT_NEAR(Hue(Emitted(cEdits, 0)), 0.f, 1e-3f);
    EXPECT_NEAR(Hue(Emitted(cEdits, 1)), 45.f, 1e-3f);
    EXPECT_NEAR(Hue(Emitted(cEdits, 2)), 90.f, 1e-3f);
    EXPECT_NEAR(Hue(Emitted(cEdits, 3)), 90.f, 1e-3f);
    EXPECT_EQ(cChanged.count(), 0);

    QTest::mouseRelease(m_pRing, Qt::LeftButton, {}, QPoint(89, 60));
    ASSERT_EQ(cChanged.count(), 1);
    EXPECT_NEAR(Hue(Emitted(cChanged, 0)), 90.f, 1e-3f);
    MoveWithButton(m_pRing, s_cEastOnRing, Qt::NoButton);
    QTest::mouseRelease(m_pRing, Qt::LeftButton, {}, s_cEastOnRing);
    EXPECT_EQ(cEdits.count(), 4);
    EXPECT_EQ(cChanged.count(), 1);
}

TEST_F(QorvtColorRingWidgetTest, SquareIsRebuiltOnlyForANewHueAndTheRingOnlyOnResize)
{
    EXPECT_EQ(m_pRing->ringBuildCount(), 1);
    const int iSquares = m_pRing->squareBuildCount();
    QSignalSpy cEdits(m_pRing, &QorvtColorRingWidget::interactiveEdit);
    QSignalSpy cChanged(m_pRing, &QorvtColorRingWidget::colorChanged);

    m_pRing->colorChanging(QorvtColor(0.f, 1.f, 0.f, 1.f)); // hue 120 after 360
    EXPECT_EQ(m_pRing->squareBuildCount(), iSquares + 1);
    m_pRing->colorChanging(QorvtColor(0.f, 1.f, 0.f, 1.f));
    m_pRing->newColor(QorvtColor(0.f, 0.5f, 0.f, 1.f)); // same hue, darker
    m_pRing->newColor(QorvtColor(0.25f, 0.5f, 0.25f, 1.f)); // same hue, less saturated
    EXPECT_EQ(m_pRing->squareBuildCount(), iSquares + 1);
    m_pRing->newColor(QorvtColor(0.f, 0.f, 1.f, 1.f)); // hue 240
    EXPECT_EQ(m_pRing->squareBuildCount(), iSquares + 2);
    Picture();
    EXPECT_EQ(m_pRing->ringBuildCount(), 1);
    EXPECT_EQ(cEdits.count() + cChanged.count(), 0);

    // A drag drops the square; the owner's answer rebuilds it for the drag's hue, whatever it sends.
    QTest::mousePress(m_pRing, Qt::LeftButton, {}, s_cEastOnRing);
    m_pRing->colorChanging(QorvtColor(0.f, 0.f, 1.f, 1.f));
    EXPECT_EQ(m_pRing->squareBuildCount(), iSquares + 3);
    QTest::mouseRelease(m_pRing, Qt::LeftButton, {}, s_cEastOnRing);
    EXPECT_NEAR(Hue(Emitted(cChanged, 0)), 0.f, 1e-3f);

    m_pRing->resize(250, 200);
    Picture();
    EXPECT_EQ(m_pRing->ringBuildCount(), 2);
    EXPECT_EQ(m_pRing->squareBuildCount(), iSquares + 4);
    Picture();
    EXPECT_EQ(m_pRing->ringBuildCount(), 2);
}

TEST_F(QorvtColorRingWidgetTest, SquareIsBlackAlongItsTopAndTheHueMarkerCrossesTheRing)
{
    m_pRing->newColor(QorvtColor(1.f, 0.f, 0.f, 1.f)); // hue 0, marker at the square's bottom-right
    QImage cPicture = Picture();
    for (int x : {52, 70, 90, 110, 125})
    {
        EXPECT_LT(qGray(cPicture.pixel(x, s_cSquareTopLeft.y())), 8) << x;
        EXPECT_GT(qRed(cPicture.pixel(x, s_cSquareBottomRight.y() - 4)), 200) << x;
    }
    EXPECT_LT(qGreen(cPicture.pixel(110, 125)), qGreen(cPicture.pixel(60, 125))); // saturation grows rightwards
    // The marker lies east across the ring; north the ring shows its own colour.
    EXPECT_LT(qGray(cPicture.pixel(s_cEastOnRing)), 40);
    EXPECT_LT(qGray(cPicture.pixel(s_cEastOnRing + QPoint(6, 0))), 40);
    EXPECT_GT(qGreen(cPicture.pixel(s_cNorthOnRing)), 150);
    EXPECT_GT(qRed(cPicture.pixel(s_cEastOnRing + QPoint(0, 6))), 200);

    m_pRing->newColor(QorvtColor(0.5f, 1.f, 0.f, 1.f)); // hue 90
    cPicture = Picture();
    EXPECT_LT(qGray(cPicture.pixel(s_cNorthOnRing)), 40);
    EXPECT_GT(qRed(cPicture.pixel(s_cEastOnRing)), 200);
    // The square's marker at saturation 1, value 1: black at ±2 of (129, 129), white at ±1.
    EXPECT_EQ(QColor(cPicture.pixel(127, 129)), QColor(Qt::black));
    EXPECT_EQ(QColor(cPicture.pixel(128, 129)), QColor(Qt::white));
}

TEST(QorvtColorRingWidget, RingsTooSmallForASquarePaintAndPickNothingThere)
{
    kalvex::test::GuiApplication();
    // At 12 × 12 the grey disc is 3 pixels wide, so the square has no size; at 1 × 1 the ring
    // picture itself has none.
    for (const QSize &cSize : {QSize(1, 1), QSize(12, 12)})
    {
        QorvtColorRingWidget cRing;
        cRing.resize(cSize);
        cRing.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&cRing));
        EXPECT_EQ(cRing.grab().toImage().size(), cSize);
        if (cSize.width() == 1)
            continue;
        QSignalSpy cEdits(&cRing, &QorvtColorRingWidget::interactiveEdit);
        QSignalSpy cChanged(&cRing, &QorvtColorRingWidget::colorChanged);
        QTest::mousePress(&cRing, Qt::LeftButton, {}, QPoint(6, 6));
        QTest::mouseRelease(&cRing, Qt::LeftButton, {}, QPoint(6, 6));
        EXPECT_EQ(cEdits.count() + cChanged.count(), 0);
    }
}

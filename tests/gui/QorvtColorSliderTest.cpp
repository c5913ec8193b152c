// The colour slider and the slider style: gradient and marker pixels, a click that sets the
// value where it lands, silent syncing, and the style hint over the application's dark style.
#include "gui/brushes/colour/QorvtColorSlider.h"
#include "gui/brushes/colour/QorvtSliderStyle.h"
#include "gui/styles/QorvtDarkStyle.h"

#include "GuiApplication.h"

#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Every case runs with the application's dark style, as the program does; the style before
/// comes back afterwards.
class QorvtColorSliderTest : public testing::Test
{
protected:
    QorvtColorSliderTest() : m_sPrevious(kalvex::test::GuiApplication().style()->name())
    {
        QApplication::setStyle(new QorvtDarkStyle);
        m_cSlider.resize(256, 20);
    }
    ~QorvtColorSliderTest() override { QApplication::setStyle(m_sPrevious); }

    QImage Picture() { return m_cSlider.grab().toImage(); }

    QString m_sPrevious;
    QorvtColorSlider m_cSlider;
};

} // namespace

TEST_F(QorvtColorSliderTest, NewSliderShowsWhiteToBlackWithTheMarkerAtTheLeft)
{
    EXPECT_EQ(m_cSlider.orientation(), Qt::Horizontal);
    EXPECT_EQ(m_cSlider.minimum(), 0);
    EXPECT_EQ(m_cSlider.maximum(), 255);
    EXPECT_EQ(m_cSlider.value(), 0);
    const QImage cPicture = Picture();
    const int y = cPicture.height() / 2;
    EXPECT_GT(qGray(cPicture.pixel(20, y)), 230);
    EXPECT_LT(qGray(cPicture.pixel(250, y)), 25);
    EXPECT_GT(qGray(cPicture.pixel(64, y)), qGray(cPicture.pixel(192, y)));
    // The marker at 0: its black outline at x 2 (and −2), the white one at x 1.
    EXPECT_EQ(QColor(cPicture.pixel(2, y)), QColor(Qt::black));
    EXPECT_EQ(QColor(cPicture.pixel(1, y)), QColor(Qt::white));
    EXPECT_NE(QColor(cPicture.pixel(5, y)), QColor(Qt::black));

    // At 255 it stands at 255/256 of the width.
    m_cSlider.setValue(255);
    const QImage cEnd = Picture();
    EXPECT_EQ(QColor(cEnd.pixel(253, y)), QColor(Qt::black));
    EXPECT_EQ(QColor(cEnd.pixel(254, y)), QColor(Qt::white));
}

TEST_F(QorvtColorSliderTest, LeftClickSetsTheValueWhereItLands)
{
    m_cSlider.show();
    QSignalSpy cChanged(&m_cSlider, &QSlider::valueChanged);
    QTest::mouseClick(&m_cSlider, Qt::LeftButton, {}, QPoint(128, 10));
    ASSERT_EQ(cChanged.count(), 1);
    EXPECT_NEAR(m_cSlider.value(), 128, 4);
}

TEST_F(QorvtColorSliderTest, SyncIsSilentAndKeepsTheBlockedState)
{
    QSignalSpy cChanged(&m_cSlider, &QSlider::valueChanged);
    QSignalSpy cMoved(&m_cSlider, &QSlider::sliderMoved);
    m_cSlider.syncValueTo(200);
    EXPECT_EQ(m_cSlider.value(), 200);
    EXPECT_EQ(cChanged.count() + cMoved.count(), 0);
    const QImage cPicture = Picture();
    EXPECT_EQ(QColor(cPicture.pixel(200 + 2, 10)), QColor(Qt::black));

    m_cSlider.blockSignals(true);
    m_cSlider.syncValueTo(10);
    EXPECT_TRUE(m_cSlider.signalsBlocked());
    m_cSlider.blockSignals(false);
    m_cSlider.syncValueTo(20);
    EXPECT_FALSE(m_cSlider.signalsBlocked());
}

TEST_F(QorvtColorSliderTest, ColoursAndStopsRepaintTheGroove)
{
    m_cSlider.setColors(Qt::red, Qt::blue);
    QImage cPicture = Picture();
    EXPECT_GT(qRed(cPicture.pixel(20, 10)), 200);
    EXPECT_LT(qBlue(cPicture.pixel(20, 10)), 40);
    EXPECT_GT(qBlue(cPicture.pixel(250, 10)), 200);
    EXPECT_LT(qRed(cPicture.pixel(250, 10)), 40);

    m_cSlider.setStops({{0., Qt::green}, {1., Qt::green}});
    cPicture = Picture();
    EXPECT_EQ(QColor(cPicture.pixel(128, 10)), QColor(Qt::green));
}

TEST_F(QorvtColorSliderTest, StyleSetsOnLeftClickForwardsTheRestAndDiesWithItsSlider)
{
    auto *pSlider = new QorvtColorSlider;
    QPointer<QStyle> pStyle = pSlider->style();
    ASSERT_NE(dynamic_cast<QorvtSliderStyle *>(pStyle.data()), nullptr);
    EXPECT_EQ(pStyle->styleHint(QStyle::SH_Slider_AbsoluteSetButtons), int(Qt::LeftButton));
    std::unique_ptr<QStyle> pFusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (QStyle::StyleHint eHint : {QStyle::SH_Slider_PageSetButtons, QStyle::SH_Slider_SnapToValue,
                                    QStyle::SH_ScrollBar_MiddleClickAbsolutePosition})
        EXPECT_EQ(pStyle->styleHint(eHint), pFusion->styleHint(eHint)) << eHint;
    delete pSlider;
    EXPECT_TRUE(pStyle.isNull());

    // A style name the factory does not know still forwards to a real style.
    QorvtSliderStyle cUnknown(QStringLiteral("no such style"));
    EXPECT_EQ(cUnknown.styleHint(QStyle::SH_Slider_PageSetButtons), pFusion->styleHint(QStyle::SH_Slider_PageSetButtons));
    EXPECT_GT(cUnknown.pixelMetric(QStyle::PM_SliderThickness), 0);
}

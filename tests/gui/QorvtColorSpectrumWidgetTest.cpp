// The HSL spectrum page: silent newColor with the slider gradient, edits from the field and
// the saturation slider with their settled colours; and the layout widget that collects its
// children.
#include "gui/brushes/colour/QorvtColor.h"
#include "gui/brushes/colour/QorvtColorSlider.h"
#include "gui/brushes/colour/QorvtColorSpectrumFrame.h"
#include "gui/brushes/colour/QorvtColorSpectrumWidget.h"
#include "gui/brushes/colour/QorvtLayoutWidget.h"

#include "ButtonMove.h"
#include "GuiApplication.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

namespace {

using kalvex::test::MoveWithButton;

// Input goes to the page's children while the spies listen on the page, so each expected colour
// has passed through the page's own combining of field and slider.
class QorvtColorSpectrumWidgetTest : public testing::Test
{
protected:
    QorvtColorSpectrumWidgetTest()
    {
        m_cPage.resize(320, 360);
        m_cPage.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_cPage));
        // Grabbing lays the page out and paints it, so the children have their final geometry
        // before FieldAt() or a slider width is read.
        m_cPage.grab();
    }

    QorvtColorSpectrumFrame &Field() { return *m_cPage.spectrumFrame(); }
    QorvtColorSlider &Slider() { return *m_cPage.saturationSlider(); }
    /// A point of the field's contents at fractions of its width and height.
    QPoint FieldAt(double fX, double fY)
    {
        const QRect c = Field().contentsRect();
        // The last pixel is at width − 1, so fraction 1 still lands inside; fractions between
        // pixels are truncated.
        return c.topLeft() + QPoint(int(fX * (c.width() - 1)), int(fY * (c.height() - 1)));
    }
    /// The colour the page builds from the field's values and a saturation.
    QorvtColor Expected(int iSaturation)
    {
        QorvtColor c(0.f, 0.f, 0.f, 1.f);
        // The field is read at the time of the call, so this has to run after the input whose
        // colour is checked. Lightness 127 becomes 127 / 255 = 0.498, not 0.5, and the exact
        // comparison in ExpectSame() depends on using these integers.
        c.setHsl(float(Field().hue()) / 360.f, float(iSaturation) / 255.f, float(Field().lightness()) / 255.f);
        return c;
    }
    static QorvtColor Emitted(const QSignalSpy &cSpy, int i) { return cSpy.at(i).at(0).value<QorvtColor>(); }
    static void ExpectSame(const QorvtColor &a, const QorvtColor &b)
    {
        // Tolerance 0 demands equal channels. isClose() does not look at alpha, so the emitted
        // colour, passed first, has its alpha checked separately.
        EXPECT_TRUE(a.isClose(b, 0.f)) << a.r << " " << a.g << " " << a.b << " vs " << b.r << " " << b.g << " " << b.b;
        EXPECT_EQ(a.a, 1.f);
    }

    // Order matters here: the application must exist before the page, and the page before the
    // spies that connect to it. The spies are attached before the constructor body shows the page,
    // so emissions during showing would be counted too.
    QApplication &m_cApplication = kalvex::test::GuiApplication();
    QorvtColorSpectrumWidget m_cPage;
    QSignalSpy m_cEdits{&m_cPage, qOverload<const QorvtColor &>(&QorvtColorSpectrumWidget::interactiveEdit)};
    QSignalSpy m_cChanged{&m_cPage, qOverload<const QorvtColor &>(&QorvtColorSpectrumWidget::colorChanged)};
};

} // namespace

TEST_F(QorvtColorSpectrumWidgetTest, NewColorShowsTheValuesAndGradientSilently)
{
    EXPECT_EQ(m_cPage.sizeHint(), QSize(180, 180));
    EXPECT_EQ(Slider().minimum(), 0);
    EXPECT_EQ(Slider().maximum(), 255);

    m_cPage.newColor(QorvtColor(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(Field().hue(), 0);
    EXPECT_EQ(Field().lightness(), 127);
    EXPECT_EQ(Slider().value(), 255);
    const QImage cGroove = Slider().grab().toImage();
    const int y = cGroove.height() / 2;
    // The groove runs from saturation 0 to 1 at the current hue and lightness, here from mid grey
    // to red. The right probe stays 8 pixels in, clear of the marker that stands near that end at
    // value 255.
    const QRgb cLeft = cGroove.pixel(4, y), cRight = cGroove.pixel(cGroove.width() - 8, y);
    EXPECT_NEAR(qRed(cLeft), 128, 6);
    EXPECT_NEAR(qGreen(cLeft), 128, 6);
    EXPECT_NEAR(qBlue(cLeft), 128, 6);
    EXPECT_GT(qRed(cRight), 230);
    EXPECT_LT(qGreen(cRight), 25);
    EXPECT_EQ(m_cEdits.count() + m_cChanged.count(), 0);
}

TEST_F(QorvtColorSpectrumWidgetTest, FieldDragEditsAndItsReleaseSettlesWithTheSlidersSaturation)
{
    // syncValueTo() is silent, so the saturation becomes 51 / 255 = 0.2 without adding an edit to
    // the counts below.
    Slider().syncValueTo(51);
    QTest::mousePress(&Field(), Qt::LeftButton, {}, FieldAt(0.5, 0.5));
    MoveWithButton(&Field(), FieldAt(0.5, 1. / 3.)); // hue 120, lightness about 0.5
    ASSERT_EQ(m_cEdits.count(), 2);
    EXPECT_EQ(m_cChanged.count(), 0);
    ExpectSame(Emitted(m_cEdits, 1), Expected(51));
    // The gradient follows the field: grey to green at this lightness.
    const QImage cGroove = Slider().grab().toImage();
    // The right end shows full saturation whatever the slider's value, so it is pure green
    // although the emitted colour has a saturation of only 0.2.
    const QRgb cRight = cGroove.pixel(cGroove.width() - 8, cGroove.height() / 2);
    EXPECT_GT(qGreen(cRight), 200);
    EXPECT_LT(qRed(cRight), 40);

    QTest::mouseRelease(&Field(), Qt::LeftButton, {}, FieldAt(0.5, 1. / 3.));
    ASSERT_EQ(m_cChanged.count(), 1);
    ExpectSame(Emitted(m_cChanged, 0), Expected(51));
    EXPECT_EQ(m_cEdits.count(), 2);
}

TEST_F(QorvtColorSpectrumWidgetTest, SliderDragEditsLiveAndSettlesOnRelease)
{
    // Blue puts the slider at 255, far right, so the press at a quarter of the width is certain to
    // change the value.
    m_cPage.newColor(QorvtColor(0.f, 0.f, 1.f, 1.f));
    const int y = Slider().height() / 2, w = Slider().width();
    QTest::mousePress(&Slider(), Qt::LeftButton, {}, QPoint(w / 4, y));
    for (int x : {w / 3, w / 2, 3 * w / 4})
        MoveWithButton(&Slider(), QPoint(x, y));
    // One edit for the press and one for each of the three moves is the least expected; the exact
    // number is left open.
    EXPECT_GE(m_cEdits.count(), 4);
    EXPECT_EQ(m_cChanged.count(), 0);
    ExpectSame(Emitted(m_cEdits, m_cEdits.count() - 1), Expected(Slider().value()));

    QTest::mouseRelease(&Slider(), Qt::LeftButton, {}, QPoint(3 * w / 4, y));
    ASSERT_EQ(m_cChanged.count(), 1);
    // Three quarters of 255 is about 191, so 150 leaves room for how the style maps pixels to
    // values.
    EXPECT_GT(Slider().value(), 150);
    ExpectSame(Emitted(m_cChanged, 0), Expected(Slider().value()));

    // A click without a move settles once too.
    QTest::mouseClick(&Slider(), Qt::LeftButton, {}, QPoint(w / 2, y));
    ASSERT_EQ(m_cChanged.count(), 2);
    ExpectSame(Emitted(m_cChanged, 1), Expected(Slider().value()));
}

// A key press has no later release to settle it as a drag has, so each change must give one live
// edit and one settled colour, both equal.
TEST_F(QorvtColorSpectrumWidgetTest, KeyChangesOfTheSliderAreSettledAtOnce)
{
    m_cPage.newColor(QorvtColor(0.25f, 0.5f, 0.75f, 1.f));
    const int iStart = Slider().value();
    // Steps add up from the starting value. Home must end at 0, so its step undoes the two before
    // it: from 127 with a page step of 10 the values go 126, 136 and 0, a last step of −136.
    const struct
    {
        Qt::Key eKey;
        int iStep;
    } aKeys[] = {{Qt::Key_Left, -1}, {Qt::Key_PageUp, Slider().pageStep()}, {Qt::Key_Home, -iStart - Slider().pageStep() + 1}};
    int iExpected = iStart;
    for (const auto &c : aKeys)
    {
        m_cEdits.clear();
        m_cChanged.clear();
        QTest::keyClick(&Slider(), c.eKey);
        iExpected += c.iStep;
        EXPECT_EQ(Slider().value(), iExpected);
        ASSERT_EQ(m_cEdits.count(), 1);
        ASSERT_EQ(m_cChanged.count(), 1);
        ExpectSame(Emitted(m_cChanged, 0), Expected(iExpected));
        ExpectSame(Emitted(m_cEdits, 0), Expected(iExpected));
    }
}

TEST(QorvtLayoutWidget, ChildWidgetsJoinItsLayoutInOrder)
{
    kalvex::test::GuiApplication();
    QorvtLayoutWidget cContainer;
    // The layout has to be installed before the children are created, since they join it as they
    // arrive.
    auto *pLayout = new QHBoxLayout(&cContainer);
    auto *pFirst = new QLabel("first", &cContainer);
    // A plain QObject child must not take a place in the layout. Being on the stack, it has to be
    // declared after its parent: it is then destroyed first and leaves the parent's child list, so
    // the parent does not delete it.
    QObject cNotAWidget(&cContainer);
    auto *pSecond = new QorvtColorSlider(&cContainer);
    ASSERT_EQ(pLayout->count(), 2);
    EXPECT_EQ(pLayout->itemAt(0)->widget(), pFirst);
    EXPECT_EQ(pLayout->itemAt(1)->widget(), pSecond);

    // Without a layout, children are simply kept.
    QorvtLayoutWidget cBare;
    auto *pLabel = new QLabel("kept", &cBare);
    EXPECT_EQ(pLabel->parentWidget(), &cBare);
    EXPECT_EQ(cBare.layout(), nullptr);
}

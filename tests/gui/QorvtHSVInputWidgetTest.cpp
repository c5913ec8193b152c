// The HSV input: its form, the fixed hue rainbow and the following gradients, the value range
// that widens and resets, the guard against its own edits coming back, and silent setters.
#include "gui/brushes/colour/QorvtColSpinBox.h"
#include "gui/brushes/colour/QorvtColorFloatValueGrp.h"
#include "gui/brushes/colour/QorvtColorIntValueGrp.h"
#include "gui/brushes/colour/QorvtColorSlider.h"
#include "gui/brushes/colour/QorvtDblColSpinBox.h"
#include "gui/brushes/colour/QorvtDblColorSlider.h"
#include "gui/brushes/colour/QorvtHSVInputWidget.h"

#include "GuiApplication.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

namespace {

// Builds a colour from hue in degrees, with saturation, value and alpha as fractions. A value
// above 1 is allowed and used below.
QorvtColor Hsv(float h, float s, float v, float a = 1.f)
{
    QorvtColor c;
    c.set(QorvtColor::HSV, h, s, v, a);
    return c;
}

/// The application exists before the widget member is made.
struct WithApplication
{
    WithApplication() { kalvex::test::GuiApplication(); }
};

// Base classes are constructed before members, so WithApplication has run by the time m_cWidget is
// built. As a member declared after the widget it would come too late.
class QorvtHSVInputWidgetTest : public testing::Test, private WithApplication
{
protected:
    QorvtHSVInputWidgetTest()
    {
        m_cWidget.resize(400, 120);
        // The groups are told apart by type and position: the integer group is the hue, the first
        // float group the saturation and the second the value. Reordering them in the widget would
        // swap what the tests read.
        const auto aInt = m_cWidget.findChildren<QorvtColorIntValueGrp *>();
        const auto aFloat = m_cWidget.findChildren<QorvtColorFloatValueGrp *>();
        m_pHue = aInt.at(0);
        m_pSaturation = aFloat.at(0);
        m_pValue = aFloat.at(1);
    }

    // Calls setInitialColor by name through the meta-object. The widget lives in the calling
    // thread, so the call is direct and its effect can be checked straight after.
    void SetInitialColor(const QorvtColor &c)
    {
        QMetaObject::invokeMethod(&m_cWidget, "setInitialColor", Q_ARG(QorvtColor, c));
    }
    int Hue() const { return m_pHue->value(); }
    double Saturation() const { return m_pSaturation->value(); }
    QorvtDblColSpinBox *ValueBox() const { return m_pValue->findChild<QorvtDblColSpinBox *>(); }

    QorvtHSVInputWidget m_cWidget;
    // These three point to children of m_cWidget, which owns them.
    QorvtColorIntValueGrp *m_pHue;
    QorvtColorFloatValueGrp *m_pSaturation;
    QorvtColorFloatValueGrp *m_pValue;
};

// Compares red, green and blue separately and ignores alpha. The tolerance is inclusive: with 12,
// a channel of 243 matches 255 and 242 does not.
bool Near(QRgb a, QColor b, int iTolerance)
{
    return std::abs(qRed(a) - b.red()) <= iTolerance && std::abs(qGreen(a) - b.green()) <= iTolerance &&
           std::abs(qBlue(a) - b.blue()) <= iTolerance;
}

} // namespace

TEST_F(QorvtHSVInputWidgetTest, FormRainbowAndStartGradients)
{
    auto *pForm = qobject_cast<QFormLayout *>(m_cWidget.layout());
    ASSERT_NE(pForm, nullptr);
    EXPECT_EQ(pForm->spacing(), 5);
    EXPECT_EQ(pForm->contentsMargins(), QMargins());
    EXPECT_EQ(pForm->formAlignment(), Qt::AlignHCenter | Qt::AlignTop);
    QStringList aLabels;
    for (int i = 0; i < pForm->rowCount(); ++i)
        aLabels << qobject_cast<QLabel *>(pForm->itemAt(i, QFormLayout::LabelRole)->widget())->text();
    EXPECT_EQ(aLabels, (QStringList{"H:", "S:", "V:"}));
    EXPECT_EQ(pForm->itemAt(0, QFormLayout::FieldRole)->widget(), m_pHue);

    // The hue slider's rainbow at its stops (away from the marker at 0).
    const QImage cRainbow = m_pHue->findChild<QorvtColorSlider *>()->grab().toImage();
    const int w = cRainbow.width(), y = cRainbow.height() / 2;
    const struct
    {
        double fAt;
        Qt::GlobalColor eColor;
    } aStops[] = {{0.1666, Qt::yellow}, {0.3333, Qt::green}, {0.5, Qt::cyan}, {0.6666, Qt::blue}, {0.8333, Qt::magenta}};
    // The pixel is rounded down and can miss the stop slightly. On a slider 300 pixels wide, a
    // sixth of the rainbow covers 50 pixels, so one pixel shifts a channel by about 5, which the
    // tolerance of 12 absorbs.
    for (const auto &s : aStops)
        EXPECT_TRUE(Near(cRainbow.pixel(int(s.fAt * w), y), QColor(s.eColor), 12)) << s.fAt;
    EXPECT_TRUE(Near(cRainbow.pixel(w - 1, y), QColor(Qt::red), 12));

    // Before any colour is set, the gradients run from black to green and from black to blue.
    // darker(200) halves the brightness, so the middle should be near 127 in that channel.
    for (auto [pGroup, eEnd] : {std::pair{m_pSaturation, Qt::green}, std::pair{m_pValue, Qt::blue}})
    {
        const QImage c = pGroup->findChild<QorvtDblColorSlider *>()->grab().toImage();
        EXPECT_TRUE(Near(c.pixel(c.width() - 1, c.height() / 2), QColor(eEnd), 8));
        EXPECT_TRUE(Near(c.pixel(c.width() / 2, c.height() / 2), QColor(eEnd).darker(200), 8));
    }
    EXPECT_EQ(m_pHue->findChild<QorvtColSpinBox *>()->softMaximum(), 360);
}

TEST_F(QorvtHSVInputWidgetTest, SettersShowTheColourWithoutASignal)
{
    // Both spies are in place before the first setter, so the zero count at the end covers every
    // call in this test.
    QSignalSpy cChanged(&m_cWidget, &QorvtHSVInputWidget::colorChanged);
    QSignalSpy cInteractive(&m_cWidget, qOverload<QorvtColor>(&QorvtHSVInputWidget::interactiveEdit));
    SetInitialColor(Hsv(359.7f, 0.25f, 0.5f));
    // The hue is cut to a whole degree, not rounded: 359.7 shows 359, where rounding would give
    // 360.
    EXPECT_EQ(Hue(), 359);
    EXPECT_NEAR(Saturation(), 0.25, 1e-6);

    // A bright value widens the range; only an initial colour shrinks it again.
    SetInitialColor(Hsv(100.f, 0.5f, 2.5f));
    EXPECT_DOUBLE_EQ(ValueBox()->softMaximum(), 5.);
    // The slider holds the share of the current range in thousandths: 2.5 of 5 gives 500. Below,
    // 0.5 of 1 gives 500 again, so the position alone does not tell the value.
    EXPECT_EQ(m_pValue->findChild<QorvtDblColorSlider *>()->value(), 500);
    m_cWidget.newColor(Hsv(100.f, 0.5f, 0.5f));
    EXPECT_DOUBLE_EQ(ValueBox()->softMaximum(), 5.);
    SetInitialColor(Hsv(100.f, 0.5f, 0.5f));
    EXPECT_DOUBLE_EQ(ValueBox()->softMaximum(), 1.);
    EXPECT_EQ(m_pValue->findChild<QorvtDblColorSlider *>()->value(), 500);

    // An outside black sets hue and saturation to 0.
    m_cWidget.newColor(QorvtColor(0.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(Hue(), 0);
    EXPECT_EQ(Saturation(), 0.);
    m_cWidget.updateGradients(10.f, 1.f, 1.f);
    EXPECT_EQ(cChanged.count() + cInteractive.count(), 0);
}

TEST_F(QorvtHSVInputWidgetTest, OwnEditsComingBackKeepHueAndSaturation)
{
    // The picker's relay: every edit comes straight back as the current colour.
    QObject::connect(&m_cWidget, qOverload<QorvtColor>(&QorvtHSVInputWidget::interactiveEdit), &m_cWidget,
                     &QorvtHSVInputWidget::newColor);
    QSignalSpy cInteractive(&m_cWidget, qOverload<QorvtColor>(&QorvtHSVInputWidget::interactiveEdit));
    SetInitialColor(Hsv(200.f, 0.5f, 0.75f));
    auto *pSlider = m_pValue->findChild<QorvtDblColorSlider *>();
    // The slider is marked as held, so the change counts as a drag and is reported through
    // interactiveEdit.
    pSlider->setSliderDown(true);
    pSlider->setValue(0);
    ASSERT_EQ(cInteractive.count(), 1);
    const auto c = cInteractive.at(0).at(0).value<QorvtColor>();
    EXPECT_TRUE(c.isClose(QorvtColor(0.f, 0.f, 0.f, 1.f), 0.f));
    EXPECT_EQ(c.a, 1.f);
    // Black carries no hue or saturation, so reading them back from the returned colour would give
    // 0. The widget has to recognise its own edit and keep 200 and 0.5, unlike the outside black
    // in the test above.
    EXPECT_EQ(Hue(), 200);
    EXPECT_DOUBLE_EQ(Saturation(), 0.5);
    // Released only after the checks, so that anything the release emits cannot affect the count.
    pSlider->setSliderDown(false);
}

TEST_F(QorvtHSVInputWidgetTest, TypedHueIsClampedAndEmittedWithAlphaOne)
{
    // The alpha of 0.3 differs from 1 on purpose: the emitted colour must have alpha 1, not the
    // one passed in.
    SetInitialColor(Hsv(120.f, 1.f, 1.f, 0.3f));
    QSignalSpy cChanged(&m_cWidget, &QorvtHSVInputWidget::colorChanged);
    auto *pBox = m_pHue->findChild<QorvtColSpinBox *>();
    // Selecting the text makes the typed digits replace the 120 instead of being added to it.
    pBox->selectAll();
    QTest::keyClicks(pBox, QStringLiteral("400"));
    QTest::keyClick(pBox, Qt::Key_Return);
    // 400 lies above the maximum and ends at 360.
    EXPECT_EQ(pBox->value(), 360);
    ASSERT_EQ(cChanged.count(), 1);
    const auto c = cChanged.at(0).at(0).value<QorvtColor>();
    // Hue 360 is the same red as hue 0, so the emitted colour must match with a tolerance of 0.
    const QorvtColor cRed = Hsv(0.f, 1.f, 1.f);
    EXPECT_TRUE(c.isClose(cRed, 0.f));
    EXPECT_EQ(c.a, 1.f);
}

// The numeric colour value groups: spin boxes that end edits in doneEditing, the soft and hard
// ranges, the extend-range rule, silent setters, drags and the gradient slider's marker.
#include "gui/brushes/colour/ColorSliderPaint.h"
#include "gui/brushes/colour/QorvtColSpinBox.h"
#include "gui/brushes/colour/QorvtColorFloatValueGrp.h"
#include "gui/brushes/colour/QorvtColorIntValueGrp.h"
#include "gui/brushes/colour/QorvtColorSlider.h"
#include "gui/brushes/colour/QorvtDblColSpinBox.h"
#include "gui/brushes/colour/QorvtDblColorSlider.h"

#include "GuiApplication.h"

#include <QtGui/QFocusEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

/// Replaces the spin box's text as a user would, then presses the key.
template <typename SpinBox>
void Type(SpinBox &cSpinBox, const QString &sText, Qt::Key eKey = Qt::Key_Return)
{
    // Selecting everything first makes the typed keys replace the old text; without it they would
    // be inserted into the number already shown.
    cSpinBox.selectAll();
    QTest::keyClicks(&cSpinBox, sText);
    // Qt::Key_unknown stands for no closing key and leaves the edit open, so a test can look at
    // the box before anything ends the edit.
    if (eKey != Qt::Key_unknown)
        QTest::keyClick(&cSpinBox, eKey);
}

// Records both signals of a value group, so a test can tell a finished change from a running one.
// qOverload<Value> picks the signal by its argument type: double for the float group, int for the
// integer group. Declare it after the group, so that it is destroyed first.
template <typename Group, typename Value>
struct Spies
{
    explicit Spies(Group &cGroup)
        : m_cChanged(&cGroup, qOverload<Value>(&Group::valueChanged)),
          m_cInteractive(&cGroup, qOverload<Value>(&Group::interactiveEdit))
    {
    }
    int Count() const { return int(m_cChanged.count() + m_cInteractive.count()); }
    QSignalSpy m_cChanged;
    QSignalSpy m_cInteractive;
};

// The constructor runs before the test body, so the application exists when the first widget is
// built; Qt aborts if a QWidget is constructed without a QApplication.
class QorvtColorValueGroups : public testing::Test
{
protected:
    QorvtColorValueGroups() { kalvex::test::GuiApplication(); }
};

} // namespace

TEST_F(QorvtColorValueGroups, SpinBoxesEndEditsOnReturnFocusLossAndSteps)
{
    QorvtDblColSpinBox cDouble;
    EXPECT_EQ(cDouble.minimum(), -1000.);
    EXPECT_EQ(cDouble.maximum(), 1000.);
    EXPECT_EQ(cDouble.decimals(), 3);
    EXPECT_EQ(cDouble.singleStep(), 0.01);
    // The expected width is measured with the box's own font, so the check holds on any platform
    // font. Equal minimum and maximum widths mean that the box is fixed at ten digits.
    const int iWidth = QFontMetrics(cDouble.font()).horizontalAdvance(QStringLiteral("1234567890"));
    EXPECT_EQ(cDouble.minimumWidth(), iWidth);
    EXPECT_EQ(cDouble.maximumWidth(), iWidth);
    // Soft bounds may not pass the hard ones: -5000 becomes -1000 and 5000 becomes 1000.
    cDouble.setSoftMinimum(-5000.);
    cDouble.setSoftMaximum(5000.);
    EXPECT_EQ(cDouble.softMinimum(), -1000.);
    EXPECT_EQ(cDouble.softMaximum(), 1000.);

    QorvtColSpinBox cInteger;
    EXPECT_EQ(cInteger.minimum(), -10000);
    EXPECT_EQ(cInteger.maximum(), 10000);
    EXPECT_EQ(cInteger.softMaximum(), 255);
    EXPECT_EQ(cInteger.maximumWidth(), QFontMetrics(cInteger.font()).horizontalAdvance(QStringLiteral("1234567890")));

    QSignalSpy cDone(&cDouble, &QorvtDblColSpinBox::doneEditing);
    Type(cDouble, QStringLiteral("0.5"), Qt::Key_unknown);
    EXPECT_EQ(cDone.count(), 0) << "typing alone ends nothing";
    // The event is built by hand because QTest::keyClick gives no access to its accepted flag.
    // This is the keypad's Enter; Type() presses Return elsewhere, so both keys are covered.
    QKeyEvent cEnter(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
    QApplication::sendEvent(&cDouble, &cEnter);
    EXPECT_TRUE(cEnter.isAccepted());
    ASSERT_EQ(cDone.count(), 1);
    EXPECT_EQ(cDone.at(0).at(0).toDouble(), 0.5);
    // Losing the focus reports 0.5 a second time, so a receiver of doneEditing must cope with an
    // unchanged value.
    QFocusEvent cFocusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&cDouble, &cFocusOut);
    EXPECT_EQ(cDone.count(), 2) << "also when nothing changed";
    cDouble.stepBy(1);
    EXPECT_EQ(cDone.count(), 3);
    EXPECT_DOUBLE_EQ(cDone.at(2).at(0).toDouble(), 0.51);

    QSignalSpy cIntegerDone(&cInteger, &QorvtColSpinBox::doneEditing);
    // 300 lies above the soft maximum of 255 but inside the hard range, and the box on its own
    // keeps it: the step down gives 299, not 254. Return, step and focus loss make the three
    // signals.
    Type(cInteger, QStringLiteral("300"));
    cInteger.stepBy(-1);
    QApplication::sendEvent(&cInteger, &cFocusOut);
    ASSERT_EQ(cIntegerDone.count(), 3);
    EXPECT_EQ(cIntegerDone.at(1).at(0).toInt(), 299);
    // syncValueTo() is the quiet way to set the value: the count stays at three.
    cInteger.syncValueTo(7);
    EXPECT_EQ(cIntegerDone.count(), 3);
}

TEST_F(QorvtColorValueGroups, FloatGroupClampsOrExtendsTypedValues)
{
    struct Case
    {
        bool bExtend;
        const char *pTyped;
        const char *pShown;
        int iSlider;
        double dSignal;
    };
    // The slider counts 0..1000 over the soft range 0..1, so 0.25 stands at 250. Without the flag
    // 1.5 is cut to 1.0; with it 3 stays 3 in the box and in the signal, while the slider stops at
    // its end, 1000.
    for (const Case &c : {Case{false, "1.5", "1.000", 1000, 1.0}, Case{true, "3", "3.000", 1000, 3.0},
                          Case{false, "-2", "0.000", 0, 0.0}, Case{false, "0.25", "0.250", 250, 0.25}})
    {
        SCOPED_TRACE(c.pTyped);
        QorvtColorFloatValueGrp cGroup;
        cGroup.setExtendRange(c.bExtend);
        auto *pSpinBox = cGroup.findChild<QorvtDblColSpinBox *>();
        auto *pSlider = cGroup.findChild<QorvtDblColorSlider *>();
        Spies<QorvtColorFloatValueGrp, double> cSpies(cGroup);
        Type(*pSpinBox, QString::fromLatin1(c.pTyped));
        EXPECT_EQ(pSpinBox->text(), QString::fromLatin1(c.pShown));
        EXPECT_EQ(pSlider->value(), c.iSlider);
        // One edit gives exactly one valueChanged, although the box and the slider both take a new
        // value.
        ASSERT_EQ(cSpies.m_cChanged.count(), 1);
        EXPECT_DOUBLE_EQ(cSpies.m_cChanged.at(0).at(0).toDouble(), c.dSignal);
        // Typing never moves the soft bounds here, not even for the extended 3; in the setter test
        // below setValue() does widen them.
        EXPECT_EQ(pSpinBox->softMinimum(), 0.);
        EXPECT_EQ(pSpinBox->softMaximum(), 1.);
    }
}

TEST_F(QorvtColorValueGroups, SettersWidenAndResetTheSoftRangeSilently)
{
    QorvtColorFloatValueGrp cGroup;
    cGroup.setExtendRange(true);
    auto *pSpinBox = cGroup.findChild<QorvtDblColSpinBox *>();
    auto *pSlider = cGroup.findChild<QorvtDblColorSlider *>();
    Spies<QorvtColorFloatValueGrp, double> cSpies(cGroup);
    // A value above the soft maximum sets that maximum to twice the value: 2.4 gives 4.8, which
    // puts the slider in the middle at 500.
    cGroup.setValue(2.4);
    EXPECT_DOUBLE_EQ(pSpinBox->softMaximum(), 4.8);
    EXPECT_EQ(pSlider->value(), 500);
    EXPECT_EQ(pSpinBox->text(), "2.400");
    EXPECT_DOUBLE_EQ(cGroup.value(), 2.4);
    // 0.5 in the restored range 0..1 is again position 500, so only the soft maximum shows that
    // the reset took place.
    cGroup.setInitialValue(0.5);
    EXPECT_EQ(pSpinBox->softMaximum(), 1.);
    EXPECT_EQ(pSlider->value(), 500);
    cGroup.setColors(Qt::red, Qt::blue);
    EXPECT_EQ(cSpies.Count(), 0);

    // Without the flag an outside value shows as the nearer soft bound.
    QorvtColorFloatValueGrp cPlain;
    cPlain.setValue(2.4);
    EXPECT_EQ(cPlain.findChild<QorvtDblColSpinBox *>()->text(), "1.000");

    QorvtColorIntValueGrp cInteger;
    cInteger.setExtendRange(true);
    auto *pIntSpinBox = cInteger.findChild<QorvtColSpinBox *>();
    auto *pIntSlider = cInteger.findChild<QorvtColorSlider *>();
    Spies<QorvtColorIntValueGrp, int> cIntSpies(cInteger);
    // The integer slider works in plain values instead of thousandths. 100 fits into 0..255 and
    // 300 doubles the maximum to 600, yet the slider stands at 300 itself.
    cInteger.setValue(100);
    cInteger.setValue(300);
    EXPECT_EQ(pIntSpinBox->softMaximum(), 600);
    EXPECT_EQ(pIntSlider->maximum(), 600);
    EXPECT_EQ(pIntSlider->value(), 300);
    // Downwards the bound is not doubled: -20 becomes the minimum as it is.
    cInteger.setValue(-20);
    EXPECT_EQ(pIntSlider->minimum(), -20);
    // A narrower range moves the slider's value: still no signal.
    cInteger.setInitialValue(50);
    EXPECT_EQ(pIntSlider->maximum(), 255);
    EXPECT_EQ(pIntSlider->value(), 50);
    // The current 50 lies below 60..70, so this range cannot hold it; the count after it must
    // still be zero.
    cInteger.setRange(60, 70);
    cInteger.setGradientStops({{0., Qt::red}, {1., Qt::blue}});
    EXPECT_EQ(cIntSpies.Count(), 0);
}

TEST_F(QorvtColorValueGroups, DragsReportWhileHeldAndOnRelease)
{
    QorvtColorFloatValueGrp cGroup;
    auto *pSlider = cGroup.findChild<QorvtDblColorSlider *>();
    Spies<QorvtColorFloatValueGrp, double> cSpies(cGroup);
    // setSliderDown() plays the held handle without mouse events. While it is down, a move to 250
    // goes out as interactiveEdit(0.25) and valueChanged waits for the release.
    pSlider->setSliderDown(true);
    pSlider->setValue(250);
    ASSERT_EQ(cSpies.m_cInteractive.count(), 1);
    EXPECT_DOUBLE_EQ(cSpies.m_cInteractive.at(0).at(0).toDouble(), 0.25);
    EXPECT_EQ(cGroup.findChild<QorvtDblColSpinBox *>()->text(), "0.250");
    EXPECT_EQ(cSpies.m_cChanged.count(), 0);
    pSlider->setSliderDown(false);
    ASSERT_EQ(cSpies.m_cChanged.count(), 1);
    EXPECT_DOUBLE_EQ(cSpies.m_cChanged.at(0).at(0).toDouble(), 0.25);

    QorvtColorIntValueGrp cInteger;
    auto *pIntSlider = cInteger.findChild<QorvtColorSlider *>();
    Spies<QorvtColorIntValueGrp, int> cIntSpies(cInteger);
    pIntSlider->setSliderDown(true);
    pIntSlider->setValue(77);
    pIntSlider->setSliderDown(false);
    // The release adds a valueChanged but no second interactiveEdit.
    ASSERT_EQ(cIntSpies.m_cInteractive.count(), 1);
    ASSERT_EQ(cIntSpies.m_cChanged.count(), 1);
    EXPECT_EQ(cIntSpies.m_cChanged.at(0).at(0).toInt(), 77);
    EXPECT_EQ(cInteger.value(), 77);
}

TEST_F(QorvtColorValueGroups, IntegerGroupClampsTypedValuesWithoutTheFlag)
{
    for (bool bExtend : {false, true})
    {
        QorvtColorIntValueGrp cGroup;
        cGroup.setExtendRange(bExtend);
        auto *pSpinBox = cGroup.findChild<QorvtColSpinBox *>();
        Spies<QorvtColorIntValueGrp, int> cSpies(cGroup);
        Type(*pSpinBox, QStringLiteral("300"));
        const int iExpected = bExtend ? 300 : 255;
        EXPECT_EQ(pSpinBox->value(), iExpected);
        // The slider ends at 255 in both rounds: without the flag because the value is cut, with
        // it because the typed 300 lies beyond the slider's end.
        EXPECT_EQ(cGroup.findChild<QorvtColorSlider *>()->value(), 255);
        ASSERT_EQ(cSpies.m_cChanged.count(), 1);
        EXPECT_EQ(cSpies.m_cChanged.at(0).at(0).toInt(), iExpected);
    }
}

TEST_F(QorvtColorValueGroups, EmptySoftRangeGivesTheSliderStart)
{
    QorvtColorFloatValueGrp cGroup;
    auto *pSpinBox = cGroup.findChild<QorvtDblColSpinBox *>();
    // The minimum goes up before the maximum comes down, so the bounds never cross. The range is
    // then empty, and a position taken as a share of its width would divide by zero; the slider
    // has to stand at 0 instead.
    pSpinBox->setSoftMinimum(0.5);
    pSpinBox->setSoftMaximum(0.5);
    Type(*pSpinBox, QStringLiteral("0.7"));
    EXPECT_EQ(pSpinBox->text(), "0.500");
    EXPECT_EQ(cGroup.findChild<QorvtDblColorSlider *>()->value(), 0);
    // The setter reaches the slider without an edit in the box, so it is checked for the empty
    // range as well.
    cGroup.setValue(0.5);
    EXPECT_EQ(cGroup.findChild<QorvtDblColorSlider *>()->value(), 0);
}

TEST_F(QorvtColorValueGroups, FloatSliderMarkerStandsShortOfTheRightEdge)
{
    EXPECT_EQ(ColorSliderPaint::MarkerPosition(1000, 0, 1000, 200), 199);
    EXPECT_EQ(ColorSliderPaint::MarkerPosition(0, 0, 1000, 200), 0);
    // Both gradient ends are black, so a white pixel can only belong to the marker. At the maximum
    // it is expected in column 198, one left of the 199 that MarkerPosition() gives for the same
    // numbers.
    QorvtDblColorSlider cSlider(Qt::black, Qt::black);
    cSlider.resize(200, 16);
    cSlider.setValue(1000);
    const QImage cPicture = cSlider.grab().toImage();
    EXPECT_EQ(QColor(cPicture.pixel(197, 8)), QColor(Qt::black));
    EXPECT_EQ(QColor(cPicture.pixel(198, 8)), QColor(Qt::white));
    EXPECT_EQ(QColor(cPicture.pixel(196, 8)), QColor(Qt::black));
}

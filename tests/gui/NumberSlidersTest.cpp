// The float slider, the number field with slider, the float spin box with its slider pair
// and the three-field vector editor.
#include "GuiApplication.h"

#include "Kernel.h"
#include "Vector.h"
#include "app/Interactivity.h"
#include "gui/dialogs/FloatSlider.h"
#include "gui/dialogs/FloatSpinBox.h"
#include "gui/dialogs/SpinSlider.h"
#include "gui/dialogs/VectorEditor.h"

#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

namespace kalvex::test {
namespace {

// A slider that tells where the style draws its handle and its groove.
struct ProbeSlider : GUI::FloatSlider
{
    using GUI::FloatSlider::FloatSlider;
    // The option is filled from the slider's present state, so the handle's rectangle moves with
    // the value. Ask again after each change instead of keeping an old rectangle. The result is in
    // the widget's own coordinates, as the mouse helpers expect.
    QRect Part(QStyle::SubControl eControl)
    {
        QStyleOptionSlider cOption;
        initStyleOption(&cOption);
        return style()->subControlRect(QStyle::CC_Slider, &cOption, eControl, this);
    }
    void Click(QPoint cAt)
    {
        QTest::mousePress(this, Qt::LeftButton, Qt::NoModifier, cAt);
        QTest::mouseRelease(this, Qt::LeftButton, Qt::NoModifier, cAt);
    }
    // The second click of a double click arrives as a double-click event, not as a press.
    void DoubleClick(QPoint cAt)
    {
        // The order is that of a real double click: press, release, double-click event, release.
        // The handle therefore sees one ordinary press before the double-click event.
        Click(cAt);
        QMouseEvent cDouble(QEvent::MouseButtonDblClick, QPointF(cAt), mapToGlobal(QPointF(cAt)), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &cDouble);
        QTest::mouseRelease(this, Qt::LeftButton, Qt::NoModifier, cAt);
    }
};

// Collects the first argument of each recorded signal in order of emission, so that a whole
// sequence can be compared at once.
std::vector<float> Floats(const QSignalSpy &cSpy)
{
    std::vector<float> aValues;
    for (const QList<QVariant> &aArguments : cSpy)
        aValues.push_back(aArguments.at(0).toFloat());
    return aValues;
}

TEST(FloatSlider, ValueBetweenStepsSurvivesOneStepAndEveryPositionReports)
{
    GuiApplication();
    GUI::FloatSlider cSlider(2);
    QSignalSpy cChanged(&cSlider, qOverload<float>(&GUI::FloatSlider::valueChanged));
    // With two decimals a position is worth 0.01, so 0.004 rounds to position 0. The float is kept
    // beside the position, which is why Value() still gives 0.004.
    cSlider.setValue(0.004f);
    EXPECT_FLOAT_EQ(cSlider.Value(), 0.004f);
    EXPECT_EQ(cSlider.value(), 0);
    EXPECT_EQ(cChanged.count(), 0); // position 0 as before
    // The qualified call moves the integer position, past the float overload. Position 1 means
    // 0.01, which is 0.006 from the stored 0.004 and so less than a step: the stored value stays,
    // and the signal repeats it. Position 2 is 0.016 away and replaces it.
    cSlider.QSlider::setValue(1);   // 0.01 lies within one step of 0.004
    EXPECT_FLOAT_EQ(cSlider.Value(), 0.004f);
    cSlider.QSlider::setValue(2);
    EXPECT_FLOAT_EQ(cSlider.Value(), 0.02f);
    EXPECT_EQ(Floats(cChanged), (std::vector<float>{0.004f, 0.02f}));
    // NaN has no position, so it must leave the stored value as it was.
    cSlider.setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(cSlider.Value(), 0.02f);

    // A whole-number slider moves by one: 50 → 51 is one step, and it counts.
    GUI::FloatSlider cWhole(0);
    cWhole.SetRange(0.0f, 100.0f);
    cWhole.setValue(50.0f);
    cWhole.QSlider::setValue(51);
    EXPECT_FLOAT_EQ(cWhole.Value(), 51.0f);
}

TEST(FloatSlider, RangeAndPageStepFollowTheDecimals)
{
    GuiApplication();
    GUI::FloatSlider cSlider(2, nullptr, QStringLiteral("S"));
    EXPECT_EQ(cSlider.objectName(), QStringLiteral("S"));
    EXPECT_EQ(cSlider.orientation(), Qt::Horizontal);
    EXPECT_EQ(cSlider.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(cSlider.maximum(), 100); // [0, 1] at first
    // The page is 10 in terms of the value: 10 x 100 positions with two decimals. At first that is
    // more than the whole range of 100 positions.
    EXPECT_EQ(cSlider.pageStep(), 1000);
    cSlider.SetRange(0.0f, 10.0f);
    EXPECT_EQ(cSlider.minimum(), 0);
    EXPECT_EQ(cSlider.maximum(), 1000);
    EXPECT_FLOAT_EQ(cSlider.Maximum(), 10.0f);
    // A value past the end is held at the end.
    cSlider.setValue(12.0f);
    // Both sides are limited: 12.0 would be position 1200, and the float kept beside it must not
    // stay at 12.0 either.
    EXPECT_EQ(cSlider.value(), 1000);
    EXPECT_FLOAT_EQ(cSlider.Value(), 10.0f);
}

// The new top is the present value, but not less than 1: from 0 to 10, a handle at 3.0 gives 0 to
// 3, while one at 0.5 gives 0 to 1.
TEST(FloatSlider, DoubleClickOnTheHandleAfterAPressOnItMakesTheValueTheTop)
{
    GuiApplication();
    struct Case
    {
        float m_fValue;
        float m_fTop;
    };
    for (const Case &cCase : {Case{3.0f, 3.0f}, Case{0.5f, 1.0f}})
    {
        SCOPED_TRACE(cCase.m_fValue);
        ProbeSlider cSlider(2);
        cSlider.resize(200, 24);
        cSlider.SetRange(0.0f, 10.0f);
        cSlider.setValue(cCase.m_fValue);
        cSlider.show();
        QSignalSpy cDouble(&cSlider, &GUI::FloatSlider::doubleClicked);
        // This click is needed besides the one inside DoubleClick; the next test shows that the
        // double click's own first press is not enough.
        cSlider.Click(cSlider.Part(QStyle::SC_SliderHandle).center()); // the drag's press
        cSlider.DoubleClick(cSlider.Part(QStyle::SC_SliderHandle).center());
        EXPECT_EQ(cDouble.count(), 1);
        EXPECT_FLOAT_EQ(cSlider.Minimum(), 0.0f);
        EXPECT_FLOAT_EQ(cSlider.Maximum(), cCase.m_fTop);
    }
}

// The first round has no earlier press at all. In the second, a press on the handle is followed by
// one on the groove, which must cancel it.
TEST(FloatSlider, DoubleClickWithoutAnEarlierPressOnTheHandleDoesNothing)
{
    GuiApplication();
    for (bool bGrooveFirst : {false, true})
    {
        SCOPED_TRACE(bGrooveFirst);
        ProbeSlider cSlider(2);
        cSlider.resize(200, 24);
        cSlider.SetRange(0.0f, 100.0f); // a page of 10 from the middle leaves the groove's end free
        cSlider.setValue(50.0f);
        cSlider.show();
        if (bGrooveFirst)
        {
            cSlider.Click(cSlider.Part(QStyle::SC_SliderHandle).center()); // armed by a first press
            const QRect cHandle = cSlider.Part(QStyle::SC_SliderHandle);
            // Four pixels from the right end lies on the groove, at the height of the handle's
            // centre.
            cSlider.Click(QPoint(cSlider.width() - 4, cHandle.center().y()));
            // If the handle had moved under this point, the click would not stand for one on the
            // groove, and the round would prove nothing.
            ASSERT_FALSE(cSlider.Part(QStyle::SC_SliderHandle).contains(QPoint(cSlider.width() - 4, cHandle.center().y())));
        }
        QSignalSpy cDouble(&cSlider, &GUI::FloatSlider::doubleClicked);
        const float fTop = cSlider.Maximum();
        // The handle is looked up again because the click on the groove may have moved it.
        cSlider.DoubleClick(cSlider.Part(QStyle::SC_SliderHandle).center());
        EXPECT_EQ(cDouble.count(), 0);
        EXPECT_FLOAT_EQ(cSlider.Maximum(), fTop);
    }
}

TEST(FloatSpinBox, TextsOfTheIntegerReadBackToIt)
{
    GuiApplication();
    struct Case
    {
        int m_iValue;
        int m_iDecimals;
        const char *m_pText;
    };
    for (const Case &cCase : {Case{1234, 2, "12.34"}, Case{5, 2, "0.05"}, Case{7, 0, "7"}, Case{-1234, 2, "-12.34"},
                              Case{-5, 2, "-0.05"}, Case{0, 3, "0.000"}, Case{2147483647, 2, "21474836.47"},
                              Case{-2147483647, 2, "-21474836.47"}})
    {
        SCOPED_TRACE(cCase.m_pText);
        GUI::FloatSpinBox cSpin(cCase.m_iDecimals);
        // QSpinBox limits values to its range, so the range must hold the largest cases. It is
        // symmetric because the negative of INT_MIN does not fit in an int.
        cSpin.setRange(-INT_MAX, INT_MAX);
        cSpin.QSpinBox::setValue(cCase.m_iValue);
        EXPECT_EQ(cSpin.text(), QString::fromLatin1(cCase.m_pText));
        bool bOk = false;
        EXPECT_EQ(GUI::FloatSpinBox::FromText(cSpin.text(), cCase.m_iDecimals, &bOk), cCase.m_iValue);
        EXPECT_TRUE(bOk);
        // Typed into the box, the text gives the integer again.
        cSpin.QSpinBox::setValue(1);
        cSpin.findChild<QLineEdit *>()->setText(QString::fromLatin1(cCase.m_pText));
        cSpin.interpretText();
        EXPECT_EQ(cSpin.value(), cCase.m_iValue);
    }
    // Starts as true, so that the failed reading has to clear it.
    bool bOk = true;
    GUI::FloatSpinBox::FromText(QStringLiteral("x1"), 2, &bOk);
    EXPECT_FALSE(bOk);
}

TEST(FloatSpinBox, EveryChangeSaysTheFloatAndEnterLeavesForTheMainWindow)
{
    GuiApplication();
    QWidget cMainWindow;
    detail::SetMainWindow(&cMainWindow);
    cMainWindow.setFocusPolicy(Qt::StrongFocus);
    auto *pSpin = new GUI::FloatSpinBox(2, &cMainWindow, QStringLiteral("Spin"));
    pSpin->setRange(-10000, 10000);
    cMainWindow.show();
    cMainWindow.activateWindow();
    EXPECT_EQ(pSpin->maximumWidth(), 70);
    QSignalSpy cChanged(pSpin, qOverload<float>(&GUI::FloatSpinBox::valueChanged));
    // Three ways to change the value, each reported as a float: 1.5 is stored as 150, the integer
    // -25 is -0.25, and a step up adds 1 to give -24, or -0.24.
    pSpin->setValue(1.5f);
    pSpin->QSpinBox::setValue(-25);
    pSpin->stepUp();
    EXPECT_EQ(Floats(cChanged), (std::vector<float>{1.5f, -0.25f, -0.24f}));
    EXPECT_FLOAT_EQ(pSpin->Value(), -0.24f);

    pSpin->setFocus();
    pSpin->OnEnter();
    // Within its window, focusWidget() tells which widget was last given the focus, even if the
    // window system never activates the window.
    EXPECT_EQ(cMainWindow.focusWidget(), &cMainWindow);
    // The main window is a local variable, so the global pointer to it must be cleared before the
    // test ends.
    detail::SetMainWindow(nullptr);
}

TEST(SpinSlider, SpinAndSliderFollowEachOtherAndTheSpinWidensTheSlider)
{
    GuiApplication();
    GUI::SpinSlider cPair(2, nullptr, QStringLiteral("Pair"));
    auto *pSpin = cPair.findChild<GUI::FloatSpinBox *>(QStringLiteral("spin"));
    auto *pSlider = cPair.findChild<GUI::FloatSlider *>(QStringLiteral("slider"));
    ASSERT_NE(pSpin, nullptr);
    ASSERT_NE(pSlider, nullptr);
    EXPECT_EQ(pSpin->minimum(), -2147483647);
    EXPECT_EQ(pSpin->maximum(), 2147483647);
    EXPECT_EQ(pSpin->maximumWidth(), 45);
    EXPECT_EQ(pSlider->maximumWidth(), 100);
    QSignalSpy cChanged(&cPair, &GUI::SpinSlider::valueChanged);

    cPair.SetRange(0.0f, 10.0f);
    cPair.SetValue(2.5f);
    EXPECT_FLOAT_EQ(pSlider->Value(), 2.5f);
    // Position 700 stands for 7.00 and must reach the pair's value through the slider's signal.
    pSlider->QSlider::setValue(700);
    EXPECT_FLOAT_EQ(cPair.Value(), 7.0f);
    // Beyond the slider's range, the adjust flag widens it; without the flag the slider stops.
    cPair.SetValue(25.0f);
    EXPECT_FLOAT_EQ(pSlider->Maximum(), 25.0f);
    EXPECT_FLOAT_EQ(pSlider->Value(), 25.0f);
    // Widening works downwards too: the minimum becomes -3 while the maximum stays at the 25
    // reached before.
    cPair.SetValue(-3.0f);
    EXPECT_FLOAT_EQ(pSlider->Minimum(), -3.0f);
    cPair.m_bAdjustRange = false;
    // Without the flag just the slider is held back: its maximum stays at 25, yet the pair takes
    // 40 and reports it, as the last signal shows.
    cPair.SetValue(40.0f);
    EXPECT_FLOAT_EQ(pSlider->Maximum(), 25.0f);
    // Just the ends of the sequence are compared, which leaves open how often the values between
    // are reported. The first being 2.5 shows that SetRange itself reported nothing.
    EXPECT_EQ(Floats(cChanged).front(), 2.5f);
    EXPECT_EQ(Floats(cChanged).back(), 40.0f);
}

TEST(VectorEditor, FieldsShowAndWriteTheBoundVector)
{
    GuiApplication();
    GUI::VectorEditor cEditor;
    const QList<QLineEdit *> aFields = cEditor.findChildren<QLineEdit *>();
    ASSERT_EQ(aFields.size(), 3);
    for (QLineEdit *pField : aFields)
    {
        EXPECT_EQ(pField->text(), QStringLiteral("0.0"));
        EXPECT_EQ(pField->width(), 45);
        EXPECT_NE(qobject_cast<const QDoubleValidator *>(pField->validator()), nullptr);
    }
    QSignalSpy cChanged(&cEditor, &GUI::VectorEditor::valueChanged);
    // Nothing bound: nothing written, nothing said.
    aFields[0]->setText(QStringLiteral("2"));
    // setText does not count as finished editing, so the setter is called directly.
    cEditor.SetX();
    EXPECT_EQ(cChanged.count(), 0);

    Vector cVector(1.0f, 2.5f, -3.25f);
    // The editor keeps the address and writes through it, so the vector must outlive the editing.
    // Binding also refills the fields, now with three decimals.
    cEditor.SetVector(&cVector);
    EXPECT_EQ(aFields[0]->text(), QStringLiteral("1.000"));
    EXPECT_EQ(aFields[2]->text(), QStringLiteral("-3.250"));
    cEditor.show();
    aFields[1]->setFocus();
    aFields[1]->selectAll();
    QTest::keyClicks(aFields[1], QStringLiteral("4.5"));
    QTest::keyClick(aFields[1], Qt::Key_Return);
    EXPECT_FLOAT_EQ(cVector.y, 4.5f);
    EXPECT_EQ(cChanged.count(), 1);
    // setText bypasses the validator, so SetZ has to turn the text down by itself: no write and no
    // signal.
    aFields[2]->setText(QStringLiteral("nonsense"));
    cEditor.SetZ();
    EXPECT_FLOAT_EQ(cVector.z, -3.25f);
    EXPECT_EQ(cChanged.count(), 1);

    GUI::VectorEditor cAngles;
    // Set before the vector is bound, since binding fills the texts. The vector holds radians and
    // the fields show degrees: 3.1415927 appears as 180.000, and 90 is written back as 1.5707964.
    cAngles.m_bAngleMode = true;
    Vector cRotation(3.1415927f, 0.0f, 0.0f);
    cAngles.SetVector(&cRotation);
    const QList<QLineEdit *> aAngleFields = cAngles.findChildren<QLineEdit *>();
    EXPECT_EQ(aAngleFields[0]->text(), QStringLiteral("180.000"));
    aAngleFields[1]->setText(QStringLiteral("90"));
    cAngles.SetY();
    EXPECT_NEAR(cRotation.y, 1.5707964f, 1e-6f);
}

} // namespace
} // namespace kalvex::test

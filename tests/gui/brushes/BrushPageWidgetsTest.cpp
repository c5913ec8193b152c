// The widgets the brush page is built from: the number slider, the folding section, the
// mirror combo box and the falloff curve editor.
#include "gui/GuiApplication.h"

#include "CurveEditor.h"
#include "NURBSCurve.h"
#include "Vector.h"
#include "gui/dialogs/CollapsableFrame.h"
#include "gui/dialogs/CPBox.h"
#include "gui/dialogs/MirrorComboBox.h"
#include "gui/widgets/DisclosureTriangleWidget.h"
#include "gui/dialogs/FloatSlider.h"
#include "gui/widgets/TextSlider.h"
#include "objectmodel/LoadTimeObjects.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

#include <gtest/gtest.h>

#include <vector>

namespace kalvex::test {
namespace {

// Each test gets a fresh fixture, and its constructor runs before the test body, so
// GuiApplication() is called ahead of the first widget. Qt needs an application object before a
// QWidget is built.
struct TextSliderTest : testing::Test
{
    TextSliderTest() { GuiApplication(); }
};

TEST_F(TextSliderTest, SetValueGrowsTheRangeOrHoldsTheMaximum)
{
    struct Case
    {
        bool m_bGrow;
        const char *m_pText;
        float m_fMaximum;
        float m_fValue;
    };
    // Both cases ask a slider over [0, 100] for 150. With the flag set the maximum follows to 150
    // and the field reads 150.00; with it clear the value is cut to the old maximum, 100.00.
    for (const Case &cCase : {Case{true, "150.00", 150.0f, 150.0f}, Case{false, "100.00", 100.0f, 100.0f}})
    {
        GUI::TextSlider cSlider(2, nullptr, QStringLiteral("S"));
        cSlider.SetRange(0.0f, 100.0f);
        cSlider.m_bAdjustRange = cCase.m_bGrow;
        // Made after SetRange, so the count of 1 below covers just what setValue(150) emits.
        QSignalSpy cChanged(&cSlider, &GUI::TextSlider::valueChanged);
        cSlider.setValue(150.0f);
        EXPECT_EQ(cSlider.findChild<QLineEdit *>()->text(), QString::fromLatin1(cCase.m_pText));
        EXPECT_FLOAT_EQ(cSlider.Maximum(), cCase.m_fMaximum);
        EXPECT_FLOAT_EQ(cSlider.Value(), cCase.m_fValue);
        auto *pSlider = cSlider.findChild<QSlider *>();
        // The value is at the top of the range in both cases, so the inner slider must stand at
        // its own maximum, whatever integer scale it uses.
        EXPECT_EQ(pSlider->value(), pSlider->maximum());
        EXPECT_EQ(cChanged.count(), 1);
        EXPECT_EQ(cSlider.objectName(), QStringLiteral("S"));
    }
}

// The four spies live through the whole test and keep adding up, so the counts in the mouse part
// include the one gesture made by typing.
TEST_F(TextSliderTest, TypingReturnAndMouseRaiseTheirSignals)
{
    GUI::TextSlider cSlider(2);
    cSlider.SetRange(0.0f, 100.0f);
    // Shown so that the child widgets are laid out: the handle position used further down comes
    // from the inner slider's real geometry.
    cSlider.show();
    QSignalSpy cChanged(&cSlider, &GUI::TextSlider::valueChanged);
    QSignalSpy cDouble(&cSlider, &GUI::TextSlider::doubleClicked);
    QSignalSpy cPressed(&cSlider, &GUI::TextSlider::sliderPressed);
    QSignalSpy cReleased(&cSlider, &GUI::TextSlider::sliderReleased);
    auto *pField = cSlider.findChild<QLineEdit *>();
    pField->setFocus();
    // With the text selected, the typed characters replace it instead of being inserted into it.
    pField->selectAll();
    QTest::keyClicks(pField, QStringLiteral("42.5"));
    // Single keystrokes pass nothing on; the number is taken over on Return, so half-typed values
    // such as 4 or 42. never reach a listener.
    EXPECT_EQ(cChanged.count(), 0);
    QTest::keyClick(pField, Qt::Key_Return);
    ASSERT_EQ(cChanged.count(), 1);
    EXPECT_FLOAT_EQ(cChanged[0][0].toFloat(), 42.5f);
    // A typed number is one whole slider gesture.
    EXPECT_EQ(cPressed.count(), 1);
    EXPECT_EQ(cReleased.count(), 1);

    // Pressing the handle, then a double click on it.
    auto *pSlider = cSlider.findChild<QSlider *>();
    // The style decides where the handle lies, so the test asks it instead of computing a pixel.
    // The style works the place out from the range and position in the option; left at their
    // defaults, they would describe a different handle.
    QStyleOptionSlider cOption;
    cOption.initFrom(pSlider);
    cOption.orientation = Qt::Horizontal;
    cOption.minimum = pSlider->minimum();
    cOption.maximum = pSlider->maximum();
    cOption.sliderPosition = cOption.sliderValue = pSlider->value();
    const QPoint cHandle =
        pSlider->style()->subControlRect(QStyle::CC_Slider, &cOption, QStyle::SC_SliderHandle, pSlider).center();
    QTest::mousePress(pSlider, Qt::LeftButton, Qt::NoModifier, cHandle);
    QTest::mouseRelease(pSlider, Qt::LeftButton, Qt::NoModifier, cHandle);
    // One gesture from typing plus one from the mouse.
    EXPECT_EQ(cPressed.count(), 2);
    EXPECT_EQ(cReleased.count(), 2);
    QTest::mousePress(pSlider, Qt::LeftButton, Qt::NoModifier, cHandle);
    // Built by hand, so the global position has to be supplied as well, mapped from the handle's
    // local point. The left button is given both as the cause and as the held state.
    QMouseEvent cDoubleClick(QEvent::MouseButtonDblClick, QPointF(cHandle), pSlider->mapToGlobal(QPointF(cHandle)),
                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pSlider, &cDoubleClick);
    QTest::mouseRelease(pSlider, Qt::LeftButton, Qt::NoModifier, cHandle);
    EXPECT_EQ(cDouble.count(), 1);
    EXPECT_FLOAT_EQ(cSlider.Maximum(), 42.5f); // the value became the top
}

// The expected width is that of 199 followed by as many nines as there are decimals, in the
// field's own font, plus 8 pixels.
TEST_F(TextSliderTest, FieldIsAsWideAsTheWidestUsualNumber)
{
    for (int iDecimals : {0, 1, 3})
    {
        GUI::TextSlider cSlider(iDecimals);
        auto *pField = cSlider.findChild<QLineEdit *>();
        // Without decimals the point goes too, giving 199; one decimal gives 199.9 and three give
        // 199.999.
        const QString sWidest = iDecimals == 0 ? QStringLiteral("199") : QStringLiteral("199.") + QString(iDecimals, u'9');
        EXPECT_EQ(pField->maximumWidth(), pField->fontMetrics().horizontalAdvance(sWidest) + 8) << iDecimals;
        EXPECT_EQ(cSlider.findChild<QSlider *>()->maximumWidth(), 100);
        // Nothing in this test sets the flag, so this holds its default: a new slider lets its
        // range grow.
        EXPECT_TRUE(cSlider.m_bAdjustRange);
    }
}

// A shown two-decimal number slider over [0, 100].
struct TwoDecimals
{
    TwoDecimals()
    {
        m_cSlider.SetRange(0.0f, 100.0f);
        m_cSlider.show();
    }
    // Found by type, and findChild returns the first match, so this counts on the number field
    // being the slider's line edit.
    QLineEdit *Field() { return m_cSlider.findChild<QLineEdit *>(); }

    GUI::TextSlider m_cSlider{2};
};

TEST_F(TextSliderTest, ValueBelowTheRangeWidensItOnlyWithTheAdjustFlag)
{
    TwoDecimals cTwo;
    GUI::TextSlider &cSlider = cTwo.m_cSlider;
    // Below the start of the range, so the minimum moves to -5 while the maximum stays at 100.
    cSlider.setValue(-5.0f);
    EXPECT_FLOAT_EQ(cSlider.Minimum(), -5.0f);
    EXPECT_FLOAT_EQ(cSlider.Maximum(), 100.0f);
    EXPECT_EQ(cTwo.Field()->text(), QStringLiteral("-5.00"));

    GUI::TextSlider cHeld(2);
    cHeld.SetRange(0.0f, 100.0f);
    cHeld.m_bAdjustRange = false;
    // Starting from 50 tells holding apart from ignoring: a slider that ignored the -5 would still
    // read 50, while one that holds it at the start reads 0.
    cHeld.setValue(50.0f);
    cHeld.setValue(-5.0f);
    EXPECT_FLOAT_EQ(cHeld.Minimum(), 0.0f);
    EXPECT_FLOAT_EQ(cHeld.Value(), 0.0f); // the slider holds it at its start
}

TEST_F(TextSliderTest, TypedNumberIsOneGestureAndOtherTextNothing)
{
    TwoDecimals cTwo;
    GUI::TextSlider &cSlider = cTwo.m_cSlider;
    // All three connections write into one list, so it shows the order between different signals,
    // which separate spies would not.
    std::vector<QString> aHeard;
    QObject::connect(&cSlider, &GUI::TextSlider::sliderPressed, [&] { aHeard.push_back(QStringLiteral("pressed")); });
    QObject::connect(&cSlider, &GUI::TextSlider::valueChanged,
            [&](float fValue) { aHeard.push_back(QString::number(double(fValue))); });
    QObject::connect(&cSlider, &GUI::TextSlider::sliderReleased, [&] { aHeard.push_back(QStringLiteral("released")); });
    cTwo.Field()->setFocus();
    cTwo.Field()->selectAll();
    QTest::keyClicks(cTwo.Field(), QStringLiteral("12.5"));
    QTest::keyClick(cTwo.Field(), Qt::Key_Return);
    // The value comes between press and release, so a listener that opens an edit on press and
    // closes it on release has the change inside. 12.5 is exact in a float, so its text is exact
    // too.
    EXPECT_EQ(aHeard, (std::vector<QString>{QStringLiteral("pressed"), QStringLiteral("12.5"), QStringLiteral("released")}));
    EXPECT_FLOAT_EQ(cSlider.Value(), 12.5f);

    aHeard.clear();
    // None of these is a number: letters, an empty field and a lone minus sign. The slot is called
    // by hand because setText raises neither returnPressed nor editingFinished.
    for (const char *pText : {"abc", "", "-"})
    {
        cTwo.Field()->setText(QString::fromLatin1(pText));
        cSlider.textChanged();
    }
    // Not even pressed and released are heard, so rejected text leaves no empty gesture behind.
    EXPECT_TRUE(aHeard.empty());
    EXPECT_FLOAT_EQ(cSlider.Value(), 12.5f);
}

TEST_F(TextSliderTest, ListenersHearTheValueOnceWithTheFieldAlreadyShowingIt)
{
    TwoDecimals cTwo;
    GUI::TextSlider &cSlider = cTwo.m_cSlider;
    std::vector<QString> aShown;
    // The field is read inside the slot, so each entry is the text at the moment of the signal and
    // not the text afterwards.
    QObject::connect(&cSlider, &GUI::TextSlider::valueChanged, [&] { aShown.push_back(cTwo.Field()->text()); });
    // A listener that sets the value again while it is being set changes nothing.
    const QMetaObject::Connection cAgain =
        QObject::connect(&cSlider, &GUI::TextSlider::valueChanged, [&] { cSlider.setValue(77.0f); });
    // The listener asks for 77 while 40 is still being set. That inner call is dropped: otherwise
    // a second entry would appear in the list and the value would end at 77.
    cSlider.setValue(40.0f);
    EXPECT_EQ(aShown, std::vector<QString>{QStringLiteral("40.00")});
    EXPECT_FLOAT_EQ(cSlider.Value(), 40.0f);
    // Disconnected before the next part, where the same listener would again answer the change
    // with 77.
    QObject::disconnect(cAgain);

    // Moving the slider writes the field before the value is passed on.
    aShown.clear();
    auto *pSlider = cSlider.findChild<GUI::FloatSlider *>();
    // The qualified call works on the integer scale of the base class, as a moved handle does.
    // With two decimals a step is a hundredth, so 2500 stands for 25.00.
    pSlider->QSlider::setValue(2500);
    EXPECT_EQ(aShown, std::vector<QString>{QStringLiteral("25.00")});
}

TEST(CollapsableFrame, TitleDecidesTheHeaderAndTheStartingState)
{
    GuiApplication();
    struct Case
    {
        const char *m_pTitle;
        bool m_bHeader; // every frame has its header row; one without title cannot fold
        bool m_bOpen;
    };
    // A leading minus opens the frame; a leading plus or no sign folds it. The sign is cut from
    // the shown title, so both -Title and +Title read Title.
    for (const Case &cCase : {Case{"-Title", true, true}, Case{"+Title", true, false}, Case{"Title", true, false},
                              Case{"", true, true}})
    {
        SCOPED_TRACE(cCase.m_pTitle);
        GUI::CollapsableFrame cFrame(nullptr, QString::fromLatin1(cCase.m_pTitle), QStringLiteral("F"), 2, true, true);
        EXPECT_EQ(cFrame.objectName(), QStringLiteral("F"));
        EXPECT_EQ(cFrame.findChild<QWidget *>(QStringLiteral("hbox")) != nullptr, cCase.m_bHeader);
        EXPECT_EQ(cFrame.IsOpen(), cCase.m_bOpen);
        // The frame itself is never shown here, so isVisible() would be false for each case.
        // isVisibleTo() tells whether the content would appear once the frame does.
        EXPECT_EQ(cFrame.Content()->isVisibleTo(&cFrame), cCase.m_bOpen);
        if (auto *pTitle = cFrame.findChild<QLabel *>(); pTitle && cCase.m_bHeader)
        {
            // Dereferencing the title gives its first character, which is zero for the empty
            // title; the label is then expected to be empty.
            EXPECT_EQ(pTitle->text(), *cCase.m_pTitle ? QStringLiteral("Title") : QString());
        }
        EXPECT_EQ(cFrame.Grid()->spacing(), 3);
        EXPECT_EQ(cFrame.Grid()->contentsMargins(), QMargins(3, 3, 3, 3));
    }
}

TEST(CollapsableFrame, TriangleTogglesTheBodyAndFiresTheGateOnce)
{
    GuiApplication();
    // A title without a sign starts folded, so the first click opens the frame and the second
    // folds it again.
    GUI::CollapsableFrame cFrame(nullptr, QStringLiteral("Title"), QString(), 2, true, false);
    auto *pTriangle = cFrame.findChild<GUI::DisclosureTriangleWidget *>(QStringLiteral("button"));
    ASSERT_NE(pTriangle, nullptr);
    // The counter is shared and earlier tests may have raised it, so the check below is for a rise
    // by one and not for a fixed value.
    const int iBefore = detail::s_eAttributeEditorChanged.Value();
    pTriangle->click();
    EXPECT_TRUE(cFrame.IsOpen());
    EXPECT_TRUE(pTriangle->isOpen());
    EXPECT_TRUE(cFrame.Content()->isVisibleTo(&cFrame));
    EXPECT_EQ(detail::s_eAttributeEditorChanged.Value(), iBefore + 1);
    pTriangle->click();
    EXPECT_FALSE(cFrame.IsOpen());
    EXPECT_FALSE(pTriangle->isOpen());

    QLabel cLabel;
    cFrame.SetupLabel(&cLabel);
    EXPECT_EQ(cLabel.minimumWidth(), 82);
    // alignment() may carry a vertical flag as well, so the bit is tested instead of comparing the
    // whole value.
    EXPECT_TRUE(cLabel.alignment() & Qt::AlignRight);
}

TEST(MirrorComboBox, LosingTheFocusSaysDepartedWithZero)
{
    GuiApplication();
    QWidget cWindow;
    auto *pCombo = new kalvex::MirrorComboBox(&cWindow, QStringLiteral("Mirror"));
    auto *pOther = new QLineEdit(&cWindow);
    cWindow.show();
    QSignalSpy cDeparted(pCombo, &kalvex::MirrorComboBox::departed);
    // The event is sent straight to the combo box, so the result does not depend on the window
    // system giving the test window the focus.
    QFocusEvent cOut(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(pCombo, &cOut);
    ASSERT_EQ(cDeparted.count(), 1);
    EXPECT_EQ(cDeparted[0][0].toInt(), 0);
    EXPECT_EQ(pCombo->objectName(), QStringLiteral("Mirror"));
    (void)pOther;
}

// An editor over a falling curve of four points, from (0, 1) to (1, 0). At() and Box() turn a
// place in the unit square and a point index into what the tests click and select.
struct CurveEditorTest : testing::Test
{
    CurveEditorTest()
    {
        // Added from left to right, so indices 0 and 3 are the ends and 1 and 2 the inner points
        // (0.3, 0.8) and (0.7, 0.2).
        for (const Vector &cPoint : {Vector(0, 1, 0), Vector(0.3f, 0.8f, 0), Vector(0.7f, 0.2f, 0), Vector(1, 0, 0)})
            m_cCurve.AddCP(cPoint, -1);
        m_cEditor.resize(101, 101);
        m_cEditor.show();
        m_cEditor.Init(&m_cCurve);
        // A static flag, so it holds for all editors. It is off here to let points land where they
        // are dragged; the drag test sets it for itself.
        kalvex::CurveEditor::s_bSnap = false;
    }
    ~CurveEditorTest() override { kalvex::CurveEditor::s_bSnap = true; }
    // The widget pixel of a point of the unit square: a frame of 1 around 99 × 99 pixels.
    QPoint At(float fX, float fY) const { return QPoint(1 + int(fX * 99.0f), int(100.0f - fY * 99.0f)); }
    // Searches by Index() and not by place in the list, so the order of the boxes does not matter.
    // The result is null when no box has the index.
    kalvex::CPBox *Box(int iIndex) const
    {
        for (kalvex::CPBox *pBox : m_cEditor.Boxes())
            if (pBox->Index() == iIndex)
                return pBox;
        return nullptr;
    }

    // Must stay the first member. Members are built in the order they are declared, so the comma
    // expression calls GuiApplication() before m_cEditor, a widget, is constructed.
    bool m_bApplication = (GuiApplication(), true);
    // Declared before the editor and so destroyed after it; the pointer passed to Init stays valid
    // for as long as the editor lives.
    NURBSCurve m_cCurve{3, false};
    kalvex::CurveEditor m_cEditor{nullptr, "FalloffCurve", true};
};

TEST_F(CurveEditorTest, DrawsTheCurveInItsSquare)
{
    const QImage cPicture = m_cEditor.grab().toImage();
    const QColor cBackground(150, 150, 150);
    // Ink near the curve's start (top left) and end (bottom right), none in the empty corner.
    auto Inked = [&](QPoint cAt) {
        // A 7 × 7 square allows for a curve that runs a few pixels beside the point. It can leave
        // the picture, hence valid(): At(0.02, 0.98) is pixel (2, 2), and three less is -1.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (cPicture.valid(cAt + QPoint(dx, dy)) && cPicture.pixelColor(cAt + QPoint(dx, dy)) != cBackground)
                    return true;
        return false;
    };
    EXPECT_TRUE(Inked(At(0.02f, 0.98f)));
    EXPECT_TRUE(Inked(At(0.98f, 0.02f)));
    // This point is pixel (90, 10), so the square reaches to 93 and up to 7 and stays clear of the
    // frame, which would count as ink as well.
    EXPECT_FALSE(Inked(At(0.9f, 0.9f)));
}

TEST_F(CurveEditorTest, PressPicksTheNearPointAndDragMovesIt)
{
    for (bool bSnap : {false, true})
    {
        SCOPED_TRACE(bSnap);
        kalvex::CurveEditor::s_bSnap = bSnap;
        // Puts the point back, since the first pass dragged it away.
        m_cCurve.MoveCP(1u, Vector(0.3f, 0.8f, 0.0f));
        // In pixels the point is at (30, 20) and the press at (32, 23), close enough to pick point
        // 1 without hitting it exactly.
        QTest::mousePress(&m_cEditor, Qt::LeftButton, Qt::NoModifier, At(0.32f, 0.77f));
        EXPECT_EQ(m_cCurve.m_iSelected, 1);
        // The point keeps its offset from the pointer: (−0.02, 0.03) give or take a pixel.
        QMouseEvent cMove(QEvent::MouseMove, QPointF(At(0.47f, 0.72f)), QPointF(At(0.47f, 0.72f)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        // A move has no button that caused it; the left button in the held state is what makes it
        // a drag.
        QCoreApplication::sendEvent(&m_cEditor, &cMove);
        QTest::mouseRelease(&m_cEditor, Qt::LeftButton, Qt::NoModifier, At(0.47f, 0.72f));
        const Vector &cMoved = m_cCurve.m_aCPs[1u];
        // The pointer ends at pixel (47, 28) and the grid lines cross at (50, 25), three pixels
        // away in both directions.
        if (bSnap)
        {
            // Within 6 pixels of the grid lines at 0.5 and 0.75, pulled onto them first.
            EXPECT_NEAR(cMoved.x, 0.5f - 0.02f, 0.015f);
            EXPECT_NEAR(cMoved.y, 0.75f + 0.03f, 0.015f);
        }
        else
        {
            // Pointer plus offset: 0.47 - 0.02 and 0.72 + 0.03. The tolerance of 0.015 is about
            // one and a half of the 99 pixels.
            EXPECT_NEAR(cMoved.x, 0.45f, 0.015f);
            EXPECT_NEAR(cMoved.y, 0.75f, 0.015f);
        }
    }
}

TEST_F(CurveEditorTest, DeleteRemovesTheSelectedInnerPointAndKeepsTheEnds)
{
    m_cEditor.SelectCP(Box(0));
    m_cEditor.DeleteCP();
    EXPECT_EQ(m_cCurve.m_iCount, 4);
    m_cEditor.SelectCP(Box(3));
    m_cEditor.DeleteCP();
    EXPECT_EQ(m_cCurve.m_iCount, 4);
    m_cEditor.SelectCP(Box(2));
    m_cEditor.DeleteCP();
    ASSERT_EQ(m_cCurve.m_iCount, 3);
    // With inner point 2 gone, the old end moves from index 3 to 2. Its x of 1 shows that the
    // inner point was removed and not the end.
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[2u].x, 1.0f);
    // The selection is dropped too; a kept index of 2 would now name the end point.
    EXPECT_EQ(m_cCurve.m_iSelected, -1);
    // Without a curve DeleteCP does nothing, and the curve shown before keeps its three points.
    m_cEditor.Init(nullptr);
    m_cEditor.DeleteCP();
    EXPECT_EQ(m_cCurve.m_iCount, 3);
}

} // namespace
} // namespace kalvex::test

// The strength editor and its pop-up slider button: shown values, what they report, the
// pop-up's place under the cursor, and how drags are thinned out.
#include "gui/layers/OpacityEditor.h"
#include "gui/layers/PushButtonSlider.h"
#include "objectmodel/KernelState.h"

#include "CurrentScene.h"
#include "GuiApplication.h"
#include "IconFolder.h"

#include "Kernel.h"

#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Shared by the tests in this suite. The icon folder and the scene are rebuilt for each test, so a
// scene version counted in one test doesn't carry over to the next.
class PushButtonSliderTest : public testing::Test
{
protected:
    PushButtonSliderTest()
    {
        // The members below are already constructed when this body runs. The application still
        // comes ahead of each button and editor, because those are made in the test bodies.
        GuiApplication();
        // Added before a test builds its button, which is expected to have a non-null icon.
        m_cIcons.Add(QStringLiteral("buttonSliderIcon.png"), Qt::darkGray, 11, 16);
    }

    IconFolder m_cIcons;
    CurrentScene m_cScene;
};

/// A shown button whose events the test sends itself, at places relative to the button.
class Button
{
public:
    // With no parent the button is a window of its own, so an event it ignores has no parent
    // widget to travel to. The value is stored before the button shows, and the pop-up opens at
    // it.
    explicit Button(int iValue = 0) : m_cButton(nullptr, Qt::Vertical)
    {
        m_cButton.setValue(iValue);
        m_cButton.setGeometry(200, 300, 15, 24);
        m_cButton.show();
    }
    /// Whether the button kept the event from its parents.
    bool Send(QEvent::Type eType, QPoint cAt, Qt::MouseButtons eButtons = Qt::LeftButton)
    {
        const QPoint cGlobal = m_cButton.mapToGlobal(cAt);
        // A move names no changed button; the one held down is carried in eButtons instead. A
        // press or release names the left button as the one that changed.
        const Qt::MouseButton eButton = eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent cEvent(eType, QPointF(cAt), QPointF(cGlobal), eButton, eButtons, Qt::NoModifier);
        QApplication::sendEvent(&m_cButton, &cEvent);
        // A mouse event starts out accepted and QWidget's default handlers ignore it, so false
        // means that the button let it pass.
        return cEvent.isAccepted();
    }
    void Press() { Send(QEvent::MouseButtonPress, m_cPress); }
    // After the release no button is held any more, hence the empty button state.
    bool Release(QPoint cAt) { return Send(QEvent::MouseButtonRelease, cAt, Qt::NoButton); }
    /// The open pop-up, the button's only slider.
    PushButtonSlider::Slider *Popup() const
    {
        // The search follows QObject parentage, so it finds the pop-up although that is a window.
        // It gives null before the first press. A closed pop-up can still be found until its
        // deferred deletion has run.
        return static_cast<PushButtonSlider::Slider *>(m_cButton.findChild<QSlider *>());
    }

    PushButtonSlider m_cButton;
    const QPoint m_cPress{7, 12};
};

} // namespace

TEST_F(PushButtonSliderTest, SetValueShowsOneDecimalAndOpensTheSliderAtTheNearestWhole)
{
    const struct
    {
        double m_dValue;
        const char *m_pText;
        // What value() gives back is the shown decimal, not the number that was set: 12.34 is
        // shown as 12.3 and read as 12.3, while the slider gets 12. For 37.6 the slider rounds up
        // to 38.
        double m_dRead;
        int m_iSlider;
    } aCases[] = {
        {37.6, "37.6", 37.6, 38}, {100, "100", 100, 100}, {50, "50", 50, 50}, {12.34, "12.3", 12.3, 12}, {0, "0", 0, 0},
    };
    OpacityEditor cEditor(nullptr);
    const auto *pEdit = cEditor.findChild<QLineEdit *>();
    const auto *pButton = cEditor.findChild<PushButtonSlider *>();
    ASSERT_TRUE(pEdit && pButton);
    EXPECT_EQ(pButton->width(), 15);
    for (const auto &c : aCases)
    {
        cEditor.setValue(c.m_dValue);
        EXPECT_EQ(pEdit->text(), QLatin1String(c.m_pText)) << c.m_dValue;
        EXPECT_DOUBLE_EQ(cEditor.value(), c.m_dRead) << c.m_dValue;
        // The value is also read by its property name, which has to agree with the getter.
        EXPECT_DOUBLE_EQ(cEditor.property("value").toDouble(), c.m_dRead) << c.m_dValue;
        EXPECT_EQ(pButton->storedValue(), c.m_iSlider) << c.m_dValue;
    }
}

TEST_F(PushButtonSliderTest, SliderValuesAreShownAndReported)
{
    OpacityEditor cEditor(nullptr);
    QSignalSpy cReported(&cEditor, &OpacityEditor::opacityChanged);
    // Emitting the button's signal directly tests the editor's side alone, with no pop-up and no
    // thinning out in between.
    emit cEditor.findChild<PushButtonSlider *>()->valueChanged(64);
    EXPECT_EQ(cEditor.findChild<QLineEdit *>()->text(), QStringLiteral("64"));
    ASSERT_EQ(cReported.count(), 1);
    EXPECT_EQ(cReported[0][0].toDouble(), 64.0);
}

TEST_F(PushButtonSliderTest, TypedValuesAreClampedAndTextThatIsNoNumberChangesNothing)
{
    const struct
    {
        const char *m_pTyped;
        const char *m_pShown;
        bool m_bReported;
        // Out-of-range numbers move to the nearer end, so 250 becomes 100 and -5 becomes 0. The
        // others are rounded to one decimal, so 42.25 becomes 42.3. "nan" needs a case of its own
        // because Qt's number parsing accepts it, yet it has to leave the 20 in place.
        double m_dReported;
    } aCases[] = {
        {"42.25", "42.3", true, 42.3}, {" 7 ", "7", true, 7.0},  {"250", "100", true, 100.0}, {"-5", "0", true, 0.0},
        {"abc", "20", false, 0.0},     {"", "20", false, 0.0},   {"nan", "20", false, 0.0},
    };
    for (const auto &c : aCases)
    {
        OpacityEditor cEditor(nullptr);
        cEditor.setValue(20);
        QSignalSpy cReported(&cEditor, &OpacityEditor::opacityChanged);
        const unsigned iVersion = m_cScene.Version();
        auto *pEdit = cEditor.findChild<QLineEdit *>();
        pEdit->setText(QLatin1String(c.m_pTyped));
        // setText() doesn't emit editingFinished, so the end of typing is signalled by hand.
        emit pEdit->editingFinished();
        EXPECT_EQ(pEdit->text(), QLatin1String(c.m_pShown)) << c.m_pTyped;
        ASSERT_EQ(cReported.count(), c.m_bReported ? 1 : 0) << c.m_pTyped;
        if (c.m_bReported)
        {
            EXPECT_DOUBLE_EQ(cReported[0][0].toDouble(), c.m_dReported) << c.m_pTyped;
        }
        // The scene is shared by all cases, so the version is compared with the one taken just
        // before typing: one step for a reported value, none for rejected text.
        EXPECT_EQ(m_cScene.Version(), iVersion + (c.m_bReported ? 1 : 0)) << c.m_pTyped;
    }
}

TEST_F(PushButtonSliderTest, PressOpensTheSliderUnderTheCursorAndReleaseReportsAndClosesIt)
{
    Button cButton(30);
    EXPECT_FALSE(cButton.m_cButton.icon().isNull());
    QSignalSpy cReported(&cButton.m_cButton, &PushButtonSlider::valueChanged);

    cButton.Press();
    // A guarded pointer, because the pop-up is deleted while the test still looks at it.
    QPointer<PushButtonSlider::Slider> pPopup = cButton.Popup();
    ASSERT_TRUE(pPopup);
    EXPECT_TRUE(pPopup->isVisible());
    EXPECT_TRUE(pPopup->isWindow());
    EXPECT_TRUE(pPopup->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(pPopup->orientation(), Qt::Vertical);
    EXPECT_EQ(pPopup->minimum(), 0);
    EXPECT_EQ(pPopup->maximum(), 100);
    EXPECT_EQ(pPopup->height(), 120);
    EXPECT_EQ(pPopup->value(), 30);
    const QPoint cHandle = pPopup->mapToGlobal(pPopup->HandleCentre());
    const QPoint cPress = cButton.m_cButton.mapToGlobal(cButton.m_cPress);
    // Both points are compared in global coordinates, since button and pop-up are separate
    // windows. Two pixels of difference are allowed for rounding.
    EXPECT_LE((cHandle - cPress).manhattanLength(), 2) << "the handle lies under the cursor";
    EXPECT_TRUE(pPopup->isSliderDown()) << "the press reached the handle";

    // Dragging upward, anywhere: the handle follows, and the button's parents (a view that
    // would select rows with the drag) see neither the moves nor the release.
    EXPECT_TRUE(cButton.Send(QEvent::MouseMove, cButton.m_cPress - QPoint(40, 30)));
    // The move was sent to the button at (7, 12) - (40, 30) = (-33, -18), outside its area, so the
    // button has to hand it on to the pop-up. Only the direction is checked, as pixels per step
    // depend on the slider's geometry.
    const int iDragged = pPopup->value();
    EXPECT_GT(iDragged, 30);
    const unsigned iVersion = m_cScene.Version();
    EXPECT_TRUE(cButton.Release(cButton.m_cPress - QPoint(40, 30)));
    // How many reports the drag makes is left open; the last one must carry the final value.
    ASSERT_FALSE(cReported.isEmpty());
    EXPECT_EQ(cReported.last()[0].toInt(), iDragged);
    EXPECT_EQ(m_cScene.Version(), iVersion + 1);
    EXPECT_FALSE(pPopup && pPopup->isVisible());
    // Deferred deletions otherwise wait for the event loop, so they are carried out here
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pPopup) << "the pop-up is freed";

    // The stored value is unchanged by the drag: the next pop-up opens there.
    cButton.Press();
    ASSERT_TRUE(cButton.Popup());
    EXPECT_EQ(cButton.Popup()->value(), 30);
    cButton.Release(cButton.m_cPress);
}

TEST_F(PushButtonSliderTest, ReleaseOnThePopupItselfClosesIt)
{
    Button cButton;
    cButton.Press();
    QPointer<PushButtonSlider::Slider> pPopup = cButton.Popup();
    ASSERT_TRUE(pPopup);
    // This release goes straight to the pop-up, without passing through the button, and must close
    // it just the same.
    QMouseEvent cRelease(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(pPopup->mapToGlobal(QPoint(3, 3))),
                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pPopup, &cRelease);
    EXPECT_FALSE(pPopup->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pPopup);
    cButton.Press();
    EXPECT_TRUE(cButton.Popup()) << "a new pop-up opens";
    cButton.Release(cButton.m_cPress);
}

TEST_F(PushButtonSliderTest, QuickStepsReportTheFirstAndEveryFifthAtOnceAndTheRestAfterAPause)
{
    const struct
    {
        int m_iSteps;
        QList<int> m_aAtOnce;
        QList<int> m_aAfterPause;
        QList<int> m_aAfterRelease;
    } aCases[] = {
        {7, {1, 6}, {1, 6, 7}, {1, 6, 7, 7}},
        {6, {1, 6}, {1, 6}, {1, 6, 6}},
    };
    for (const auto &c : aCases)
    {
        Button cButton;
        QList<int> aReported;
        QObject::connect(&cButton.m_cButton, &PushButtonSlider::valueChanged, [&](int i) { aReported << i; });
        cButton.Press();
        PushButtonSlider::Slider *pPopup = cButton.Popup();
        ASSERT_TRUE(pPopup);
        // The steps run without returning to the event loop, so no pause can fall between them.
        for (int iStep = 1; iStep <= c.m_iSteps; ++iStep)
            pPopup->setValue(iStep);
        EXPECT_EQ(aReported, c.m_aAtOnce) << c.m_iSteps;
        QTest::qWait(250);
        EXPECT_EQ(aReported, c.m_aAfterPause) << c.m_iSteps;
        cButton.Release(cButton.m_cPress);
        EXPECT_EQ(aReported, c.m_aAfterRelease) << c.m_iSteps;
    }
}

TEST_F(PushButtonSliderTest, EveryPressStartsTheCountAfreshAndReportsHeldBackChangesOnce)
{
    Button cButton;
    QList<int> aReported;
    QObject::connect(&cButton.m_cButton, &PushButtonSlider::valueChanged, [&](int i) { aReported << i; });
    for (int iPress = 0; iPress < 3; ++iPress)
    {
        cButton.Press();
        cButton.Popup()->setValue(10 + iPress);
        cButton.Popup()->setValue(20 + iPress);
        QTest::qWait(250);
        cButton.Release(cButton.m_cPress);
        // Frees the closed pop-up, so that Popup() can't find the old one after the next press.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Each press gives three reports: the first step at once, the second after the pause, and that
    // value again on release, as in 10, 20, 20. If the count ran on from the press before, 11
    // would be held back and replaced by 21.
    EXPECT_EQ(aReported, (QList<int>{10, 20, 20, 11, 21, 21, 12, 22, 22}));
}

// The screen colour grab driven through its presenter: no grab without a main window, colours
// pushed to the picker and the brush on every move, the release that ends it with a colour and
// tells the picker, Escape that puts back the colours it began with, presses that do nothing.
#include "gui/brushes/colour/QtavrinColorGrabWidget.h"

#include "Attribute.h"
#include "BrushOperation.h"
#include "Kernel.h"
#include "app/Interactivity.h"
#include "foundation/Interactivity.h"
#include "interaction/GUIInterface.h"
#include "gui/brushes/colour/QorvtColorPicker.h"

#include "GuiApplication.h"
#include "IconFolder.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace kalvex;

namespace {

// The type is local to this test, so the grab sees only a BrushOperation and cannot use the member
// directly. The colour is text with four numbers: red, green, blue and alpha.
class ColouredOperation : public BrushOperation
{
public:
    AttributeInstance<QString> m_sColour{this, QStringLiteral("Color")};
};

/// What the picker writes its colours to.
struct PickerTarget : Node
{
    // The scene gives the picker this node name and the attribute name below, so both must match
    // the strings passed to SetTarget.
    PickerTarget() { SetName(QStringLiteral("GrabTarget")); }
    AttributeInstance<QString> m_sText{this, QStringLiteral("Swatch")};
};

// Makes the test choose the active brush. The pointer is not owned, and it is null until the scene
// sets it.
class BrushInterface : public GUI::Interface
{
public:
    BrushOperation *ActiveBrushOperation() const override { return m_pOperation; }
    BrushOperation *m_pOperation = nullptr;
};

// Sends the event straight to the grab window, with the same point as local and global position,
// so the point is a place on the screen. As in Qt's own events, a button is among the held ones at
// its press but no longer at its release. The call returns once the event has been handled, so
// results can be read on the next line.
void Send(QtavrinColorGrabWidget &cGrab, QEvent::Type eType, QPoint cAt, Qt::MouseButton eButton = Qt::NoButton)
{
    const Qt::MouseButtons eHeld = eType == QEvent::MouseButtonPress ? Qt::MouseButtons(eButton) : Qt::NoButton;
    QMouseEvent cEvent(eType, QPointF(cAt), QPointF(cAt), eButton, eHeld, Qt::NoModifier);
    QApplication::sendEvent(&cGrab, &cEvent);
}

void Escape(QtavrinColorGrabWidget &cGrab)
{
    QKeyEvent cEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&cGrab, &cEvent);
}

/// A main window, the controller with a coloured brush, and two windows of known colours at
/// the screen's top left: red over (0..39, 0..39), blue over (40..79, 0..39). The dropper's tip
/// lies 6 pixels left of and 6 below the pointer.
struct GrabScene
{
    GrabScene()
    {
        detail::SetMainWindow(&m_cMainWindow);
        m_cInterface.m_pOperation = &m_cOperation;
        // The brush starts green, which neither window shows, so a pushed colour and a restored
        // one can be told apart.
        m_cOperation.m_sColour.SetValue(QStringLiteral("0 1 0 1"), 0);
        Picker().SetTarget(QStringLiteral("Swatch"), QStringLiteral("GrabTarget"), m_cTarget.RuntimeClass()->Name());
        for (auto [pWindow, cColour, x] : {std::tuple{&m_cRed, QColor(Qt::red), 0}, {&m_cBlue, QColor(Qt::blue), 40}})
        {
            // Without a frame the coloured area starts exactly at the given position, which the
            // sampling points rely on.
            pWindow->setWindowFlags(Qt::FramelessWindowHint);
            pWindow->setAutoFillBackground(true);
            pWindow->setPalette(QPalette(cColour));
            pWindow->setGeometry(x, 0, 40, 40);
            pWindow->show();
            // The colours must be on the screen before a grab reads them.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(pWindow));
        }
    }
    // The presenter and the main window are global and would outlast the scene. They are cleared
    // in the body, which runs before the members are destroyed, so the main window pointer does
    // not dangle.
    ~GrabScene()
    {
        QtavrinColorGrabWidget::SetPresenter({});
        detail::SetMainWindow(nullptr);
    }
    QorvtColorPicker &Picker() { return *m_cInterface.ColorPicker(); }

    // Initialised first through the comma operator, because the widgets declared below need the
    // application.
    bool m_bApplication = (test::GuiApplication(), true);
    QWidget m_cMainWindow;
    BrushInterface m_cInterface;
    ColouredOperation m_cOperation;
    PickerTarget m_cTarget;
    QWidget m_cRed, m_cBlue;
};

// Pointer positions, not sampled ones. With the tip 6 left and 6 below, (26, 14) samples (20, 20),
// the middle of red, and (66, 14) samples (60, 20), the middle of blue.
constexpr QPoint s_cOverRed(26, 14), s_cOverBlue(66, 14);

} // namespace

TEST(QtavrinColorGrabWidget, NoGrabWithoutAMainWindowOrAUser)
{
    test::GuiApplication();
    int iPresented = 0;
    // With a presenter set, the missing main window is the only reason left for the refusal.
    QtavrinColorGrabWidget::SetPresenter([&](QtavrinColorGrabWidget &) { ++iPresented; });
    QorvtColor c(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(QtavrinColorGrabWidget::grabColor(c));
    EXPECT_EQ(iPresented, 0);
    for (QWidget *pWidget : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<QtavrinColorGrabWidget *>(pWidget), nullptr) << "no grab window is made";
    // The presenter holds a reference to a local counter, and the second half of the test needs to
    // run without one.
    QtavrinColorGrabWidget::SetPresenter({});

    // A main window but nobody to answer (the test run is non-interactive, no presenter).
    QWidget cMainWindow;
    detail::SetMainWindow(&cMainWindow);
    EXPECT_FALSE(QtavrinColorGrabWidget::grabColor(c));
    detail::SetMainWindow(nullptr);
    // Neither refusal wrote to the caller's colour.
    EXPECT_EQ(c.r, 0.5f);
}

TEST(QtavrinColorGrabWidget, TheWindowAndTheDropperCursor)
{
    GrabScene cScene;
    test::IconFolder cIcons;
    QImage cDropper(24, 20, QImage::Format_ARGB32);
    cDropper.fill(Qt::black);
    // The path is relative, so the icon folder has to be in place before this picture is saved and
    // before the grab loads it.
    cDropper.save(QStringLiteral("Icons/dropper.png"));
    // The presenter plays the user: it runs inside grabColor, which returns its result afterwards.
    // The checks in here therefore see the window while the grab is going on.
    QtavrinColorGrabWidget::SetPresenter([](QtavrinColorGrabWidget &cGrab) {
        EXPECT_TRUE(cGrab.isVisible());
        EXPECT_TRUE(cGrab.isWindow());
        EXPECT_EQ(cGrab.geometry(), QRect(0, 0, 1, 1));
        EXPECT_EQ(cGrab.windowOpacity(), 0.);
        EXPECT_TRUE(cGrab.windowFlags().testFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
        EXPECT_EQ(cGrab.parentWidget(), kalvex::Kernel()->MainWindow());
        // Nothing has been picked yet, so the colour is still black.
        EXPECT_EQ(cGrab.color().toQColor(), QColor(Qt::black));
        EXPECT_EQ(cGrab.dropperCursor().pixmap().size(), QSize(24, 20));
        // The hot spot is the middle of the 24 by 20 picture.
        EXPECT_EQ(cGrab.dropperCursor().hotSpot(), QPoint(12, 10));
        // Presses do nothing: the grab goes on.
        Send(cGrab, QEvent::MouseButtonPress, s_cOverRed, Qt::LeftButton);
        EXPECT_TRUE(cGrab.isVisible());
        Send(cGrab, QEvent::MouseButtonRelease, s_cOverRed, Qt::LeftButton);
        EXPECT_FALSE(cGrab.isVisible());
    });
    QorvtColor c;
    EXPECT_TRUE(QtavrinColorGrabWidget::grabColor(c));
    // No move was sent, so red comes from the release itself.
    EXPECT_EQ(c.toQColor(), QColor(Qt::red));
}

TEST(QtavrinColorGrabWidget, MovesPushTheColourAndTheReleaseEndsWithIt)
{
    GrabScene cScene;
    QSignalSpy cReleased(&cScene.Picker(), &QorvtColorPicker::eyeDropperBtnReleased);
    std::vector<QString> aBrush;
    std::vector<QString> aPicker;
    QtavrinColorGrabWidget::SetPresenter([&](QtavrinColorGrabWidget &cGrab) {
        // Red is the last move but the release is over blue, so the result shows whether the
        // colour is read again at the release.
        for (QPoint cAt : {s_cOverBlue, s_cOverRed})
        {
            Send(cGrab, QEvent::MouseMove, cAt);
            // Read straight after each move, before any event loop could run, so the push has to
            // happen within the event.
            aBrush.push_back(cScene.m_cOperation.m_sColour.Value());
            aPicker.push_back(cScene.m_cTarget.m_sText.Value());
        }
        // The right button ends the grab too, and it still counts as a pick rather than a cancel.
        Send(cGrab, QEvent::MouseButtonRelease, s_cOverBlue, Qt::RightButton);
    });

    // Without the picker's flag only the brush hears of the colours.
    QorvtColor c;
    EXPECT_TRUE(QtavrinColorGrabWidget::grabColor(c));
    EXPECT_EQ(c.toQColor(), QColor(Qt::blue)) << "the colour at the release";
    EXPECT_EQ(aBrush, (std::vector<QString>{QStringLiteral("0 0 1 1"), QStringLiteral("1 0 0 1")}));
    EXPECT_EQ(cScene.m_cOperation.m_sColour.Value(), QStringLiteral("0 0 1 1"));
    EXPECT_EQ(aPicker, (std::vector<QString>{QString(), QString()}));
    EXPECT_EQ(cReleased.count(), 0);

    // The same presenter runs again, now with the flag set, so any difference in the results comes
    // from the flag.
    cScene.m_cInterface.ColorPickerFlag = true;
    aBrush.clear();
    aPicker.clear();
    EXPECT_TRUE(QtavrinColorGrabWidget::grabColor(c));
    EXPECT_EQ(aPicker, (std::vector<QString>{QStringLiteral("0 0 1 1"), QStringLiteral("1 0 0 1")}));
    EXPECT_EQ(cScene.m_cTarget.m_sText.Value(), QStringLiteral("0 0 1 1"));
    // The spy has watched both grabs, so the single signal belongs to the second.
    EXPECT_EQ(cReleased.count(), 1);
}

TEST(QtavrinColorGrabWidget, EscapePutsBackTheColoursTheGrabBeganWith)
{
    GrabScene cScene;
    cScene.m_cInterface.ColorPickerFlag = true;
    // Gives the picker a starting colour other than the brush's green. Each must get its own
    // colour back, and restoring one from the other would show.
    emit cScene.Picker().colorChanged(QorvtColor(0.25f, 0.5f, 0.75f, 1.f));
    QSignalSpy cReleased(&cScene.Picker(), &QorvtColorPicker::eyeDropperBtnReleased);
    QString sDuring;
    QtavrinColorGrabWidget::SetPresenter([&](QtavrinColorGrabWidget &cGrab) {
        Send(cGrab, QEvent::MouseMove, s_cOverRed);
        sDuring = cScene.m_cOperation.m_sColour.Value();
        Escape(cGrab);
        EXPECT_FALSE(cGrab.isVisible());
        // The grab is over: nothing more is picked.
        Send(cGrab, QEvent::MouseMove, s_cOverBlue);
    });
    QorvtColor c(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(QtavrinColorGrabWidget::grabColor(c));
    EXPECT_EQ(c.r, 0.5f) << "a cancelled grab gives no colour";
    // Proves that the brush had really changed before Escape; otherwise the restored green below
    // would mean nothing.
    EXPECT_EQ(sDuring, QStringLiteral("1 0 0 1"));
    // This also covers the move after Escape, which would have left "0 0 1 1" here.
    EXPECT_EQ(cScene.m_cOperation.m_sColour.Value(), QStringLiteral("0 1 0 1"));
    EXPECT_EQ(cScene.m_cTarget.m_sText.Value(), QStringLiteral("0.25 0.5 0.75 1"));
    EXPECT_EQ(cScene.Picker().currentColor().toQColor(), QorvtColor(0.25f, 0.5f, 0.75f, 1.f).toQColor());
    // A cancelled grab is not reported to the picker as a release.
    EXPECT_EQ(cReleased.count(), 0);
}

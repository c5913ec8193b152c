// Input routing of the main window: its own mouse, wheel and key handlers and the
// application-wide event filter, fed with synthetic events.
#include "MainWindowFixture.h"

#include "Action.h"
#include "Kernel.h"
#include "KeyboardEventNotifier.h"
#include "Preferences.h"
#include "Scene.h"
#include "app/MainWindowParts.h"
#include "app/PenPressure.h"
#include "app/ProgressState.h"
#include "interaction/FunctionTable.h"
#include "interaction/GUIInterface.h"
#include "render/KvxContextMenuEvent.h"
#include "render/SceneView.h"
#include "render/XCamera.h"

#include <QtCore/QThread>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPointingDevice>
#include <QtGui/QTabletEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>

#include <cmath>
#include <limits>

namespace kalvex::test {
namespace {

using MainWindowInput = MainWindowFixture;

// The extra button bit carried by a Control press that the filter delivers a second time; it tells
// that press from the first one.
constexpr Qt::MouseButton s_eMarker = Qt::MouseButton(0x4000000);

// Counts what reaches a widget after the application's filters.
struct Arrivals : QObject
{
    int m_iKvxMenus = 0;
    int m_iOtherMenus = 0;
    QList<Qt::MouseButtons> m_aPresses;
    // Qt runs the application's filters before those of the object, so an event consumed there is
    // not counted here.
    bool eventFilter(QObject *, QEvent *pEvent) override
    {
        // Both kinds of menu event have the same type; only the class tells the program's own from
        // the window system's.
        if (pEvent->type() == QEvent::ContextMenu)
            (dynamic_cast<KvxContextMenuEvent *>(pEvent) ? m_iKvxMenus : m_iOtherMenus) += 1;
        if (pEvent->type() == QEvent::MouseButtonPress)
            m_aPresses << static_cast<QMouseEvent *>(pEvent)->buttons();
        // Only watches: the widget still gets the event.
        return false;
    }
};

// Delivers at once, through the application's filters first, so the effects can be checked on the
// next line.
void Send(QObject *pTarget, QEvent &cEvent)
{
    QApplication::sendEvent(pTarget, &cEvent);
}

// Local and global position are the same point, which is enough where a test does not depend on
// the window's place on the screen.
QMouseEvent Mouse(QEvent::Type eType, QPointF cAt, Qt::MouseButton eButton, Qt::MouseButtons eButtons, Qt::KeyboardModifiers eModifiers = {})
{
    return QMouseEvent(eType, cAt, cAt, eButton, eButtons, eModifiers);
}

// As with Mouse, the point serves as both local and global position; tilt, rotation and the
// remaining axes stay zero.
QTabletEvent Tablet(QEvent::Type eType, QPointF cAt, double fPressure)
{
    // The event keeps only a pointer to its device, so the pen must outlive each event made here.
    static const QPointingDevice s_cPen(QStringLiteral("pen"), 1, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                                        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    return QTabletEvent(eType, &s_cPen, cAt, cAt, fPressure, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, {}, Qt::NoButton, Qt::NoButton);
}

// Hears the key events the window passes through the kernel.
class KeyListener : public virtual Node
{
public:
    // Needs a running kernel, so a listener can be made only after Start. It hears the key events
    // sent from then on.
    KeyListener() : m_pKey(this, QStringLiteral("key")) { m_pKey.Connect(Kernel()->m_pKeyboardEvent); }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // The kernel's pointer is set back to null after each key, which is a change too; the
        // check for a value keeps it out of the list. A press of key 65 without modifiers is noted
        // as "0:65:0", its release as "1:65:0".
        if (&cAttribute == &m_pKey && eType == etValueChanged && m_pKey.Value())
            m_aHeard << QStringLiteral("%1:%2:%3").arg(m_pKey.Value()->m_iKind).arg(m_pKey.Value()->m_iKey).arg(m_pKey.Value()->m_iModifiers);
    }

    AttributePointer<KeyboardEventNotifier> m_pKey;
    QStringList m_aHeard;
};

} // namespace

// The pressure is mapped as (pressure - minimum) / (maximum - minimum) and held within 0 to 1.
// Equal limits divide by zero, so the cases include both infinities and the undefined 0 / 0, which
// must give 0.
TEST(PenPressure, ScalesBetweenThePreferencesAndClamps)
{
    const double fNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double m_fPressure;
        int m_iMinimum;
        int m_iMaximum;
        float m_fExpected;
    };
    const Case aCases[] = {
        {0.5, 0, 2, 0.25f}, // (0.5 - 0) / (2 - 0)
        {0.5, 0, 1, 0.5f},  {1.0, 0, 1, 1.0f},  {-0.5, 0, 1, 0.0f},
        {0.5, 1, 1, 0.0f},  // −0.5 / 0 = −inf, clamped
        {1.5, 1, 1, 1.0f},  // +0.5 / 0 = +inf, clamped
        {1.0, 1, 1, 0.0f},  // 0 / 0 is no number
        {fNaN, 0, 1, 0.0f},
    };
    // Exact comparison works because 0, 0.25, 0.5 and 1 are represented exactly in a float. The
    // message names the case, as the loop goes on after a failure.
    for (const Case &cCase : aCases)
        EXPECT_EQ(detail::PenPressureOf(cCase.m_fPressure, cCase.m_iMinimum, cCase.m_iMaximum), cCase.m_fExpected)
            << cCase.m_fPressure << " in [" << cCase.m_iMinimum << ", " << cCase.m_iMaximum << "]";
}

TEST_F(MainWindowInput, ButtonsOnTheWindowReachTheInterfaceUnlessBusy)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    GUI::Interface &cInterface = *m_pWindow->Interface();
    // Values unlike the defaults a mouse event leaves behind, so that the checks below can tell
    // whether an event was handled.
    cInterface.SetPenPressure(0.5f);
    cInterface.SetTabletOffsets(3.0, 4.0);
    // Counts are compared with this one, since building the window may already have handled
    // events.
    const int iBefore = cInterface.HandledEventCount();

    detail::SetMainWindowBusy(true);
    QMouseEvent cBusyPress = Mouse(QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton);
    Send(m_pWindow.get(), cBusyPress);
    // 120 is one notch of a common mouse wheel in Qt's units.
    QWheelEvent cBusyWheel({5, 6}, {5, 6}, {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    Send(m_pWindow.get(), cBusyWheel);
    EXPECT_EQ(cInterface.HandledEventCount(), iBefore);
    // The offset set above is still there: a press ignored while busy must not reset it either.
    EXPECT_EQ(cInterface.TabletOffsetX(), 3.0);
    detail::SetMainWindowBusy(false);

    QMouseEvent cPress = Mouse(QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Send(m_pWindow.get(), cPress);
    EXPECT_EQ(cInterface.HandledEventCount(), iBefore + 1);
    EXPECT_EQ(cInterface.LastMouse().m_fX, 5.0f);
    // A press on the window itself carries the pressure last set on the interface.
    EXPECT_EQ(cInterface.LastMouse().m_fPressure, 0.5f);
    EXPECT_TRUE(cInterface.LastMouse().m_bLeft);
    EXPECT_EQ(cInterface.LastMouse().m_iModifiers, int(Qt::ShiftModifier));
    // A mouse press handled by the window drops the tablet offsets; -1 stands for none.
    EXPECT_EQ(cInterface.TabletOffsetX(), -1.0);
    EXPECT_EQ(cInterface.TabletOffsetY(), -1.0);

    QWheelEvent cWheel({5, 6}, {5, 6}, {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    Send(m_pWindow.get(), cWheel);
    EXPECT_EQ(cInterface.HandledEventCount(), iBefore + 2);
    EXPECT_EQ(cInterface.LastMouse().m_fWheelDelta, 120.0f);

    // Activating the window forgets the modifiers held when it lost the focus.
    QEvent cActivate(QEvent::WindowActivate);
    // The press above recorded Shift and no key release followed, so without this reset the
    // modifier would appear to be held still.
    Send(m_pWindow.get(), cActivate);
    EXPECT_EQ(cInterface.RecordedModifiers(), 0);
}

TEST_F(MainWindowInput, RightPressOverTheViewOpensOneContextMenu)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    SceneView *pView = m_pWindow->View3D();
    Arrivals cArrivals;
    // Installed on the view and not on the application, so it sees just what the window's filter
    // lets through.
    pView->installEventFilter(&cArrivals);

    QMouseEvent cRight = Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);
    // The filter turns a plain right press into one menu event of the program's own class.
    Send(pView, cRight);
    EXPECT_EQ(cArrivals.m_iKvxMenus, 1);

    // The window system's own context-menu event never reaches the view.
    QContextMenuEvent cSystem(QContextMenuEvent::Mouse, {10, 10}, {10, 10});
    // Were this event let through, one right click could open two menus, as the press has already
    // asked for one.
    Send(pView, cSystem);
    EXPECT_EQ(cArrivals.m_iOtherMenus, 0);
    EXPECT_EQ(cArrivals.m_iKvxMenus, 1);

    // With a modifier the press is no menu request.
    QMouseEvent cShiftRight = Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    Send(pView, cShiftRight);
    EXPECT_EQ(cArrivals.m_iKvxMenus, 1);
    // The filter object is local and the view outlives it, so it is taken off before the test
    // ends.
    pView->removeEventFilter(&cArrivals);
}

TEST_F(MainWindowInput, ControlPressIsDeliveredOnceMoreWithTheMarker)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    SceneView *pView = m_pWindow->View3D();
    Arrivals cArrivals;
    pView->installEventFilter(&cArrivals);
    QMouseEvent cPress = Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    // The first press enters the window's filter, which sends a copy with the marker added and
    // consumes the original. The marker also ends the cycle: without it the copy would be taken
    // for a new Control press and sent again.
    Send(pView, cPress);
    // The view sees the marked press only: the filter consumed the first, and let the
    // marked one pass without delivering it again.
    ASSERT_EQ(cArrivals.m_aPresses.size(), 1);
    EXPECT_EQ(cArrivals.m_aPresses[0], Qt::MouseButtons(Qt::LeftButton | s_eMarker));
    pView->removeEventFilter(&cArrivals);
}

TEST_F(MainWindowInput, TabletPressureGoesToTheInterfaceAndAgesOut)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    Preferences &cPreferences = *Kernel()->Preferences();
    // With limits 0 and 2 the pen's 0.5 becomes (0.5 - 0) / (2 - 0) = 0.25, which differs from
    // both the raw value and a mouse's 1.0.
    cPreferences.minpenpressure = 0;
    cPreferences.maxpenpressure = 2;
    GUI::Interface &cInterface = *m_pWindow->Interface();
    SceneView *pView = m_pWindow->View3D();

    QTabletEvent cPress = Tablet(QEvent::TabletPress, {20, 30}, 0.5);
    Send(pView, cPress);
    EXPECT_FLOAT_EQ(cInterface.PenPressure(), 0.25f);
    // The pen's global position less the view's place on the screen.
    const QPointF cOrigin = pView->mapToGlobal(QPointF(pView->pos()));
    EXPECT_NEAR(cInterface.TabletOffsetX(), 20.0 - cOrigin.x(), 1e-6);
    EXPECT_NEAR(cInterface.TabletOffsetY(), 30.0 - cOrigin.y(), 1e-6);

    QMouseEvent cMove = Mouse(QEvent::MouseMove, {20, 30}, Qt::NoButton, Qt::NoButton);
    // The mouse event has no pressure of its own; it takes the one the pen reported just before.
    Send(pView, cMove);
    EXPECT_FLOAT_EQ(cInterface.LastMouse().m_fPressure, 0.25f) << "the pen's pressure while it is recent";

    QTabletEvent cRelease = Tablet(QEvent::TabletRelease, {20, 30}, 0.0);
    Send(pView, cRelease);
    // Lifting the pen drops the offsets at once, while its pressure is forgotten only with time.
    EXPECT_EQ(cInterface.TabletOffsetX(), -1.0);

    // Must last longer than the time for which the window counts a pen as recent; with a shorter
    // sleep the move below would still get 0.25.
    QThread::msleep(1100);
    QMouseEvent cLaterMove = Mouse(QEvent::MouseMove, {21, 30}, Qt::NoButton, Qt::NoButton);
    Send(pView, cLaterMove);
    EXPECT_EQ(cInterface.LastMouse().m_fPressure, 1.0f) << "a mouse after the pen left";
}

TEST_F(MainWindowInput, ChangedButtonsOfAMoveAreReleasedFirst)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    GUI::Interface &cInterface = *m_pWindow->Interface();
    SceneView *pView = m_pWindow->View3D();
    // Makes the left button the recorded state. The count is taken after this move, so the events
    // it causes itself do not matter.
    QMouseEvent cHeld = Mouse(QEvent::MouseMove, {1, 1}, Qt::NoButton, Qt::LeftButton);
    Send(pView, cHeld);
    const int iBefore = cInterface.HandledEventCount();
    QMouseEvent cSame = Mouse(QEvent::MouseMove, {2, 1}, Qt::NoButton, Qt::LeftButton);
    Send(pView, cSame);
    EXPECT_EQ(cInterface.HandledEventCount(), iBefore + 1) << "a move alone";
    // The left button is gone without a release event having been seen, as happens when it is let
    // go outside the view. The filter makes up the release first, so the interface does not go on
    // dragging.
    QMouseEvent cLetGo = Mouse(QEvent::MouseMove, {3, 1}, Qt::NoButton, Qt::NoButton);
    Send(pView, cLetGo);
    // One event for the unchanged move, then two for this one: 1 + 2 = 3.
    EXPECT_EQ(cInterface.HandledEventCount(), iBefore + 3) << "a release, then the move";
    EXPECT_FALSE(cInterface.RecordedLeft());

    detail::SetMainWindowBusy(true);
    // The left button changes again here, which would add events if the window were not busy.
    QMouseEvent cBusy = Mouse(QEvent::MouseMove, {4, 1}, Qt::NoButton, Qt::LeftButton);
    Send(pView, cBusy);
    EXPECT_EQ(cInterface.HandledEventCount(), iBefore + 3) << "not interpreted while busy";
    detail::SetMainWindowBusy(false);
}

TEST_F(MainWindowInput, KeysRunHotkeysAndReleaseThem)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    GUI::Interface &cInterface = *m_pWindow->Interface();
    int iRuns = 0;
    // The function keeps a reference to the local counter, so it has to be unregistered before the
    // test returns. It counts presses only, as it is called with other kinds too.
    detail::FunctionTable::Register(QStringLiteral("Test held function"), [&](int iKind) {
        if (iKind == int(GUI::FunctionEvent::Press))
            ++iRuns;
    });
    // The hotkey is found by key in this table and leads to the function by its name.
    cInterface.Events().table.Add({Qt::Key_F5, QStringLiteral("Test held function"), false, false, true});

    KeyListener cListener;
    QKeyEvent cPress(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    Send(m_pWindow.get(), cPress);
    EXPECT_EQ(iRuns, 1);
    EXPECT_TRUE(cInterface.IsHotkeyHeld());
    EXPECT_EQ(cListener.m_aHeard, QStringList({QStringLiteral("0:%1:0").arg(int(Qt::Key_F5))}));
    EXPECT_EQ(Kernel()->m_pKeyboardEvent.Value(), nullptr) << "set back once heard";

    // The last argument marks the event as an auto-repeat, which a held key sends again and again;
    // ending the hotkey on it would break off a function still in use.
    QKeyEvent cRepeat(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier, QString(), true);
    Send(m_pWindow.get(), cRepeat);
    EXPECT_TRUE(cInterface.IsHotkeyHeld()) << "an auto-repeat release keeps it";
    QKeyEvent cRelease(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    Send(m_pWindow.get(), cRelease);
    EXPECT_FALSE(cInterface.IsHotkeyHeld());
    // Press, repeated release and true release: listeners hear the repeated one too, although it
    // does not end the hotkey.
    EXPECT_EQ(cListener.m_aHeard.size(), 3);
    EXPECT_EQ(cListener.m_aHeard.last(), QStringLiteral("1:%1:0").arg(int(Qt::Key_F5)));

    // While busy keys are not dispatched, and Escape asks the running work to stop.
    detail::SetMainWindowBusy(true);
    cInterface.RequestCancel();
    // Cleared before the keys are sent, so that a request found afterwards is not left over from
    // the call above.
    detail::s_cProgressState.m_bCancelRequested = false;
    QKeyEvent cBusyPress(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(m_pWindow.get(), &cBusyPress);
    QKeyEvent cEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m_pWindow.get(), &cEscape);
    detail::SetMainWindowBusy(false);
    // Still the one run from the first press: F5 pressed while busy did not reach the function.
    EXPECT_EQ(iRuns, 1);
    EXPECT_TRUE(cInterface.IsCancelRequested());
    // The progress state is shared by the whole process; a request left set would reach the next
    // test.
    detail::s_cProgressState.m_bCancelRequested = false;
    detail::FunctionTable::Unregister(QStringLiteral("Test held function"));
}

} // namespace kalvex::test

namespace kalvex::test {

TEST_F(MainWindowInput, EnablingAFunctionGoesToItsActionElseToItsBindings)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    GUI::Interface &cInterface = *m_pWindow->Interface();
    // A local action with a visible flag: existing under its name is enough for the window to find
    // it.
    struct Switchable : Action
    {
        Switchable() { SetName(QStringLiteral("Switchable")); }
        int DefaultHotkey() const override { return 0; }
        bool IsEnabled() const override { return m_bEnabled; }
        void SetEnabled(bool bEnabled) override { m_bEnabled = bEnabled; }
        bool m_bEnabled = true;
    } cAction;
    // A binding of the same name, so that the window has both to choose from and the checks can
    // show that only the action changes.
    cInterface.Events().table.Add({0x55, QStringLiteral("Switchable"), false, false, true});
    m_pWindow->SetFunctionEnabled(QStringLiteral("Switchable"), false);
    EXPECT_FALSE(cAction.m_bEnabled);
    EXPECT_TRUE(cInterface.Events().HandlerByName(QStringLiteral("Switchable"))->enabled) << "the action takes it";

    // Here the binding itself is switched, and switched back by the second call.
    m_pWindow->SetFunctionEnabled(QStringLiteral("Undo"), false);
    EXPECT_FALSE(cInterface.Events().HandlerByName(QStringLiteral("Undo"))->enabled);
    m_pWindow->SetFunctionEnabled(QStringLiteral("Undo"), true);
    EXPECT_TRUE(cInterface.Events().HandlerByName(QStringLiteral("Undo"))->enabled);
}

} // namespace kalvex::test

namespace kalvex::test {

// A timer that fires while the window is busy (inside a long operation's progress updates)
// leaves a pending redraw for later: the meshes may be half built.
TEST_F(MainWindowInput, TimersRedrawThePendingViewOnlyWhenNotBusy)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    // Lets the paints caused by showing the window finish first, so that they do not use up the
    // redraw requested below.
    QApplication::processEvents();
    Scene *pScene = Kernel()->Scene();
    auto *pCamera = pScene ? dynamic_cast<XCamera *>(pScene->ActiveCamera()) : nullptr;
    ASSERT_NE(pCamera, nullptr);
    pCamera->RequestRedraw();
    ASSERT_TRUE(pCamera->IsRedrawPending());

    // The window filters the application's events, timers of every object among them.
    QObject &cFilter = *m_pWindow;
    // The filter is called directly with an event of the timer type, so no real timer or event
    // loop decides when it runs.
    QEvent cTimer(QEvent::Timer);
    detail::SetMainWindowBusy(true);
    cFilter.eventFilter(m_pWindow->View3D(), &cTimer);
    detail::SetMainWindowBusy(false);
    // The request must survive, not just go undrawn: if it were dropped, the view would stay out
    // of date after the operation.
    EXPECT_TRUE(pCamera->IsRedrawPending()) << "not drawn while busy";

    // The same event draws now, inside the call, since no events are processed before the check.
    cFilter.eventFilter(m_pWindow->View3D(), &cTimer);
    EXPECT_FALSE(pCamera->IsRedrawPending()) << "drawn once the window is free";
}

} // namespace kalvex::test

// The controller's input entry points as the main window routes them, the cancel request
// and the start-up and shut-down steps the main window calls.
#include "interaction/GUIInterface.h"

#include "Error.h"
#include "ScriptWriter.h"
#include "Kernel.h"
#include "Scene.h"
#include "brush/Brush.h"
#include "interaction/StrokeEnvironment.h"
#include "app/Interactivity.h"
#include "app/Kalvex.h"
#include "render/CameraView.h"
#include "render/SceneView.h"
#include "render/SceneViewPresence.h"
#include "app/ProgressState.h"
#include "foundation/StartupSwitches.h"

#include <QtCore/QRect>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>

namespace GUI {

namespace {

// KeyPressed uses this to keep a modifier from becoming the held key; modifiers enter a binding
// code through m_iModifiers instead.
bool IsModifierKey(int iKey)
{
    return iKey == Qt::Key_Shift || iKey == Qt::Key_Control || iKey == Qt::Key_Alt || iKey == Qt::Key_Meta;
}

} // namespace

// Translates Qt's flags into the bits that binding codes are built from. Other Qt flags, such as
// the keypad one, are dropped, so they make no difference to which binding matches.
int32_t Interface::ModifierBits(Qt::KeyboardModifiers eModifiers)
{
    return (eModifiers.testFlag(Qt::ControlModifier) ? EventHandler::s_iCtrl : 0) |
           (eModifiers.testFlag(Qt::AltModifier) ? EventHandler::s_iAlt : 0) |
           (eModifiers.testFlag(Qt::ShiftModifier) ? EventHandler::s_iShift : 0) |
           (eModifiers.testFlag(Qt::MetaModifier) ? EventHandler::s_iMeta : 0);
}

// The pointer handlers call this before any early return, so the last event and the counter are
// updated even for events that start nothing.
void Interface::Record(const PointerEvent &cEvent)
{
    m_cLastMouse = cEvent;
    ++m_iHandledEvents;
}

// Reports the buttons as PointerButton last stored them, not those of the event being handled.
// PointerMoved and WheelTurned rely on that state.
int32_t Interface::HeldButtonBits() const
{
    return (m_bLeft ? EventHandler::s_iLeftButton : 0) | (m_bMiddle ? EventHandler::s_iMiddleButton : 0) |
           (m_bRight ? EventHandler::s_iRightButton : 0);
}

// Divides by the size of the current view: x 400 in a view 800 wide gives 0.5. The result is not
// clamped, so a position beyond the view gives a fraction below 0 or above 1.
QPointF Interface::ViewFractions(float fX, float fY) const
{
    // A view without area would put infinities into the script and the cursor.
    const kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (!pView || pView->width() <= 0 || pView->height() <= 0)
        return QPointF(0.0, 0.0);
    return QPointF(double(fX) / pView->width(), double(fY) / pView->height());
}

// Expects a position in the view's own coordinates. Without a usable view the cursor keeps its
// last place instead of jumping to the corner.
void Interface::MoveCursorTo(const QPointF &cViewPosition)
{
    const kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (!pView || pView->width() <= 0 || pView->height() <= 0)
        return;
    SetNormalizedCursor(float(cViewPosition.x() / pView->width()), float(cViewPosition.y() / pView->height()));
}

void Interface::PressByCode(int32_t iCode)
{
    m_cEvents.PressByCode(iCode);
}

// Builds one code from key, held buttons and modifiers and starts the function bound to it. The
// script line is written first, so repeats and keys pressed without an active camera are recorded
// although they start nothing.
void Interface::KeyPressed(QKeyEvent *pEvent)
{
    ++m_iHandledEvents;
    kalvex::ScriptWriter::KeyPress(pEvent->isAutoRepeat(), int(pEvent->modifiers().toInt()), pEvent->key());
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (!pScene || !pScene->ActiveCamera() || pEvent->isAutoRepeat())
        return;
    m_iModifiers = ModifierBits(pEvent->modifiers());
    const int iKey = pEvent->key();
    if (iKey == Qt::Key_Control)
    {
        if (kalvex::SceneView *pView = kalvex::SceneView::Current())
            pView->RestoreCursor();
        return;
    }
    // Shift, Alt and Meta only update the modifier bits; a key already held stays held.
    if (IsModifierKey(iKey))
        return;
    m_iHeldKey = iKey;
    const int32_t iCode = m_iHeldKey + HeldButtonBits() + m_iModifiers;
    // A function running under a different code ends before the new one is tried. One already
    // running under this code is left alone and not started twice.
    if (m_cEvents.pressed && m_cEvents.pressed->key != iCode)
        m_cEvents.Release(false);
    if (!m_cEvents.pressed && !m_cEvents.stickyPressed)
    {
        // The press may fill either the pressed or the sticky slot, or neither when nothing is
        // bound to the code; only a match accepts the event.
        m_cEvents.PressByCode(iCode);
        // A hotkey stays held until a key is released.
        if (const Handler *pPressed = m_cEvents.stickyPressed ? m_cEvents.stickyPressed : m_cEvents.pressed)
        {
            m_sHeldHotkey = pPressed->name;
            pEvent->accept();
        }
    }
    // A sticky function no longer needs its key, so the key is dropped here. Otherwise
    // PointerButton would add it to the code of the next click.
    if (m_cEvents.stickyPressed)
        m_iHeldKey = 0;
}

void Interface::KeyReleased(QKeyEvent *pEvent)
{
    ++m_iHandledEvents;
    kalvex::ScriptWriter::KeyRelease(pEvent->isAutoRepeat(), int(pEvent->modifiers().toInt()), pEvent->key());
    // Qt reports a key held down as pairs of release and press. KeyPressed ignores the repeated
    // press, so each pair dispatches Repeat once, from here, and the held key stays set.
    if (pEvent->isAutoRepeat())
    {
        for (const Handler *pHandler : {m_cEvents.pressed, m_cEvents.stickyPressed})
            if (pHandler)
                m_cEvents.Dispatch(FunctionEvent::Repeat, QString(pHandler->name));
        return;
    }
    m_iModifiers = ModifierBits(pEvent->modifiers());
    const int iKey = pEvent->key();
    if (iKey == Qt::Key_Control)
    {
        if (kalvex::SceneView *pView = kalvex::SceneView::Current())
            pView->RestoreCursor();
        return;
    }
    // Meta goes on: its release ends what it held.
    if (iKey == Qt::Key_Shift || iKey == Qt::Key_Alt)
        return;
    // The key is forgotten before the release, so later clicks form their codes without it.
    m_iHeldKey = 0;
    m_cEvents.Release(true);
}

// Handles button presses and releases alike: the running function ends, then whatever is bound to
// the buttons now down starts. Letting go of the left button while the right stays down therefore
// tries the right button's binding.
void Interface::PointerButton(const PointerEvent &cEvent, bool bPressed)
{
    Record(cEvent);
    const QPointF cFraction = ViewFractions(cEvent.m_fX, cEvent.m_fY);
    kalvex::ScriptWriter::InputButton(cEvent.m_bLeft, cEvent.m_bMiddle, cEvent.m_bRight, cEvent.m_fPressure, float(cFraction.x()),
                                      float(cFraction.y()), cEvent.m_iModifiers, bPressed);

    // Only presses over a camera view start functions; releases always end them.
    QWidget *pWindow = kalvex::Kernel()->MainWindow();
    QWidget *pUnder = pWindow ? pWindow->childAt(int(cEvent.m_fX), int(cEvent.m_fY)) : nullptr;
    auto *pCameraView = dynamic_cast<CameraView *>(pUnder);
    // This return comes before the button state is stored, so a press on a panel does not count as
    // a held button during later moves.
    if (bPressed && !pCameraView)
        return;
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (pCameraView)
    {
        pCameraView->MakeCurrent();
        // The view is read again because the camera view under the pointer has just been made
        // current.
        pView = kalvex::SceneView::Current();
        if (pWindow)
            MoveCursorTo(pCameraView->mapFrom(pWindow, QPointF(cEvent.m_fX, cEvent.m_fY)));
    }

    m_iModifiers = ModifierBits(Qt::KeyboardModifiers(cEvent.m_iModifiers));
    m_bLeft = cEvent.m_bLeft;
    m_bMiddle = cEvent.m_bMiddle;
    m_bRight = cEvent.m_bRight;
    m_fPressure = cEvent.m_fPressure;
    // Copied before Release, so the new code uses the key that was held when the event arrived.
    const int32_t iHeldKey = m_iHeldKey;

    m_cEvents.Release(false);
    int32_t iCode = iHeldKey + m_iModifiers + HeldButtonBits();
    m_fWheelDelta = 0.0f;
    if (cEvent.m_fWheelDelta != 0.0f)
    {
        m_fWheelDelta = cEvent.m_fWheelDelta;
        iCode += EventHandler::s_iWheel;
    }
    m_cEvents.PressByCode(iCode);

    // While a pressed function runs, a right button belongs to it and opens no context menu.
    if (pView)
        pView->m_bNoContextMenu = bPressed && (m_cEvents.pressed || m_cEvents.stickyPressed);
}

// Feeds the cursor and continues a running drag; it never starts a function.
void Interface::PointerMoved(const PointerEvent &cEvent)
{
    Record(cEvent);
    const QPointF cFraction = ViewFractions(cEvent.m_fX, cEvent.m_fY);
    kalvex::ScriptWriter::InputMove(cEvent.m_bLeft, cEvent.m_bMiddle, cEvent.m_bRight, cEvent.m_fPressure, float(cFraction.x()),
                                    float(cFraction.y()), cEvent.m_iModifiers);
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (!pScene || !pScene->ActiveCamera())
        return;
    m_fPressure = cEvent.m_fPressure;
    CursorMoved(cEvent.m_fX, cEvent.m_fY);

    int32_t iCode = HeldButtonBits();
    m_fWheelDelta = 0.0f;
    if (cEvent.m_fWheelDelta != 0.0f)
    {
        m_fWheelDelta = cEvent.m_fWheelDelta;
        iCode += EventHandler::s_iWheel;
    }
    const Handler *pPressed = m_cEvents.pressed;
    if (!pPressed)
        return;
    // The drag goes on while exactly the buttons of its binding are held.
    if (iCode != (pPressed->key & (EventHandler::s_iLeftButton | EventHandler::s_iMiddleButton | EventHandler::s_iRightButton)))
    {
        m_cEvents.Release(false);
        return;
    }
    try
    {
        m_cEvents.Dispatch(FunctionEvent::Move, QString(pPressed->name));
    }
    catch (kalvex::Error *)
    {
        // A failed drag must not keep the function active.
        m_cEvents.Release(false);
        throw;
    }
}

// Runs a wheel binding as a complete press and release, with the function of the held buttons
// suspended around it.
void Interface::WheelTurned(const PointerEvent &cEvent)
{
    Record(cEvent);
    const QPointF cFraction = ViewFractions(cEvent.m_fX, cEvent.m_fY);
    kalvex::ScriptWriter::InputWheel(cEvent.m_bLeft, cEvent.m_bMiddle, cEvent.m_bRight, cEvent.m_fPressure, float(cFraction.x()),
                                     float(cFraction.y()), cEvent.m_iModifiers, cEvent.m_fWheelDelta);
    QWidget *pWindow = kalvex::Kernel()->MainWindow();
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (!pWindow || !pView)
        return;
    // The view's rectangle is brought into main window coordinates, the ones the event uses. A
    // wheel turn outside it returns before Release and leaves the running function untouched.
    const QRect cFrame(pView->mapTo(pWindow, QPoint(0, 0)), pView->frameGeometry().size());
    if (!cFrame.contains(int(cEvent.m_fX), int(cEvent.m_fY)))
        return;

    m_cEvents.Release(false);
    const int32_t iCode = HeldButtonBits() + m_iModifiers;
    m_fWheelDelta = 0.0f;
    if (cEvent.m_fWheelDelta != 0.0f)
    {
        m_fWheelDelta = cEvent.m_fWheelDelta;
        m_cEvents.PressByCode(iCode + EventHandler::s_iWheel);
        m_cEvents.Release(false);
    }
    // A function bound to the held buttons resumes after the wheel step.
    m_cEvents.PressByCode(iCode);
}

void Interface::SetTabletOffsets(double fX, double fY)
{
    m_fTabletX = fX;
    m_fTabletY = fY;
}

// The step is computed before the old position is overwritten: moving from 0.25 to 0.75 leaves a
// step of 0.5.
void Interface::SetNormalizedCursor(float fX, float fY)
{
    m_fCursorDX = fX - m_fCursorX;
    m_fCursorDY = fY - m_fCursorY;
    m_fCursorX = fX;
    m_fCursorY = fY;
}

// Turns the stored fractions back into pixels, rounded to the nearest: 0.25 in a view 800 wide
// gives 200. An invalid view size gives the point 0, 0.
QPoint Interface::CursorPosition() const
{
    const QSize cView = kalvex::detail::SceneViewWidgetSize();
    if (!cView.isValid())
        return QPoint();
    return QPoint(qRound(m_fCursorX * float(cView.width())), qRound(m_fCursorY * float(cView.height())));
}

void Interface::FocusMainWindow(Qt::FocusReason eReason)
{
    // The hotkeys reach the controller through the main window's key handlers, so the window
    // takes the keyboard back from whatever panel had it.
    if (QWidget *pWindow = kalvex::Kernel()->MainWindow())
        pWindow->setFocus(eReason);
}

// Only raises a shared flag. Work in progress stops when it reads the flag itself, for example
// through IsCancelRequested, and neither function lowers it again.
void Interface::RequestCancel()
{
    kalvex::detail::s_cProgressState.m_bCancelRequested = true;
}

bool Interface::IsCancelRequested() const
{
    return kalvex::detail::s_cProgressState.m_bCancelRequested;
}

void Interface::BuildHotkeyTable()
{
    m_cEvents.AddActions();
}

void Interface::ReleaseCurrentBrush()
{
}

void Interface::SelectFirstBrush()
{
    // A tool is current from the start, so that the first drag over a mesh sculpts; the tool
    // tray shows it chosen, and the panels keep the pages they start with.
    if (::Brush::List().isEmpty())
        return;
    ::Brush *pFirst = ::Brush::List().front();
    SelectBrush(pFirst, false);
    StrokeEnvironment::Current().SelectTrayItem(QStringLiteral("Tool"), pFirst->StringID());
}

void Interface::SetCurrentCamera(kalvex::Camera *)
{
}

void Interface::ActivateCurrentBrushOperation()
{
}

} // namespace GUI

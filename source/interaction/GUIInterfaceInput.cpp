// The controller's input entry points as the main window routes them, the cancel request
// and the start-up and shut-down steps the main window calls.
#include "interaction/GUIInterface.h"

#include "Error.h"
#include "Kernel.h"
#include "Scene.h"
#include "app/Interactivity.h"
#include "app/Kalvex.h"
#include "render/SceneView.h"
#include "app/ProgressState.h"
#include "app/StartupSwitches.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QMessageBox>

namespace GUI {

void Interface::Record(const MouseRecord &cMouse)
{
    m_cLastMouse = cMouse;
    m_bLeft = cMouse.m_bLeft;
    m_bMiddle = cMouse.m_bMiddle;
    m_bRight = cMouse.m_bRight;
    m_iModifiers = cMouse.m_iModifiers;
    m_fWheelDelta = cMouse.m_fWheelDelta;
    ++m_iHandledEvents;
}

int32_t Interface::HeldButtonBits() const
{
    return (m_bLeft ? EventHandler::s_iLeftButton : 0) | (m_bMiddle ? EventHandler::s_iMiddleButton : 0) |
           (m_bRight ? EventHandler::s_iRightButton : 0);
}

void Interface::MoveCursorTo(const QPointF &cViewPosition)
{
    const kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (!pView || pView->width() <= 0 || pView->height() <= 0)
        return;
    SetNormalizedCursor(float(cViewPosition.x() / pView->width()), float(cViewPosition.y() / pView->height()));
}

void Interface::OnMouseButton(const MouseRecord &cMouse, bool bPressed)
{
    Record(cMouse);
    // Button events reach the controller through the main window, in its coordinates.
    QPointF cPosition(cMouse.m_fX, cMouse.m_fY);
    if (kalvex::SceneView *pView = kalvex::SceneView::Current(); pView && Kalvex::MainWindow())
        cPosition = pView->mapFrom(Kalvex::MainWindow(), cPosition);
    MoveCursorTo(cPosition);
    if (!bPressed)
    {
        m_cEvents.Release(false);
        return;
    }
    const int32_t iCode = EventHandler::KeyCodeOf(0, Qt::KeyboardModifiers(cMouse.m_iModifiers), HeldButtonBits()) | m_iHeldKey;
    if (m_cEvents.pressed && m_cEvents.pressed->key != iCode)
        m_cEvents.Release(false);
    if (!m_cEvents.pressed)
        m_cEvents.Press(m_cEvents.HandlerByKey(iCode));
}

void Interface::OnMouseWheel(const MouseRecord &cMouse)
{
    Record(cMouse);
}

void Interface::OnMouseMove(const MouseRecord &cMouse)
{
    Record(cMouse);
    MoveCursorTo(QPointF(cMouse.m_fX, cMouse.m_fY));
    const Handler *pPressed = m_cEvents.pressed;
    if (!pPressed)
        return;
    // The drag goes on while the buttons of its key code are held.
    if ((pPressed->key & EventHandler::s_iMouseBits) == HeldButtonBits())
        m_cEvents.Dispatch(FunctionEvent::Move, pPressed->name);
    else
        m_cEvents.Release(false);
}

void Interface::OnKeyPress(QKeyEvent *pEvent)
{
    m_iModifiers = int32_t(pEvent->modifiers().toInt());
    ++m_iHandledEvents;
    if (pEvent->isAutoRepeat())
    {
        for (const Handler *pHandler : {m_cEvents.pressed, m_cEvents.stickyPressed})
            if (pHandler)
                m_cEvents.Dispatch(FunctionEvent::Repeat, QString(pHandler->name));
        return;
    }
    const int32_t iCode = EventHandler::KeyCodeOf(pEvent->key(), pEvent->modifiers(), HeldButtonBits());
    m_iHeldKey = iCode & ~(EventHandler::s_iMouseBits | EventHandler::s_iAlt | EventHandler::s_iShift |
                           EventHandler::s_iCtrl | EventHandler::s_iMeta);
    if (m_cEvents.pressed && m_cEvents.pressed->key != iCode)
        m_cEvents.Release(false);
    if (m_cEvents.pressed || iCode == 0)
        return;
    if (Handler *pHandler = m_cEvents.HandlerByKey(iCode))
    {
        // A hotkey stays held until a key is released.
        m_sHeldHotkey = pHandler->name;
        pEvent->accept();
        m_cEvents.Press(pHandler);
    }
}

void Interface::OnKeyRelease(QKeyEvent *pEvent)
{
    m_iModifiers = int32_t(pEvent->modifiers().toInt());
    ++m_iHandledEvents;
    if (pEvent->isAutoRepeat())
        return;
    m_iHeldKey = 0;
    m_cEvents.Release(true);
}

void Interface::SetTabletOffsets(double fX, double fY)
{
    m_fTabletX = fX;
    m_fTabletY = fY;
}

void Interface::SetNormalizedCursor(float fX, float fY)
{
    m_fCursorDX = fX - m_fCursorX;
    m_fCursorDY = fY - m_fCursorY;
    m_fCursorX = fX;
    m_fCursorY = fY;
}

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
}

void Interface::SetCurrentCamera(kalvex::Camera *)
{
}

void Interface::ActivateCurrentBrushOperation()
{
}

} // namespace GUI

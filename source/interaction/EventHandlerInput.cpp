// Pressing and releasing handlers: what the controller's key and mouse handling does with
// the handler of an input's key code.
#include "interaction/EventHandler.h"

#include "app/Kalvex.h"
#include "interaction/Function.h"
#include "interaction/GUIInterface.h"

#include <QtCore/QString>

namespace GUI {

int32_t EventHandler::KeyCodeOf(int iQtKey, Qt::KeyboardModifiers eModifiers, int32_t iMouseBits)
{
    int32_t iCode = iMouseBits & s_iMouseBits;
    if (eModifiers.testFlag(Qt::AltModifier))
        iCode |= s_iAlt;
    if (eModifiers.testFlag(Qt::ShiftModifier))
        iCode |= s_iShift;
    if (eModifiers.testFlag(Qt::ControlModifier))
        iCode |= s_iCtrl;
    if (eModifiers.testFlag(Qt::MetaModifier))
        iCode |= s_iMeta;
    // A modifier alone is no key; special keys keep Qt's code with bit 24, others their byte.
    switch (iQtKey)
    {
    case 0:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return iCode;
    default:
        break;
    }
    if (iQtKey & 0x1000000)
        return iCode | (iQtKey & 0x10000FF);
    return iQtKey > 0 && iQtKey < 0x100 ? iCode | iQtKey : iCode;
}

void EventHandler::Press(Handler *pHandler)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface || !pHandler)
        return;
    Kalvex::SetStatusText(QString());
    m_fPressX = pInterface->CursorX();
    m_fPressY = pInterface->CursorY();
    if (pHandler->sticky)
        stickyPressed = pHandler;
    else
        pressed = pHandler;
    const QString sName = pHandler->name;
    if (Function *pTool = Dispatch(FunctionEvent::Press, sName))
    {
        activeTool = pTool;
        pTool->Press(pInterface->CursorX(), pInterface->CursorY());
    }
}

void EventHandler::Release(bool bWithSticky)
{
    // Each pressed handler is forgotten before its release runs, so a release that fails
    // leaves nothing pressed.
    const QString sPressed = pressed ? pressed->name : QString();
    const QString sSticky = bWithSticky && stickyPressed ? stickyPressed->name : QString();
    pressed = nullptr;
    if (bWithSticky)
        stickyPressed = nullptr;
    if (!sPressed.isNull())
        Dispatch(FunctionEvent::Release, sPressed);
    if (!sSticky.isNull())
        Dispatch(FunctionEvent::Release, sSticky);
}

} // namespace GUI

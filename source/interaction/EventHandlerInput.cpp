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
    if (!pInterface || !pHandler || pHandler->key == 0)
        return;
    m_fPressX = pInterface->CursorX();
    m_fPressY = pInterface->CursorY();
    Kalvex::SetStatusText(QString());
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

void EventHandler::PressByCode(int32_t iCode)
{
    if (Handler *pHandler = HandlerByKey(iCode))
        Press(pHandler);
}

void EventHandler::Release(bool bWithSticky)
{
    // The slot is emptied whether or not the release succeeds, so that a failing function
    // does not keep every later input to itself.
    auto ReleaseSlot = [this](Handler *&pSlot) {
        if (!pSlot)
            return;
        const QString sName = pSlot->name;
        try
        {
            Dispatch(FunctionEvent::Release, sName);
        }
        catch (...) // emptied for any failure, then passed on unchanged
        {
            pSlot = nullptr;
            throw;
        }
        pSlot = nullptr;
    };
    ReleaseSlot(pressed);
    if (bWithSticky)
        ReleaseSlot(stickyPressed);
}

} // namespace GUI

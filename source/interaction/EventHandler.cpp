#include "interaction/EventHandler.h"

#include "Action.h"
#include "Block.h"
#include "InsightModule.h"
#include "interaction/Function.h"
#include "interaction/FunctionTable.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"

#include <QtCore/QTypeInfo>

namespace GUI {
namespace {

// The table is sorted by a byte-wise sort, which moves each name's pointer with its bytes.
static_assert(QTypeInfo<QString>::isRelocatable);

/// Names of the tool and falloff switches, which are too frequent to be worth a usage report.
bool IsUnreported(const QString &sName)
{
    return sName.startsWith(QLatin1String("Falloff slot")) || sName.startsWith(QLatin1String("Last falloff")) ||
           sName.startsWith(QLatin1String("Tool slot")) || sName.startsWith(QLatin1String("Tools - "));
}

int CompareByName(const void *pFirst, const void *pSecond)
{
    const Handler &cFirst = *static_cast<const Handler *>(pFirst);
    const Handler &cSecond = *static_cast<const Handler *>(pSecond);
    if (cFirst < cSecond)
        return -1;
    return cSecond < cFirst ? 1 : 0;
}

/// Gives the event to the action as its kind asks.
void RunAction(kalvex::Action &cAction, FunctionEvent eKind, const Interface &cInterface)
{
    switch (eKind)
    {
    case FunctionEvent::Press:
    case FunctionEvent::Menu:
        cAction.OnActivate(false);
        break;
    case FunctionEvent::Repeat:
        cAction.OnActivate(true);
        break;
    case FunctionEvent::Release:
        cAction.OnDeactivate();
        break;
    case FunctionEvent::Move:
        cAction.OnCursorMove(cInterface.CursorX(), cInterface.CursorY(), cInterface.CursorDX(), cInterface.CursorDY());
        break;
    case FunctionEvent::Options:
        cAction.OnOptions();
        break;
    case FunctionEvent::Register:
    case FunctionEvent::Query:
        break;
    }
}

} // namespace

EventHandler::EventHandler() : table("eventhandlers")
{
}

Function *EventHandler::Dispatch(FunctionEvent eKind, const QString &sName)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface)
        return nullptr;

    // A drag in progress owns every event until its release.
    if (Function *pTool = activeTool)
    {
        if (eKind == FunctionEvent::Move)
            pTool->Move(pInterface->CursorX(), pInterface->CursorY());
        else if (eKind == FunctionEvent::Release)
        {
            // A tool whose release fails must not keep every later event to itself.
            try
            {
                pTool->Release(pInterface->CursorX(), pInterface->CursorY());
            }
            catch (...) // cleared for any failure, then passed on unchanged
            {
                if (activeTool == pTool)
                    activeTool = nullptr;
                throw;
            }
            if (activeTool == pTool)
                activeTool = nullptr;
        }
        return nullptr;
    }

    if (eKind != FunctionEvent::Register && eKind != FunctionEvent::Move && eKind != FunctionEvent::Query &&
        !IsUnreported(sName))
        kalvex::InsightModule::Instance().ReportAction(sName);

    // Registration carries no name, so it must not reach an action that has none yet.
    for (kalvex::Action *pAction : eKind == FunctionEvent::Register ? QList<kalvex::Action *>() : actions)
        if (pAction->Name() == sName && pAction->IsEnabled())
        {
            RunAction(*pAction, eKind, *pInterface);
            return nullptr;
        }

    if (const Handler *pHandler = HandlerByName(sName); pHandler && !pHandler->enabled)
        return nullptr;

    if (eKind == FunctionEvent::Register)
    {
        RegisterBuiltins();
        return nullptr;
    }

    if (const FunctionBlock *pBlock = FunctionBlocks::Builtin().Find(sName))
        return (*pBlock)(*this, eKind);
    // Functions registered at run time.
    if (kalvex::detail::FunctionRecord *pRecord = kalvex::detail::FunctionTable::Find(sName);
        pRecord && pRecord->m_bEnabled && pRecord->m_fHandler)
        pRecord->m_fHandler(int(eKind));
    return nullptr;
}

Handler *EventHandler::HandlerByName(const QString &sName)
{
    for (Handler &cHandler : table)
        if (cHandler.name == sName)
            return &cHandler;
    return nullptr;
}

Handler *EventHandler::HandlerByKey(int32_t iKey)
{
    for (Handler &cHandler : table)
        if (cHandler.key == iKey)
            return &cHandler;
    return nullptr;
}

void EventHandler::AddActions()
{
    for (kalvex::Action *pAction : actions)
    {
        Handler cHandler;
        cHandler.name = pAction->Name();
        if (cHandler.name.isEmpty())
            continue;
        cHandler.key = pAction->DefaultHotkey();
        cHandler.sticky = pAction->IsSticky();
        cHandler.hidden = pAction->IsHide();
        table.Add(cHandler);
    }
    kalvex::QuickSort(table.begin(), table.ItemCount(), sizeof(Handler), CompareByName);
}

} // namespace GUI

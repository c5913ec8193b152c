/*
 * Keeps the named functions in one process-wide list and answers questions about their hotkeys.
 * Registration appends and lookup scans from the front, so the earliest record of a name wins
 * until the name is unregistered. Hotkey questions go to the controller's event handler while a
 * controller exists, otherwise to the table of the installed services.
 */
#include "interaction/FunctionTable.h"

#include "interaction/GUIInterface.h"
#include "objectmodel/InterfaceServices.h"

namespace kalvex::detail {

QList<FunctionRecord> &FunctionTable::Records()
{
    static QList<FunctionRecord> s_aRecords;
    return s_aRecords;
}

void FunctionTable::Register(const QString &sName, std::function<void(int)> fHandler)
{
    Records().append({sName, true, std::move(fHandler)});
}

void FunctionTable::Unregister(const QString &sName)
{
    Records().removeIf([&](const FunctionRecord &cRecord) { return cRecord.m_sName == sName; });
}

// The pointer refers into the list, so use it before the next Register or Unregister.
FunctionRecord *FunctionTable::Find(const QString &sName)
{
    for (FunctionRecord &cRecord : Records())
        if (cRecord.m_sName == sName)
            return &cRecord;
    return nullptr;
}

QKeySequence FunctionTable::Hotkey(const QString &sName)
{
    if (GUI::Interface *pInterface = GUI::Interface::Current())
        return pInterface->Events().KeySequence(sName);
    // An entry with key code 0 is unbound here, yet HasHotkeyEntry still finds it.
    for (const HotkeyEntry &cEntry : InterfaceServices::Current().HotkeyTable())
        if (cEntry.m_sFunction == sName)
            return cEntry.m_iKeyCode ? QKeySequence(cEntry.m_iKeyCode) : QKeySequence();
    return QKeySequence();
}

bool FunctionTable::HasHotkeyEntry(const QString &sName)
{
    if (GUI::Interface *pInterface = GUI::Interface::Current())
        return pInterface->Events().HandlerByName(sName) != nullptr;
    for (const HotkeyEntry &cEntry : InterfaceServices::Current().HotkeyTable())
        if (cEntry.m_sFunction == sName)
            return true;
    return false;
}

} // namespace kalvex::detail

// Choosing items across the open trays: by kind and name (the brush selection, script
// playback, plug-ins), by position for the tool and falloff switches, where a held key makes
// the choice temporary, and adding an item to every tray of its kind.
#include "gui/widgets/MTray.h"

#include "Kernel.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/TrayItem.h"
#include "gui/widgets/TrayItemList.h"
#include "gui/widgets/TrayKinds.h"

#include <QtCore/QPointer>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

namespace GUI {
namespace {

bool IsNamed(const MTray &cTray, const QString &sName)
{
    return QString::localeAwareCompare(cTray.objectName(), sName) == 0;
}

/// The open trays, newest first, guarded: applying an item may close a tray.
QList<QPointer<MTray>> OpenTrays()
{
    QList<QPointer<MTray>> aTrays;
    for (MTray *pTray : MTray::Trays())
        aTrays.prepend(pTray);
    return aTrays;
}

/// The kind and name `SelectItem` walks the trays for, while it does.
struct Selecting
{
    bool m_bOn = false;
    QString m_sType;
    QString m_sName;
};

Selecting &CurrentSelection()
{
    static Selecting s_cSelecting;
    return s_cSelecting;
}

} // namespace

void MTray::RegisterKinds()
{
    RegisterTrayKinds();
}

void MTray::EnsureVisible(QTrayItem *pButton)
{
    m_pScroll->ensureWidgetVisible(pButton, 50, 50);
    // The vertical bar is never shown: the list stays at its top.
    m_pScroll->verticalScrollBar()->setValue(0);
}

void MTray::ShowPressed(int iPosition, bool bEnsureVisible)
{
    // The buttons show the choice; only the item's own activation acts on it.
    const TrayItem *pChosen = iPosition >= 1 && iPosition <= Items().size() ? Items()[iPosition - 1] : nullptr;
    m_pCurrent = nullptr;
    for (QTrayItem *pButton : m_pList->Buttons())
    {
        const QSignalBlocker cBlock(pButton);
        pButton->setDown(false);
        pButton->setChecked(pChosen && pButton->Item() == pChosen);
        if (pChosen && pButton->Item() == pChosen)
            m_pCurrent = pButton;
        if (bEnsureVisible && pChosen && pButton->Item() == pChosen)
            EnsureVisible(pButton);
    }
}

bool MTray::PressPosition(int iPosition, bool bEnsureVisible)
{
    if (iPosition < 1 || iPosition > Items().size())
    {
        for (QTrayItem *pButton : m_pList->Buttons())
            pButton->setDown(false);
        return false;
    }
    m_iPreviousPosition = m_iCurrentPosition;
    m_iCurrentPosition = iPosition;
    m_bHeld = false;
    ShowPressed(iPosition, bEnsureVisible);
    UpdateActions();
    Items()[iPosition - 1]->Activate();
    return true;
}

bool MTray::ShowSelected(const QString &sType, const QString &sName, bool bEnsureVisible, bool bApply)
{
    bool bFound = false;
    const QPointer<MTray> pSelf(this);
    // No new-button signal reaches the tray while it is walked.
    const QSignalBlocker cList(m_pList);
    QList<QPointer<QTrayItem>> aButtons;
    for (QTrayItem *pButton : m_pList->Buttons())
        aButtons.append(pButton);
    for (const QPointer<QTrayItem> &pButton : aButtons)
    {
        if (!pSelf)
            break;
        if (!pButton)
            continue;
        const TrayItem *pItem = pButton->Item();
        const bool bKind = pItem && pItem->Kind() == sType;
        if (!bKind || QString::localeAwareCompare(pItem->Name(), sName) != 0)
        {
            pButton->setDown(false);
            if (bKind)
            {
                const QSignalBlocker cButton(pButton.data());
                pButton->setChecked(false);
            }
            continue;
        }
        bFound = true;
        if (bApply)
        {
            // Checking emits the toggle that makes it current and applies it.
            if (!pButton->isDown())
            {
                pButton->setDown(true);
                pButton->setChecked(true);
            }
        }
        else
        {
            const QSignalBlocker cButton(pButton.data());
            pButton->setDown(true);
            pButton->setChecked(true);
            m_pCurrent = pButton.data();
            m_iCurrentPosition = m_pList->IndexOf(pItem) + 1;
            UpdateActions();
        }
        if (bEnsureVisible && pSelf && pButton)
            EnsureVisible(pButton);
    }
    return bFound;
}

bool MTray::SelectItem(const QString &sType, const QString &sName, bool bEnsureVisible)
{
    // Applying a tool can make the controller select it, which asks again: a nested call for
    // the same item leaves it to the walk under way, one for another item only shows it.
    Selecting &cSelecting = CurrentSelection();
    if (cSelecting.m_bOn)
    {
        if (cSelecting.m_sType == sType && cSelecting.m_sName == sName)
            return true;
        ShowItemChecked(sType, sName, bEnsureVisible);
        return true;
    }
    cSelecting = {true, sType, sName};
    bool bFound = false;
    for (const QPointer<MTray> &pTray : OpenTrays())
        if (pTray && pTray->ShowSelected(sType, sName, bEnsureVisible, true))
            bFound = true;
    cSelecting = {};
    return bFound;
}

void MTray::ShowItemChecked(const QString &sType, const QString &sName, bool bEnsureVisible)
{
    for (const QPointer<MTray> &pTray : OpenTrays())
        if (pTray)
            pTray->ShowSelected(sType, sName, bEnsureVisible, false);
}

void MTray::SelectByIndex(const QString &sTray, int iIndex, bool bEnsureVisible)
{
    for (const QPointer<MTray> &pTray : OpenTrays())
        if (pTray && IsNamed(*pTray, sTray))
            pTray->PressPosition(iIndex, bEnsureVisible);
}

void MTray::MarkToggleBack(const QString &sTray)
{
    for (MTray *pTray : Trays())
        if (IsNamed(*pTray, sTray))
            pTray->m_bHeld = true;
}

void MTray::ToggleBack(const QString &sTray)
{
    for (const QPointer<MTray> &pTray : OpenTrays())
        if (pTray && IsNamed(*pTray, sTray) && pTray->m_bHeld)
        {
            pTray->m_bHeld = false;
            pTray->PressPosition(pTray->m_iPreviousPosition, false);
        }
}

void MTray::AddToTraysOfKind(const QString &sType, const QString &sName, const QString &sImagePath)
{
    for (MTray *pTray : Trays())
    {
        if (pTray->Kind() != sType)
            continue;
        // A box per tray would stack up for one call of a plug-in: the item is there already
        // and is selected below.
        if (pTray->HasItemNamed(sName))
        {
            kalvex::Kernel()->Log(QStringLiteral("Tray \"%1\" holds the item \"%2\" already\n").arg(pTray->objectName(), sName));
            continue;
        }
        if (TrayItem *pItem = CreateTrayItem(sType, sName, sImagePath.isEmpty() ? sName : sImagePath, nullptr, QString()))
            if (!pTray->AddItem(pItem))
                delete pItem;
    }
    SelectItem(sType, sName, true);
}

} // namespace GUI

// Choosing items of trays by position: the tool and falloff switches press an item, a held
// key makes the choice temporary, and the choice made elsewhere is shown without activating.
#include "gui/widgets/MTray.h"

#include "gui/widgets/TrayItem.h"

#include <QtWidgets/QListWidget>

namespace GUI {
namespace {

bool IsNamed(const MTray &cTray, const QString &sName)
{
    return QString::localeAwareCompare(cTray.objectName(), sName) == 0;
}

} // namespace

bool MTray::PressPosition(int iPosition, bool bEnsureVisible)
{
    if (iPosition < 1 || iPosition > m_aItems.size())
        return false;
    m_iPreviousPosition = m_iCurrentPosition;
    m_iCurrentPosition = iPosition;
    m_bHeld = false;
    {
        // The row shows the choice; only the item's own activation acts on it.
        const QSignalBlocker cBlock(m_pList);
        m_pList->setCurrentRow(iPosition - 1);
        if (bEnsureVisible)
            m_pList->scrollToItem(m_pList->item(iPosition - 1));
    }
    m_aItems[iPosition - 1]->Activate();
    return true;
}

void MTray::PressItem(const QString &sTray, int iPosition, bool bEnsureVisible)
{
    // Activation may open or close trays: walk a copy.
    const QList<MTray *> aTrays = Trays();
    for (MTray *pTray : aTrays)
        if (IsNamed(*pTray, sTray))
            pTray->PressPosition(iPosition, bEnsureVisible);
}

void MTray::MarkHeld(const QString &sTray)
{
    for (MTray *pTray : Trays())
        if (IsNamed(*pTray, sTray))
            pTray->m_bHeld = true;
}

void MTray::ReleaseHeld(const QString &sTray)
{
    const QList<MTray *> aTrays = Trays();
    for (MTray *pTray : aTrays)
        if (IsNamed(*pTray, sTray) && pTray->m_bHeld)
        {
            pTray->m_bHeld = false;
            pTray->PressPosition(pTray->m_iPreviousPosition, false);
        }
}

void MTray::SelectItem(const QString &sName)
{
    for (int i = 0; i < m_aItems.size(); ++i)
        if (m_aItems[i]->Name() == sName)
        {
            PressPosition(i + 1, true);
            return;
        }
}

void MTray::ShowItemChecked(const QString &sCategory, const QString &sValue, bool bEnsureVisible)
{
    for (MTray *pTray : Trays())
        for (int i = 0; i < pTray->m_aItems.size(); ++i)
        {
            const TrayItem *pItem = pTray->m_aItems[i];
            if (pItem->Type() != sCategory || pItem->Name() != sValue)
                continue;
            const QSignalBlocker cBlock(pTray->m_pList);
            pTray->m_pList->setCurrentRow(i);
            if (bEnsureVisible)
                pTray->m_pList->scrollToItem(pTray->m_pList->item(i));
            pTray->m_iCurrentPosition = i + 1;
        }
}

} // namespace GUI

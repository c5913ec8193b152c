// Choosing items of trays by position: the tool and falloff switches press an item, a held
// key makes the choice temporary, and the choice made elsewhere is shown without activating.
#include "gui/widgets/MTray.h"

#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/TrayItem.h"
#include "gui/widgets/TrayItemList.h"

#include <QtWidgets/QScrollArea>

namespace GUI {
namespace {

bool IsNamed(const MTray &cTray, const QString &sName)
{
    return QString::localeAwareCompare(cTray.objectName(), sName) == 0;
}

} // namespace

void MTray::ShowPressed(int iPosition, bool bEnsureVisible)
{
    // The buttons show the choice; only the item's own activation acts on it.
    const TrayItem *pChosen = iPosition >= 1 && iPosition <= Items().size() ? Items()[iPosition - 1] : nullptr;
    m_pCurrent = nullptr;
    for (QTrayItem *pButton : m_pList->Buttons())
    {
        const QSignalBlocker cBlock(pButton);
        pButton->setChecked(pChosen && pButton->Item() == pChosen);
        if (pChosen && pButton->Item() == pChosen)
            m_pCurrent = pButton;
        if (bEnsureVisible && pChosen && pButton->Item() == pChosen)
            m_pScroll->ensureWidgetVisible(pButton, 50, 50);
    }
}

bool MTray::PressPosition(int iPosition, bool bEnsureVisible)
{
    if (iPosition < 1 || iPosition > Items().size())
        return false;
    m_iPreviousPosition = m_iCurrentPosition;
    m_iCurrentPosition = iPosition;
    m_bHeld = false;
    ShowPressed(iPosition, bEnsureVisible);
    UpdateActions();
    Items()[iPosition - 1]->Activate();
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
    for (int i = 0; i < Items().size(); ++i)
        if (Items()[i]->Name() == sName)
        {
            PressPosition(i + 1, true);
            return;
        }
}

void MTray::ShowItemChecked(const QString &sCategory, const QString &sValue, bool bEnsureVisible)
{
    for (MTray *pTray : Trays())
        for (int i = 0; i < pTray->Items().size(); ++i)
        {
            const TrayItem *pItem = pTray->Items()[i];
            if (pItem->Kind() != sCategory || pItem->Name() != sValue)
                continue;
            pTray->ShowPressed(i + 1, bEnsureVisible);
            pTray->m_iCurrentPosition = i + 1;
        }
}

} // namespace GUI

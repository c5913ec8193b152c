#include "app/PluginMenuPlacement.h"

#include "WindowPlugin.h"
#include "app/WindowPluginRegistry.h"
#include "gui/widgets/ClassMenu.h"
#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenu.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace kalvex::detail {

namespace {

QMenu *FindOrAddTopMenu(const PluginMenuHost &cHost, const QString &sTitle)
{
    for (QMenu *pMenu : *cHost.m_pTopMenus)
        if (pMenu->title() == sTitle)
            return pMenu;
    auto *pMenu = new QMenu(cHost.m_pMenuBar);
    pMenu->setTitle(sTitle);
    cHost.m_fAddTopMenu(pMenu);
    return pMenu;
}

// Puts the item before the action at the position, framed by separators when asked
// without doubling one that is already there; with a position out of range, at the end
// after one separator when asked.
void PlaceItem(QMenu &cMenu, QAction *pItem, int iPosition, bool bSeparator)
{
    const QList<QAction *> aActions = cMenu.actions();
    if (iPosition < 0 || iPosition >= aActions.size())
    {
        if (bSeparator)
            cMenu.addSeparator();
        cMenu.addAction(pItem);
        return;
    }
    QAction *pAnchor = aActions[iPosition];
    cMenu.insertAction(pAnchor, pItem);
    if (!bSeparator)
        return;
    if (iPosition > 0 && !aActions[iPosition - 1]->isSeparator())
        cMenu.insertSeparator(pItem);
    if (!pAnchor->isSeparator())
        cMenu.insertSeparator(pAnchor);
}

// The sub-menu of the callback request, made and placed when missing (the request then
// loses its separator flag); the top menu itself without a sub-menu title.
QMenu *CallbackTarget(QMenu &cTopMenu, CustomMenuItem &cItem)
{
    if (cItem.m_sSubMenuTitle.isEmpty())
        return &cTopMenu;
    for (QAction *pAction : cTopMenu.actions())
        if (pAction->menu() && pAction->text() == cItem.m_sSubMenuTitle)
            return pAction->menu();
    auto *pSubMenu = new QMenu(cItem.m_sSubMenuTitle, &cTopMenu);
    PlaceItem(cTopMenu, pSubMenu->menuAction(), cItem.m_iSubMenuPosition, cItem.m_bSeparator);
    cItem.m_bSeparator = false;
    return pSubMenu;
}

// A row menu's new entry (no option box, no shortcut) goes before the row at the position
// when that row is an entry, framed by the menu's own separator rows when asked; otherwise
// at the end, after a separator row when asked.
QAction *PlaceRowEntry(QKvMenu &cMenu, const QString &sText, int iPosition, bool bSeparator)
{
    const QList<QAction *> aActions = cMenu.actions();
    auto *pAnchor = iPosition >= 0 && iPosition < aActions.size() ? qobject_cast<QKvAction *>(aActions[iPosition]) : nullptr;
    if (!pAnchor)
    {
        if (bSeparator)
            cMenu.AddSeparator();
        return cMenu.AddAction(sText, false);
    }
    QKvAction *pEntry = cMenu.InsertAction(pAnchor, sText, false);
    if (bSeparator)
    {
        if (iPosition > 0 && !aActions[iPosition - 1]->isSeparator())
            cMenu.InsertSeparator(pEntry);
        // The anchor is an entry row, never a separator.
        cMenu.InsertSeparator(pAnchor);
    }
    return pEntry;
}

void PlaceCallbackItem(const PluginMenuHost &cHost, QMenu &cTopMenu, CustomMenuItem &cItem)
{
    QMenu *pTarget = CallbackTarget(cTopMenu, cItem);
    QAction *pEntry = nullptr;
    if (auto *pRows = qobject_cast<QKvMenu *>(pTarget))
        pEntry = PlaceRowEntry(*pRows, cItem.m_sText, cItem.m_iPosition, cItem.m_bSeparator);
    else
    {
        pEntry = new QAction(cItem.m_sText, pTarget);
        pEntry->setMenuRole(QAction::NoRole);
        PlaceItem(*pTarget, pEntry, cItem.m_iPosition, cItem.m_bSeparator);
    }
    pEntry->setData(QVariant::fromValue(reinterpret_cast<void *>(cItem.m_pCallback)));
    pEntry->setWhatsThis(cItem.m_sWhatsThis);
    QObject::connect(pEntry, SIGNAL(triggered()), cHost.m_pReceiver, cHost.m_pCallbackSlot);
}

} // namespace

void PlacePluginMenuItems(const PluginMenuHost &cHost, Store<CustomMenuItem> &aItems)
{
    for (uint32_t i = 0; i < aItems.ItemCount(); ++i)
    {
        CustomMenuItem &cItem = aItems[i];
        QMenu *pTopMenu = FindOrAddTopMenu(cHost, cItem.m_sMenuTitle);
        if (cItem.m_pClass)
        {
            auto *pClassMenu = new GUI::ClassMenu(cItem.m_pClass, cItem.m_sSubMenuTitle, cItem.m_sText, true, pTopMenu);
            PlaceItem(*pTopMenu, pClassMenu->menuAction(), cItem.m_iPosition, cItem.m_bSeparator);
        }
        else
            PlaceCallbackItem(cHost, *pTopMenu, cItem);
    }
    AddWindowPluginEntries(*cHost.m_pTopMenus);
}

void AddWindowPluginEntries(const QList<QMenu *> &aTopMenus)
{
    const QList<WindowPlugin *> &aPlugins = WindowPlugins();
    if (aPlugins.isEmpty())
        return;
    QMenu *pWindowMenu = nullptr;
    for (QMenu *pMenu : aTopMenus)
        if (pMenu->title().toLower().contains(QLatin1String("window")))
        {
            pWindowMenu = pMenu;
            break;
        }
    if (!pWindowMenu)
        return;
    for (WindowPlugin *pPlugin : aPlugins)
        if (pPlugin->IsAvailable() && pPlugin->AddToWindowMenu())
        {
            auto *pEntry = new QAction(pPlugin->Title(), pWindowMenu);
            pEntry->setData(pPlugin->Name());
            pWindowMenu->addAction(pEntry);
        }
}

} // namespace kalvex::detail

#include "app/PluginMenuPlacement.h"

#include "WindowPlugin.h"
#include "app/WindowPluginRegistry.h"
#include "gui/dialogs/ClassMenu.h"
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

// A menu's entries are added to, inserted into and framed alike, whether the menu draws
// them itself or shows them as items of a `QKvMenu`.
struct Entries
{
    QMenu &m_cMenu;
    QKvMenu *m_pRows = qobject_cast<QKvMenu *>(&m_cMenu);

    QList<QAction *> List() const { return QKvMenu::EntriesOf(m_cMenu); }
    void Insert(QAction *pBefore, QAction *pItem) const
    {
        if (!m_pRows)
        {
            pBefore ? m_cMenu.insertAction(pBefore, pItem) : m_cMenu.addAction(pItem);
            return;
        }
        // An item of a row menu is a row action: a plain one (a sub-menu's) stands behind a
        // row with its text that opens its menu.
        auto *pRow = qobject_cast<QKvAction *>(pItem);
        if (!pRow)
        {
            pRow = new QKvAction(pItem->text(), false, m_pRows);
            pRow->setMenu(pItem->menu());
        }
        m_pRows->insertAction(pBefore, pRow);
    }
    void InsertSeparator(QAction *pBefore) const
    {
        if (m_pRows)
            m_pRows->insertSeparator(pBefore);
        else
            pBefore ? m_cMenu.insertSeparator(pBefore) : m_cMenu.addSeparator();
    }
};

// Puts the item before the action at the position, framed by separators when asked
// without doubling one that is already there; with a position out of range, at the end
// after one separator when asked.
void PlaceItem(QMenu &cMenu, QAction *pItem, int iPosition, bool bSeparator)
{
    const Entries cEntries{cMenu};
    const QList<QAction *> aActions = cEntries.List();
    if (iPosition < 0 || iPosition >= aActions.size())
    {
        if (bSeparator)
            cEntries.InsertSeparator(nullptr);
        cEntries.Insert(nullptr, pItem);
        return;
    }
    QAction *pAnchor = aActions[iPosition];
    cEntries.Insert(pAnchor, pItem);
    if (!bSeparator)
        return;
    if (iPosition > 0 && !aActions[iPosition - 1]->isSeparator())
        cEntries.InsertSeparator(cEntries.List()[iPosition]);
    if (!pAnchor->isSeparator())
        cEntries.InsertSeparator(pAnchor);
}

// The sub-menu of the callback request, made and placed when missing (the request then
// loses its separator flag); the top menu itself without a sub-menu title.
QMenu *CallbackTarget(QMenu &cTopMenu, CustomMenuItem &cItem)
{
    if (cItem.m_sSubMenuTitle.isEmpty())
        return &cTopMenu;
    for (QAction *pAction : QKvMenu::EntriesOf(cTopMenu))
        if (pAction->menu() && pAction->text() == cItem.m_sSubMenuTitle)
            return pAction->menu();
    auto *pSubMenu = new QMenu(cItem.m_sSubMenuTitle, &cTopMenu);
    PlaceItem(cTopMenu, pSubMenu->menuAction(), cItem.m_iSubMenuPosition, cItem.m_bSeparator);
    cItem.m_bSeparator = false;
    return pSubMenu;
}

void PlaceCallbackItem(const PluginMenuHost &cHost, QMenu &cTopMenu, CustomMenuItem &cItem)
{
    QMenu *pTarget = CallbackTarget(cTopMenu, cItem);
    // A row menu's entry has no option box and no shortcut.
    QAction *pEntry = nullptr;
    if (qobject_cast<QKvMenu *>(pTarget))
        pEntry = new QKvAction(cItem.m_sText, false, pTarget);
    else
        pEntry = new QAction(cItem.m_sText, pTarget);
    pEntry->setMenuRole(QAction::NoRole);
    PlaceItem(*pTarget, pEntry, cItem.m_iPosition, cItem.m_bSeparator);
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

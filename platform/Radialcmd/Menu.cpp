/*
 * Keeps a linear menu's entries in insertion order and searches them by tag through nested
 * submenus.
 */
#include "Radialcmd/Menu.h"

#include "Radialcmd/MarkingMenu.h"

namespace Radialcmd {

Menu::~Menu() = default;

Item *Menu::addItem(const String &sLabel)
{
    // The vector holds pointers, so an Item handed out earlier keeps its address when the vector
    // grows.
    m_aItems.push_back(std::make_unique<Item>(sLabel));
    return m_aItems.back().get();
}

Menu *Menu::addMenu(const String &sLabel)
{
    Item *pItem = addItem(sLabel);
    // The item holds the submenu, and its destructor releases it.
    pItem->m_pMenu = new Menu(pItem);
    return pItem->m_pMenu;
}

Item *Menu::addSeparator()
{
    m_aItems.push_back(std::make_unique<Item>(String(), true));
    return m_aItems.back().get();
}

Item *Menu::itemAt(int iIndex) const
{
    return iIndex >= 0 && iIndex < itemCount() ? m_aItems[size_t(iIndex)].get() : nullptr;
}

Item *Menu::findItemWithTag(int iTag) const
{
    // Separators and items nobody tagged carry 0: no item is found by it.
    if (iTag == 0)
        return nullptr;
    for (const std::unique_ptr<Item> &pItem : m_aItems)
    {
        if (pItem->tag() == iTag)
            return pItem.get();
        // A submenu is searched before the entries that follow its own.
        if (Item *pFound = pItem->hasMenu() ? pItem->menu()->findItemWithTag(iTag) : nullptr)
            return pFound;
    }
    return nullptr;
}

} // namespace Radialcmd

/*
 * Fills the fixed places of a radial menu, each holding at most one owned item, and keeps a linear
 * overflow menu for items that find no place. PlaceFor decides where an addition goes; the tag
 * search covers places, submenus and overflow.
 */
#include "Radialcmd/MarkingMenu.h"

namespace Radialcmd {

MarkingMenu::~MarkingMenu()
{
    if (m_pOverflow)
        m_pOverflow->release();
}

int MarkingMenu::PlaceFor(Position ePosition) const
{
    // A named place that is taken gives -1 and is not swapped for a free one; a position out of
    // range takes the first free place in fill order.
    if (ePosition >= 0 && ePosition < s_iPositionCount)
        return m_aItems[size_t(ePosition)] ? -1 : int(ePosition);
    for (Position eFree : s_aFillOrder)
        if (!m_aItems[size_t(eFree)])
            return int(eFree);
    return -1;
}

MarkingMenu *MarkingMenu::addMarkingMenu(Position ePosition, const String &sLabel)
{
    const int iPlace = PlaceFor(ePosition);
    // Unlike addItem, this has no overflow to fall back on.
    if (iPlace < 0)
        return nullptr;
    auto pItem = std::make_unique<Item>(sLabel);
    pItem->m_pMarkingMenu = new MarkingMenu(pItem.get());
    m_aItems[size_t(iPlace)] = std::move(pItem);
    return m_aItems[size_t(iPlace)]->m_pMarkingMenu;
}

Item *MarkingMenu::addItem(Position ePosition, const String &sLabel)
{
    const int iPlace = PlaceFor(ePosition);
    if (iPlace < 0)
        return addOverflowMenu()->addItem(sLabel);
    m_aItems[size_t(iPlace)] = std::make_unique<Item>(sLabel);
    return m_aItems[size_t(iPlace)].get();
}

Menu *MarkingMenu::addOverflowMenu()
{
    if (!m_pOverflow)
        m_pOverflow = new Menu();
    return m_pOverflow;
}

Item *MarkingMenu::item(Position ePosition) const
{
    return ePosition >= 0 && ePosition < s_iPositionCount ? m_aItems[size_t(ePosition)].get() : nullptr;
}

Item *MarkingMenu::findItemWithTag(int iTag) const
{
    // Separators and items nobody tagged carry 0: no item is found by it.
    if (iTag == 0)
        return nullptr;
    for (const std::unique_ptr<Item> &pItem : m_aItems)
    {
        if (!pItem)
            continue;
        if (pItem->tag() == iTag)
            return pItem.get();
        // A place's submenu is searched before the next place, so with duplicate tags the first in
        // that order wins.
        if (Item *pFound = pItem->hasMarkingMenu() ? pItem->markingMenu()->findItemWithTag(iTag) : nullptr)
            return pFound;
    }
    return m_pOverflow ? m_pOverflow->findItemWithTag(iTag) : nullptr;
}

} // namespace Radialcmd

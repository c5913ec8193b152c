#pragma once
// A radial menu of the radial-menu library: eight places around the pointer and an
// overflow list.

#include "Radialcmd/Item.h"
#include "Radialcmd/Menu.h"
#include "Radialcmd/Position.h"
#include "Radialcmd/RefCounted.h"

#include <array>
#include <memory>

namespace Radialcmd {

/// Owns the items at its places and holds its overflow list. An item asked for at
/// `anyPosition` takes the first free place in `s_aFillOrder`, else goes to the overflow list;
/// one asked for at a taken place goes to the overflow list too.
/// Thread-safety: GUI thread only.
class MarkingMenu : public RefCounted
{
public:
    explicit MarkingMenu(Item *pParentItem = nullptr) : m_pParentItem(pParentItem) {}

    /// A new radial submenu behind a new item with the label; null when no place is free.
    MarkingMenu *addMarkingMenu(Position ePosition, const String &sLabel);
    Item *addItem(Position ePosition, const String &sLabel);
    /// The overflow list, made when there is none.
    Menu *addOverflowMenu();
    Menu *overflowMenu() const { return m_pOverflow; }
    bool hasOverflowMenu() const { return m_pOverflow != nullptr; }
    bool hasItem(Position ePosition) const { return item(ePosition) != nullptr; }
    /// The item at the place; null for a free place or a position outside the eight.
    Item *item(Position ePosition) const;
    /// The item with the tag anywhere in the menu tree, or null.
    Item *findItemWithTag(int iTag) const;
    /// The item of the parent menu that opens this one; null for a root menu.
    Item *parentItem() const { return m_pParentItem; }

protected:
    ~MarkingMenu() override;

private:
    /// The place for a new item (−1: none free or taken).
    int PlaceFor(Position ePosition) const;

    Item *m_pParentItem;
    std::array<std::unique_ptr<Item>, s_iPositionCount> m_aItems;
    Menu *m_pOverflow = nullptr; ///< one reference held
};

} // namespace Radialcmd

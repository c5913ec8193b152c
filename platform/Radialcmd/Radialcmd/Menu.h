#pragma once
// A linear menu of the radial-menu library: the overflow list of a radial menu, or a
// submenu of such a list.

#include "Radialcmd/Item.h"
#include "Radialcmd/RefCounted.h"

#include <memory>
#include <vector>

namespace Radialcmd {

/// Items in the order added; the menu owns them.
/// Thread-safety: GUI thread only.
class Menu : public RefCounted
{
public:
    explicit Menu(Item *pParentItem = nullptr) : m_pParentItem(pParentItem) {}

    Item *addItem(const String &sLabel);
    /// A new linear submenu behind a new item with the label.
    Menu *addMenu(const String &sLabel);
    Item *addSeparator();

    /// The item of the parent menu that opens this one; null for an overflow list.
    Item *parentItem() const { return m_pParentItem; }
    int itemCount() const { return int(m_aItems.size()); }
    Item *itemAt(int iIndex) const;
    /// The item with the tag here or in a submenu, or null.
    Item *findItemWithTag(int iTag) const;

protected:
    ~Menu() override;

private:
    Item *m_pParentItem;
    std::vector<std::unique_ptr<Item>> m_aItems;
};

} // namespace Radialcmd

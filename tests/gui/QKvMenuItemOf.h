#pragma once
// The item widget that shows an action in a menu with option boxes.

#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenu.h"
#include "gui/widgets/QKvMenuItem.h"

namespace kalvex::test {

inline QKvMenuItem *ItemOf(const QKvMenu &cMenu, const QAction *pAction)
{
    for (QKvMenuItem *pItem : cMenu.findChildren<QKvMenuItem *>(Qt::FindDirectChildrenOnly))
        if (pItem->action() == pAction)
            return pItem;
    return nullptr;
}

} // namespace kalvex::test

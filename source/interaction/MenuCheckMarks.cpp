/*
 * Refreshes a marking menu's check marks by asking the interface for the state of the function
 * that shares each checkable item's name.
 */
#include "interaction/MenuCheckMarks.h"

#include "gui/widgets/MarkingMenuInstance.h"
#include "interaction/GUIInterface.h"

namespace GUI {

void UpdateCheckMarks(Interface &cInterface, MarkingMenuInstance &cMenu)
{
    for (const QString &sItem : cMenu.ItemNames())
    {
        if (!cMenu.IsItemCheckable(sItem))
            continue;
        cInterface.QueryFunctionState(sItem);
        // Another name here means the query went unanswered, so the item keeps its mark.
        if (cInterface.QueriedName() == sItem)
            cMenu.SetItemChecked(sItem, cInterface.QueriedState().toBool());
    }
}

} // namespace GUI

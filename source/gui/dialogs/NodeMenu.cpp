/*
 * Walks the linked class registry once, at construction, and adds a submenu per class, passing an
 * empty creation label when creation is not allowed.
 */
#include "gui/dialogs/NodeMenu.h"

#include "ClassDesc.h"
#include "gui/dialogs/ClassMenu.h"

namespace GUI {

NodeMenu::NodeMenu(bool bAllowCreate, bool bOpenProperties, QWidget *pParent) : QMenu(pParent)
{
    const QString sCreate = bAllowCreate ? tr("Create New Instance") : QString();
    for (const kalvex::ClassDesc *pClass = kalvex::ClassDesc::First(); pClass; pClass = pClass->Next())
        addMenu(new ClassMenu(pClass, pClass->Name(), sCreate, bOpenProperties, this));
}

} // namespace GUI

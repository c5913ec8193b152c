/*
 * Works on things found by name: a script file is played against the current script host, a menu
 * entry is searched for through its submenus, and an attribute is set on scene nodes.
 */
#include "interaction/GUIInterface.h"

#include "ClassDesc.h"
#include "Node.h"
#include "gui/widgets/QKvMenu.h"
#include "interaction/ScriptHost.h"
#include "interaction/ScriptPlayer.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace GUI {

QString Interface::PlayFile(const QString &sFileName)
{
    ScriptPlayer cPlayer(ScriptHost::Current());
    return cPlayer.Play(sFileName);
}

QAction *Interface::FindMenuAction(QMenu *pMenu, const QString &sText)
{
    if (!pMenu)
        return nullptr;
    // Depth first: a submenu is searched right after its own entry. A plain entry has a null menu,
    // which ends the recursion.
    for (QAction *pAction : QKvMenu::EntriesOf(*pMenu))
    {
        if (pAction->whatsThis() == sText)
            return pAction;
        if (QAction *pFound = FindMenuAction(pAction->menu(), sText))
            return pFound;
    }
    return nullptr;
}

void Interface::SetNodeAttribute(const QString &sClass, const QString &sNode, const QString &sAttribute,
                                 const QString &sValue)
{
    // The loop does not stop at a match, so each node with both names gets the value.
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        if (pNode->RuntimeClass()->Name() == sClass && pNode->Name() == sNode)
            SetAttributeByName(pNode, sAttribute, sValue);
}

} // namespace GUI

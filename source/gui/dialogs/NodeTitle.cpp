/*
 * Picks the text that stands for a node, preferring its display name over its identifier.
 */
#include "gui/dialogs/NodeTitle.h"

#include "Node.h"

namespace GUI {

QString NodeTitle(const kalvex::Node *pNode)
{
    if (!pNode)
        return QString();
    const QString sDisplayName = pNode->DisplayName();
    return sDisplayName.isEmpty() ? pNode->StringID() : sDisplayName;
}

} // namespace GUI

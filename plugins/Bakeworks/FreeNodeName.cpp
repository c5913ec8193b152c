#include "FreeNodeName.h"

#include "Node.h"

namespace kalvex::detail {

QString FreeNodeName(const QString &sPattern, const ClassDesc *pClass)
{
    int n = 1;
    // Every collision restarts the scan, since a node passed over may bear the next name.
    for (Node *pNode = Node::First(); pNode;)
    {
        if (pNode->IsKindOf(pClass) && pNode->Name() == sPattern.arg(n))
        {
            ++n;
            pNode = Node::First();
            continue;
        }
        pNode = pNode->Next();
    }
    return sPattern.arg(n);
}

} // namespace kalvex::detail

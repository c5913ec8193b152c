#pragma once
// Lists of scene objects by index, taken from the process-wide node list: newest node first,
// so index 0 is the most recently created object of a kind and indices move as objects are
// created. Nodes compare by their `Node` identity, never by derived pointers.
// Thread-safety: GUI thread only.

#include "Node.h"
#include "TreeNode.h"

namespace kalvex::detail {

/// Whether two nodes (either may be null) are the same object.
inline bool IsSameNode(const Node *pA, const Node *pB)
{
    return pA == pB;
}

/// The parent's parent of the node, or null.
inline const TreeNode *GrandparentOf(const TreeNode &cNode)
{
    const TreeNode *pParent = cNode.Parent();
    return pParent ? pParent->Parent() : nullptr;
}

/// The index-th node of class T (in node-list order) that fAccept takes; null for a negative
/// index or one past the last match.
template <class T, class Accept>
T *NthListedNode(int iIndex, Accept fAccept)
{
    if (iIndex < 0)
        return nullptr;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if (T *pTyped = dynamic_cast<T *>(pNode); pTyped && fAccept(*pTyped) && iIndex-- == 0)
            return pTyped;
    return nullptr;
}

/// The position of the node among the nodes of class T that fAccept takes; -1 when absent.
template <class T, class Accept>
int ListedNodeIndex(const Node *pTarget, Accept fAccept)
{
    if (!pTarget)
        return -1;
    int iIndex = 0;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if (T *pTyped = dynamic_cast<T *>(pNode); pTyped && fAccept(*pTyped))
        {
            if (pNode == pTarget)
                return iIndex;
            ++iIndex;
        }
    return -1;
}

/// The number of nodes of class T that fAccept takes.
template <class T, class Accept>
unsigned ListedNodeCount(Accept fAccept)
{
    unsigned iCount = 0;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if (T *pTyped = dynamic_cast<T *>(pNode); pTyped && fAccept(*pTyped))
            ++iCount;
    return iCount;
}

} // namespace kalvex::detail

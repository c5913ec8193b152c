#pragma once
// Tree nodes made for the tree tests.

#include "TreeNode.h"

#include <QtCore/QString>

namespace kalvex::test {

/// A new tree node with the name; the caller owns it.
inline TreeNode *NamedTreeNode(const QString &sName)
{
    auto *pNode = new TreeNode();
    pNode->SetName(sName);
    return pNode;
}

} // namespace kalvex::test

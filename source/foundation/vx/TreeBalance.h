#pragma once
// The red-black rules of vx::Tree: every path from a node down to a leaf passes the same number
// of black nodes, a red node has no red child, the root is black. The header node's parent is
// the root, its left link the smallest node and its right link the largest.

#include "vx/Tree.h"

namespace vx::detail {

/// Links the red node x as the left (bInsertLeft) or right child of p, keeps the header's links
/// and restores the rules by recolouring and rotating upwards.
void InsertTreeNodeAndRebalance(bool bInsertLeft, TreeNode *x, TreeNode *p, TreeNode &cHeader);

/// Unlinks z (replacing a node of two children by its successor), keeps the header's links,
/// restores the rules and answers the node to free, which is z.
TreeNode *RebalanceTreeForErase(TreeNode *z, TreeNode &cHeader);

} // namespace vx::detail

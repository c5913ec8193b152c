/*
 * Insertion and removal for a red-black tree whose nodes are joined by parent, left and right
 * pointers. Both entry points first change the links and then walk from the changed place towards
 * the root, recolouring and rotating until the colour rules hold again. They reach the root
 * through a reference to the header's parent link, so a rotation that moves the root updates the
 * header as well. No keys are compared and no memory is allocated or freed: the caller chooses the
 * place of a new node.
 */
#include "TreeBalance.h"

#include <utility>

namespace vx::detail {
namespace {

// A null child counts as black, so a missing uncle or nephew needs no separate check.
bool IsBlackTreeNode(const TreeNode *x)
{
    return !x || x->m_iColor == tcBlack;
}

// x must have a right child y, which takes its place; y's left subtree moves under x, so the sort
// order is unchanged. Example: 1 with right child 3, whose left child is 2, becomes 3 with left
// child 1, whose right child is 2.
void RotateTreeLeft(TreeNode *x, TreeNode *&pRoot)
{
    TreeNode *y = x->m_pRight;
    x->m_pRight = y->m_pLeft;
    if (y->m_pLeft)
        y->m_pLeft->m_pParent = x;
    y->m_pParent = x->m_pParent;
    // The root is tested first because its parent is the header, whose left and right links name
    // the smallest and largest node and must not be changed by a rotation.
    if (x == pRoot)
        pRoot = y;
    else if (x == x->m_pParent->m_pLeft)
        x->m_pParent->m_pLeft = y;
    else
        x->m_pParent->m_pRight = y;
    y->m_pLeft = x;
    x->m_pParent = y;
}

// Mirror image of RotateTreeLeft: here x must have a left child.
void RotateTreeRight(TreeNode *x, TreeNode *&pRoot)
{
    TreeNode *y = x->m_pLeft;
    x->m_pLeft = y->m_pRight;
    if (y->m_pRight)
        y->m_pRight->m_pParent = x;
    y->m_pParent = x->m_pParent;
    if (x == pRoot)
        pRoot = y;
    else if (x == x->m_pParent->m_pRight)
        x->m_pParent->m_pRight = y;
    else
        x->m_pParent->m_pLeft = y;
    y->m_pRight = x;
    x->m_pParent = y;
}

} // namespace

void InsertTreeNodeAndRebalance(bool bInsertLeft, TreeNode *x, TreeNode *p, TreeNode &cHeader)
{
    TreeNode *&pRoot = cHeader.m_pParent;
    x->m_pParent = p;
    x->m_pLeft = nullptr;
    x->m_pRight = nullptr;
    x->m_iColor = tcRed;
    if (bInsertLeft)
    {
        // Left of the header: the first node, which is root, smallest and largest at once.
        p->m_pLeft = x;
        // The assignment above has already set the header's smallest link. The first node must
        // come in with bInsertLeft true, as the other branch does not set the root.
        if (p == &cHeader)
        {
            cHeader.m_pParent = x;
            cHeader.m_pRight = x;
        }
        else if (p == cHeader.m_pLeft)
            cHeader.m_pLeft = x;
    }
    else
    {
        p->m_pRight = x;
        if (p == cHeader.m_pRight)
            cHeader.m_pRight = x;
    }
    // x is red, so only a red parent breaks a rule. Such a parent is not the root, which is black,
    // so the grandparent read below is a real node.
    while (x != pRoot && x->m_pParent->m_iColor == tcRed)
    {
        TreeNode *xpp = x->m_pParent->m_pParent;
        if (x->m_pParent == xpp->m_pLeft)
        {
            TreeNode *y = xpp->m_pRight;
            // Red uncle: passing the grandparent's black down to both its children keeps every
            // path's black count. The grandparent is now red and may clash with its own parent, so
            // the loop goes on from there.
            if (!IsBlackTreeNode(y))
            {
                x->m_pParent->m_iColor = tcBlack;
                y->m_iColor = tcBlack;
                xpp->m_iColor = tcRed;
                x = xpp;
            }
            else
            {
                // An inner child is first turned into an outer one. Example: grandparent 30,
                // parent 10, x 20: the left rotation puts 20 above 10 and x becomes 10; the right
                // rotation below then leaves 20 on top of 10 and 30.
                if (x == x->m_pParent->m_pRight)
                {
                    x = x->m_pParent;
                    RotateTreeLeft(x, pRoot);
                }
                x->m_pParent->m_iColor = tcBlack;
                xpp->m_iColor = tcRed;
                RotateTreeRight(xpp, pRoot);
            }
        }
        else
        {
            TreeNode *y = xpp->m_pLeft;
            if (!IsBlackTreeNode(y))
            {
                x->m_pParent->m_iColor = tcBlack;
                y->m_iColor = tcBlack;
                xpp->m_iColor = tcRed;
                x = xpp;
            }
            else
            {
                if (x == x->m_pParent->m_pLeft)
                {
                    x = x->m_pParent;
                    RotateTreeRight(x, pRoot);
                }
                x->m_pParent->m_iColor = tcBlack;
                xpp->m_iColor = tcRed;
                RotateTreeLeft(xpp, pRoot);
            }
        }
    }
    // The loop can leave the root red; blackening it adds one black node to all paths alike.
    pRoot->m_iColor = tcBlack;
}

TreeNode *RebalanceTreeForErase(TreeNode *z, TreeNode &cHeader)
{
    TreeNode *&pRoot = cHeader.m_pParent;
    TreeNode *&pLeftmost = cHeader.m_pLeft;
    TreeNode *&pRightmost = cHeader.m_pRight;
    TreeNode *y = z;
    TreeNode *x = nullptr;
    // Kept apart from x because x may be null and then has no parent link to follow.
    TreeNode *xParent = nullptr;
    if (!y->m_pLeft)
        x = y->m_pRight;
    else if (!y->m_pRight)
        x = y->m_pLeft;
    else
    {
        // Two children: the successor y takes z's place, colour included.
        y = y->m_pRight;
        while (y->m_pLeft)
            y = y->m_pLeft;
        x = y->m_pRight;
    }
    if (y != z)
    {
        z->m_pLeft->m_pParent = y;
        y->m_pLeft = z->m_pLeft;
        // A successor deeper down is first cut out of its parent's left link and then takes over
        // z's right subtree. If it is z's own right child, it keeps its right subtree and becomes
        // the parent of x itself.
        if (y != z->m_pRight)
        {
            xParent = y->m_pParent;
            if (x)
                x->m_pParent = y->m_pParent;
            y->m_pParent->m_pLeft = x;
            y->m_pRight = z->m_pRight;
            z->m_pRight->m_pParent = y;
        }
        else
            xParent = y;
        if (pRoot == z)
            pRoot = y;
        else if (z->m_pParent->m_pLeft == z)
            z->m_pParent->m_pLeft = y;
        else
            z->m_pParent->m_pRight = y;
        y->m_pParent = z->m_pParent;
        // z now carries the colour that really leaves the tree, so the test below checks that
        // colour and the returned node is z in both branches.
        std::swap(y->m_iColor, z->m_iColor);
        y = z;
    }
    else
    {
        xParent = y->m_pParent;
        if (x)
            x->m_pParent = y->m_pParent;
        if (pRoot == z)
            pRoot = x;
        else if (z->m_pParent->m_pLeft == z)
            z->m_pParent->m_pLeft = x;
        else
            z->m_pParent->m_pRight = x;
        // Only a node lacking a child can be smallest or largest, so the other branch need not
        // touch these links. When z is the last node, its parent is the header and both links end
        // up pointing at the header.
        if (pLeftmost == z)
            pLeftmost = z->m_pRight ? Tree::Smallest(x) : z->m_pParent;
        if (pRightmost == z)
            pRightmost = z->m_pLeft ? Tree::Largest(x) : z->m_pParent;
    }
    // Taking out a red node changes no black count, so nothing needs repair.
    if (y->m_iColor == tcRed)
        return y;
    // A black node left: x carries an extra black until a red node or the root absorbs it.
    while (x != pRoot && IsBlackTreeNode(x))
    {
        if (x == xParent->m_pLeft)
        {
            // The sibling w is never null here: x's side is one black short, so the other side
            // holds at least one black node.
            TreeNode *w = xParent->m_pRight;
            // A red sibling is rotated up, which puts one of its black children beside x; the
            // cases below rely on a black sibling.
            if (w->m_iColor == tcRed)
            {
                w->m_iColor = tcBlack;
                xParent->m_iColor = tcRed;
                RotateTreeLeft(xParent, pRoot);
                w = xParent->m_pRight;
            }
            // Reddening w makes both sides equally short, so the missing black moves up to the
            // parent.
            if (IsBlackTreeNode(w->m_pLeft) && IsBlackTreeNode(w->m_pRight))
            {
                w->m_iColor = tcRed;
                x = xParent;
                xParent = xParent->m_pParent;
            }
            else
            {
                // Only the near nephew is red. This rotation moves the red to the far side, where
                // the final rotation needs it.
                if (IsBlackTreeNode(w->m_pRight))
                {
                    w->m_pLeft->m_iColor = tcBlack;
                    w->m_iColor = tcRed;
                    RotateTreeRight(w, pRoot);
                    w = xParent->m_pRight;
                }
                // w takes over the parent's place and colour, while the black parent gives x's
                // side its missing node. That settles the count, hence the break.
                w->m_iColor = xParent->m_iColor;
                xParent->m_iColor = tcBlack;
                if (w->m_pRight)
                    w->m_pRight->m_iColor = tcBlack;
                RotateTreeLeft(xParent, pRoot);
                break;
            }
        }
        else
        {
            TreeNode *w = xParent->m_pLeft;
            if (w->m_iColor == tcRed)
            {
                w->m_iColor = tcBlack;
                xParent->m_iColor = tcRed;
                RotateTreeRight(xParent, pRoot);
                w = xParent->m_pLeft;
            }
            if (IsBlackTreeNode(w->m_pRight) && IsBlackTreeNode(w->m_pLeft))
            {
                w->m_iColor = tcRed;
                x = xParent;
                xParent = xParent->m_pParent;
            }
            else
            {
                if (IsBlackTreeNode(w->m_pLeft))
                {
                    w->m_pRight->m_iColor = tcBlack;
                    w->m_iColor = tcRed;
                    RotateTreeLeft(w, pRoot);
                    w = xParent->m_pLeft;
                }
                w->m_iColor = xParent->m_iColor;
                xParent->m_iColor = tcBlack;
                if (w->m_pLeft)
                    w->m_pLeft->m_iColor = tcBlack;
                RotateTreeRight(xParent, pRoot);
                break;
            }
        }
    }
    // A red x, or the root, absorbs the extra black here.
    if (x)
        x->m_iColor = tcBlack;
    return y;
}

} // namespace vx::detail

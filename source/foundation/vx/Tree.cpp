#include "vx/Tree.h"

#include "TreeBalance.h"

#include <utility>

namespace vx {
namespace {

void ResetTreeHeader(Tree &cTree)
{
    cTree.m_cHeader.m_pLeft = &cTree.m_cHeader;
    cTree.m_cHeader.m_pRight = &cTree.m_cHeader;
    cTree.m_cHeader.m_pParent = nullptr;
    cTree.m_cHeader.m_iColor = tcRed;
    cTree.m_iCount = 0;
}

bool TreeKeyLess(const Tree &cTree, const void *pKey, const TreeNode *pNode)
{
    return cTree.m_pType->less(pKey, cTree.Key(pNode));
}

bool TreeNodeLess(const Tree &cTree, const TreeNode *pNode, const void *pKey)
{
    return cTree.m_pType->less(cTree.Key(pNode), pKey);
}

// Makes a node with the key and the value (or the type's default when there is none to copy)
// and links it as a child of p. The node is made before anything is linked, so a failure leaves
// the tree as it was.
TreeNode *LinkNewTreeNode(Tree &cTree, bool bInsertLeft, TreeNode *p, const void *pKey, const void *pValue)
{
    auto *pNode = static_cast<TreeNode *>(cTree.m_cPool.Allocate());
    const TreeType *pType = cTree.m_pType;
    pType->keyConstruct(cTree.Key(pNode), pKey);
    if (pValue && pType->valueCopy)
        pType->valueCopy(cTree.Value(pNode), pValue);
    else if (!pValue && pType->valueDefault)
        pType->valueDefault(cTree.Value(pNode));
    const bool bLeft = bInsertLeft || p == &cTree.m_cHeader;
    detail::InsertTreeNodeAndRebalance(bLeft, pNode, p, cTree.m_cHeader);
    ++cTree.m_iCount;
    return pNode;
}

// Where a hinted insertion links its node; no parent when the hint does not fit.
struct TreeLink
{
    TreeNode *m_pParent = nullptr;
    bool m_bLeft = false;
};

// Between two neighbours the node goes right of the lower one when that has no right child,
// else left of the upper one: both are the leaf position that the plain descent would reach.
TreeLink LinkBetween(TreeNode *pLower, TreeNode *pUpper)
{
    if (!pLower->m_pRight)
        return {pLower, false};
    return {pUpper, true};
}

void DestroyTreeEntry(Tree &cTree, TreeNode *pNode)
{
    const TreeType *pType = cTree.m_pType;
    if (pType->keyDestroy)
        pType->keyDestroy(cTree.Key(pNode));
    if (pType->valueDestroy)
        pType->valueDestroy(cTree.Value(pNode));
    cTree.m_cPool.Release(pNode);
}

// Exchanges the entries and pools of two trees of one type, keeping each header's links right.
void SwapTreeContents(Tree &cFirst, Tree &cSecond)
{
    std::swap(cFirst.m_cHeader, cSecond.m_cHeader);
    std::swap(cFirst.m_iCount, cSecond.m_iCount);
    std::swap(cFirst.m_cPool, cSecond.m_cPool);
    for (Tree *pTree : {&cFirst, &cSecond})
    {
        TreeNode &cHeader = pTree->m_cHeader;
        if (pTree->m_iCount == 0)
        {
            cHeader.m_pLeft = &cHeader;
            cHeader.m_pRight = &cHeader;
            cHeader.m_pParent = nullptr;
        }
        else
            cHeader.m_pParent->m_pParent = &cHeader;
    }
}

void InsertTreeCopies(Tree &cTree, const Tree &cOther)
{
    for (TreeNode *pNode = cOther.First(); pNode != cOther.End(); pNode = Tree::Next(pNode))
        cTree.InsertEqual(cTree.End(), cOther.Key(pNode), cOther.Value(pNode));
}

} // namespace

void Tree::Init(const TreeType *pType, size_t iNodeSize)
{
    ResetTreeHeader(*this);
    m_pType = pType;
    m_cPool.Init(iNodeSize, NodesPerBlock);
}

void Tree::InitCopy(const Tree &cOther)
{
    Init(cOther.m_pType, cOther.m_cPool.m_iItemSize);
    try
    {
        InsertTreeCopies(*this, cOther);
    }
    catch (...)
    {
        // The copy fails whole: what it made goes, and the failure goes on.
        Destroy();
        throw;
    }
}

void Tree::Destroy()
{
    Clear();
    m_cPool.Destroy();
}

TreeNode *Tree::InsertUnique(const void *pKey, const void *pValue, bool *pOutInserted)
{
    TreeNode *y = nullptr;
    const bool bLeft = m_pType->descend(this, pKey, &y);
    TreeNode *j = y;
    if (bLeft)
    {
        if (j == First())
        {
            if (pOutInserted)
                *pOutInserted = true;
            return LinkNewTreeNode(*this, true, y, pKey, pValue);
        }
        j = Previous(j);
    }
    if (TreeNodeLess(*this, j, pKey))
    {
        if (pOutInserted)
            *pOutInserted = true;
        return LinkNewTreeNode(*this, bLeft, y, pKey, pValue);
    }
    if (pOutInserted)
        *pOutInserted = false;
    return j;
}

TreeNode *Tree::InsertEqual(const void *pKey, const void *pValue)
{
    TreeNode *y = nullptr;
    const bool bLeft = m_pType->descend(this, pKey, &y);
    return LinkNewTreeNode(*this, bLeft, y, pKey, pValue);
}

TreeNode *Tree::InsertUnique(TreeNode *pHint, const void *pKey, const void *pValue, bool *pOutInserted)
{
    TreeLink cLink;
    if (pHint == End())
    {
        if (m_iCount > 0 && TreeNodeLess(*this, Last(), pKey))
            cLink = {Last(), false};
    }
    else if (TreeKeyLess(*this, pKey, pHint))
    {
        if (pHint == First())
            cLink = {pHint, true};
        else if (TreeNode *pBefore = Previous(pHint); TreeNodeLess(*this, pBefore, pKey))
            cLink = LinkBetween(pBefore, pHint);
    }
    else if (TreeNodeLess(*this, pHint, pKey))
    {
        if (pHint == Last())
            cLink = {pHint, false};
        else if (TreeNode *pAfter = Next(pHint); TreeKeyLess(*this, pKey, pAfter))
            cLink = LinkBetween(pHint, pAfter);
    }
    else
    {
        if (pOutInserted)
            *pOutInserted = false;
        return pHint;
    }
    if (!cLink.m_pParent)
        return InsertUnique(pKey, pValue, pOutInserted);
    if (pOutInserted)
        *pOutInserted = true;
    return LinkNewTreeNode(*this, cLink.m_bLeft, cLink.m_pParent, pKey, pValue);
}

TreeNode *Tree::InsertEqual(TreeNode *pHint, const void *pKey, const void *pValue)
{
    TreeLink cLink;
    if (pHint == End())
    {
        if (m_iCount > 0 && !TreeKeyLess(*this, pKey, Last()))
            cLink = {Last(), false};
    }
    else if (!TreeNodeLess(*this, pHint, pKey))
    {
        if (pHint == First())
            cLink = {pHint, true};
        else if (TreeNode *pBefore = Previous(pHint); !TreeKeyLess(*this, pKey, pBefore))
            cLink = LinkBetween(pBefore, pHint);
    }
    else
    {
        if (pHint == Last())
            cLink = {pHint, false};
        else if (TreeNode *pAfter = Next(pHint); !TreeNodeLess(*this, pAfter, pKey))
            cLink = LinkBetween(pHint, pAfter);
    }
    if (!cLink.m_pParent)
        return InsertEqual(pKey, pValue);
    return LinkNewTreeNode(*this, cLink.m_bLeft, cLink.m_pParent, pKey, pValue);
}

void *Tree::Access(const void *pKey)
{
    TreeNode *pNode = LowerBound(pKey);
    if (pNode == End() || TreeKeyLess(*this, pKey, pNode))
        pNode = InsertUnique(pNode, pKey, nullptr);
    return Value(pNode);
}

TreeNode *Tree::Find(const void *pKey) const
{
    TreeNode *pNode = LowerBound(pKey);
    return pNode == End() || TreeKeyLess(*this, pKey, pNode) ? End() : pNode;
}

int32_t Tree::CountMatching(const void *pKey) const
{
    const Range cRange = EqualRange(pKey);
    return Distance(cRange.m_pFirst, cRange.m_pLast);
}

Tree::Range Tree::EqualRange(const void *pKey) const
{
    return {LowerBound(pKey), UpperBound(pKey)};
}

TreeNode *Tree::Erase(TreeNode *pNode)
{
    TreeNode *pNext = Next(pNode);
    DestroyTreeEntry(*this, detail::RebalanceTreeForErase(pNode, m_cHeader));
    --m_iCount;
    return pNext;
}

TreeNode *Tree::Erase(TreeNode *pFirst, TreeNode *pLast)
{
    if (pFirst == First() && pLast == End())
    {
        Clear();
        return End();
    }
    while (pFirst != pLast)
        pFirst = Erase(pFirst);
    return pLast;
}

int32_t Tree::EraseKey(const void *pKey)
{
    const Range cRange = EqualRange(pKey);
    const int32_t iErased = Distance(cRange.m_pFirst, cRange.m_pLast);
    Erase(cRange.m_pFirst, cRange.m_pLast);
    return iErased;
}

void Tree::Clear()
{
    if (m_iCount > 0)
        m_pType->destroyAll(this, Root());
    ResetTreeHeader(*this);
}

void Tree::Assign(const Tree &cOther)
{
    if (&cOther == this)
        return;
    // Built aside and exchanged, so that a failed copy leaves this tree as it was.
    Tree cCopy;
    cCopy.InitCopy(cOther);
    cCopy.m_pType = m_pType;
    SwapTreeContents(*this, cCopy);
    cCopy.Destroy();
}

TreeNode *Tree::Next(const TreeNode *pNode)
{
    TreeNode *x = const_cast<TreeNode *>(pNode);
    if (x->m_pRight)
        return Smallest(x->m_pRight);
    TreeNode *y = x->m_pParent;
    while (x == y->m_pRight)
    {
        x = y;
        y = y->m_pParent;
    }
    // From the largest node the walk reaches the header through the root; the root's parent
    // is the header and the header's right link the largest node, which stops it there.
    return x->m_pRight != y ? y : x;
}

TreeNode *Tree::Previous(const TreeNode *pNode)
{
    TreeNode *x = const_cast<TreeNode *>(pNode);
    // The header is the one red node whose parent's parent is itself.
    if (x->m_iColor == tcRed && x->m_pParent && x->m_pParent->m_pParent == x)
        return x->m_pRight;
    if (x->m_pLeft)
        return Largest(x->m_pLeft);
    TreeNode *y = x->m_pParent;
    while (x == y->m_pLeft)
    {
        x = y;
        y = y->m_pParent;
    }
    return y;
}

TreeNode *Tree::Smallest(const TreeNode *pSubtree)
{
    while (pSubtree->m_pLeft)
        pSubtree = pSubtree->m_pLeft;
    return const_cast<TreeNode *>(pSubtree);
}

TreeNode *Tree::Largest(const TreeNode *pSubtree)
{
    while (pSubtree->m_pRight)
        pSubtree = pSubtree->m_pRight;
    return const_cast<TreeNode *>(pSubtree);
}

int32_t Tree::Distance(const TreeNode *pFirst, const TreeNode *pLast)
{
    int32_t iDistance = 0;
    for (; pFirst != pLast; pFirst = Next(pFirst))
        ++iDistance;
    return iDistance;
}

void TreeDestroyAll(Tree *pTree, TreeNode *pSubtree)
{
    // Right subtrees by recursion, left ones by the loop: the depth stays the tree's height.
    while (pSubtree)
    {
        TreeDestroyAll(pTree, pSubtree->m_pRight);
        TreeNode *pLeft = pSubtree->m_pLeft;
        DestroyTreeEntry(*pTree, pSubtree);
        pSubtree = pLeft;
    }
}

TreeNode *TreeLowerBound(const Tree *pTree, const void *pKey)
{
    TreeNode *y = pTree->End();
    TreeNode *x = pTree->Root();
    while (x)
    {
        if (!TreeNodeLess(*pTree, x, pKey))
        {
            y = x;
            x = x->m_pLeft;
        }
        else
            x = x->m_pRight;
    }
    return y;
}

TreeNode *TreeUpperBound(const Tree *pTree, const void *pKey)
{
    TreeNode *y = pTree->End();
    TreeNode *x = pTree->Root();
    while (x)
    {
        if (TreeKeyLess(*pTree, pKey, x))
        {
            y = x;
            x = x->m_pLeft;
        }
        else
            x = x->m_pRight;
    }
    return y;
}

bool TreeDescend(const Tree *pTree, const void *pKey, TreeNode **pOutParent)
{
    TreeNode *y = pTree->End();
    TreeNode *x = pTree->Root();
    bool bLeft = true;
    while (x)
    {
        y = x;
        bLeft = TreeKeyLess(*pTree, pKey, x);
        // A branch, not a select: the processor then fetches the next node while the
        // comparison is still waiting for this node's key.
        if (bLeft)
            x = x->m_pLeft;
        else
            x = x->m_pRight;
    }
    *pOutParent = y;
    return bLeft;
}

} // namespace vx

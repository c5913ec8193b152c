#pragma once
/// \file Tree.h
/// A red-black tree ordered by a less function of a type record, with nodes from a pool.

#include "vx/Pool.h"

#include <cstdint>

namespace vx {

struct Tree;
struct TreeNode;

/// How a tree handles its entries. The optional entries may be null; destroyAll, lowerBound,
/// upperBound and descend may be the library's TreeDestroyAll, TreeLowerBound, TreeUpperBound
/// and TreeDescend, or functions of the user that do the same faster for one key type.
struct TreeType
{
    int32_t keyOffset;     ///< where the key starts in a node
    int32_t valueOffset;   ///< where the value starts in a node
    bool (*less)(const void *pFirst, const void *pSecond);
    void (*keyConstruct)(void *pDestination, const void *pSource);
    void (*valueCopy)(void *pDestination, const void *pSource);   ///< optional
    void (*valueDefault)(void *pDestination);                     ///< optional
    void (*keyDestroy)(void *pKey);                               ///< optional
    void (*valueDestroy)(void *pValue);                           ///< optional
    /// Destroys the entries of the subtree and returns its nodes to the pool.
    void (*destroyAll)(Tree *pTree, TreeNode *pSubtree);
    TreeNode *(*lowerBound)(const Tree *pTree, const void *pKey);
    TreeNode *(*upperBound)(const Tree *pTree, const void *pKey);
    /// Walks from the root to the leaf position of the key (left on less(key, node), right
    /// otherwise); reports the last node visited (the header for an empty tree) and answers
    /// whether the last step went left.
    bool (*descend)(const Tree *pTree, const void *pKey, TreeNode **pOutParent);
};

enum TreeColor : int32_t
{
    tcBlack = 0,
    tcRed = 1
};

/// The links at the start of every node, then key and value at the type's offsets.
struct TreeNode
{
    TreeNode *m_pLeft;
    TreeNode *m_pRight;
    TreeNode *m_pParent;
    int32_t m_iColor;
};

/// A plain record, placed anywhere and initialised with Init; must not be moved while it has
/// entries. Its header node is the end position: its left link is the smallest node, its right
/// link the largest, its parent the root, and its colour red tells it from the root. Unique and
/// equal keys may be mixed as the caller's inserts choose. A failed allocation leaves the tree
/// as it was and raises the shared out-of-memory error. Nodes passed in are not validated.
/// Not thread-safe: one thread at a time.
struct Tree
{
    TreeNode m_cHeader;
    int32_t m_iCount;
    const TreeType *m_pType;
    Pool m_cPool;

    static constexpr int32_t NodesPerBlock = 64;

    /// An empty tree whose nodes, links, key and value included, take iNodeSize bytes.
    void Init(const TreeType *pType, size_t iNodeSize);
    void InitCopy(const Tree &cOther);
    void Destroy();

    /// The node of an equal key when there is one (pOutInserted false), else a new node.
    TreeNode *InsertUnique(const void *pKey, const void *pValue, bool *pOutInserted = nullptr);
    TreeNode *InsertEqual(const void *pKey, const void *pValue);
    /// The same order as the plain inserts; the hint, a node or the end, saves the descent when
    /// the key belongs right beside it.
    TreeNode *InsertUnique(TreeNode *pHint, const void *pKey, const void *pValue, bool *pOutInserted = nullptr);
    TreeNode *InsertEqual(TreeNode *pHint, const void *pKey, const void *pValue);
    /// The value of the key, inserted with the type's default value when missing.
    void *Access(const void *pKey);

    TreeNode *Find(const void *pKey) const;
    TreeNode *LowerBound(const void *pKey) const { return m_pType->lowerBound(this, pKey); }
    TreeNode *UpperBound(const void *pKey) const { return m_pType->upperBound(this, pKey); }
    int32_t CountMatching(const void *pKey) const;
    struct Range
    {
        TreeNode *m_pFirst;
        TreeNode *m_pLast;
    };
    Range EqualRange(const void *pKey) const;

    /// Each erase answers the position after what it erased.
    TreeNode *Erase(TreeNode *pNode);
    TreeNode *Erase(TreeNode *pFirst, TreeNode *pLast);
    /// Answers the number of nodes erased.
    int32_t EraseKey(const void *pKey);
    void Clear();
    /// Replaces the entries by those of another tree.
    void Assign(const Tree &cOther);

    TreeNode *First() const { return m_cHeader.m_pLeft; }
    TreeNode *Last() const { return m_cHeader.m_pRight; }
    TreeNode *Root() const { return m_cHeader.m_pParent; }
    TreeNode *End() const { return const_cast<TreeNode *>(&m_cHeader); }
    int32_t Count() const { return m_iCount; }
    void *Key(const TreeNode *pNode) const { return const_cast<char *>(reinterpret_cast<const char *>(pNode)) + m_pType->keyOffset; }
    void *Value(const TreeNode *pNode) const { return const_cast<char *>(reinterpret_cast<const char *>(pNode)) + m_pType->valueOffset; }

    /// In-order navigation: the successor of the largest node is the end, the predecessor of
    /// the end the largest node.
    static TreeNode *Next(const TreeNode *pNode);
    static TreeNode *Previous(const TreeNode *pNode);
    static TreeNode *Smallest(const TreeNode *pSubtree);
    static TreeNode *Largest(const TreeNode *pSubtree);
    static int32_t Distance(const TreeNode *pFirst, const TreeNode *pLast);
};

/// The library's generic entries of TreeType, built on its less function.
void TreeDestroyAll(Tree *pTree, TreeNode *pSubtree);
TreeNode *TreeLowerBound(const Tree *pTree, const void *pKey);
TreeNode *TreeUpperBound(const Tree *pTree, const void *pKey);
bool TreeDescend(const Tree *pTree, const void *pKey, TreeNode **pOutParent);

} // namespace vx

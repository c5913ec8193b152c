#pragma once
// One node of the bounding-sphere tree.

#include <cstdint>

namespace kalvex::rayforest {

/// A sphere over the corners of the faces below the node. Inner nodes have two children;
/// a leaf has a null second pointer and its first pointer holds its face list. Nodes are
/// carved out of the tree's pool, never allocated one by one, so the record stays at 32 bytes.
struct TNode
{
    float m_fCenter[3];   ///< centre of the box around the corners (mesh local space)
    float m_fRadiusSquare; ///< largest squared distance from the centre to a corner
    void *m_pFirst;        ///< inner node: first child (TNode); leaf: face indices ended by s_iEndOfList
    TNode *m_pSecond;      ///< inner node: second child; leaf: null

    static constexpr uint32_t s_iEndOfList = 0xFFFFFFFFu;

    bool IsLeaf() const { return m_pSecond == nullptr; }
    const TNode *FirstChild() const { return static_cast<const TNode *>(m_pFirst); }
    const uint32_t *Faces() const { return static_cast<const uint32_t *>(m_pFirst); }
};

static_assert(sizeof(TNode) == 32, "a node is a 32-byte record");

} // namespace kalvex::rayforest

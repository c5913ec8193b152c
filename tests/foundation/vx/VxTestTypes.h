#pragma once
// Type records of 64-bit integers for the tests of the vx containers. Every construction and
// destruction is counted, so a test sees each element made and destroyed exactly once.
#include "vx/Array.h"
#include "vx/HashTable.h"
#include "vx/List.h"
#include "vx/Tree.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

namespace vxtest {

// True in a build with the address sanitizer, whose allocator ends the program on a request of
// an impossible size instead of answering null.
inline bool UnderAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

struct ElementCounts
{
    static inline int64_t s_iMade = 0;
    static inline int64_t s_iDestroyed = 0;
    static void Reset() { s_iMade = s_iDestroyed = 0; }
    static int64_t Live() { return s_iMade - s_iDestroyed; }
};

inline int64_t ReadInt64(const void *p)
{
    int64_t i;
    std::memcpy(&i, p, 8);
    return i;
}

inline void WriteInt64(void *p, int64_t i)
{
    std::memcpy(p, &i, 8);
}

// Arrays of int64_t.
inline void ConstructCountedInt64(void *pElement, const void *pSource)
{
    std::memcpy(pElement, pSource, 8);
    ++ElementCounts::s_iMade;
}
inline void CopyCountedInt64s(void *pDestination, const void *pSource, int32_t iCount)
{
    std::memcpy(pDestination, pSource, size_t(iCount) * 8);
    ElementCounts::s_iMade += iCount;
}
inline void DestroyCountedInt64(void *)
{
    ++ElementCounts::s_iDestroyed;
}
inline void DestroyCountedInt64s(void *, int32_t iCount)
{
    ElementCounts::s_iDestroyed += iCount;
}
inline int32_t Int64Distance(const void *pLast, const void *pFirst)
{
    return int32_t((static_cast<const char *>(pLast) - static_cast<const char *>(pFirst)) / 8);
}
inline const vx::ArrayType CountedInt64ArrayType = {ConstructCountedInt64, CopyCountedInt64s, DestroyCountedInt64,
                                                    DestroyCountedInt64s, Int64Distance, 8};

inline int64_t ArrayInt64(const vx::Array &aArray, int32_t i)
{
    return ReadInt64(aArray.At(i));
}

// List nodes: the links, then a value and a tag that tells equal values apart.
struct TaggedInt64
{
    int64_t m_iValue;
    int64_t m_iTag;
};
struct TaggedListNode
{
    vx::ListNode m_cLinks;
    TaggedInt64 m_cPayload;
};
inline void CopyTaggedInt64(void *pDestination, const void *pSource)
{
    std::memcpy(pDestination, pSource, sizeof(TaggedInt64));
    ++ElementCounts::s_iMade;
}
inline void DestroyTaggedInt64(void *)
{
    ++ElementCounts::s_iDestroyed;
}
inline const vx::ListType TaggedListType = {int32_t(sizeof(TaggedListNode)), int32_t(offsetof(TaggedListNode, m_cPayload)),
                                            CopyTaggedInt64, DestroyTaggedInt64};

inline const TaggedInt64 &ListPayload(const vx::List &cList, vx::ListNode *pNode)
{
    return *static_cast<const TaggedInt64 *>(cList.Payload(pNode));
}

// Merges the source into the destination by value, the destination's node first on equal
// values (so that the list's sort is stable), moving runs of source nodes without copies.
inline void MergeTaggedByValue(vx::List *pDestination, vx::List *pSource, void *)
{
    vx::ListNode *pAt = pDestination->First();
    while (!pSource->IsEmpty())
    {
        vx::ListNode *pNext = pSource->First();
        const int64_t iValue = ListPayload(*pSource, pNext).m_iValue;
        while (pAt != pDestination->End() && ListPayload(*pDestination, pAt).m_iValue <= iValue)
            pAt = pAt->m_pNext;
        if (pAt == pDestination->End())
        {
            pDestination->Splice(pAt, *pSource);
            return;
        }
        pDestination->Splice(pAt, *pSource, pNext);
    }
}

// Hash and tree entries: an int64_t key and an int64_t value.
struct HashInt64Node
{
    vx::HashNode m_cHead;
    int64_t m_iKey;
    int64_t m_iValue;
};
inline bool Int64KeysEqual(const void *pNodeKey, const void *pKey)
{
    return ReadInt64(pNodeKey) == ReadInt64(pKey);
}
inline void DefaultCountedInt64(void *pValue)
{
    WriteInt64(pValue, 0);
    ++ElementCounts::s_iMade;
}
inline const vx::HashEntryType CountedInt64HashType = {
    int32_t(sizeof(HashInt64Node)), 1, int32_t(offsetof(HashInt64Node, m_iKey)), int32_t(offsetof(HashInt64Node, m_iValue)),
    Int64KeysEqual, ConstructCountedInt64, ConstructCountedInt64, DefaultCountedInt64, DestroyCountedInt64,
    DestroyCountedInt64};

inline int64_t HashKey(const vx::HashTable &cTable, vx::HashNode *pNode)
{
    return ReadInt64(cTable.Key(pNode));
}
inline int64_t HashValue(const vx::HashTable &cTable, vx::HashNode *pNode)
{
    return ReadInt64(cTable.Value(pNode));
}

struct TreeInt64Node
{
    vx::TreeNode m_cLinks;
    int64_t m_iKey;
    int64_t m_iValue;
};
inline bool Int64Less(const void *pFirst, const void *pSecond)
{
    return ReadInt64(pFirst) < ReadInt64(pSecond);
}
inline const vx::TreeType CountedInt64TreeType = {
    int32_t(offsetof(TreeInt64Node, m_iKey)), int32_t(offsetof(TreeInt64Node, m_iValue)), Int64Less,
    ConstructCountedInt64, ConstructCountedInt64, DefaultCountedInt64, DestroyCountedInt64, DestroyCountedInt64,
    vx::TreeDestroyAll, vx::TreeLowerBound, vx::TreeUpperBound, vx::TreeDescend};

inline int64_t TreeKey(const vx::Tree &cTree, const vx::TreeNode *pNode)
{
    return ReadInt64(cTree.Key(pNode));
}
inline int64_t TreeValue(const vx::Tree &cTree, const vx::TreeNode *pNode)
{
    return ReadInt64(cTree.Value(pNode));
}

// Black nodes from the node down to any leaf, checking the rules on the way; -1 when broken.
inline int TreeBlackHeight(const vx::Tree &cTree, const vx::TreeNode *pNode, const vx::TreeNode *pParent)
{
    if (!pNode)
        return 1;
    if (pNode->m_pParent != pParent)
        return -1;
    if (pNode->m_iColor != vx::tcRed && pNode->m_iColor != vx::tcBlack)
        return -1;
    if (pNode->m_iColor == vx::tcRed)
        for (const vx::TreeNode *pChild : {pNode->m_pLeft, pNode->m_pRight})
            if (pChild && pChild->m_iColor == vx::tcRed)
                return -1;
    if (pNode->m_pLeft && TreeKey(cTree, pNode) < TreeKey(cTree, pNode->m_pLeft))
        return -1;
    if (pNode->m_pRight && TreeKey(cTree, pNode->m_pRight) < TreeKey(cTree, pNode))
        return -1;
    const int iLeft = TreeBlackHeight(cTree, pNode->m_pLeft, pNode);
    const int iRight = TreeBlackHeight(cTree, pNode->m_pRight, pNode);
    if (iLeft < 0 || iLeft != iRight)
        return -1;
    return iLeft + (pNode->m_iColor == vx::tcBlack ? 1 : 0);
}

// The red-black rules, the parent links, the header's links and the count, as one assertion.
inline ::testing::AssertionResult TreeIsSound(const vx::Tree &cTree)
{
    const vx::TreeNode *pHeader = cTree.End();
    if (pHeader->m_iColor != vx::tcRed)
        return ::testing::AssertionFailure() << "the header is not red";
    if (cTree.Count() == 0)
    {
        if (cTree.Root() || cTree.First() != pHeader || cTree.Last() != pHeader)
            return ::testing::AssertionFailure() << "an empty tree's header does not point at itself";
        return ::testing::AssertionSuccess();
    }
    if (!cTree.Root() || cTree.Root()->m_iColor != vx::tcBlack)
        return ::testing::AssertionFailure() << "the root is missing or not black";
    if (TreeBlackHeight(cTree, cTree.Root(), pHeader) < 0)
        return ::testing::AssertionFailure() << "a red-black rule, a parent link or the order is broken";
    if (cTree.First() != vx::Tree::Smallest(cTree.Root()) || cTree.Last() != vx::Tree::Largest(cTree.Root()))
        return ::testing::AssertionFailure() << "the header's leftmost or rightmost link is wrong";
    int32_t iNodes = 0;
    for (const vx::TreeNode *pNode = cTree.First(); pNode != pHeader; pNode = vx::Tree::Next(pNode), ++iNodes)
        if (pNode != cTree.First() && TreeKey(cTree, pNode) < TreeKey(cTree, vx::Tree::Previous(pNode)))
            return ::testing::AssertionFailure() << "the in-order walk is not sorted";
    if (iNodes != cTree.Count())
        return ::testing::AssertionFailure() << "the count is not the number of nodes";
    return ::testing::AssertionSuccess();
}

} // namespace vxtest

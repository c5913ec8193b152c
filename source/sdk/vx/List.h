#pragma once
/// \file List.h
/// A circular doubly linked list whose payload handling is described at run time by a type record.

#include <cstdint>

namespace vx {

/// How a list handles its payloads; destroy may be null.
struct ListType
{
    int32_t nodeSize;        ///< bytes per node, the links included
    int32_t payloadOffset;   ///< where the payload starts in a node
    void (*copy)(void *pDestination, const void *pSource);
    void (*destroy)(void *pPayload);   ///< optional
};

/// The links at the start of every node.
struct ListNode
{
    ListNode *m_pNext;
    ListNode *m_pPrev;
};

/// A plain record, placed anywhere and initialised with Init. Its first member is the sentinel
/// node, the end position, which links to itself while the list is empty; must not be moved
/// while it has nodes. Nodes come one by one from the C heap; a failed allocation leaves the
/// list as it was and raises the shared out-of-memory error. Nodes passed in are not validated.
/// Not thread-safe: one thread at a time.
struct List
{
    using ConstructFunction = void (*)(void *pPayload);
    using ElementFunction = void (*)(void *pPayload, const void *pElement);
    /// Answers the first matching node from pStart on, or the sentinel.
    using FindFunction = ListNode *(*)(ListNode *pStart, List *pList, void *pUserData);
    using PairFunction = bool (*)(const void *pFirst, const void *pSecond);
    /// Merges the source into the destination and leaves the source empty.
    using MergeFunction = void (*)(List *pDestination, List *pSource, void *pUserData);

    ListNode m_cSentinel;   ///< m_pNext: first node, m_pPrev: last node
    int32_t m_iCount;
    const ListType *m_pType;

    void Init(const ListType *pType);
    /// Copies of another list's payloads.
    void InitCopy(const List &cOther);
    void Destroy();

    bool IsEmpty() const { return m_iCount == 0; }
    int32_t Count() const { return m_iCount; }
    ListNode *First() const { return m_cSentinel.m_pNext; }
    ListNode *Last() const { return m_cSentinel.m_pPrev; }
    ListNode *End() { return &m_cSentinel; }
    const ListNode *End() const { return &m_cSentinel; }
    void *Payload(ListNode *pNode) const { return reinterpret_cast<char *>(pNode) + m_pType->payloadOffset; }

    /// One node before the position: its payload constructed by the callback, copied from a
    /// source by the type, set to an 8-byte value, or left for the caller to fill. Each answers
    /// the new node.
    ListNode *Insert(ListNode *pPosition, ConstructFunction pConstruct);
    ListNode *InsertCopy(ListNode *pPosition, const void *pSource);
    ListNode *InsertValue(ListNode *pPosition, uint64_t iValue);
    ListNode *InsertSlot(ListNode *pPosition);
    ListNode *AddBack(ConstructFunction pConstruct) { return Insert(End(), pConstruct); }
    ListNode *AddBackCopy(const void *pSource) { return InsertCopy(End(), pSource); }
    ListNode *AddBackValue(uint64_t iValue) { return InsertValue(End(), iValue); }
    ListNode *AddBackSlot() { return InsertSlot(End()); }
    ListNode *AddFront(ConstructFunction pConstruct) { return Insert(First(), pConstruct); }
    ListNode *AddFrontCopy(const void *pSource) { return InsertCopy(First(), pSource); }
    ListNode *AddFrontValue(uint64_t iValue) { return InsertValue(First(), iValue); }
    ListNode *AddFrontSlot() { return InsertSlot(First()); }

    /// Copies of the payloads of another list's nodes from pFirst up to pLast, before the position.
    void InsertRange(ListNode *pPosition, const ListNode *pFirst, const ListNode *pLast);
    /// One node for each array element from pFirst up to pLast, iStride bytes apart, its payload
    /// constructed by the callback from the element.
    void InsertArrayRange(ListNode *pPosition, const void *pFirst, const void *pLast, int32_t iStride,
                          ElementFunction pConstruct);
    /// Replaces the payloads by copies of the range, reusing the existing nodes in order.
    void Assign(const ListNode *pFirst, const ListNode *pLast);
    void AssignArrayRange(const void *pFirst, const void *pLast, int32_t iStride, ElementFunction pConstruct);
    /// Copies of another list's payloads at the back or at the front.
    void AppendCopies(const List &cOther);
    void PrependCopies(const List &cOther);

    /// Moves nodes of another list before the position without copying: all of them, one node,
    /// or those from pFirst up to pLast.
    void Splice(ListNode *pPosition, List &cOther);
    void Splice(ListNode *pPosition, List &cOther, ListNode *pNode);
    void Splice(ListNode *pPosition, List &cOther, ListNode *pFirst, ListNode *pLast);

    /// Erases each node that the callback finds, searching on from the successor of each.
    void RemoveMatching(FindFunction pFind, void *pUserData);
    /// Erases the first of each pair of neighbours for which the predicate holds, so that of a
    /// run of equal payloads the last one remains.
    void RemoveNeighbours(PairFunction pSame);
    void RemoveFirst();
    void RemoveLast();
    /// Each answers the position after the erased nodes.
    ListNode *Erase(ListNode *pNode);
    ListNode *Erase(ListNode *pFirst, ListNode *pLast);
    void Clear();

    void Reverse();
    /// Exchanges the nodes with another list; the type records stay where they are.
    void Swap(List &cOther);
    /// A stable merge sort with 32 bins, merging through the callback.
    void Sort(MergeFunction pMerge, void *pUserData);
};

} // namespace vx

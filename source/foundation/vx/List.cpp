#include "vx/List.h"

#include "Error.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace vx {
namespace {

ListNode *NewListNode(const List &cList)
{
    void *pNode = std::malloc(size_t(cList.m_pType->nodeSize));
    if (!pNode)
        kalvex::Error::ThrowBadAlloc();
    return static_cast<ListNode *>(pNode);
}

void LinkListNodeBefore(List &cList, ListNode *pPosition, ListNode *pNode)
{
    pNode->m_pNext = pPosition;
    pNode->m_pPrev = pPosition->m_pPrev;
    pPosition->m_pPrev->m_pNext = pNode;
    pPosition->m_pPrev = pNode;
    ++cList.m_iCount;
}

void FreeListNode(List &cList, ListNode *pNode)
{
    if (cList.m_pType->destroy)
        cList.m_pType->destroy(cList.Payload(pNode));
    std::free(pNode);
}

// Cuts the nodes from pFirst up to pLast out of their chain; the counts are the caller's.
void UnlinkListRange(ListNode *pFirst, ListNode *pLast)
{
    pFirst->m_pPrev->m_pNext = pLast;
    pLast->m_pPrev = pFirst->m_pPrev;
}

// Links the chain pFirst..pTail (both included) before the position.
void LinkListChainBefore(ListNode *pPosition, ListNode *pFirst, ListNode *pTail)
{
    pFirst->m_pPrev = pPosition->m_pPrev;
    pTail->m_pNext = pPosition;
    pPosition->m_pPrev->m_pNext = pFirst;
    pPosition->m_pPrev = pTail;
}

// New nodes for the payloads, linked into a chain of their own first, so that a failed
// allocation frees what was made and leaves the list untouched.
template<typename Fill>
void InsertListChain(List &cList, ListNode *pPosition, int64_t iCount, Fill fill)
{
    if (iCount <= 0)
        return;
    List cChain;
    cChain.Init(cList.m_pType);
    try
    {
        for (int64_t i = 0; i < iCount; ++i)
        {
            ListNode *pNode = NewListNode(cList);
            try
            {
                fill(cList.Payload(pNode), i);
            }
            catch (...)
            {
                // The payload was not made: only the node itself goes.
                std::free(pNode);
                throw;
            }
            LinkListNodeBefore(cChain, cChain.End(), pNode);
        }
    }
    catch (...)
    {
        // Nothing of a failed insertion stays: the list is as it was, and the failure goes on.
        cChain.Clear();
        throw;
    }
    cList.Splice(pPosition, cChain);
}

int64_t ListRangeLength(const ListNode *pFirst, const ListNode *pLast)
{
    int64_t iLength = 0;
    for (; pFirst != pLast; pFirst = pFirst->m_pNext)
        ++iLength;
    return iLength;
}

int64_t ArrayRangeLength(const void *pFirst, const void *pLast, int32_t iStride)
{
    if (iStride <= 0)
        return 0;
    return (static_cast<const char *>(pLast) - static_cast<const char *>(pFirst)) / iStride;
}

} // namespace

void List::Init(const ListType *pType)
{
    m_cSentinel.m_pNext = &m_cSentinel;
    m_cSentinel.m_pPrev = &m_cSentinel;
    m_iCount = 0;
    m_pType = pType;
}

void List::InitCopy(const List &cOther)
{
    Init(cOther.m_pType);
    AppendCopies(cOther);
}

void List::Destroy()
{
    Clear();
}

ListNode *List::Insert(ListNode *pPosition, ConstructFunction pConstruct)
{
    ListNode *pNode = NewListNode(*this);
    pConstruct(Payload(pNode));
    LinkListNodeBefore(*this, pPosition, pNode);
    return pNode;
}

ListNode *List::InsertCopy(ListNode *pPosition, const void *pSource)
{
    ListNode *pNode = NewListNode(*this);
    m_pType->copy(Payload(pNode), pSource);
    LinkListNodeBefore(*this, pPosition, pNode);
    return pNode;
}

ListNode *List::InsertValue(ListNode *pPosition, uint64_t iValue)
{
    ListNode *pNode = NewListNode(*this);
    std::memcpy(Payload(pNode), &iValue, 8);
    LinkListNodeBefore(*this, pPosition, pNode);
    return pNode;
}

ListNode *List::InsertSlot(ListNode *pPosition)
{
    ListNode *pNode = NewListNode(*this);
    LinkListNodeBefore(*this, pPosition, pNode);
    return pNode;
}

void List::InsertRange(ListNode *pPosition, const ListNode *pFirst, const ListNode *pLast)
{
    const ListNode *pSource = pFirst;
    const int32_t iOffset = m_pType->payloadOffset;
    InsertListChain(*this, pPosition, ListRangeLength(pFirst, pLast), [&](void *pPayload, int64_t) {
        m_pType->copy(pPayload, reinterpret_cast<const char *>(pSource) + iOffset);
        pSource = pSource->m_pNext;
    });
}

void List::InsertArrayRange(ListNode *pPosition, const void *pFirst, const void *pLast, int32_t iStride,
                            ElementFunction pConstruct)
{
    const char *pElement = static_cast<const char *>(pFirst);
    InsertListChain(*this, pPosition, ArrayRangeLength(pFirst, pLast, iStride), [&](void *pPayload, int64_t i) {
        pConstruct(pPayload, pElement + i * iStride);
    });
}

void List::Assign(const ListNode *pFirst, const ListNode *pLast)
{
    // The nodes beyond the existing ones are made first, so that a failed allocation changes nothing.
    const ListNode *pBeyond = pFirst;
    for (ListNode *pNode = First(); pNode != End() && pBeyond != pLast; pNode = pNode->m_pNext)
        pBeyond = pBeyond->m_pNext;
    List cExtra;
    cExtra.Init(m_pType);
    cExtra.InsertRange(cExtra.End(), pBeyond, pLast);
    ListNode *pNode = First();
    for (; pFirst != pBeyond; pNode = pNode->m_pNext, pFirst = pFirst->m_pNext)
    {
        if (m_pType->destroy)
            m_pType->destroy(Payload(pNode));
        m_pType->copy(Payload(pNode), reinterpret_cast<const char *>(pFirst) + m_pType->payloadOffset);
    }
    Erase(pNode, End());
    Splice(End(), cExtra);
}

void List::AssignArrayRange(const void *pFirst, const void *pLast, int32_t iStride, ElementFunction pConstruct)
{
    const int64_t iLength = ArrayRangeLength(pFirst, pLast, iStride);
    const int64_t iReused = iLength < m_iCount ? iLength : m_iCount;
    const char *pElement = static_cast<const char *>(pFirst);
    List cExtra;
    cExtra.Init(m_pType);
    cExtra.InsertArrayRange(cExtra.End(), pElement + iReused * iStride, pElement + iLength * iStride, iStride,
                            pConstruct);
    ListNode *pNode = First();
    for (int64_t i = 0; i < iReused; pNode = pNode->m_pNext, ++i)
    {
        if (m_pType->destroy)
            m_pType->destroy(Payload(pNode));
        pConstruct(Payload(pNode), pElement + i * iStride);
    }
    Erase(pNode, End());
    Splice(End(), cExtra);
}

void List::AppendCopies(const List &cOther)
{
    InsertRange(End(), cOther.First(), cOther.End());
}

void List::PrependCopies(const List &cOther)
{
    InsertRange(First(), cOther.First(), cOther.End());
}

void List::Splice(ListNode *pPosition, List &cOther)
{
    if (&cOther == this || cOther.m_iCount == 0)
        return;
    ListNode *pFirst = cOther.First();
    ListNode *pTail = cOther.Last();
    m_iCount += cOther.m_iCount;
    cOther.Init(cOther.m_pType);
    LinkListChainBefore(pPosition, pFirst, pTail);
}

void List::Splice(ListNode *pPosition, List &cOther, ListNode *pNode)
{
    if (pNode == pPosition || pNode->m_pNext == pPosition)
        return;
    UnlinkListRange(pNode, pNode->m_pNext);
    --cOther.m_iCount;
    LinkListChainBefore(pPosition, pNode, pNode);
    ++m_iCount;
}

void List::Splice(ListNode *pPosition, List &cOther, ListNode *pFirst, ListNode *pLast)
{
    if (pFirst == pLast)
        return;
    if (&cOther != this)
    {
        const int64_t iMoved = ListRangeLength(pFirst, pLast);
        cOther.m_iCount -= int32_t(iMoved);
        m_iCount += int32_t(iMoved);
    }
    ListNode *pTail = pLast->m_pPrev;
    UnlinkListRange(pFirst, pLast);
    LinkListChainBefore(pPosition, pFirst, pTail);
}

void List::RemoveMatching(FindFunction pFind, void *pUserData)
{
    ListNode *pNode = pFind(First(), this, pUserData);
    while (pNode != End())
        pNode = pFind(Erase(pNode), this, pUserData);
}

void List::RemoveNeighbours(PairFunction pSame)
{
    if (m_iCount < 2)
        return;
    ListNode *pNode = First();
    while (pNode->m_pNext != End())
    {
        ListNode *pNext = pNode->m_pNext;
        if (pSame(Payload(pNode), Payload(pNext)))
            Erase(pNode);
        pNode = pNext;
    }
}

void List::RemoveFirst()
{
    if (m_iCount > 0)
        Erase(First());
}

void List::RemoveLast()
{
    if (m_iCount > 0)
        Erase(Last());
}

ListNode *List::Erase(ListNode *pNode)
{
    ListNode *pNext = pNode->m_pNext;
    UnlinkListRange(pNode, pNext);
    --m_iCount;
    FreeListNode(*this, pNode);
    return pNext;
}

ListNode *List::Erase(ListNode *pFirst, ListNode *pLast)
{
    while (pFirst != pLast)
        pFirst = Erase(pFirst);
    return pLast;
}

void List::Clear()
{
    ListNode *pNode = First();
    while (pNode != End())
    {
        ListNode *pNext = pNode->m_pNext;
        FreeListNode(*this, pNode);
        pNode = pNext;
    }
    m_cSentinel.m_pNext = &m_cSentinel;
    m_cSentinel.m_pPrev = &m_cSentinel;
    m_iCount = 0;
}

void List::Reverse()
{
    ListNode *pNode = &m_cSentinel;
    do
    {
        std::swap(pNode->m_pNext, pNode->m_pPrev);
        pNode = pNode->m_pPrev;
    } while (pNode != &m_cSentinel);
}

void List::Swap(List &cOther)
{
    if (&cOther == this)
        return;
    std::swap(m_cSentinel, cOther.m_cSentinel);
    std::swap(m_iCount, cOther.m_iCount);
    // The end nodes still point at the sentinel they came from.
    for (List *pList : {this, &cOther})
    {
        ListNode *pSentinel = &pList->m_cSentinel;
        if (pList->m_iCount == 0)
        {
            pSentinel->m_pNext = pSentinel;
            pSentinel->m_pPrev = pSentinel;
        }
        else
        {
            pSentinel->m_pNext->m_pPrev = pSentinel;
            pSentinel->m_pPrev->m_pNext = pSentinel;
        }
    }
}

void List::Sort(MergeFunction pMerge, void *pUserData)
{
    if (m_iCount < 2)
        return;
    // Bin i holds a sorted run of 2^i nodes (the last bin takes everything beyond); the carry
    // takes one node at a time and merges its way up through the full bins.
    constexpr int c_iBinCount = 32;
    List cCarry;
    cCarry.Init(m_pType);
    List aBins[c_iBinCount];
    for (List &cBin : aBins)
        cBin.Init(m_pType);
    int iFill = 0;
    while (!IsEmpty())
    {
        cCarry.Splice(cCarry.First(), *this, First());
        int i = 0;
        for (; i < iFill && !aBins[i].IsEmpty(); ++i)
        {
            pMerge(&aBins[i], &cCarry, pUserData);
            aBins[i].Swap(cCarry);
        }
        if (i == c_iBinCount)
            pMerge(&aBins[c_iBinCount - 1], &cCarry, pUserData);
        else
        {
            cCarry.Swap(aBins[i]);
            if (i == iFill)
                ++iFill;
        }
    }
    for (int i = 1; i < iFill; ++i)
        pMerge(&aBins[i], &aBins[i - 1], pUserData);
    Swap(aBins[iFill - 1]);
}

} // namespace vx

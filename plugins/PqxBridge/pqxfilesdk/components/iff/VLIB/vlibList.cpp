#include "iff/VLIB/vlibList.h"

namespace pqxsdk_2012_0 {

namespace {

/// Visits every real node in one direction; the visitor answers whether to stop.
template <typename Visit>
void VxWalk(VlibList *pList, bool pForward, Visit pVisit)
{
    if (!pList)
        return;
    VlibListNode *lNode = pForward ? pList->first : pList->last;
    while (lNode) {
        VlibListNode *lAfter = pForward ? lNode->next : lNode->previous;
        // The header positions are the ones with nothing beyond them.
        if (!lAfter || pVisit(lNode))
            return;
        lNode = lAfter;
    }
}

VlibListNode *VxFindFirstMet(VlibList *pList, bool pForward, VlibListPredicate pPredicate, void *pData)
{
    VlibListNode *lFound = nullptr;
    if (pPredicate)
        VxWalk(pList, pForward, [&](VlibListNode *pNode) { return pPredicate(pNode, pData) ? (lFound = pNode, true) : false; });
    return lFound;
}

VlibListNode *VxFindLastMet(VlibList *pList, bool pForward, VlibListPredicate pPredicate, void *pData)
{
    VlibListNode *lFound = nullptr;
    if (pPredicate)
        VxWalk(pList, pForward, [&](VlibListNode *pNode) {
            if (pPredicate(pNode, pData))
                lFound = pNode;
            return false;
        });
    return lFound;
}

bool VxHasNumber(VlibListNode *pNode, void *pNumber)
{
    return pNode->value == *static_cast<int32_t *>(pNumber);
}

} // namespace

VlibListNode *vlibListFindFirst(VlibList *pList, VlibListPredicate pPredicate, void *pData)
{
    return VxFindFirstMet(pList, true, pPredicate, pData);
}

VlibListNode *vlibListFindLastBackward(VlibList *pList, VlibListPredicate pPredicate, void *pData)
{
    return VxFindFirstMet(pList, false, pPredicate, pData);
}

VlibListNode *vlibListFindLast(VlibList *pList, VlibListPredicate pPredicate, void *pData)
{
    return VxFindLastMet(pList, true, pPredicate, pData);
}

VlibListNode *vlibListFindFirstBackward(VlibList *pList, VlibListPredicate pPredicate, void *pData)
{
    return VxFindLastMet(pList, false, pPredicate, pData);
}

VlibListNode *vlibListFindNumber(VlibList *pList, int32_t pNumber)
{
    return vlibListFindFirst(pList, &VxHasNumber, &pNumber);
}

VlibListNode *vlibListFindNumberBackward(VlibList *pList, int32_t pNumber)
{
    return vlibListFindLastBackward(pList, &VxHasNumber, &pNumber);
}

} // namespace pqxsdk_2012_0

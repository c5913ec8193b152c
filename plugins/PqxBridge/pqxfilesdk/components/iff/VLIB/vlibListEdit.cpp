#include "iff/VLIB/vlibListEdit.h"

#include "core/memory/KPqxMemory.h"
#include "iff/VLIB/vlibBlock.h"
#include "iff/VLIB/vlibLastError.h"

namespace pqxsdk_2012_0 {

namespace {

/// The header's two positions, read as the nodes before the first and after the last.
VlibListNode *VlibHead(VlibList *pList)
{
    return reinterpret_cast<VlibListNode *>(&pList->first);
}

VlibListNode *VlibTail(VlibList *pList)
{
    return reinterpret_cast<VlibListNode *>(&pList->end);
}

void VlibLinkBetween(VlibListNode *pBefore, VlibListNode *pNode, VlibListNode *pAfter)
{
    pNode->previous = pBefore;
    pNode->next = pAfter;
    pBefore->next = pNode;
    pAfter->previous = pNode;
}

bool VlibFreeEachNode(VlibListNode *pNode, void *)
{
    vlibListFreeNode(pNode);
    return false;
}

} // namespace

void vlibListInit(VlibList *pList, uint32_t pFlags)
{
    pList->end = nullptr;
    pList->first = VlibTail(pList);
    pList->last = VlibHead(pList);
    pList->flags = pFlags;
}

VlibList *vlibListCreate(uint32_t pFlags)
{
    auto *lList = static_cast<VlibList *>(KPqxMemCalloc(1, sizeof(VlibList)));
    if (!lList) {
        vlibLastError = 33;
        return nullptr;
    }
    vlibListInit(lList, pFlags);
    return lList;
}

bool vlibListIsEmpty(const VlibList *pList)
{
    return !pList->first->next;
}

void vlibListInsertFront(VlibList *pList, VlibListNode *pNode)
{
    VlibLinkBetween(VlibHead(pList), pNode, pList->first);
}

void vlibListInsertAfter(VlibListNode *pAfter, VlibListNode *pNode)
{
    VlibLinkBetween(pAfter, pNode, pAfter->next);
}

void vlibListAppend(VlibList *pList, VlibListNode *pNode)
{
    VlibLinkBetween(pList->last, pNode, VlibTail(pList));
}

void vlibListUnlink(VlibListNode *pNode)
{
    if (!pNode->next || !pNode->previous)
        return;
    pNode->previous->next = pNode->next;
    pNode->next->previous = pNode->previous;
    pNode->next = pNode->previous = nullptr;
}

VlibListNode *vlibListNewNode(const char *pName, int32_t pValue)
{
    return vlibBlockAllocNode(0, pName, pValue);
}

void vlibListFreeNode(VlibListNode *pNode)
{
    if (!pNode)
        return;
    vlibListUnlink(pNode);
    KPqxMemFree(pNode->name);
    KPqxMemFree(pNode);
}

bool vlibListRename(VlibListNode *pNode, const char *pName)
{
    char *lName = nullptr;
    if (pName && !(lName = KPqxStrDup(pName))) {
        vlibLastError = 33;
        return false;
    }
    KPqxMemFree(pNode->name);
    pNode->name = lName;
    return true;
}

void vlibListSplice(VlibList *pTo, VlibList *pFrom)
{
    if (pTo == pFrom || vlibListIsEmpty(pFrom))
        return;
    VlibListNode *lFirst = pFrom->first, *lLast = pFrom->last;
    lFirst->previous = pTo->last;
    pTo->last->next = lFirst;
    lLast->next = VlibTail(pTo);
    pTo->last = lLast;
    vlibListInit(pFrom, pFrom->flags);
}

void vlibListFreeAll(VlibList *pList)
{
    vlibListFindFirst(pList, VlibFreeEachNode, nullptr);
}

void vlibListDestroy(VlibList *pList)
{
    if (!pList)
        return;
    vlibListFreeAll(pList);
    KPqxMemFree(pList);
}

} // namespace pqxsdk_2012_0

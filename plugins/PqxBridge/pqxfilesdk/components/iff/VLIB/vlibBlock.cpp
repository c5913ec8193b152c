/*
 * Keeps each block's bookkeeping in a list node 32 bytes before the address callers hold, so
 * header and data convert into each other by plain pointer arithmetic. Allocation fills in the
 * capacity and links the node; resizing, freeing and capacity queries step back from the data
 * address to find it. They therefore need an address that came from here, not one inside a block.
 */
#include "iff/VLIB/vlibBlock.h"

#include "core/memory/KPqxMemory.h"
#include "iff/VLIB/vlibLastError.h"
#include "iff/VLIB/vlibListEdit.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace pqxsdk_2012_0 {

namespace {

/// The header is a list node: its number is the capacity.
constexpr size_t kVlibBlockHeader = 32;
static_assert(sizeof(VlibListNode) <= kVlibBlockHeader);

VlibListNode *VlibBlockHeader(const void *pBlock)
{
    return reinterpret_cast<VlibListNode *>(const_cast<char *>(static_cast<const char *>(pBlock) - kVlibBlockHeader));
}

void *VlibBlockData(VlibListNode *pHeader)
{
    return reinterpret_cast<char *>(pHeader) + kVlibBlockHeader;
}

// The capacity is kept in the node's 32-bit number, so a larger size could not be recorded.
// Checking first also keeps the later addition of the header size from wrapping.
bool VlibBlockSizeFits(size_t pSize)
{
    if (pSize <= size_t(std::numeric_limits<int32_t>::max()))
        return true;
    vlibLastError = 33;
    return false;
}

void *VlibBlockMake(VlibList *pList, size_t pSize, bool pZeroed)
{
    if (!VlibBlockSizeFits(pSize))
        return nullptr;
    auto *lHeader = static_cast<VlibListNode *>(pZeroed ? KPqxMemCalloc(1, kVlibBlockHeader + pSize)
                                                        : KPqxMemAlloc(kVlibBlockHeader + pSize));
    if (!lHeader) {
        vlibLastError = 33;
        return nullptr;
    }
    // A plain allocation has undefined contents; the links must be null for a block in no list,
    // since resizing reads them.
    std::memset(lHeader, 0, kVlibBlockHeader);
    lHeader->value = int32_t(pSize);
    if (pList)
        vlibListInsertFront(pList, lHeader);
    return VlibBlockData(lHeader);
}

} // namespace

void *vlibBlockAlloc(VlibList *pList, size_t pSize)
{
    return VlibBlockMake(pList, pSize, false);
}

void *vlibBlockAllocZeroed(VlibList *pList, size_t pSize)
{
    return VlibBlockMake(pList, pSize, true);
}

void *vlibBlockResize(void *pBlock, size_t pSize)
{
    if (!pBlock)
        return vlibBlockAlloc(nullptr, pSize);
    if (!VlibBlockSizeFits(pSize))
        return nullptr;
    VlibListNode *lOld = VlibBlockHeader(pBlock);
    // Read before the reallocation, which may release the old header.
    VlibListNode *lBefore = lOld->previous, *lAfter = lOld->next;
    auto *lNew = static_cast<VlibListNode *>(KPqxMemRealloc(lOld, kVlibBlockHeader + pSize));
    if (!lNew) {
        vlibLastError = 33;
        return nullptr;
    }
    lNew->value = int32_t(pSize);
    // The neighbours still point at the old address.
    if (lBefore && lAfter) {
        lBefore->next = lNew;
        lAfter->previous = lNew;
    }
    return VlibBlockData(lNew);
}

void vlibBlockFree(void *pBlock)
{
    if (!pBlock)
        return;
    VlibListNode *lHeader = VlibBlockHeader(pBlock);
    // Unlinking comes first, while the links can still be read; otherwise the neighbours would
    // keep pointing at freed memory.
    vlibListUnlink(lHeader);
    KPqxMemFree(lHeader);
}

void vlibBlockFreeAll(VlibList *pList)
{
    // Each free takes the first node off the list, so the loop moves on by itself; first is a
    // header, hence the conversion to the data address.
    while (!vlibListIsEmpty(pList))
        vlibBlockFree(VlibBlockData(pList->first));
}

void *vlibBlockEnsure(VlibList *pList, void *pBlock, size_t pSize)
{
    if (pBlock && vlibBlockCapacity(pBlock) >= pSize)
        return pBlock;
    // With capacity 64 and a request for 100 the old block goes before the new one is made, so the
    // old address is dead even when null comes back.
    vlibBlockFree(pBlock);
    return vlibBlockAlloc(pList, pSize);
}

size_t vlibBlockCapacity(const void *pBlock)
{
    return size_t(VlibBlockHeader(pBlock)->value);
}

VlibListNode *vlibBlockAllocNode(size_t pSize, const char *pName, int32_t pValue)
{
    if (!VlibBlockSizeFits(pSize))
        return nullptr;
    auto *lNode = static_cast<VlibListNode *>(KPqxMemCalloc(1, kVlibBlockHeader + pSize));
    // The name is an allocation of its own; if copying it fails, the node is given back too, so no
    // half-built node is returned.
    if (!lNode || (pName && !(lNode->name = KPqxStrDup(pName)))) {
        KPqxMemFree(lNode);
        vlibLastError = 33;
        return nullptr;
    }
    // Here the number is the caller's value, not a capacity, so vlibBlockCapacity says nothing
    // about such a node's data size.
    lNode->value = pValue;
    return lNode;
}

void *vlibNodeData(VlibListNode *pNode)
{
    return VlibBlockData(pNode);
}

} // namespace pqxsdk_2012_0

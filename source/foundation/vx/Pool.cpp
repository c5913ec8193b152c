#include "vx/Pool.h"

#include "Error.h"

#include <cstdlib>
#include <cstring>

namespace vx {
namespace {

// The header of a block: the number of items handed out from it, then the next block.
struct PoolBlockHeader
{
    uint64_t m_iHandedOut;
    void *m_pNext;
};
static_assert(sizeof(PoolBlockHeader) == Pool::BlockHeaderSize);

size_t PoolBlockSize(size_t iItemSize, int32_t iItemsPerBlock)
{
    return iItemSize * size_t(iItemsPerBlock < 1 ? 1 : iItemsPerBlock) + Pool::BlockHeaderSize;
}

// The free list's link lives in an item's first 8 bytes, which need not be aligned for a pointer.
void *NextFreePoolItem(void *pItem)
{
    void *pNext;
    std::memcpy(&pNext, pItem, sizeof pNext);
    return pNext;
}

} // namespace

void Pool::Init(size_t iItemSize, int32_t iItemsPerBlock)
{
    m_pBlocks = nullptr;
    m_pFree = nullptr;
    m_iItemSize = iItemSize < 8 ? 8 : iItemSize;
    m_iItemsPerBlock = iItemsPerBlock < 1 ? 1 : iItemsPerBlock;
    m_iBlockSize = PoolBlockSize(m_iItemSize, m_iItemsPerBlock);
    m_iLiveCount = 0;
    m_iFreeCount = 0;
}

void Pool::SetItemsPerBlock(int32_t iItemsPerBlock)
{
    if (m_iLiveCount != 0 || m_iFreeCount != 0 || iItemsPerBlock < 1)
        return;
    m_iItemsPerBlock = iItemsPerBlock;
    m_iBlockSize = PoolBlockSize(m_iItemSize, iItemsPerBlock);
}

void *Pool::Allocate()
{
    if (m_pFree)
    {
        void *pItem = m_pFree;
        m_pFree = NextFreePoolItem(pItem);
        ++m_iLiveCount;
        --m_iFreeCount;
        return pItem;
    }
    auto *pBlock = static_cast<PoolBlockHeader *>(m_pBlocks);
    if (!pBlock || pBlock->m_iHandedOut == uint64_t(m_iItemsPerBlock))
    {
        pBlock = static_cast<PoolBlockHeader *>(std::malloc(m_iBlockSize));
        if (!pBlock)
            kalvex::Error::ThrowBadAlloc();
        pBlock->m_iHandedOut = 0;
        pBlock->m_pNext = m_pBlocks;
        m_pBlocks = pBlock;
    }
    void *pItem = reinterpret_cast<char *>(pBlock) + BlockHeaderSize + pBlock->m_iHandedOut * m_iItemSize;
    ++pBlock->m_iHandedOut;
    ++m_iLiveCount;
    return pItem;
}

void Pool::Release(void *pItem)
{
    if (!pItem)
        return;
    std::memcpy(pItem, &m_pFree, sizeof m_pFree);
    m_pFree = pItem;
    --m_iLiveCount;
    ++m_iFreeCount;
}

void Pool::Destroy()
{
    void *pBlock = m_pBlocks;
    while (pBlock)
    {
        void *pNext = static_cast<PoolBlockHeader *>(pBlock)->m_pNext;
        std::free(pBlock);
        pBlock = pNext;
    }
    m_pBlocks = nullptr;
    m_pFree = nullptr;
    m_iLiveCount = 0;
    m_iFreeCount = 0;
}

} // namespace vx

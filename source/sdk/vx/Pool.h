#pragma once
/// \file Pool.h
/// Fixed-size items handed out from blocks of the C heap, for containers that make many small nodes.

#include <cstddef>
#include <cstdint>

namespace vx {

/// A plain record, placed anywhere and initialised with Init. Each block starts with a 16-byte
/// header (the number of items handed out from it, then the next block) followed by its items;
/// a released item goes on a free list threaded through its first 8 bytes and is handed out
/// again before any new one. Blocks return to the heap only when the pool is destroyed. A
/// failed allocation leaves the pool as it was and raises the shared out-of-memory error.
/// Not thread-safe: one thread at a time.
struct Pool
{
    static constexpr size_t BlockHeaderSize = 16;

    void *m_pBlocks;           ///< newest block first
    void *m_pFree;             ///< released items
    size_t m_iItemSize;        ///< at least 8
    int32_t m_iItemsPerBlock;
    size_t m_iBlockSize;       ///< item size × items per block + 16
    int32_t m_iLiveCount;
    int32_t m_iFreeCount;

    void Init(size_t iItemSize, int32_t iItemsPerBlock);
    /// Takes effect only while the pool has handed out nothing and holds no released item.
    void SetItemsPerBlock(int32_t iItemsPerBlock);
    void *Allocate();
    /// Null is ignored.
    void Release(void *pItem);
    void Destroy();

    int32_t LiveCount() const { return m_iLiveCount; }
    int32_t FreeCount() const { return m_iFreeCount; }
};

} // namespace vx

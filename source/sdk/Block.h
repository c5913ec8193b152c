#pragma once
/// \file Block.h
/// The process-wide registry of large memory blocks.

#include <cstdint>

namespace kalvex {

/// A named entry of the process-wide list of memory blocks; the base part of every `Array`.
/// The list runs from the newest block to the oldest. Registered bytes are counted apart
/// from the list against the process's memory limit.
/// Thread-safety: linking, unlinking and the byte total are safe from any thread (arrays are
/// created by OpenMP workers too); one array is used by one thread at a time.
class Block
{
public:
    static Block *Head();
    Block *Next() const { return m_pNext; }
    const char *Name() const { return m_pName; }
    uint32_t ItemSize() const { return m_iItemSize; }

    /// Bytes held by the owning array: capacity × item size.
    int64_t Size() const { return ByteSize(); }
    /// Address of the owning array's items, 0 when it holds none.
    int64_t Address() const { return int64_t(reinterpret_cast<intptr_t>(ItemAddress())); }

    void Check() const {}
    static void CheckAll();

    /// Adds the count to the registered total when the total stays within the limit.
    static bool RegisterMemoryBlock(int64_t iBytes);
    static bool UnregisterMemoryBlock(int64_t iBytes);

    /// Names the array whose allocation is in progress, for the out-of-memory report.
    static void SetAllocatorID(const char *pName);
    static const char *AllocatorID();

    static void CopyMemoryBlock(void *pDestination, const void *pSource, int64_t iBytes);

    /// Blocks of at least this many bytes are large: placed on a 2 MB boundary and advised for
    /// transparent huge pages, so that touching them first costs one fault per 2 MB instead of
    /// one per 4 KB. Smaller blocks come from the ordinary heap.
    static constexpr int64_t s_iLargeBlockBytes = int64_t(2) << 20;
    static bool IsLargeBlock(int64_t iBytes) { return iBytes >= s_iLargeBlockBytes; }
    /// Uninitialised memory for a large block of iBytes (rounded up to whole 2 MB pages), or
    /// null when the system has none. Counts nothing: the caller registers the bytes first.
    /// With bOverwrite (the caller writes every byte before it reads one) the block may be
    /// one an earlier free kept, holding old bytes; otherwise it is memory fresh from the
    /// system.
    static void *AllocateLargeBlock(int64_t iBytes, bool bOverwrite = false);
    /// Touches every page of iBytes from pMemory (a large block), spread over the threads:
    /// the system clears each new page on its first touch, and one thread clearing hundreds
    /// of megabytes would be the slowest part of sizing a large array.
    static void TouchLargeBlock(void *pMemory, int64_t iBytes);
    /// Runs fConstruct over the iCount items of iItemSize bytes from pMemory (a large block),
    /// in runs of about 2 MB spread over the threads: every page is first touched, and so
    /// cleared by the system, by the thread that writes its items, and no thread writes the
    /// whole block. fConstruct(pFirst, n) makes the n items from pFirst and must not throw.
    static void ConstructLargeBlock(void *pMemory, uint32_t iCount, uint32_t iItemSize,
                                    void (*fConstruct)(void *pFirst, uint32_t iCount));
    /// Returns memory from `AllocateLargeBlock`; null does nothing. The block may be kept for
    /// a later overwriting allocation, within a cap and the memory limit, and advised as free
    /// so that the system can still take its pages when memory runs short.
    static void FreeLargeBlock(void *pMemory);
    /// Returns every kept block to the system.
    static void ReleaseKeptBlocks();

    /// Writes the block report to the log: blocks at least fThreshold × the largest, largest
    /// first, then the total and the free memory.
    static void LogAll(float fThreshold, bool bSortByAddress);

    virtual int64_t ByteSize() const = 0;

protected:
    Block(const char *pName, uint32_t iItemSize);
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;
    ~Block();

    virtual const void *ItemAddress() const = 0;
    /// Takes the block off the list early, before the owner's own members go away.
    void Unlink();

private:
    Block *m_pNext = nullptr;
    Block **m_ppBackLink = nullptr;
    uint32_t m_iItemSize;
    const char *m_pName;
    bool m_bLinked = false;
};

/// Sorts count items of the given size in place by the comparison (negative: first before second).
void QuickSort(void *pItems, uint32_t iCount, uint32_t iItemSize, int (*pCompare)(const void *, const void *));

} // namespace kalvex

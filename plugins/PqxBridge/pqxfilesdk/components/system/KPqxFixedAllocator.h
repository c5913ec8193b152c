#pragma once
/// \file KPqxFixedAllocator.h
/// An allocator of equal-size records: records are made a chunk at a time in SDK memory and a
/// released record goes onto a free list (threaded through the records themselves), so that
/// allocating and releasing cost a few stores. Chunks stay until `Destroy`. With the lock option
/// every call takes a mutex; without it the allocator belongs to one thread at a time.

#include <cstddef>
#include <mutex>

namespace pqxsdk_2012_0 {

class KPqxFixedAllocator
{
public:
    KPqxFixedAllocator() = default;
    KPqxFixedAllocator(const KPqxFixedAllocator &) = delete;
    KPqxFixedAllocator &operator=(const KPqxFixedAllocator &) = delete;
    ~KPqxFixedAllocator() { Destroy(); }

    /// Records of the size (at least a pointer's), aligned to the alignment (0: to a pointer's),
    /// made `pInitialCount` at once (at least 1) and again in chunks of that count whenever the
    /// free list runs dry and growing is on. False, with nothing made, without memory or when
    /// already created.
    bool Create(size_t pRecordSize, int pInitialCount, size_t pAlignment, bool pGrow, bool pLocked);
    bool IsCreated() const { return mRecordSize != 0; }
    /// A record from the free list, or from a new chunk; null when nothing can be had.
    void *Allocate();
    /// Back onto the free list; null does nothing.
    void Release(void *pRecord);
    /// Frees every chunk, so every record; the allocator can be created again.
    void Destroy();

private:
    void *AllocateUnlocked();
    bool AddChunk();

    size_t mRecordSize = 0;
    size_t mAlignment = 0;
    int mChunkCount = 0;
    bool mGrow = false;
    bool mLocked = false;
    void *mFree = nullptr;
    /// Chunks in SDK memory, newest first; each starts with the pointer to the next.
    void *mChunks = nullptr;
    std::mutex mMutex;
};

} // namespace pqxsdk_2012_0

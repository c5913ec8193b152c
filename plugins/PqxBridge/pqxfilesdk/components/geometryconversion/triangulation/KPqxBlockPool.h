#pragma once
/// \file KPqxBlockPool.h
/// Fixed-size slots for the records of one kind, carved from chunks of 1 MiB of SDK memory. A
/// released slot serves the next request; chunks stay until the pool ends, and `Rewind` makes
/// every slot free again without giving chunks back, so a reused mesh allocates them once.

#include <cstddef>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxBlockPool
{
public:
    static constexpr size_t kChunkBytes = 1048576;

    explicit KPqxBlockPool(size_t pSlotBytes);
    ~KPqxBlockPool();
    KPqxBlockPool(const KPqxBlockPool &) = delete;
    KPqxBlockPool &operator=(const KPqxBlockPool &) = delete;

    /// An uninitialised slot; null only when SDK memory has no further chunk. Kept inline: the
    /// triangulator takes dozens of slots per polygon.
    void *Allocate()
    {
        if (mFree) {
            FreeSlot *lSlot = mFree;
            mFree = lSlot->next;
            return lSlot;
        }
        if (mCurrentChunk < mChunks.size() && mUsedInChunk < mSlotsPerChunk)
            return mChunks[mCurrentChunk] + mSlotBytes * mUsedInChunk++;
        return AllocateFromNextChunk();
    }
    void Release(void *pSlot)
    {
        if (!pSlot)
            return;
        auto *lSlot = static_cast<FreeSlot *>(pSlot);
        lSlot->next = mFree;
        mFree = lSlot;
    }
    /// Every slot becomes free; the chunks stay.
    void Rewind();
    int ChunkCount() const { return int(mChunks.size()); }

private:
    /// The first slot of the next chunk, taking a new one from SDK memory when none is left.
    void *AllocateFromNextChunk();

    struct FreeSlot
    {
        FreeSlot *next;
    };

    size_t mSlotBytes;
    size_t mSlotsPerChunk;
    std::vector<unsigned char *> mChunks;
    size_t mCurrentChunk = 0;
    size_t mUsedInChunk = 0;
    FreeSlot *mFree = nullptr;
};

} // namespace pqxsdk_2012_0

/*
 * Deals out equal slots from a list of chunks, moving on when the current chunk is full and asking
 * SDK memory only past the last one.
 */
#include "geometryconversion/triangulation/KPqxBlockPool.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

// Rounds a slot up to a multiple of 8: 20 bytes give 27 / 8 * 8 = 24.
KPqxBlockPool::KPqxBlockPool(size_t pSlotBytes)
    : mSlotBytes((pSlotBytes < sizeof(FreeSlot) ? sizeof(FreeSlot) : pSlotBytes + 7) / 8 * 8),
      mSlotsPerChunk(kChunkBytes / mSlotBytes)
{
}

KPqxBlockPool::~KPqxBlockPool()
{
    for (unsigned char *lChunk : mChunks)
        KPqxMemFree(lChunk);
}

void *KPqxBlockPool::AllocateFromNextChunk()
{
    if (mCurrentChunk < mChunks.size() && mUsedInChunk == mSlotsPerChunk) {
        ++mCurrentChunk;
        mUsedInChunk = 0;
    }
    if (mCurrentChunk == mChunks.size()) {
        auto *lChunk = static_cast<unsigned char *>(KPqxMemAlloc(kChunkBytes));
        if (!lChunk)
            return nullptr;
        mChunks.push_back(lChunk);
        mUsedInChunk = 0;
    }
    return mChunks[mCurrentChunk] + mSlotBytes * mUsedInChunk++;
}

void KPqxBlockPool::Rewind()
{
    // The free list goes too, or its slots would be handed out twice: from the list and again from
    // the chunks.
    mFree = nullptr;
    mCurrentChunk = 0;
    mUsedInChunk = 0;
}

} // namespace pqxsdk_2012_0

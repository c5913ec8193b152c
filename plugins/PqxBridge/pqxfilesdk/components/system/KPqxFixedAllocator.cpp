#include "system/KPqxFixedAllocator.h"

#include "core/memory/KPqxMemory.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

bool KPqxFixedAllocator::Create(size_t pRecordSize, int pInitialCount, size_t pAlignment, bool pGrow, bool pLocked)
{
    if (IsCreated() || pRecordSize == 0)
        return false;
    size_t lAlignment = pAlignment == 0 ? sizeof(void *) : pAlignment;
    if ((lAlignment & (lAlignment - 1)) != 0)
        return false;
    if (lAlignment < sizeof(void *))
        lAlignment = sizeof(void *);
    const size_t lSize = pRecordSize < sizeof(void *) ? sizeof(void *) : pRecordSize;
    mRecordSize = (lSize + lAlignment - 1) / lAlignment * lAlignment;
    mAlignment = lAlignment;
    mChunkCount = pInitialCount < 1 ? 1 : pInitialCount;
    mGrow = pGrow;
    mLocked = pLocked;
    if (!AddChunk()) {
        mRecordSize = 0;
        return false;
    }
    return true;
}

bool KPqxFixedAllocator::AddChunk()
{
    // The link to the next chunk, then room to align the first record.
    const size_t lHeader = sizeof(void *) + mAlignment;
    char *lChunk = static_cast<char *>(KPqxMemAlloc(lHeader + mRecordSize * size_t(mChunkCount)));
    if (!lChunk)
        return false;
    *reinterpret_cast<void **>(lChunk) = mChunks;
    mChunks = lChunk;
    uintptr_t lFirst = reinterpret_cast<uintptr_t>(lChunk) + sizeof(void *);
    lFirst = (lFirst + mAlignment - 1) / mAlignment * mAlignment;
    char *lRecords = reinterpret_cast<char *>(lFirst);
    // Threaded so that the lowest record comes out first.
    for (int i = mChunkCount - 1; i >= 0; --i) {
        void *lRecord = lRecords + size_t(i) * mRecordSize;
        *static_cast<void **>(lRecord) = mFree;
        mFree = lRecord;
    }
    return true;
}

void *KPqxFixedAllocator::AllocateUnlocked()
{
    if (!IsCreated())
        return nullptr;
    if (!mFree && (!mGrow || !AddChunk()))
        return nullptr;
    void *lRecord = mFree;
    mFree = *static_cast<void **>(lRecord);
    return lRecord;
}

void *KPqxFixedAllocator::Allocate()
{
    if (!mLocked)
        return AllocateUnlocked();
    std::lock_guard<std::mutex> lGuard(mMutex);
    return AllocateUnlocked();
}

void KPqxFixedAllocator::Release(void *pRecord)
{
    if (!pRecord)
        return;
    std::unique_lock<std::mutex> lGuard(mMutex, std::defer_lock);
    if (mLocked)
        lGuard.lock();
    *static_cast<void **>(pRecord) = mFree;
    mFree = pRecord;
}

void KPqxFixedAllocator::Destroy()
{
    while (mChunks) {
        void *lNext = *static_cast<void **>(mChunks);
        KPqxMemFree(mChunks);
        mChunks = lNext;
    }
    mFree = nullptr;
    mRecordSize = 0;
}

} // namespace pqxsdk_2012_0

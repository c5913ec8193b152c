// The record pool's chunks: a header, then the records, each behind the address of its chunk;
// free records are linked through their first bytes.
#include "core/memory/KPqxRecordPool.h"

#include "core/memory/KPqxMemory.h"

#include <cstring>
#include <thread>

// Under the address sanitizer a free record is marked unreadable (but for the link in its first
// bytes), so that a use after its end is caught as with any freed block.
#if defined(__SANITIZE_ADDRESS__)
#define KPQX_RECORD_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KPQX_RECORD_POOL_ASAN 1
#endif
#endif
#ifdef KPQX_RECORD_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define KPQX_POISON(pAddress, pSize) ASAN_POISON_MEMORY_REGION(pAddress, pSize)
#define KPQX_UNPOISON(pAddress, pSize) ASAN_UNPOISON_MEMORY_REGION(pAddress, pSize)
#else
#define KPQX_POISON(pAddress, pSize) ((void)(pAddress), (void)(pSize))
#define KPQX_UNPOISON(pAddress, pSize) ((void)(pAddress), (void)(pSize))
#endif

namespace pqxsdk_2012_0 {

struct KPqxRecordPool::Chunk
{
    Chunk *mPrev;
    Chunk *mNext;
    void *mFree;
    int mLive;
    /// Records never handed out lie from this index on.
    int mFresh;
};

size_t KPqxRecordPool::GetChunkBytes() const
{
    return sizeof(Chunk) + size_t(kRecordsPerChunk) * mStride;
}

void KPqxRecordPool::Lock()
{
    while (mLock.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
}

void KPqxRecordPool::Unlock()
{
    mLock.clear(std::memory_order_release);
}

void KPqxRecordPool::Unlink(Chunk *pChunk)
{
    if (pChunk->mPrev)
        pChunk->mPrev->mNext = pChunk->mNext;
    else
        mPartial = pChunk->mNext;
    if (pChunk->mNext)
        pChunk->mNext->mPrev = pChunk->mPrev;
    pChunk->mPrev = pChunk->mNext = nullptr;
}

void *KPqxRecordPool::Allocate()
{
    Lock();
    Chunk *lChunk = mPartial;
    if (!lChunk) {
        lChunk = static_cast<Chunk *>(KPqxMemAlloc(GetChunkBytes()));
        if (!lChunk) {
            Unlock();
            return nullptr;
        }
        *lChunk = Chunk{nullptr, nullptr, nullptr, 0, 0};
        mPartial = lChunk;
    }
    void *lRecord = lChunk->mFree;
    if (lRecord) {
        std::memcpy(&lChunk->mFree, lRecord, sizeof(void *));
    } else {
        char *lSlot = reinterpret_cast<char *>(lChunk + 1) + size_t(lChunk->mFresh++) * mStride;
        std::memcpy(lSlot, &lChunk, sizeof(Chunk *));
        lRecord = lSlot + sizeof(Chunk *);
    }
    KPQX_UNPOISON(lRecord, mStride - sizeof(Chunk *));
    // A full chunk leaves the list until a record comes back to it.
    if (++lChunk->mLive == kRecordsPerChunk)
        Unlink(lChunk);
    Unlock();
    return lRecord;
}

void KPqxRecordPool::Free(void *pRecord)
{
    if (!pRecord)
        return;
    Chunk *lChunk;
    std::memcpy(&lChunk, static_cast<char *>(pRecord) - sizeof(Chunk *), sizeof(Chunk *));
    Lock();
    const bool lWasFull = lChunk->mLive == kRecordsPerChunk;
    std::memcpy(pRecord, &lChunk->mFree, sizeof(void *));
    KPQX_POISON(static_cast<char *>(pRecord) + sizeof(void *), mStride - sizeof(Chunk *) - sizeof(void *));
    lChunk->mFree = pRecord;
    if (--lChunk->mLive == 0) {
        if (!lWasFull)
            Unlink(lChunk);
        Unlock();
        KPqxMemFree(lChunk);
        return;
    }
    if (lWasFull) {
        lChunk->mNext = mPartial;
        if (mPartial)
            mPartial->mPrev = lChunk;
        mPartial = lChunk;
    }
    Unlock();
}

} // namespace pqxsdk_2012_0

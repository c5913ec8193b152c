// The record pool's chunks: a header, then the records, each behind the address of its chunk;
// free records are linked through their first bytes.
#include "core/memory/KPqxRecordPool.h"

#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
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
    KPqxRecordPool *mPool;
    /// The next chunk held empty (see `HoldEmptyChunks`).
    Chunk *mHeldNext;
    int mLive;
    /// Records never handed out lie from this index on.
    int mFresh;
    /// The chunk is on the held list, which alone gives it back then.
    bool mHeld;
};

namespace {

// The held chunks and the count of open holds change under this lock; a pool's lock is taken
// inside it, never the other way round. A free reads the count without it: a count read just
// before it changes only keeps one chunk a little longer, or gives it back a little sooner.
constinit std::mutex s_cHoldLock;
std::atomic<int> s_iHolds{0};
KPqxRecordPool::Chunk *s_pHeld = nullptr;

} // namespace

size_t KPqxRecordPool::GetChunkBytes() const
{
    return sizeof(Chunk) + size_t(mPerChunk) * mStride;
}

// Taken and dropped twice per record made and ended: inline, with the wait out of the way.
[[gnu::always_inline]] inline void KPqxRecordPool::Lock()
{
    while (mLock.test_and_set(std::memory_order_acquire)) [[unlikely]]
        std::this_thread::yield();
}

[[gnu::always_inline]] inline void KPqxRecordPool::Unlock()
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
        *lChunk = Chunk{nullptr, nullptr, nullptr, this, nullptr, 0, 0, false};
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
    if (++lChunk->mLive == mPerChunk)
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
    std::memcpy(pRecord, &lChunk->mFree, sizeof(void *));
    KPQX_POISON(static_cast<char *>(pRecord) + sizeof(void *), mStride - sizeof(Chunk *) - sizeof(void *));
    lChunk->mFree = pRecord;
    if (lChunk->mLive-- == mPerChunk) {
        lChunk->mNext = mPartial;
        if (mPartial)
            mPartial->mPrev = lChunk;
        mPartial = lChunk;
    }
    bool lHold = false;
    if (lChunk->mLive == 0 && !lChunk->mHeld) {
        if (s_iHolds.load(std::memory_order_relaxed) == 0) {
            Unlink(lChunk);
            Unlock();
            KPqxMemFree(lChunk);
            return;
        }
        // The chunk stays in the list of chunks with room until the last hold ends.
        lChunk->mHeld = lHold = true;
    }
    Unlock();
    if (lHold) {
        const std::lock_guard lLock(s_cHoldLock);
        lChunk->mHeldNext = s_pHeld;
        s_pHeld = lChunk;
        // The last hold may have ended since the count was read.
        if (s_iHolds.load(std::memory_order_relaxed) == 0)
            FreeHeldChunks();
    }
}

void KPqxRecordPool::HoldEmptyChunks()
{
    const std::lock_guard lLock(s_cHoldLock);
    s_iHolds.fetch_add(1, std::memory_order_relaxed);
}

void KPqxRecordPool::ReleaseEmptyChunks()
{
    const std::lock_guard lLock(s_cHoldLock);
    const int lHolds = s_iHolds.load(std::memory_order_relaxed);
    if (lHolds <= 0)
        return;
    s_iHolds.store(lHolds - 1, std::memory_order_relaxed);
    if (lHolds == 1)
        FreeHeldChunks();
}

void KPqxRecordPool::FreeHeldChunks()
{
    // The chunks given records again since they were held go back to the usual rule.
    Chunk *lEmpty = nullptr;
    int lCount = 0;
    for (Chunk *lChunk = s_pHeld, *lNext; lChunk; lChunk = lNext) {
        lNext = lChunk->mHeldNext;
        KPqxRecordPool *lPool = lChunk->mPool;
        lPool->Lock();
        lChunk->mHeld = false;
        const bool lIsEmpty = lChunk->mLive == 0;
        if (lIsEmpty)
            lPool->Unlink(lChunk);
        lPool->Unlock();
        if (lIsEmpty) {
            lChunk->mHeldNext = lEmpty;
            lEmpty = lChunk;
            ++lCount;
        }
    }
    s_pHeld = nullptr;
    // In rising address order, each block given back merges with the one before it.
    Chunk *lSmall[256];
    Chunk **lSorted = lCount <= 256 ? lSmall : static_cast<Chunk **>(KPqxMemAlloc(sizeof(Chunk *) * size_t(lCount)));
    if (lSorted) {
        int i = 0;
        for (Chunk *lChunk = lEmpty; lChunk; lChunk = lChunk->mHeldNext)
            lSorted[i++] = lChunk;
        std::sort(lSorted, lSorted + lCount, std::less<Chunk *>());
        for (i = 0; i < lCount; ++i)
            KPqxMemFree(lSorted[i]);
        if (lSorted != lSmall)
            KPqxMemFree(lSorted);
        return;
    }
    for (Chunk *lChunk = lEmpty, *lNext; lChunk; lChunk = lNext) {
        lNext = lChunk->mHeldNext;
        KPqxMemFree(lChunk);
    }
}

} // namespace pqxsdk_2012_0

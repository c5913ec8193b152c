// The record pool's chunks: a header, then the records, each behind the address of its chunk;
// free records are linked through their first bytes.
#include "core/memory/KPqxRecordPool.h"

#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <cstdint>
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

// The records a thread frees while it defers (see `DeferFrees`), chained per chunk through
// their first bytes, newest first: a chunk's header is met once per chunk when they go back,
// instead of once per record in the order the records were freed.
struct DeferredChain
{
    KPqxRecordPool::Chunk *mChunk;
    void *mHead;
    void *mTail;
    int mCount;
};
struct DeferredFrees
{
    int mDepth;
    int mUsed;
    /// Open addressing by chunk address, mSlots entries (a power of two); null while none is
    /// kept.
    int mSlots;
    DeferredChain *mChains;
};
constexpr int kFirstDeferredSlots = 1024;
/// The table grows up to this (4 MiB), then gives its records back whenever it is half full.
constexpr int kMostDeferredSlots = 1 << 17;
constinit thread_local DeferredFrees t_cDeferred{0, 0, 0, nullptr};

size_t SlotOf(const KPqxRecordPool::Chunk *pChunk, int pSlots)
{
    const uintptr_t lKey = reinterpret_cast<uintptr_t>(pChunk) >> 6;
    return size_t((lKey * 0x9E3779B97F4A7C15ull) >> 32) & size_t(pSlots - 1);
}

/// Gives back what a thread that ends inside a span still keeps aside (a batch begun on it and
/// ended on another thread).
struct DeferredAtThreadEnd
{
    ~DeferredAtThreadEnd()
    {
        KPqxRecordPool::FreeDeferred();
        KPqxMemFree(t_cDeferred.mChains);
        t_cDeferred = DeferredFrees{0, 0, 0, nullptr};
    }
};

/// The table at twice its size (or its first size); false without memory.
bool GrowDeferred(DeferredFrees &pDeferred)
{
    if (!pDeferred.mChains) {
        static thread_local DeferredAtThreadEnd t_cAtEnd;
        (void)t_cAtEnd;
    }
    const int lSlots = pDeferred.mChains ? 2 * pDeferred.mSlots : kFirstDeferredSlots;
    auto *lChains = static_cast<DeferredChain *>(KPqxMemCalloc(size_t(lSlots), sizeof(DeferredChain)));
    if (!lChains)
        return false;
    for (int i = 0; pDeferred.mChains && i < pDeferred.mSlots; ++i)
        if (pDeferred.mChains[i].mChunk) {
            size_t j = SlotOf(pDeferred.mChains[i].mChunk, lSlots);
            while (lChains[j].mChunk)
                j = (j + 1) & size_t(lSlots - 1);
            lChains[j] = pDeferred.mChains[i];
        }
    KPqxMemFree(pDeferred.mChains);
    pDeferred.mChains = lChains;
    pDeferred.mSlots = lSlots;
    return true;
}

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
    // Records freed before serve again, as without deferral.
    if (t_cDeferred.mUsed > 0) [[unlikely]]
        FreeDeferred();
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
    KPQX_POISON(static_cast<char *>(pRecord) + sizeof(void *), mStride - sizeof(Chunk *) - sizeof(void *));
    if (t_cDeferred.mDepth > 0 && Defer(lChunk, pRecord))
        return;
    GiveBack(lChunk, pRecord, pRecord, 1);
}

void KPqxRecordPool::RunOfFrees::Free(void *pRecord)
{
    if (!pRecord)
        return;
    Chunk *lChunk;
    std::memcpy(&lChunk, static_cast<char *>(pRecord) - sizeof(Chunk *), sizeof(Chunk *));
    KPQX_POISON(static_cast<char *>(pRecord) + sizeof(void *), mPool.mStride - sizeof(Chunk *) - sizeof(void *));
    if (lChunk != mChunk) {
        GiveBackRun();
        mChunk = lChunk;
        mTail = pRecord;
    }
    // Linked from the head, the newest, to the tail, the first.
    std::memcpy(pRecord, &mHead, sizeof(void *));
    mHead = pRecord;
    ++mCount;
}

void KPqxRecordPool::RunOfFrees::GiveBackRun()
{
    if (mCount > 0)
        mPool.GiveBack(mChunk, mHead, mTail, mCount);
    mChunk = nullptr;
    mHead = mTail = nullptr;
    mCount = 0;
}

bool KPqxRecordPool::Defer(Chunk *pChunk, void *pRecord)
{
    DeferredFrees &lDeferred = t_cDeferred;
    // A table filled to half grows, or at its largest goes back first: probes stay short.
    if (!lDeferred.mChains || lDeferred.mUsed >= lDeferred.mSlots / 2) {
        if (lDeferred.mChains && lDeferred.mSlots >= kMostDeferredSlots)
            FreeDeferred();
        else if (!GrowDeferred(lDeferred) && !lDeferred.mChains)
            return false;
        else if (lDeferred.mUsed >= lDeferred.mSlots / 2)
            FreeDeferred();
    }
    size_t i = SlotOf(pChunk, lDeferred.mSlots);
    while (lDeferred.mChains[i].mChunk && lDeferred.mChains[i].mChunk != pChunk)
        i = (i + 1) & size_t(lDeferred.mSlots - 1);
    DeferredChain &lChain = lDeferred.mChains[i];
    if (!lChain.mChunk) {
        lChain = DeferredChain{pChunk, nullptr, pRecord, 0};
        ++lDeferred.mUsed;
    }
    std::memcpy(pRecord, &lChain.mHead, sizeof(void *));
    lChain.mHead = pRecord;
    ++lChain.mCount;
    return true;
}

void KPqxRecordPool::DeferFrees()
{
    ++t_cDeferred.mDepth;
}

void KPqxRecordPool::EndDeferFrees()
{
    DeferredFrees &lDeferred = t_cDeferred;
    if (lDeferred.mDepth > 0 && --lDeferred.mDepth == 0) {
        FreeDeferred();
        KPqxMemFree(lDeferred.mChains);
        lDeferred.mChains = nullptr;
        lDeferred.mSlots = 0;
    }
}

void KPqxRecordPool::FreeDeferred()
{
    DeferredFrees &lDeferred = t_cDeferred;
    if (lDeferred.mUsed == 0)
        return;
    DeferredChain *const lChains = lDeferred.mChains;
    // The chains move to the table's front, then go back in the chunks' address order.
    int lCount = 0;
    const int lSlots = lDeferred.mSlots;
    for (int i = 0; i < lSlots; ++i)
        if (lChains[i].mChunk)
            lChains[lCount++] = lChains[i];
    std::memset(static_cast<void *>(lChains + lCount), 0, sizeof(DeferredChain) * size_t(lSlots - lCount));
    std::sort(lChains, lChains + lCount, [](const DeferredChain &a, const DeferredChain &b) {
        return std::less<Chunk *>()(a.mChunk, b.mChunk);
    });
    lDeferred.mUsed = 0;
    // Giving back frees no record again: nothing is deferred meanwhile.
    const int lDepth = lDeferred.mDepth;
    lDeferred.mDepth = 0;
    for (int i = 0; i < lCount; ++i) {
        const DeferredChain lChain = lChains[i];
        lChains[i] = DeferredChain{};
        lChain.mChunk->mPool->GiveBack(lChain.mChunk, lChain.mHead, lChain.mTail, lChain.mCount);
    }
    lDeferred.mDepth = lDepth;
}

void KPqxRecordPool::GiveBack(Chunk *pChunk, void *pHead, void *pTail, int pCount)
{
    Lock();
    std::memcpy(pTail, &pChunk->mFree, sizeof(void *));
    pChunk->mFree = pHead;
    const bool lWasFull = pChunk->mLive == mPerChunk;
    pChunk->mLive -= pCount;
    if (lWasFull) {
        pChunk->mNext = mPartial;
        if (mPartial)
            mPartial->mPrev = pChunk;
        mPartial = pChunk;
    }
    bool lHold = false;
    if (pChunk->mLive == 0 && !pChunk->mHeld) {
        if (s_iHolds.load(std::memory_order_relaxed) == 0) {
            Unlink(pChunk);
            Unlock();
            KPqxMemFree(pChunk);
            return;
        }
        // The chunk stays in the list of chunks with room until the last hold ends.
        pChunk->mHeld = lHold = true;
    }
    Unlock();
    if (lHold) {
        const std::lock_guard lLock(s_cHoldLock);
        pChunk->mHeldNext = s_pHeld;
        s_pHeld = pChunk;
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

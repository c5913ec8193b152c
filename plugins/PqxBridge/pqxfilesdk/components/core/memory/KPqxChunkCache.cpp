// Mapped chunks and the bounded cache of idle ones.
#include "core/memory/KPqxChunkCache.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <sys/mman.h>
#include <unistd.h>

namespace pqxsdk_2012_0 {

namespace {

constexpr size_t kPqxChunkLargePage = size_t(2) << 20;
constexpr size_t kPqxChunkDefaultCap = size_t(1) << 30;

int64_t PqxChunkNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

size_t PqxChunkPageSize()
{
    const long lPage = sysconf(_SC_PAGESIZE);
    return lPage > 0 ? size_t(lPage) : 4096;
}

void PqxChunkUnmap(void *pChunk, size_t pBytes)
{
    if (pChunk)
        munmap(pChunk, pBytes);
}

/// A mapping of the size (a multiple of the unit) starting on a multiple of the unit.
void *PqxChunkMap(size_t pBytes, size_t pUnit, size_t pPage)
{
    const size_t lExtra = pUnit > pPage ? pUnit - pPage : 0;
    void *lMap = mmap(nullptr, pBytes + lExtra, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (lMap == MAP_FAILED)
        return nullptr;
    const uintptr_t lAt = reinterpret_cast<uintptr_t>(lMap);
    const size_t lLead = size_t(((lAt + pUnit - 1) & ~(uintptr_t(pUnit) - 1)) - lAt);
    auto *lStart = static_cast<unsigned char *>(lMap) + lLead;
    if (lLead)
        munmap(lMap, lLead);
    if (lExtra > lLead)
        munmap(lStart + pBytes, lExtra - lLead);
    return lStart;
}

/// Asks the system for the pages of a part of a fresh mapping by writing to it; the bytes are
/// undefined anyway. Without the request (older systems) one byte per page is written.
void PqxChunkPopulatePart(unsigned char *pPart, size_t pBytes, size_t pPage)
{
#ifdef MADV_POPULATE_WRITE
    if (madvise(pPart, pBytes, MADV_POPULATE_WRITE) == 0)
        return;
#endif
    for (size_t i = 0; i < pBytes; i += pPage)
        static_cast<volatile unsigned char *>(pPart)[i] = 0;
}

/// Maps in the pages of a fresh large chunk from a few threads at once. A first touch of a page
/// costs the system far more than filling it, and that cost is spent waiting on the system's
/// own work, which goes on in parallel: a few threads fault a chunk in several times faster
/// than the one that would fill it page by page. Parts the helpers cannot be started for are
/// done by the calling thread.
void PqxChunkPopulate(void *pChunk, size_t pBytes, size_t pUnit, size_t pPage)
{
    const unsigned lCores = std::max(1u, std::thread::hardware_concurrency());
    const size_t lParts = std::min<size_t>({KPqxChunkCache::kPopulateThreads, lCores, pBytes / pUnit});
    if (lParts == 0)
        return;
    const size_t lPart = (pBytes / lParts + pUnit - 1) & ~(pUnit - 1);
    auto *lChunk = static_cast<unsigned char *>(pChunk);
    std::thread lHelpers[KPqxChunkCache::kPopulateThreads];
    size_t lAt = lPart;
    for (size_t i = 1; i < lParts && lAt < pBytes; ++i, lAt += lPart) {
        try {
            lHelpers[i] = std::thread(PqxChunkPopulatePart, lChunk + lAt, std::min(lPart, pBytes - lAt), pPage);
        } catch (...) {
            PqxChunkPopulatePart(lChunk + lAt, std::min(lPart, pBytes - lAt), pPage);
        }
    }
    PqxChunkPopulatePart(lChunk, std::min(lPart, pBytes), pPage);
    for (std::thread &lHelper : lHelpers)
        if (lHelper.joinable())
            lHelper.join();
}

// Never destroyed, so that blocks ending after the program's end has closed it can still give
// their chunks back (they are then unmapped); the closer below empties it at that end.
union PqxProcessChunkCache
{
    constexpr PqxProcessChunkCache()
        : mCache()
    {
    }
    ~PqxProcessChunkCache() {}
    KPqxChunkCache mCache;
};
constinit PqxProcessChunkCache s_uPqxProcessChunkCache;

struct PqxProcessChunkCacheCloser
{
    ~PqxProcessChunkCacheCloser() { s_uPqxProcessChunkCache.mCache.Close(); }
} s_cPqxProcessChunkCacheCloser;

} // namespace

KPqxChunkCache::~KPqxChunkCache()
{
    Close();
}

KPqxChunkCache &KPqxChunkCache::Process()
{
    return s_uPqxProcessChunkCache.mCache;
}

size_t KPqxChunkCache::CapLocked() const
{
    if (mCap == 0) {
        const long lPages = sysconf(_SC_PHYS_PAGES);
        const size_t lPhysical = lPages > 0 ? size_t(lPages) * PqxChunkPageSize() : 0;
        mCap = lPhysical ? std::min(kPqxChunkDefaultCap, lPhysical / 8) : kPqxChunkDefaultCap;
    }
    return mCap;
}

int KPqxChunkCache::TakeExpired(int64_t pNow, size_t pIncoming, Idle *outDrop)
{
    const size_t lCap = CapLocked();
    int lDrop = 0;
    // The list runs from the chunk idle longest to the newest.
    while (lDrop < mIdleCount) {
        const Idle &lOldest = mIdle[lDrop];
        const bool lExpired = pNow - lOldest.mSince > kMaxIdleSeconds * 1000;
        const bool lFull = pIncoming && (mIdleBytes + pIncoming > lCap || mIdleCount - lDrop >= kMaxIdleChunks);
        if (!lExpired && !lFull)
            break;
        outDrop[lDrop] = lOldest;
        mIdleBytes -= lOldest.mBytes;
        ++lDrop;
    }
    if (lDrop) {
        std::memmove(mIdle, mIdle + lDrop, sizeof(Idle) * size_t(mIdleCount - lDrop));
        mIdleCount -= lDrop;
    }
    return lDrop;
}

void *KPqxChunkCache::Take(size_t pSize, size_t &outBytes)
{
    outBytes = 0;
    if (pSize == 0 || pSize > SIZE_MAX / 4)
        return nullptr;
    const size_t lPage = PqxChunkPageSize();
    const size_t lUnit = pSize >= kLargePageChunk ? std::max(kPqxChunkLargePage, lPage) : lPage;
    const size_t lBytes = (pSize + lUnit - 1) & ~(lUnit - 1);
    Idle lDrop[kMaxIdleChunks];
    int lDropCount = 0;
    void *lChunk = nullptr;
    {
        std::lock_guard<std::mutex> lGuard(mLock);
        lDropCount = TakeExpired(PqxChunkNow(), 0, lDrop);
        int lBest = -1;
        for (int i = 0; i < mIdleCount; ++i)
            if (mIdle[i].mBytes >= lBytes && mIdle[i].mBytes / 2 <= lBytes &&
                (lBest < 0 || mIdle[i].mBytes < mIdle[lBest].mBytes))
                lBest = i;
        if (lBest >= 0) {
            lChunk = mIdle[lBest].mChunk;
            outBytes = mIdle[lBest].mBytes;
            mIdleBytes -= outBytes;
            std::memmove(mIdle + lBest, mIdle + lBest + 1, sizeof(Idle) * size_t(mIdleCount - lBest - 1));
            --mIdleCount;
        }
    }
    for (int i = 0; i < lDropCount; ++i)
        PqxChunkUnmap(lDrop[i].mChunk, lDrop[i].mBytes);
    if (lChunk)
        return lChunk;
    lChunk = PqxChunkMap(lBytes, lUnit, lPage);
    if (!lChunk) {
        // Idle chunks may be what the system is short of.
        Empty();
        lChunk = PqxChunkMap(lBytes, lUnit, lPage);
        if (!lChunk)
            return nullptr;
    }
    if (lUnit > lPage)
        madvise(lChunk, lBytes, MADV_HUGEPAGE);
    if (lBytes >= kPopulateChunk)
        PqxChunkPopulate(lChunk, lBytes, lUnit, lPage);
    outBytes = lBytes;
    return lChunk;
}

void KPqxChunkCache::GiveBack(void *pChunk, size_t pBytes)
{
    if (!pChunk)
        return;
    Idle lDrop[kMaxIdleChunks];
    int lDropCount = 0;
    bool lKept = false;
    {
        std::lock_guard<std::mutex> lGuard(mLock);
        if (!mClosed && pBytes <= CapLocked()) {
            const int64_t lNow = PqxChunkNow();
            lDropCount = TakeExpired(lNow, pBytes, lDrop);
            mIdle[mIdleCount++] = {pChunk, pBytes, lNow};
            mIdleBytes += pBytes;
            lKept = true;
            // Marked under the lock, so that no thread takes the chunk and writes to it before
            // the mark (the mark would let the system drop what it wrote).
            madvise(pChunk, pBytes, MADV_FREE);
        }
    }
    for (int i = 0; i < lDropCount; ++i)
        PqxChunkUnmap(lDrop[i].mChunk, lDrop[i].mBytes);
    if (!lKept)
        PqxChunkUnmap(pChunk, pBytes);
}

void KPqxChunkCache::Empty()
{
    Idle lDrop[kMaxIdleChunks];
    int lDropCount = 0;
    {
        std::lock_guard<std::mutex> lGuard(mLock);
        std::memcpy(lDrop, mIdle, sizeof(Idle) * size_t(mIdleCount));
        lDropCount = mIdleCount;
        mIdleCount = 0;
        mIdleBytes = 0;
    }
    for (int i = 0; i < lDropCount; ++i)
        PqxChunkUnmap(lDrop[i].mChunk, lDrop[i].mBytes);
}

void KPqxChunkCache::Close()
{
    {
        std::lock_guard<std::mutex> lGuard(mLock);
        mClosed = true;
    }
    Empty();
}

size_t KPqxChunkCache::GetIdleBytes() const
{
    std::lock_guard<std::mutex> lGuard(mLock);
    return mIdleBytes;
}

int KPqxChunkCache::GetIdleCount() const
{
    std::lock_guard<std::mutex> lGuard(mLock);
    return mIdleCount;
}

size_t KPqxChunkCache::GetCap() const
{
    std::lock_guard<std::mutex> lGuard(mLock);
    return CapLocked();
}

} // namespace pqxsdk_2012_0

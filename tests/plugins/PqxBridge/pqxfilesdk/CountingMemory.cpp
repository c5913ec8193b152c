/*
 * Replaces the SDK's memory handlers with ones that do their bookkeeping in a single shared record
 * and then call the C library. The counting handlers take the same lock before they touch that
 * record, while Counts() itself hands it out without locking. The fixture clears the record before
 * it installs them, and its destructor installs plain forwarding handlers.
 */
#include "CountingMemory.h"

#include <malloc.h>

#include <cstdlib>
#include <mutex>

namespace pqxsdk_2012_0::test {

namespace {

// Handlers may be called from several threads at once.
std::mutex s_cCountsLock;

void *Alloc(size_t pSize)
{
    std::lock_guard<std::mutex> lGuard(s_cCountsLock);
    MemoryCounts &c = Counts();
    ++c.mAllocs;
    c.mSizes.push_back(pSize);
    // A refused request is still counted and its size noted, but mLive stays as it was. With
    // mFailSize at 24, a request for 24 bytes gets null and one for 32 goes through.
    if (c.mFail || (c.mFailSize != 0 && pSize == c.mFailSize))
        return nullptr;
    ++c.mLive;
    return std::malloc(pSize);
}

void *Calloc(size_t pCount, size_t pSize)
{
    std::lock_guard<std::mutex> lGuard(s_cCountsLock);
    MemoryCounts &c = Counts();
    ++c.mCallocs;
    c.mSizes.push_back(pCount * pSize);
    // Only mFail matters here; mFailSize has no effect on zeroed blocks.
    if (c.mFail)
        return nullptr;
    ++c.mLive;
    return std::calloc(pCount, pSize);
}

void *Realloc(void *pData, size_t pSize)
{
    std::lock_guard<std::mutex> lGuard(s_cCountsLock);
    MemoryCounts &c = Counts();
    ++c.mReallocs;
    c.mSizes.push_back(pSize);
    if (c.mFail)
        return nullptr;
    // Reallocating null hands out a new block. Resizing an existing one leaves the number of live
    // blocks unchanged.
    if (!pData)
        ++c.mLive;
    return std::realloc(pData, pSize);
}

void Free(void *pData)
{
    std::lock_guard<std::mutex> lGuard(s_cCountsLock);
    MemoryCounts &c = Counts();
    ++c.mFrees;
    // Freeing null counts in both mFrees and mNullFrees but must not lower mLive, since no block
    // comes back.
    if (!pData)
        ++c.mNullFrees;
    else
        --c.mLive;
    std::free(pData);
}

size_t MSize(void *pData)
{
    std::lock_guard<std::mutex> lGuard(s_cCountsLock);
    ++Counts().mMSizes;
    return malloc_usable_size(pData);
}

void *PlainAlloc(size_t pSize) { return std::malloc(pSize); }
void *PlainCalloc(size_t pCount, size_t pSize) { return std::calloc(pCount, pSize); }
void *PlainRealloc(void *pData, size_t pSize) { return std::realloc(pData, pSize); }
void PlainFree(void *pData) { std::free(pData); }
size_t PlainMSize(void *pData) { return malloc_usable_size(pData); }

void EmptyDebugSlots()
{
    KPqxSetAllocDebugHandler(nullptr);
    KPqxSetCallocDebugHandler(nullptr);
    KPqxSetReallocDebugHandler(nullptr);
    KPqxSetFreeDebugHandler(nullptr);
    KPqxSetMSizeDebugHandler(nullptr);
}

} // namespace

MemoryCounts &Counts()
{
    static MemoryCounts s_cCounts;
    return s_cCounts;
}

KPqxMemoryHandlers CountingHandlers()
{
    return {nullptr, &Alloc, &Calloc, &Realloc, &Free, &MSize, nullptr, nullptr, nullptr, nullptr, nullptr};
}

CountingMemory::CountingMemory()
{
    // Clearing also resets the failure switches a previous test may have set. A block allocated
    // before this point and freed later lowers mLive below its true count.
    Counts() = MemoryCounts();
    const KPqxMemoryHandlers lHandlers = CountingHandlers();
    KPqxSetMemoryHandlers(&lHandlers);
    EmptyDebugSlots();
}

CountingMemory::~CountingMemory()
{
    const KPqxMemoryHandlers lPlain = {nullptr, &PlainAlloc, &PlainCalloc, &PlainRealloc, &PlainFree, &PlainMSize,
                                       nullptr, nullptr, nullptr, nullptr, nullptr};
    KPqxSetMemoryHandlers(&lPlain);
    EmptyDebugSlots();
}

} // namespace pqxsdk_2012_0::test

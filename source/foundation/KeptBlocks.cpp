#include "foundation/KeptBlocks.h"

#include "foundation/MemoryAccount.h"

#include <algorithm>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace kalvex::detail {
namespace {

struct KeptBlock
{
    void *m_pMemory;
    size_t m_iBytes;
};

// A fixed table, constant-initialised: arrays freed by other statics at exit still find it,
// and keeping a block never allocates. Oldest first.
constexpr size_t s_iMaxKeptBlocks = 64;
constinit std::mutex s_cMutex;
constinit KeptBlock s_aBlocks[s_iMaxKeptBlocks] = {};
constinit size_t s_iBlockCount = 0;
constinit uint64_t s_iKeptBytes = 0;

uint64_t Cap()
{
    static const uint64_t s_iCap = [] {
        const long iPages = sysconf(_SC_PHYS_PAGES), iPageSize = sysconf(_SC_PAGESIZE);
        const uint64_t iPhysical = iPages > 0 && iPageSize > 0 ? uint64_t(iPages) * uint64_t(iPageSize) : 0;
        return std::min(KeptBlocks::s_iMaxKeptBytes, iPhysical / 8);
    }();
    return s_iCap;
}

// Room the memory limit leaves for kept blocks beside the registered ones.
uint64_t RoomUnderLimit()
{
    const uint64_t iLimit = MemoryLimit(), iTotal = RegisteredMemoryTotal();
    return iLimit > iTotal ? iLimit - iTotal : 0;
}

// Takes the entry off the table, keeping the order of the rest.
void Remove(size_t iIndex)
{
    s_iKeptBytes -= s_aBlocks[iIndex].m_iBytes;
    std::copy(s_aBlocks + iIndex + 1, s_aBlocks + s_iBlockCount, s_aBlocks + iIndex);
    --s_iBlockCount;
}

// Releases the oldest blocks until at most iBytes stay kept. Called under the lock: the
// release only returns memory to the system.
void ReleaseOldest(uint64_t iBytes, BlockRelease fRelease)
{
    while (s_iBlockCount && s_iKeptBytes > iBytes)
    {
        const KeptBlock cOldest = s_aBlocks[0];
        Remove(0);
        fRelease(cOldest.m_pMemory, cOldest.m_iBytes);
    }
}

} // namespace

void *KeptBlocks::Take(size_t iBytes)
{
    std::lock_guard cLock(s_cMutex);
    const size_t iMost = iBytes + iBytes / 4;
    size_t iBest = s_iBlockCount;
    for (size_t i = 0; i < s_iBlockCount; ++i)
    {
        const size_t iSize = s_aBlocks[i].m_iBytes;
        if (iSize >= iBytes && iSize <= iMost && (iBest == s_iBlockCount || iSize < s_aBlocks[iBest].m_iBytes))
            iBest = i;
    }
    if (iBest == s_iBlockCount)
        return nullptr;
    void *pMemory = s_aBlocks[iBest].m_pMemory;
    Remove(iBest);
    return pMemory;
}

bool KeptBlocks::Keep(void *pMemory, size_t iBytes, BlockRelease fRelease)
{
    const uint64_t iRoom = std::min(Cap(), RoomUnderLimit());
    if (!pMemory || iBytes > iRoom)
        return false;
#ifdef MADV_FREE
    // The system may take the pages back under pressure; written again, they stay.
    madvise(pMemory, iBytes, MADV_FREE);
#endif
    std::lock_guard cLock(s_cMutex);
    ReleaseOldest(iRoom - iBytes, fRelease);
    if (s_iBlockCount == s_iMaxKeptBlocks)
    {
        const KeptBlock cOldest = s_aBlocks[0];
        Remove(0);
        fRelease(cOldest.m_pMemory, cOldest.m_iBytes);
    }
    s_aBlocks[s_iBlockCount++] = KeptBlock{pMemory, iBytes};
    s_iKeptBytes += iBytes;
    return true;
}

void KeptBlocks::ReleaseDownTo(uint64_t iBytes, BlockRelease fRelease)
{
    std::lock_guard cLock(s_cMutex);
    ReleaseOldest(iBytes, fRelease);
}

uint64_t KeptBlocks::KeptBytes()
{
    std::lock_guard cLock(s_cMutex);
    return s_iKeptBytes;
}

} // namespace kalvex::detail

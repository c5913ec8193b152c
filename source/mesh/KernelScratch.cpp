/*
 * Lends one process-wide set of scratch memory to kernel calls and remembers per level what may be
 * reused. A lease takes the kept set if it is free, else makes a private one, and its destructor
 * hands the kept set back. The mutex covers only these short exchanges; during a kernel the lent
 * flag alone keeps others off the set.
 */
#include "mesh/KernelScratch.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace kalvex::detail {

namespace {

/// The kept set, whether it is lent, and the meshes it served since it was made.
struct KeptScratch
{
    std::mutex m_cMutex;
    std::unique_ptr<KernelScratch> m_pScratch;
    bool m_bLent = false;
    std::vector<const void *> m_aOwners;
};

KeptScratch &Kept()
{
    // Never destroyed: meshes destroyed during the process's exit may still release.
    static KeptScratch *s_pKept = new KeptScratch;
    return *s_pKept;
}

} // namespace

// An entry passes through three states: the first call for a level notes it and returns null, the
// second makes the grouping, and later calls return that same one. The pointer survives growth of
// the list, since each grouping is allocated on its own.
CornerBuckets *KernelScratch::LevelBuckets(const void *pLevel)
{
    for (auto &cEntry : m_aLevelBuckets)
        if (cEntry.first == pLevel)
        {
            if (!cEntry.second)
                cEntry.second = std::make_unique<CornerBuckets>();
            return cEntry.second.get();
        }
    m_aLevelBuckets.emplace_back(pLevel, nullptr);
    return nullptr;
}

bool KernelScratch::ComputedBefore(const void *pLevel)
{
    if (std::find(m_aComputedLevels.begin(), m_aComputedLevels.end(), pLevel) != m_aComputedLevels.end())
        return true;
    m_aComputedLevels.push_back(pLevel);
    return false;
}

KernelScratchLease::KernelScratchLease(const void *pOwner)
{
    KeptScratch &cKept = Kept();
    {
        std::lock_guard<std::mutex> cLock(cKept.m_cMutex);
        if (!cKept.m_bLent)
        {
            if (!cKept.m_pScratch)
                cKept.m_pScratch = std::make_unique<KernelScratch>();
            if (std::find(cKept.m_aOwners.begin(), cKept.m_aOwners.end(), pOwner) == cKept.m_aOwners.end())
                cKept.m_aOwners.push_back(pOwner);
            // Set only after the allocations above: if one throws, no destructor runs to clear the
            // flag, and the set would stay lent for good.
            cKept.m_bLent = true;
            m_pScratch = cKept.m_pScratch.get();
            return;
        }
    }
    m_pOwn = std::make_unique<KernelScratch>();
    m_pScratch = m_pOwn.get();
}

KernelScratchLease::~KernelScratchLease()
{
    // A private set never took the flag, which may belong to another call still running.
    if (m_pOwn)
        return;
    KeptScratch &cKept = Kept();
    std::lock_guard<std::mutex> cLock(cKept.m_cMutex);
    cKept.m_bLent = false;
}

void KernelScratchLease::Release(const void *pOwner)
{
    KeptScratch &cKept = Kept();
    // Declared outside the locked block so that the memory is freed after the mutex is released.
    std::unique_ptr<KernelScratch> pFreed;
    {
        std::lock_guard<std::mutex> cLock(cKept.m_cMutex);
        // A set that is lent stays: its call frees nothing it still uses; the next release
        // by one of its meshes frees it.
        if (cKept.m_bLent || std::find(cKept.m_aOwners.begin(), cKept.m_aOwners.end(), pOwner) == cKept.m_aOwners.end())
            return;
        // The move leaves the kept pointer null, so the next lease makes a new set with no
        // remembered levels.
        pFreed = std::move(cKept.m_pScratch);
        cKept.m_aOwners.clear();
    }
}

void KernelScratchLease::ReleaseSharedGrouping()
{
    KeptScratch &cKept = Kept();
    std::lock_guard<std::mutex> cLock(cKept.m_cMutex);
    if (cKept.m_pScratch && !cKept.m_bLent)
        cKept.m_pScratch->m_cBuckets.Release();
}

bool KernelScratchLease::IsHeld()
{
    KeptScratch &cKept = Kept();
    std::lock_guard<std::mutex> cLock(cKept.m_cMutex);
    return cKept.m_pScratch != nullptr;
}

} // namespace kalvex::detail

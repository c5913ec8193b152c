#include "foundation/KeptBlocks.h"

#include <algorithm>

namespace kalvex::detail {

KeptBlock KeptBlocks::Allocate(size_t iBytes, bool bOverwrite, FreshMemory fFresh)
{
    if (bOverwrite)
    {
        std::lock_guard cLock(m_cMutex);
        const KeptBlock cKept = TakeFitting(iBytes);
        if (cKept.m_pMemory)
            return cKept;
    }
    void *pMemory = fFresh(iBytes);
    if (!pMemory && KeptBytes())
    {
        ReleaseDownTo(0);
        pMemory = fFresh(iBytes);
    }
    return pMemory ? KeptBlock{pMemory, iBytes} : KeptBlock{};
}

bool KeptBlocks::Keep(void *pMemory, size_t iBytes, uint64_t iMostKept, bool bMapped)
{
    if (!pMemory || iBytes > iMostKept)
        return false;
    std::lock_guard cLock(m_cMutex);
    ReleaseOldest(iMostKept - iBytes);
    if (m_iBlockCount == s_iMaxBlocks)
        ReleaseFirst();
    m_aBlocks[m_iBlockCount++] = KeptBlock{pMemory, iBytes, bMapped};
    m_iKeptBytes += iBytes;
    return true;
}

void KeptBlocks::ReleaseDownTo(uint64_t iBytes)
{
    std::lock_guard cLock(m_cMutex);
    ReleaseOldest(iBytes);
}

uint64_t KeptBlocks::KeptBytes()
{
    std::lock_guard cLock(m_cMutex);
    return m_iKeptBytes;
}

size_t KeptBlocks::BlockCount()
{
    std::lock_guard cLock(m_cMutex);
    return m_iBlockCount;
}

KeptBlock KeptBlocks::TakeFitting(size_t iBytes)
{
    const size_t iMost = iBytes + iBytes / 4;
    // A block whose pages were never mapped would fault them all in again, as fresh memory
    // does: any mapped block that fits goes first.
    size_t iBest = m_iBlockCount;
    const auto fBetter = [this](const KeptBlock &cBlock, const KeptBlock &cBest) {
        if (cBlock.m_bMapped != cBest.m_bMapped)
            return cBlock.m_bMapped;
        return cBlock.m_iBytes < cBest.m_iBytes;
    };
    for (size_t i = 0; i < m_iBlockCount; ++i)
    {
        const size_t iSize = m_aBlocks[i].m_iBytes;
        if (iSize >= iBytes && iSize <= iMost && (iBest == m_iBlockCount || fBetter(m_aBlocks[i], m_aBlocks[iBest])))
            iBest = i;
    }
    if (iBest == m_iBlockCount)
        return KeptBlock{};
    const KeptBlock cBlock = m_aBlocks[iBest];
    Remove(iBest);
    return cBlock;
}

void KeptBlocks::ReleaseOldest(uint64_t iBytes)
{
    while (m_iBlockCount && m_iKeptBytes > iBytes)
        ReleaseFirst();
}

// The release only returns memory to the system, so it runs under the lock.
void KeptBlocks::ReleaseFirst()
{
    const KeptBlock cOldest = m_aBlocks[0];
    Remove(0);
    m_fRelease(cOldest.m_pMemory, cOldest.m_iBytes);
}

// Takes the entry off the table, keeping the order of the rest.
void KeptBlocks::Remove(size_t iIndex)
{
    m_iKeptBytes -= m_aBlocks[iIndex].m_iBytes;
    std::copy(m_aBlocks + iIndex + 1, m_aBlocks + m_iBlockCount, m_aBlocks + iIndex);
    --m_iBlockCount;
}

} // namespace kalvex::detail

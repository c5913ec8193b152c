#include "Block.h"

#include "LogFile.h"
#include "foundation/KeptBlocks.h"
#include "foundation/LargeBlockSizes.h"
#include "foundation/MemoryAccount.h"

#include <QtCore/QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace kalvex {
namespace {

constinit std::mutex s_cListMutex;
constinit Block *s_pHead = nullptr;
constinit std::atomic<const char *> s_pAllocatorID{nullptr};

// One listed block of the report.
// Name and item size are copied, so the report never reads a block another thread freed.
struct BlockDesc
{
    const Block *m_pBlock;
    const char *m_pName;
    uint32_t m_iItemSize;
    int64_t m_iSize;
    int64_t m_iAddress;
    bool m_bSortByAddress;
};

QString ReadableAmount(const char *pLabel, uint64_t iBytes)
{
    static const struct { uint64_t iUnit; char cLetter; } s_aUnits[] = {{1ull << 30, 'G'}, {1ull << 20, 'M'}, {1ull << 10, 'K'}};
    for (const auto &cUnit : s_aUnits)
        if (iBytes > cUnit.iUnit)
            return QStringLiteral("%1: %2%3\n").arg(QLatin1String(pLabel)).arg(double(iBytes) / double(cUnit.iUnit), 0, 'f', 2).arg(QLatin1Char(cUnit.cLetter));
    return QString();
}

void LogLine(const QString &sLine)
{
    if (!sLine.isEmpty())
        utils::LogFile::Log(sLine);
}

void ReleaseLargeBlock(void *pMemory, size_t iBytes)
{
#ifdef MADV_NOHUGEPAGE
    // The heap hands freed memory out again in small pieces: without the advice taken back,
    // every small allocation that first touches a 2 MB page of this range would fill the
    // whole page. A large block placed here later advises its own range again.
    madvise(pMemory, iBytes, MADV_NOHUGEPAGE);
#endif
    std::free(pMemory);
}

/// Whether most of the block's pages are mapped, from a few pages spread over it: a block
/// nothing wrote to (a store sized ahead of the pass that fills it) has none. Blocks start on
/// a page; where the system cannot tell, a block counts as mapped.
bool MostlyMapped(void *pMemory, size_t iBytes)
{
    const long iPageSize = sysconf(_SC_PAGESIZE);
    if (iPageSize <= 0 || iBytes < size_t(iPageSize))
        return true;
    const size_t iPage = size_t(iPageSize), iPages = iBytes / iPage;
    constexpr size_t s_iSamples = 8;
    const size_t iStep = std::max<size_t>(1, iPages / s_iSamples);
    size_t iSampled = 0, iMapped = 0;
    for (size_t p = iStep / 2; p < iPages && iSampled < s_iSamples; p += iStep, ++iSampled)
    {
        unsigned char cResident = 0;
        if (mincore(static_cast<char *>(pMemory) + p * iPage, iPage, &cResident) != 0)
            return true;
        iMapped += cResident & 1u;
    }
    return 2 * iMapped >= iSampled;
}

void *FreshLargeBlock(size_t iBytes)
{
    void *pMemory = std::aligned_alloc(size_t(Block::s_iLargeBlockBytes), iBytes);
#ifdef MADV_HUGEPAGE
    // Only advice: where the system offers no huge pages the block keeps ordinary ones.
    if (pMemory)
        madvise(pMemory, iBytes, MADV_HUGEPAGE);
#endif
    return pMemory;
}

constinit detail::KeptBlocks s_cKeptBlocks(ReleaseLargeBlock);

// Room the memory limit leaves for kept blocks beside the registered bytes.
uint64_t RoomUnderLimit()
{
    const uint64_t iLimit = detail::MemoryLimit(), iTotal = detail::RegisteredMemoryTotal();
    return iLimit > iTotal ? iLimit - iTotal : 0;
}

// At most 1 GiB, and at most an eighth of the physical memory, stays kept.
uint64_t KeptCap()
{
    static const uint64_t s_iCap = [] {
        const long iPages = sysconf(_SC_PHYS_PAGES), iPageSize = sysconf(_SC_PAGESIZE);
        const uint64_t iPhysical = iPages > 0 && iPageSize > 0 ? uint64_t(iPages) * uint64_t(iPageSize) : 0;
        return std::min(uint64_t(1) << 30, iPhysical / 8);
    }();
    return s_iCap;
}

} // namespace

Block::Block(const char *pName, uint32_t iItemSize) : m_iItemSize(iItemSize), m_pName(pName)
{
    std::lock_guard cLock(s_cListMutex);
    m_pNext = s_pHead;
    if (m_pNext)
        m_pNext->m_ppBackLink = &m_pNext;
    m_ppBackLink = nullptr;
    s_pHead = this;
    m_bLinked = true;
}

Block::~Block()
{
    Unlink();
}

void Block::Unlink()
{
    std::lock_guard cLock(s_cListMutex);
    if (!m_bLinked)
        return;
    if (m_pNext)
        m_pNext->m_ppBackLink = m_ppBackLink;
    if (m_ppBackLink)
        *m_ppBackLink = m_pNext;
    else
        s_pHead = m_pNext;
    m_pNext = nullptr;
    m_ppBackLink = nullptr;
    m_bLinked = false;
}

Block *Block::Head()
{
    std::lock_guard cLock(s_cListMutex);
    return s_pHead;
}

void Block::CheckAll()
{
    std::lock_guard cLock(s_cListMutex);
    for (const Block *pBlock = s_pHead; pBlock; pBlock = pBlock->m_pNext)
        pBlock->Check();
}

bool Block::RegisterMemoryBlock(int64_t iBytes)
{
    return detail::AddMemoryBlock(iBytes);
}

bool Block::UnregisterMemoryBlock(int64_t iBytes)
{
    return detail::AddMemoryBlock(-iBytes);
}

void Block::SetAllocatorID(const char *pName)
{
    s_pAllocatorID.store(pName, std::memory_order_relaxed);
}

const char *Block::AllocatorID()
{
    return s_pAllocatorID.load(std::memory_order_relaxed);
}

void Block::CopyMemoryBlock(void *pDestination, const void *pSource, int64_t iBytes)
{
    if (iBytes > 0)
        std::memcpy(pDestination, pSource, size_t(iBytes));
}

void *Block::AllocateLargeBlock(int64_t iBytes, bool bOverwrite)
{
    if (iBytes <= 0)
        return nullptr;
    const size_t iPage = size_t(s_iLargeBlockBytes);
    const size_t iRounded = (size_t(iBytes) + iPage - 1) & ~(iPage - 1);
    // Kept blocks beyond what the memory limit now leaves go back first.
    s_cKeptBlocks.ReleaseDownTo(RoomUnderLimit());
    const detail::KeptBlock cBlock = s_cKeptBlocks.Allocate(iRounded, bOverwrite, FreshLargeBlock);
    if (cBlock.m_pMemory && !detail::LargeBlockSizes::Record(cBlock.m_pMemory, cBlock.m_iBytes))
    {
        ReleaseLargeBlock(cBlock.m_pMemory, cBlock.m_iBytes);
        return nullptr;
    }
    return cBlock.m_pMemory;
}

void Block::TouchLargeBlock(void *pMemory, int64_t iBytes)
{
    // One write per 4 KB page, one chunk of 2 MB (a huge page where the system gives one)
    // per task.
    char *pBytes = static_cast<char *>(pMemory);
    const int64_t iChunks = (iBytes + s_iLargeBlockBytes - 1) / s_iLargeBlockBytes;
#pragma omp parallel for schedule(dynamic, 1) if (iChunks > 1)
    for (int64_t c = 0; c < iChunks; ++c)
    {
        const int64_t iEnd = std::min(iBytes, (c + 1) * s_iLargeBlockBytes);
        for (int64_t i = c * s_iLargeBlockBytes; i < iEnd; i += 4096)
            static_cast<volatile char *>(pBytes)[i] = 0;
    }
}

void Block::ConstructLargeBlock(void *pMemory, uint32_t iCount, uint32_t iItemSize,
                                void (*fConstruct)(void *pFirst, uint32_t iCount))
{
    char *pBytes = static_cast<char *>(pMemory);
    const uint32_t iPerRun = uint32_t(std::max<int64_t>(1, s_iLargeBlockBytes / std::max<uint32_t>(iItemSize, 1)));
    const int64_t iRuns = (int64_t(iCount) + iPerRun - 1) / iPerRun;
#pragma omp parallel for schedule(dynamic, 1) if (iRuns > 1)
    for (int64_t r = 0; r < iRuns; ++r)
    {
        const uint32_t iFirst = uint32_t(r) * iPerRun;
        fConstruct(pBytes + size_t(iFirst) * iItemSize, std::min(iPerRun, iCount - iFirst));
    }
}

void Block::FreeLargeBlock(void *pMemory)
{
    if (!pMemory)
        return;
    const size_t iBytes = detail::LargeBlockSizes::Forget(pMemory);
    if (iBytes == 0)
    {
        // Not from this allocator: no size to advise or keep by.
        std::free(pMemory);
        return;
    }
    const uint64_t iMostKept = std::min(KeptCap(), RoomUnderLimit());
    if (iBytes <= iMostKept)
    {
        // Asked before the advice below, which may unmap pages.
        const bool bMapped = MostlyMapped(pMemory, iBytes);
#ifdef MADV_FREE
        // Advised before another thread can take it: the system may take the pages back
        // under pressure, and pages written again stay.
        madvise(pMemory, iBytes, MADV_FREE);
#endif
        if (s_cKeptBlocks.Keep(pMemory, iBytes, iMostKept, bMapped))
            return;
    }
    ReleaseLargeBlock(pMemory, iBytes);
}

void Block::ReleaseKeptBlocks()
{
    s_cKeptBlocks.ReleaseDownTo(0);
}

namespace detail {

KeptBlocks &ProcessKeptBlocks()
{
    return s_cKeptBlocks;
}

} // namespace detail

void Block::LogAll(float fThreshold, bool bSortByAddress)
{
    utils::LogFile::Log(QStringLiteral("==== Memory Blocks Begin ====\n"));
    {
        // Collected outside the registry: the report matters most when the limit is
        // exhausted, and a registered buffer would then be refused and list nothing.
        std::vector<BlockDesc> aBlocks;
        try
        {
            std::lock_guard cLock(s_cListMutex);
            for (const Block *pBlock = s_pHead; pBlock; pBlock = pBlock->m_pNext)
            {
                const int64_t iSize = pBlock->Size();
                if (iSize != 0)
                    aBlocks.push_back(BlockDesc{pBlock, pBlock->Name(), pBlock->ItemSize(), iSize, pBlock->Address(), bSortByAddress});
            }
        }
        catch (const std::bad_alloc &)
        {
            // Out of memory for the list itself: report the blocks collected so far.
        }
        std::sort(aBlocks.begin(), aBlocks.end(), [](const BlockDesc &a, const BlockDesc &b) {
            return a.m_bSortByAddress ? a.m_iAddress < b.m_iAddress : a.m_iSize < b.m_iSize;
        });
        if (!aBlocks.empty())
        {
            const int64_t iThreshold = int64_t(float(aBlocks.back().m_iSize) * fThreshold);
            utils::LogFile::Log(QStringLiteral("(Skipping blocks smaller than %1)\n").arg(iThreshold));
            uint64_t iTotal = 0;
            for (size_t i = aBlocks.size(); i-- > 0;)
            {
                const BlockDesc &cDesc = aBlocks[i];
                if (cDesc.m_iSize >= iThreshold)
                    utils::LogFile::Log(QStringLiteral("Block size:%1 (%2), name: %3, at 0x%4\n")
                                            .arg(cDesc.m_iSize)
                                            .arg(cDesc.m_iItemSize)
                                            .arg(QLatin1String(cDesc.m_pName))
                                            .arg(quint64(cDesc.m_iAddress), 8, 16, QLatin1Char('0')));
                iTotal += uint64_t(cDesc.m_iSize);
            }
            LogLine(ReadableAmount("Total", iTotal));
        }
    }
    LogLine(ReadableAmount("Free", detail::AvailableMemory()));
    utils::LogFile::Log(QStringLiteral("==== Memory Blocks End ====\n"));
}

void QuickSort(void *pItems, uint32_t iCount, uint32_t iItemSize, int (*pCompare)(const void *, const void *))
{
    if (iCount > 1)
        std::qsort(pItems, iCount, iItemSize, pCompare);
}

} // namespace kalvex

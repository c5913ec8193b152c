#include "Block.h"
#include "Store.h"
#include "app/MemoryLimitSwitch.h"
#include "foundation/KeptBlocks.h"
#include "foundation/MemoryAccount.h"
#include "support/MemoryLimit.h"

#include "support/LogCapture.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <malloc.h>
#include <omp.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace kalvex;

TEST(Block, LimitAllowsUpToTheLimitAndRefusesBeyond)
{
    const uint64_t iBase = detail::RegisteredMemoryTotal();
    test::MemoryLimitAbove cLimit(1000);
    ASSERT_TRUE(Block::RegisterMemoryBlock(900));
    EXPECT_TRUE(Block::RegisterMemoryBlock(100));
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iBase + 1000);
    EXPECT_FALSE(Block::RegisterMemoryBlock(1));
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iBase + 1000);
    EXPECT_TRUE(Block::UnregisterMemoryBlock(100));
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iBase + 900);
    Block::UnregisterMemoryBlock(900);
}

TEST(Block, ReportListsLargeBlocksWithTotalAndFree)
{
    Array<unsigned char> aSmall("small"), aMiddle("middle"), aLarge("large"), aEmpty("empty");
    ASSERT_TRUE(aSmall.Resize(100));
    ASSERT_TRUE(aMiddle.Resize(5000));
    ASSERT_TRUE(aLarge.Resize(2000000));
    kalvex::test::LogCapture cLog;
    Block::LogAll(0.01f, false);
    const QString sText = cLog.Text();
    const QString sAddress = QString::number(quint64(aLarge.Address()), 16).rightJustified(8, '0');
    const QRegularExpression cExpected(QRegularExpression::anchoredPattern(
        "==== Memory Blocks Begin ====\n"
        "\\(Skipping blocks smaller than 20000\\)\n"
        "Block size:2000000 \\(1\\), name: large, at 0x" + sAddress + "\n"
        "Total: 1\\.91M\n"
        "Free: [0-9]+\\.[0-9]{2}[GMK]\n"
        "==== Memory Blocks End ====\n"));
    EXPECT_TRUE(cExpected.match(sText).hasMatch()) << sText.toStdString();
}

TEST(Block, ReportWithoutAnyBlockHoldingMemoryDoesNotThrow)
{
    Array<int> aEmpty("empty");
    kalvex::test::LogCapture cLog;
    EXPECT_NO_THROW(Block::LogAll(0.01f, false));
    const QString sText = cLog.Text();
    EXPECT_TRUE(sText.startsWith("==== Memory Blocks Begin ====\n")) << sText.toStdString();
    EXPECT_TRUE(sText.endsWith("==== Memory Blocks End ====\n"));
    EXPECT_FALSE(sText.contains("Skipping"));
}

TEST(Block, ReportUnderAnExhaustedLimitStillListsTheBlocks)
{
    Array<unsigned char> aHeld("held");
    ASSERT_TRUE(aHeld.Resize(4096));
    test::MemoryLimitAbove cLimit(0);
    kalvex::test::LogCapture cLog;
    Block::LogAll(0.01f, false);
    // Nothing more may be registered, yet the report still names who holds the memory.
    EXPECT_TRUE(cLog.Text().contains("name: held")) << cLog.Text().toStdString();
    EXPECT_EQ(cLog.Text().count("==== Memory Blocks Begin ===="), 1);
    EXPECT_EQ(cLog.Text().count("==== Memory Blocks End ===="), 1);
}

TEST(Block, ListIsNewestFirstAndUnlinksOnDestruction)
{
    Array<int> aOld("old");
    {
        Array<int> aNew("new");
        EXPECT_EQ(Block::Head(), &aNew);
        EXPECT_EQ(Block::Head()->Next(), &aOld);
    }
    EXPECT_EQ(Block::Head(), &aOld);
}

TEST(Block, WorkerThreadsRegisterAndUnregisterSafely)
{
    const uint64_t iBase = detail::RegisteredMemoryTotal();
    std::vector<std::thread> aThreads;
    for (int t = 0; t < 8; ++t)
        aThreads.emplace_back([] {
            for (int i = 0; i < 2000; ++i)
            {
                Store<int> aValues("worker");
                for (int k = 0; k < 20; ++k)
                    aValues.Add(k);
            }
        });
    for (std::thread &cThread : aThreads)
        cThread.join();
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iBase);
}

namespace {

/// Whether the mapping holding the address carries the flag in /proc/self/smaps ("hg": advised
/// for huge pages).
bool MappingHasFlag(const void *pAddress, const std::string &sFlag)
{
    std::ifstream cSmaps("/proc/self/smaps");
    const auto iAddress = reinterpret_cast<uintptr_t>(pAddress);
    bool bInside = false;
    for (std::string sLine; std::getline(cSmaps, sLine);)
    {
        unsigned long iLow = 0, iHigh = 0;
        if (std::sscanf(sLine.c_str(), "%lx-%lx ", &iLow, &iHigh) == 2 && sLine.find(':') > sLine.find(' '))
            bInside = iAddress >= iLow && iAddress < iHigh;
        else if (bInside && sLine.rfind("VmFlags:", 0) == 0)
            return (sLine + " ").find(" " + sFlag + " ") != std::string::npos;
    }
    return false;
}

} // namespace

TEST(Block, AFreedLargeBlockLeavesNoHugePageAdviceOnTheHeap)
{
    // A fixed threshold keeps a 4 MB block on the heap, where its range stays after the free;
    // an allocation behind it, larger than the gap that the alignment left in front, keeps the
    // heap from shrinking over it.
    if (mallopt(M_MMAP_THRESHOLD, 32 << 20) != 1)
        GTEST_SKIP() << "the allocator takes no threshold";
    void *pLarge = Block::AllocateLargeBlock(4 << 20);
    ASSERT_NE(pLarge, nullptr);
    void *pBehind = std::malloc(3 << 20);
    ASSERT_GT(pBehind, pLarge);
    if (!MappingHasFlag(pLarge, "hg"))
    {
        Block::FreeLargeBlock(pLarge);
        std::free(pBehind);
        GTEST_SKIP() << "the system takes no huge-page advice";
    }
    Block::FreeLargeBlock(pLarge);
    // A kept block keeps its advice until it goes back to the heap.
    Block::ReleaseKeptBlocks();
    // Small allocations placed there later get ordinary pages, not 2 MB each.
    EXPECT_FALSE(MappingHasFlag(pLarge, "hg"));
    std::free(pBehind);
}

// Blocks are kept and taken by their own rounded sizes, wherever the heap placed them.
TEST(Block, AFreedLargeBlockIsKeptWithItsOwnSizeForAnOverwritingAllocation)
{
    detail::KeptBlocks &cKept = detail::ProcessKeptBlocks();
    Block::ReleaseKeptBlocks();
    constexpr int64_t iMB = 1 << 20;
    // 9 MB are rounded up to 10 MB of 2 MB pages.
    void *pFirst = Block::AllocateLargeBlock(9 * iMB);
    ASSERT_NE(pFirst, nullptr);
    std::memset(pFirst, 7, size_t(9 * iMB));
    Block::FreeLargeBlock(pFirst);
    EXPECT_EQ(cKept.KeptBytes(), uint64_t(10 * iMB));

    // Only a caller that overwrites every byte gets old bytes back.
    void *pPlain = Block::AllocateLargeBlock(10 * iMB);
    EXPECT_NE(pPlain, pFirst);
    // 8 MB take the 10 MB block (at most a quarter more); freed again it keeps its own 10 MB,
    // not the 8 MB its last owner asked for.
    void *pOverwrite = Block::AllocateLargeBlock(8 * iMB, true);
    EXPECT_EQ(pOverwrite, pFirst);
    EXPECT_EQ(cKept.KeptBytes(), 0u);
    Block::FreeLargeBlock(pOverwrite);
    EXPECT_EQ(cKept.KeptBytes(), uint64_t(10 * iMB));
    // 6 MB would waste more than a quarter of it.
    void *pSmaller = Block::AllocateLargeBlock(6 * iMB, true);
    EXPECT_NE(pSmaller, pFirst);
    Block::FreeLargeBlock(pSmaller);
    EXPECT_EQ(cKept.KeptBytes(), uint64_t(16 * iMB));

    // Kept bytes and registered bytes stay within the memory limit together: blocks kept before
    // the limit fell go back at the next allocation, and nothing is kept without room.
    {
        test::MemoryLimitAbove cLimit(0);
        void *pUnderLimit = Block::AllocateLargeBlock(4 * iMB);
        EXPECT_EQ(cKept.KeptBytes(), 0u);
        Block::FreeLargeBlock(pUnderLimit);
        EXPECT_EQ(cKept.KeptBytes(), 0u);
    }
    Block::FreeLargeBlock(pPlain);
    Block::ReleaseKeptBlocks();
    EXPECT_EQ(cKept.KeptBytes(), 0u);
}

// A block nothing wrote to has no pages: handed out again it would fault them all in, so a
// written block of the same size goes first, even when kept after it.
TEST(Block, AnOverwritingAllocationTakesAWrittenKeptBlockBeforeOneNothingWroteTo)
{
    detail::KeptBlocks &cKept = detail::ProcessKeptBlocks();
    Block::ReleaseKeptBlocks();
    constexpr size_t iBytes = size_t(4) << 20;
    void *pUnwritten = Block::AllocateLargeBlock(int64_t(iBytes));
    void *pWritten = Block::AllocateLargeBlock(int64_t(iBytes));
    ASSERT_NE(pUnwritten, nullptr);
    ASSERT_NE(pWritten, nullptr);
    std::memset(pWritten, 3, iBytes);
    // The heap may hand out pages an earlier test wrote: then no block is without pages.
    const long iPage = sysconf(_SC_PAGESIZE);
    unsigned char cResident = 1;
    if (iPage <= 0 || mincore(static_cast<char *>(pUnwritten) + iBytes / 2, size_t(iPage), &cResident) != 0 ||
        (cResident & 1u) != 0)
    {
        Block::FreeLargeBlock(pUnwritten);
        Block::FreeLargeBlock(pWritten);
        Block::ReleaseKeptBlocks();
        GTEST_SKIP() << "the fresh block already has pages";
    }
    Block::FreeLargeBlock(pUnwritten);
    Block::FreeLargeBlock(pWritten);
    EXPECT_EQ(cKept.KeptBytes(), uint64_t(2 * iBytes));
    void *pFirst = Block::AllocateLargeBlock(int64_t(iBytes), true);
    void *pSecond = Block::AllocateLargeBlock(int64_t(iBytes), true);
    EXPECT_EQ(pFirst, pWritten);
    EXPECT_EQ(pSecond, pUnwritten);
    Block::FreeLargeBlock(pFirst);
    Block::FreeLargeBlock(pSecond);
    Block::ReleaseKeptBlocks();
    EXPECT_EQ(cKept.KeptBytes(), 0u);
}

namespace {

/// An item whose making leaves a mark fresh memory never holds; 12 bytes, so that the 2 MB
/// runs of a large block do not end on item boundaries.
struct MarkedItem
{
    uint32_t m_aWords[3] = {0x5A5A5A5Au, 7u, 0xFFFFFFFFu};
};
static_assert(std::is_trivially_copyable_v<MarkedItem> && std::is_nothrow_default_constructible_v<MarkedItem> &&
              !std::is_trivially_default_constructible_v<MarkedItem>);

} // namespace

TEST(Block, LargeArraysMakeEveryItemOnAnyThreadCount)
{
    const int iThreadsBefore = omp_get_max_threads();
    // Small, one run, several runs with a partial last one, grown with its old items kept.
    for (int iThreads : {1, 8})
        for (uint32_t iCount : {1000u, 174763u, 1000003u})
        {
            omp_set_num_threads(iThreads);
            Array<MarkedItem> aItems("marked");
            ASSERT_TRUE(aItems.Resize(iCount));
            aItems[0].m_aWords[1] = 99;
            ASSERT_TRUE(aItems.Resize(iCount + 333));
            uint32_t iWrong = 0;
            for (uint32_t i = 1; i < iCount + 333; ++i)
                iWrong += aItems[i].m_aWords[0] != 0x5A5A5A5Au || aItems[i].m_aWords[1] != 7u || aItems[i].m_aWords[2] != 0xFFFFFFFFu;
            EXPECT_EQ(aItems[0].m_aWords[1], 99u) << iCount;
            EXPECT_EQ(iWrong, 0u) << iCount << " items on " << iThreads << " threads";
        }
    omp_set_num_threads(iThreadsBefore);
}

TEST(Block, QuickSortOrdersAscending)
{
    int aItems[] = {5, -1, 3, 3, 0};
    QuickSort(aItems, 5, sizeof(int), [](const void *a, const void *b) {
        return *static_cast<const int *>(a) - *static_cast<const int *>(b);
    });
    EXPECT_EQ(std::vector<int>(aItems, aItems + 5), (std::vector<int>{-1, 0, 3, 3, 5}));
}

TEST(MemoryAccount, LimitFromText)
{
    struct Case { const char *pText; bool bOk; uint64_t iLimit; };
    const Case aCases[] = {{"16k", true, 16ull << 10}, {"3M", true, 3ull << 20}, {"2g", true, 2ull << 30},
                           {"12", true, 12}, {"m", false, 0}, {"5x", false, 0}, {"-5k", false, 0},
                           {"18446744073709551615", true, ~uint64_t(0)}, {"17179869184g", false, 0}};
    for (const Case &c : aCases)
    {
        detail::SetMemoryLimit(~uint64_t(0));
        EXPECT_EQ(detail::SetMemoryLimitFromText(c.pText), c.bOk) << c.pText;
        EXPECT_EQ(detail::MemoryLimit(), c.bOk ? c.iLimit : ~uint64_t(0)) << c.pText;
    }
    detail::SetMemoryLimit(~uint64_t(0));
}

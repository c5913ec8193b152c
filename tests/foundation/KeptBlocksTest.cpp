#include "foundation/KeptBlocks.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;
using detail::KeptBlock;
using detail::KeptBlocks;

// The policy works on addresses and sizes alone and never touches the memory: stand-in
// addresses, a fresh-memory source that answers as told and a release that records.
namespace {

char s_aBlocks[80];
void *Address(int i)
{
    return &s_aBlocks[i];
}

std::vector<void *> s_aReleased;
void RecordRelease(void *pMemory, size_t)
{
    s_aReleased.push_back(pMemory);
}

// Fresh memory: the answers in order, then null.
std::vector<void *> s_aFresh;
int s_iFreshCalls = 0;
void *Fresh(size_t)
{
    return size_t(s_iFreshCalls) < s_aFresh.size() ? s_aFresh[size_t(s_iFreshCalls++)] : (++s_iFreshCalls, nullptr);
}

struct Recording
{
    explicit Recording(std::vector<void *> aFresh = {Address(70)})
    {
        s_aReleased.clear();
        s_aFresh = std::move(aFresh);
        s_iFreshCalls = 0;
    }
    KeptBlocks m_cKept{RecordRelease};
};

constexpr uint64_t s_iRoom = ~uint64_t(0);

} // namespace

TEST(KeptBlocks, AnOverwritingRequestTakesTheSmallestBlockOfAtMostAQuarterMore)
{
    // Kept: block i of aKept[i] bytes. -1: fresh memory.
    constexpr size_t aKept[] = {400, 600, 1000, 500};
    const struct
    {
        size_t iBytes;
        int iExpected;
    } aCases[] = {{400, 0}, {450, 3}, {480, 3}, {300, -1}, {800, 2}, {801, 2}, {1100, -1}};
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.iBytes);
        Recording cRecording;
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(cRecording.m_cKept.Keep(Address(i), aKept[i], s_iRoom));
        const KeptBlock cBlock = cRecording.m_cKept.Allocate(cCase.iBytes, true, Fresh);
        if (cCase.iExpected < 0)
        {
            EXPECT_EQ(cBlock.m_pMemory, Address(70));
            EXPECT_EQ(cBlock.m_iBytes, cCase.iBytes);
            EXPECT_EQ(cRecording.m_cKept.BlockCount(), 4u);
        }
        else
        {
            // The block comes with its own size, not the one asked for.
            EXPECT_EQ(cBlock.m_pMemory, Address(cCase.iExpected));
            EXPECT_EQ(cBlock.m_iBytes, aKept[cCase.iExpected]);
            EXPECT_EQ(cRecording.m_cKept.BlockCount(), 3u);
            EXPECT_EQ(cRecording.m_cKept.KeptBytes(), 2500u - cBlock.m_iBytes);
            EXPECT_EQ(s_iFreshCalls, 0);
        }
        EXPECT_TRUE(s_aReleased.empty());
    }
}

TEST(KeptBlocks, AFittingBlockWithMappedPagesGoesBeforeOnesNothingWroteTo)
{
    Recording cRecording;
    KeptBlocks &cKept = cRecording.m_cKept;
    ASSERT_TRUE(cKept.Keep(Address(0), 400, s_iRoom, false));
    ASSERT_TRUE(cKept.Keep(Address(1), 480, s_iRoom, false));
    ASSERT_TRUE(cKept.Keep(Address(2), 500, s_iRoom, true));
    ASSERT_TRUE(cKept.Keep(Address(3), 400, s_iRoom, false));
    // All four fit 400 bytes: the mapped one goes first although it is the largest.
    EXPECT_EQ(cKept.Allocate(400, true, Fresh).m_pMemory, Address(2));
    // Without one, the smallest of the others, the oldest of equals.
    EXPECT_EQ(cKept.Allocate(400, true, Fresh).m_pMemory, Address(0));
    EXPECT_EQ(cKept.Allocate(400, true, Fresh).m_pMemory, Address(3));
    EXPECT_EQ(cKept.Allocate(400, true, Fresh).m_pMemory, Address(1));
    EXPECT_EQ(cKept.BlockCount(), 0u);
    EXPECT_EQ(s_iFreshCalls, 0);
}

TEST(KeptBlocks, AnOrdinaryRequestGetsFreshMemoryEvenWhenABlockFits)
{
    Recording cRecording;
    ASSERT_TRUE(cRecording.m_cKept.Keep(Address(0), 400, s_iRoom));
    const KeptBlock cBlock = cRecording.m_cKept.Allocate(400, false, Fresh);
    EXPECT_EQ(cBlock.m_pMemory, Address(70));
    EXPECT_EQ(cRecording.m_cKept.KeptBytes(), 400u);
}

TEST(KeptBlocks, KeepingStaysWithinTheRoomGivenAndTheBlockCount)
{
    Recording cRecording;
    KeptBlocks &cKept = cRecording.m_cKept;
    ASSERT_TRUE(cKept.Keep(Address(0), 400, 1000));
    ASSERT_TRUE(cKept.Keep(Address(1), 500, 1000));
    // 400 + 500 + 300 > 1000: the oldest goes.
    EXPECT_TRUE(cKept.Keep(Address(2), 300, 1000));
    EXPECT_EQ(s_aReleased, std::vector<void *>{Address(0)});
    EXPECT_EQ(cKept.KeptBytes(), 800u);
    // A block beyond the room is not kept, and nothing is released for it.
    EXPECT_FALSE(cKept.Keep(Address(3), 1001, 1000));
    EXPECT_FALSE(cKept.Keep(nullptr, 1, 1000));
    EXPECT_EQ(s_aReleased.size(), 1u);
    // A smaller room releases down to it, oldest first.
    cKept.ReleaseDownTo(300);
    EXPECT_EQ(s_aReleased, (std::vector<void *>{Address(0), Address(1)}));
    EXPECT_EQ(cKept.KeptBytes(), 300u);

    // The block count is bounded too: the 65th block pushes the oldest out.
    Recording cMany;
    for (int i = 0; i <= int(KeptBlocks::s_iMaxBlocks); ++i)
        ASSERT_TRUE(cMany.m_cKept.Keep(Address(i), 1, s_iRoom));
    EXPECT_EQ(s_aReleased, std::vector<void *>{Address(0)});
    EXPECT_EQ(cMany.m_cKept.BlockCount(), KeptBlocks::s_iMaxBlocks);
    EXPECT_EQ(cMany.m_cKept.KeptBytes(), KeptBlocks::s_iMaxBlocks);
}

TEST(KeptBlocks, FreshMemoryThatFailsIsAskedOnceMoreAfterEveryKeptBlockWentBack)
{
    {
        // No block fits; the first fresh request fails, the second after the release succeeds.
        Recording cRecording({nullptr, Address(70)});
        ASSERT_TRUE(cRecording.m_cKept.Keep(Address(0), 400, s_iRoom));
        ASSERT_TRUE(cRecording.m_cKept.Keep(Address(1), 100, s_iRoom));
        const KeptBlock cBlock = cRecording.m_cKept.Allocate(700, true, Fresh);
        EXPECT_EQ(cBlock.m_pMemory, Address(70));
        EXPECT_EQ(cBlock.m_iBytes, 700u);
        EXPECT_EQ(s_aReleased, (std::vector<void *>{Address(0), Address(1)}));
        EXPECT_EQ(cRecording.m_cKept.KeptBytes(), 0u);
    }
    {
        // With nothing kept there is nothing to give up: one request, and no memory.
        Recording cRecording(std::vector<void *>{});
        const KeptBlock cBlock = cRecording.m_cKept.Allocate(700, false, Fresh);
        EXPECT_EQ(cBlock.m_pMemory, nullptr);
        EXPECT_EQ(cBlock.m_iBytes, 0u);
        EXPECT_EQ(s_iFreshCalls, 1);
    }
}

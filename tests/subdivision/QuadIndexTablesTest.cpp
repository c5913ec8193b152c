/*
 * Checks the three index table families of SubdivisionLevel: their entries against independently
 * computed Morton codes, then their growth on demand, release, failure and use from several
 * threads. The tables are shared by the whole process, so the fixture releases them around each
 * test and counts can start from zero. Growth is observed in two ways, by the lengths of the
 * arrays in detail and by the named blocks in the global Block list.
 */
#include "SubdivisionLevel.h"

#include "Block.h"
#include "Error.h"
#include "Kernel.h"
#include "subdivision/QuadIndexTables.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace kalvex;

namespace {

// The Morton code of (x, y): the bits of x in the even positions, those of y in the odd.
unsigned Morton(unsigned x, unsigned y)
{
    // Sixteen bits of each coordinate fill the 32 bits of the code. For (3, 1), x sets bits 0 and
    // 2 and y sets bit 1, giving 7.
    unsigned iCode = 0;
    for (unsigned b = 0; b < 16; ++b)
        iCode |= ((x >> b) & 1u) << (2 * b) | ((y >> b) & 1u) << (2 * b + 1);
    return iCode;
}

std::vector<unsigned> Entries(const Store<unsigned int> &aTable)
{
    return std::vector<unsigned>(aTable.begin(), aTable.end());
}

// How many tables of the quad index family exist: each registers one block of this name.
int QuadIndexBlocks()
{
    // The exact name keeps inverted and vertex tables out of the count.
    int iCount = 0;
    for (const Block *p = Block::Head(); p; p = p->Next())
        if (p->Name() && qstrcmp(p->Name(), "quadindextable indices") == 0)
            ++iCount;
    return iCount;
}

// Every test starts and ends with the tables released.
class QuadIndexTables : public ::testing::Test
{
protected:
    void SetUp() override { detail::ReleaseQuadIndexTables(); }
    void TearDown() override { detail::ReleaseQuadIndexTables(); }
};

} // namespace

TEST_F(QuadIndexTables, SmallTablesReadAsGiven)
{
    EXPECT_EQ(Entries(SubdivisionLevel::QuadIndexTable(0)), (std::vector<unsigned>{0}));
    EXPECT_EQ(Entries(SubdivisionLevel::QuadIndexTable(1)), (std::vector<unsigned>{0, 1, 2, 3}));
    // Listed row by row over 4 × 4 cells: entry 2 is cell (2, 0), whose code is 4.
    EXPECT_EQ(Entries(SubdivisionLevel::QuadIndexTable(2)),
              (std::vector<unsigned>{0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15}));
    EXPECT_EQ(Entries(SubdivisionLevel::InvertedQuadIndexTable(0)), (std::vector<unsigned>{0}));
    EXPECT_EQ(Entries(SubdivisionLevel::QuadVertexIndexTable(0)), (std::vector<unsigned>{0, 1, 3, 2}));
    // Values are 4 × cell code + corner. The middle of the 3 × 3 vertices is corner 0 of cell (1,
    // 1), code 3, hence 12.
    EXPECT_EQ(Entries(SubdivisionLevel::QuadVertexIndexTable(1)), (std::vector<unsigned>{0, 4, 5, 8, 12, 13, 11, 15, 14}));
}

TEST_F(QuadIndexTables, EntriesAreMortonCodesAndTheirInverse)
{
    for (unsigned L = 0; L <= 10; ++L)
    {
        const unsigned n = 1u << L;
        const Store<unsigned int> &aTable = SubdivisionLevel::QuadIndexTable(L);
        const Store<unsigned int> &aInverted = SubdivisionLevel::InvertedQuadIndexTable(L);
        ASSERT_EQ(aTable.ItemCount(), n * n) << L;
        ASSERT_EQ(aInverted.ItemCount(), n * n) << L;
        for (unsigned y = 0; y < n; ++y)
            for (unsigned x = 0; x < n; ++x)
            {
                const unsigned i = x + n * y;
                // ASSERT stops at the first wrong entry; level 10 alone has 1,048,576 of them.
                ASSERT_EQ(aTable[i], Morton(x, y)) << "L " << L << " cell " << x << ", " << y;
                ASSERT_EQ(aInverted[aTable[i]], i) << "L " << L;
            }
    }
}

TEST_F(QuadIndexTables, VertexEntriesNameACornerOnTheGridVertex)
{
    for (unsigned L = 0; L <= 6; ++L)
    {
        const unsigned n = 1u << L;
        const Store<unsigned int> &aVertices = SubdivisionLevel::QuadVertexIndexTable(L);
        ASSERT_EQ(aVertices.ItemCount(), (n + 1) * (n + 1)) << L;
        for (unsigned y = 0; y <= n; ++y)
            for (unsigned x = 0; x <= n; ++x)
            {
                // Corner k of cell (cx, cy) lies on grid vertex (cx + [0,1,1,0][k], cy + [0,0,1,1][k]).
                const unsigned cx = x < n ? x : n - 1, cy = y < n ? y : n - 1;
                // Vertices on the far borders start no cell, so they borrow the last one and
                // differ by corner. At L = 1, vertex (2, 1) falls to cell (1, 1) with k = 1,
                // giving 4 × 3 + 1 = 13.
                const unsigned k = x < n ? (y < n ? 0 : 3) : (y < n ? 1 : 2);
                ASSERT_EQ(aVertices[x + (n + 1) * y], 4 * Morton(cx, cy) + k) << "L " << L << " vertex " << x << ", " << y;
            }
    }
}

TEST_F(QuadIndexTables, BuildsEveryMissingLevelOnceAndKeepsThem)
{
    EXPECT_EQ(QuadIndexBlocks(), 0);
    const Store<unsigned int> &aFive = SubdivisionLevel::QuadIndexTable(5);
    EXPECT_EQ(QuadIndexBlocks(), 6); // 0 to 5
    EXPECT_EQ(detail::s_aQuadIndexTables.Length(), 6u);
    // Level 3 was built on the way to 5, so this adds no block, and the addresses handed out
    // earlier must still hold.
    const Store<unsigned int> &aThree = SubdivisionLevel::QuadIndexTable(3);
    EXPECT_EQ(&SubdivisionLevel::QuadIndexTable(3), &aThree);
    EXPECT_EQ(&SubdivisionLevel::QuadIndexTable(5), &aFive);
    EXPECT_EQ(QuadIndexBlocks(), 6);

    // The inverted and vertex tables take the quad index table of their level.
    SubdivisionLevel::QuadVertexIndexTable(7);
    EXPECT_EQ(detail::s_aQuadVertexIndexTables.Length(), 8u);
    // Grown from 6 to 8 by the vertex table request, while the inverted family stays untouched.
    EXPECT_EQ(detail::s_aQuadIndexTables.Length(), 8u);
    EXPECT_EQ(detail::s_aInvertedQuadIndexTables.Length(), 0u);

    // Ends the life of aFive and aThree, so neither may be read from here on.
    detail::ReleaseQuadIndexTables();
    EXPECT_EQ(QuadIndexBlocks(), 0);
    EXPECT_EQ(detail::s_aQuadVertexIndexTables.Length(), 0u);
    EXPECT_EQ(Entries(SubdivisionLevel::QuadIndexTable(3)).size(), 64u);
    EXPECT_EQ(QuadIndexBlocks(), 4); // 0 to 3 built anew
}

TEST_F(QuadIndexTables, TheKernelReleasesThemWhenAMemoryHungryTaskBegins)
{
    SubdivisionLevel::QuadVertexIndexTable(4);
    SubdivisionLevel::InvertedQuadIndexTable(4);
    // The lengths are checked right after this call, so the release must have happened by the time
    // Trigger returns.
    Kernel()->m_eMemoryTaskBegin.Trigger();
    EXPECT_EQ(detail::s_aQuadIndexTables.Length(), 0u);
    EXPECT_EQ(detail::s_aInvertedQuadIndexTables.Length(), 0u);
    EXPECT_EQ(detail::s_aQuadVertexIndexTables.Length(), 0u);
    EXPECT_EQ(QuadIndexBlocks(), 0);
}

TEST_F(QuadIndexTables, ALevelBeyondThe32BitTablesIsOutOfMemory)
{
    // Level 16 would need 4^16 = 2^32 entries, one more than 32 bits can count. The larger values
    // also cover shifts past the word size and ~0u, where L + 1 wraps to 0.
    for (unsigned L : {16u, 40u, ~0u})
    {
        try
        {
            SubdivisionLevel::QuadIndexTable(L);
            ADD_FAILURE() << "no error for L " << L;
        }
        catch (Error *pError)
        {
            // Errors are thrown as pointers, so the identity of the shared object is compared.
            EXPECT_EQ(pError, &Error::s_cBadAlloc);
            pError->Discard();
        }
    }
    // A refused request must not leave the lower levels behind either.
    EXPECT_EQ(detail::s_aQuadIndexTables.Length(), 0u);
}

TEST_F(QuadIndexTables, ThreadsAskingForTheSameNewLevelShareOneTable)
{
    constexpr int s_iThreads = 8;
    // Each thread writes its own column t, so the array needs no lock; it is read after the joins.
    const Store<unsigned int> *aResults[3][s_iThreads] = {};
    std::vector<std::thread> aThreads;
    for (int t = 0; t < s_iThreads; ++t)
        aThreads.emplace_back([&, t] {
            aResults[0][t] = &SubdivisionLevel::QuadIndexTable(8);
            aResults[1][t] = &SubdivisionLevel::InvertedQuadIndexTable(8);
            aResults[2][t] = &SubdivisionLevel::QuadVertexIndexTable(8);
            // Existing tables, read while other threads may still append.
            for (unsigned L = 0; L <= 8; ++L)
                EXPECT_EQ(SubdivisionLevel::QuadIndexTable(L).ItemCount(), 1u << (2 * L));
        });
    for (std::thread &cThread : aThreads)
        cThread.join();
    for (const auto &aFamily : aResults)
        for (int t = 1; t < s_iThreads; ++t)
            EXPECT_EQ(aFamily[t], aFamily[0]);
    // Pointer equality alone would miss a duplicate that was built and then dropped from use but
    // still registered; the block count for levels 0 to 8 shows it.
    EXPECT_EQ(QuadIndexBlocks(), 9); // each level built once
}

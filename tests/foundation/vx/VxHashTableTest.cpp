// The chained hash table of vx: bucket counts, caller hashes, equal inserts and copies.
#include "VxTestTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vxtest::ElementCounts;
using vxtest::HashKey;
using vxtest::HashValue;

// A chained hash table is tested through hashes that the caller supplies, which lets the tests
// choose which keys share a bucket. The fixture resets the element counters before it sets up the
// table, then destroys the table and expects no live elements, so each test also checks for leaks.
// Tables that a test creates itself must be destroyed before it ends, or that final count fails.
// The tests cover growth, lookup by hash and key, the order within a chain, and copying.
struct VxHashTableFixture : ::testing::Test
{
    void SetUp() override
    {
        ElementCounts::Reset();
        m_cTable.Init(&vxtest::CountedInt64HashType);
    }
    void TearDown() override
    {
        m_cTable.Destroy();
        EXPECT_EQ(ElementCounts::Live(), 0);
    }
    vx::HashTable m_cTable;
};

TEST_F(VxHashTableFixture, ReserveTakesThePrimeForTheLoadFactor)
{
    // A new table has no buckets until something is reserved or inserted.
    EXPECT_EQ(m_cTable.BucketCount(), 0);
    EXPECT_EQ(m_cTable.m_fMaxLoadFactor, 1.f);
    EXPECT_EQ(m_cTable.m_cPool.m_iItemsPerBlock, 10);
    struct Case
    {
        int32_t iEntries;
        float fLoadFactor;
        int32_t iBuckets;
    };
    // The buckets needed are the entries divided by the load factor. 100 at 0.5 needs 200, which
    // is more than 193, so 389 is taken; no entries need no buckets.
    for (const Case &c : {Case{100, 1.f, 193}, Case{100, 0.5f, 389}, Case{5, 1.f, 7}, Case{0, 1.f, 0}})
    {
        vx::HashTable cTable;
        cTable.Init(&vxtest::CountedInt64HashType);
        cTable.SetMaxLoadFactor(c.fLoadFactor);
        cTable.Reserve(c.iEntries);
        EXPECT_EQ(cTable.BucketCount(), c.iBuckets) << c.iEntries << " at " << c.fLoadFactor;
        cTable.Destroy();
    }
    // Reserving never shrinks.
    m_cTable.Reserve(100);
    m_cTable.Reserve(5);
    EXPECT_EQ(m_cTable.BucketCount(), 193);
}

TEST_F(VxHashTableFixture, FindOrInsertGrowsPastTheLoadFactor)
{
    for (int64_t iKey = 0; iKey < 8; ++iKey)
    {
        vx::HashNode *pNode = m_cTable.FindOrInsert(uint64_t(iKey) * 31, &iKey);
        EXPECT_EQ(HashValue(m_cTable, pNode), 0) << "a new value is the type's default";
        vxtest::WriteInt64(m_cTable.Value(pNode), iKey * 10);
        // Seven buckets at a load factor of 1 hold seven entries. The eighth, key 7, would exceed
        // that, so the table grows to 13.
        EXPECT_EQ(m_cTable.BucketCount(), iKey < 7 ? 7 : 13) << "entry " << iKey + 1;
    }
    // An existing key is found, not made again.
    const int64_t iThree = 3;
    // The stored 30 shows that the entry survived the growth and was not replaced by a default
    // value.
    EXPECT_EQ(HashValue(m_cTable, m_cTable.FindOrInsert(3 * 31, &iThree)), 30);
    EXPECT_EQ(m_cTable.Count(), 8);
    EXPECT_LE(m_cTable.Load(), 1.f);
}

TEST_F(VxHashTableFixture, OneKeyUnderTwoHashesIsTwoEntries)
{
    const int64_t iKey = 42;
    // An entry is identified by its hash and key together, so a caller must pass the same hash for
    // a key each time or will miss the entry.
    vx::HashNode *pFirst = m_cTable.FindOrInsert(1, &iKey);
    vx::HashNode *pSecond = m_cTable.FindOrInsert(2, &iKey);
    EXPECT_NE(pFirst, pSecond);
    EXPECT_EQ(m_cTable.Count(), 2);
    EXPECT_EQ(m_cTable.Find(1, &iKey), pFirst);
    EXPECT_EQ(m_cTable.Find(2, &iKey), pSecond);
    EXPECT_EQ(m_cTable.Find(3, &iKey), nullptr);
    EXPECT_EQ(m_cTable.CountMatching(1, &iKey), 1);
    EXPECT_EQ(m_cTable.EraseAll(2, &iKey), 1);
    EXPECT_EQ(m_cTable.Find(2, &iKey), nullptr);
    EXPECT_EQ(m_cTable.Find(1, &iKey), pFirst);
}

TEST_F(VxHashTableFixture, PlainInsertsIntoAnEmptyTableReserveFirst)
{
    const int64_t iKey = 5, iValue = 50, iOther = 51;
    bool bInserted = false;
    vx::HashNode *pNode = m_cTable.InsertUnique(5, &iKey, &iValue, &bInserted);
    EXPECT_TRUE(bInserted);
    EXPECT_EQ(m_cTable.BucketCount(), 7);
    // The second insert answers the existing node and drops its own value, so 50 stays.
    EXPECT_EQ(m_cTable.InsertUnique(5, &iKey, &iOther, &bInserted), pNode);
    EXPECT_FALSE(bInserted);
    EXPECT_EQ(HashValue(m_cTable, pNode), 50);

    // A second table is needed, because the first one already has its buckets.
    vx::HashTable cSet;
    cSet.Init(&vxtest::CountedInt64HashType);
    // The value pointer may be null, which lets a table be used as a set of keys.
    EXPECT_NE(cSet.InsertEqual(9, &iKey, nullptr), nullptr);
    EXPECT_EQ(cSet.BucketCount(), 7);
    cSet.Destroy();
}

// Lists the whole bucket that iHash falls into, head first, including entries with other hashes:
// with 7 buckets, hash 7 gives bucket 0. The table must have buckets, as the index is taken modulo
// their count.
std::vector<std::pair<int64_t, int64_t>> ChainForTest(const vx::HashTable &cTable, uint64_t iHash)
{
    std::vector<std::pair<int64_t, int64_t>> aChain;
    auto *pNode = static_cast<vx::HashNode **>(cTable.m_aBuckets.m_pData)[iHash % uint64_t(cTable.BucketCount())];
    for (; pNode; pNode = pNode->m_pNext)
        aChain.emplace_back(HashKey(cTable, pNode), HashValue(cTable, pNode));
    return aChain;
}

TEST_F(VxHashTableFixture, EqualInsertGoesRightAfterItsEqualKey)
{
    // This gives 7 buckets, enough for the four entries, so no growth redistributes the chain
    // during the test.
    m_cTable.Reserve(5);
    // Keys 1 and 2 under hashes 0 and 7 share bucket 0 of 7.
    const int64_t aKeys[] = {1, 2, 1, 2};
    const uint64_t aHashes[] = {0, 7, 0, 7};
    // The chain of keys grows as 1, then 2 1, then 2 1 1, then 2 2 1 1.
    for (int i = 0; i < 4; ++i)
    {
        const int64_t iValue = 100 + i;
        m_cTable.InsertEqual(aHashes[i], &aKeys[i], &iValue);
    }
    // 2 went to the head before 1; each second one right after its first.
    EXPECT_EQ(ChainForTest(m_cTable, 0),
              (std::vector<std::pair<int64_t, int64_t>>{{2, 101}, {2, 103}, {1, 100}, {1, 102}}));
    EXPECT_EQ(m_cTable.ChainLength(0), 4);
    EXPECT_EQ(m_cTable.LongestChain(), 4);
    EXPECT_EQ(m_cTable.CountMatching(0, &aKeys[0]), 2);

    // Find answers the first match in the chain, the entry with value 101; the others keep their
    // order.
    m_cTable.Erase(m_cTable.Find(7, &aKeys[1]));
    EXPECT_EQ(ChainForTest(m_cTable, 0), (std::vector<std::pair<int64_t, int64_t>>{{2, 103}, {1, 100}, {1, 102}}));
}

TEST_F(VxHashTableFixture, CopyKeepsTheLoadFactorAndTheEntries)
{
    m_cTable.SetMaxLoadFactor(0.5f);
    for (int64_t iKey = 0; iKey < 40; ++iKey)
        vxtest::WriteInt64(m_cTable.Value(m_cTable.FindOrInsert(uint64_t(iKey % 7), &iKey)), -iKey);
    vx::HashTable cCopy;
    cCopy.Init(&vxtest::CountedInt64HashType);
    const int64_t iStale = 1000;
    // This entry exists only in the target, so the copy must remove it and not merge the two
    // tables.
    cCopy.FindOrInsert(3, &iStale);
    cCopy.CopyFrom(m_cTable);
    EXPECT_EQ(cCopy.m_fMaxLoadFactor, 0.5f);
    EXPECT_EQ(cCopy.Count(), 40);
    EXPECT_EQ(cCopy.Find(3, &iStale), nullptr);
    for (int64_t iKey = 0; iKey < 40; ++iKey)
    {
        // The copy must answer to the same hashes as the source, although many keys share each of
        // the seven.
        vx::HashNode *pNode = cCopy.Find(uint64_t(iKey % 7), &iKey);
        ASSERT_NE(pNode, nullptr) << iKey;
        EXPECT_EQ(HashValue(cCopy, pNode), -iKey);
    }
    // Iteration visits every node once.
    int32_t iVisited = 0;
    for (vx::HashNode *pNode = cCopy.First(); pNode; pNode = cCopy.Next(pNode))
        ++iVisited;
    EXPECT_EQ(iVisited, 40);
    cCopy.Clear();
    EXPECT_EQ(cCopy.Count(), 0);
    EXPECT_EQ(cCopy.First(), nullptr);
    // Clearing removes the entries but keeps the buckets for reuse.
    EXPECT_GT(cCopy.BucketCount(), 0);
    cCopy.Destroy();
}

} // namespace

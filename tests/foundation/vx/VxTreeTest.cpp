// The red-black tree of vx: unique, equal and hinted inserts, index-style access, erasure and
// copies, with the tree's rules checked after each step.
#include "VxTestTypes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using vxtest::ElementCounts;
using vxtest::TreeIsSound;
using vxtest::TreeKey;
using vxtest::TreeValue;

// Every test gets an empty tree over the counted element type, and TearDown turns any element
// still alive into a failure. The counts are shared by all trees of that type, so a tree made
// inside a test has to give up its entries before the test ends.
struct VxTreeFixture : ::testing::Test
{
    void SetUp() override
    {
        ElementCounts::Reset();
        m_cTree.Init(&vxtest::CountedInt64TreeType, sizeof(vxtest::TreeInt64Node));
    }
    void TearDown() override
    {
        // The tree must go before the count is read, as its entries are counted as live until
        // then.
        m_cTree.Destroy();
        EXPECT_EQ(ElementCounts::Live(), 0);
    }
    vx::Tree m_cTree;
};

// Walks in key order up to End, which is a position past the last node and holds no entry. Only
// keys and values are compared, so trees of different shape but equal order give equal lists.
std::vector<std::pair<int64_t, int64_t>> TreeContentsForTest(const vx::Tree &cTree)
{
    std::vector<std::pair<int64_t, int64_t>> aContents;
    for (vx::TreeNode *pNode = cTree.First(); pNode != cTree.End(); pNode = vx::Tree::Next(pNode))
        aContents.emplace_back(TreeKey(cTree, pNode), TreeValue(cTree, pNode));
    return aContents;
}

TEST_F(VxTreeFixture, UniqueInsertOfAnExistingKeyReturnsItsNode)
{
    EXPECT_TRUE(TreeIsSound(m_cTree));
    const int64_t iKey = 4, iValue = 40, iOther = 41;
    bool bInserted = false;
    vx::TreeNode *pNode = m_cTree.InsertUnique(&iKey, &iValue, &bInserted);
    EXPECT_TRUE(bInserted);
    EXPECT_EQ(m_cTree.InsertUnique(&iKey, &iOther, &bInserted), pNode);
    EXPECT_FALSE(bInserted);
    // Neither hint may lead to a second node for the key: both End and the node itself give back
    // the existing one, and its value stays 40.
    EXPECT_EQ(m_cTree.InsertUnique(m_cTree.End(), &iKey, &iOther, &bInserted), pNode);
    EXPECT_EQ(m_cTree.InsertUnique(pNode, &iKey, &iOther, &bInserted), pNode);
    EXPECT_FALSE(bInserted);
    EXPECT_EQ(m_cTree.Count(), 1);
    EXPECT_EQ(TreeValue(m_cTree, pNode), 40);
    EXPECT_TRUE(TreeIsSound(m_cTree));
}

TEST_F(VxTreeFixture, HintedInsertsGiveThePlainOrder)
{
    // The fixed seed repeats the same keys on each run. With 2000 draws from 500 keys most inserts
    // meet an existing key, and the value i tells which insert won.
    std::mt19937 cRandom(279);
    vx::Tree cPlain;
    cPlain.Init(&vxtest::CountedInt64TreeType, sizeof(vxtest::TreeInt64Node));
    for (int i = 0; i < 2000; ++i)
    {
        const int64_t iKey = int64_t(cRandom() % 500);
        const int64_t iValue = i;
        cPlain.InsertUnique(&iKey, &iValue);
        // Hints that fit (the lower bound, its neighbours) and hints that do not (anywhere).
        vx::TreeNode *pHint = m_cTree.LowerBound(&iKey);
        switch (i % 4)
        {
        // The first node has no predecessor, so there the lower bound itself stays the hint.
        case 1: pHint = pHint == m_cTree.First() ? pHint : vx::Tree::Previous(pHint); break;
        case 2: pHint = m_cTree.End(); break;
        case 3: pHint = m_cTree.First(); break;
        default: break;
        }
        m_cTree.InsertUnique(pHint, &iKey, &iValue);
        ASSERT_TRUE(TreeIsSound(m_cTree)) << "after insert " << i;
    }
    EXPECT_EQ(TreeContentsForTest(m_cTree), TreeContentsForTest(cPlain));
    cPlain.Destroy();
}

TEST_F(VxTreeFixture, EqualInsertsKeepTheirOrderAmongEqualKeys)
{
    const int64_t aKeys[] = {5, 3, 5, 3, 5};
    for (int i = 0; i < 5; ++i)
    {
        // The value is the insertion index, which makes the order among equal keys visible: the
        // fives came at 0, 2 and 4.
        const int64_t iValue = i;
        m_cTree.InsertEqual(&aKeys[i], &iValue);
    }
    EXPECT_EQ(TreeContentsForTest(m_cTree),
              (std::vector<std::pair<int64_t, int64_t>>{{3, 1}, {3, 3}, {5, 0}, {5, 2}, {5, 4}}));
    // A hint at the lower bound puts the new node before its equals, at the end after them.
    const int64_t iFive = 5, iFirst = 9, iLast = 10;
    m_cTree.InsertEqual(m_cTree.LowerBound(&iFive), &iFive, &iFirst);
    m_cTree.InsertEqual(m_cTree.End(), &iFive, &iLast);
    EXPECT_EQ(TreeContentsForTest(m_cTree), (std::vector<std::pair<int64_t, int64_t>>{
                                                {3, 1}, {3, 3}, {5, 9}, {5, 0}, {5, 2}, {5, 4}, {5, 10}}));
    EXPECT_EQ(m_cTree.CountMatching(&iFive), 5);
    const vx::Tree::Range cRange = m_cTree.EqualRange(&iFive);
    EXPECT_EQ(vx::Tree::Distance(cRange.m_pFirst, cRange.m_pLast), 5);
    // The range is half open, and as no key is above 5 its end is the tree's end.
    EXPECT_EQ(cRange.m_pLast, m_cTree.End());
    EXPECT_EQ(m_cTree.EraseKey(&iFive), 5);
    EXPECT_EQ(m_cTree.Count(), 2);
    EXPECT_TRUE(TreeIsSound(m_cTree));
}

TEST_F(VxTreeFixture, AccessInsertsADefaultValue)
{
    const int64_t iKey = 12;
    int64_t *pValue = static_cast<int64_t *>(m_cTree.Access(&iKey));
    EXPECT_EQ(*pValue, 0);
    *pValue = 120;
    // Access hands out the value's place inside the node, so the 120 written through it is what a
    // later lookup reads.
    EXPECT_EQ(m_cTree.Access(&iKey), pValue);
    EXPECT_EQ(m_cTree.Count(), 1);
    const int64_t iMissing = 13;
    // Unlike Access, Find adds nothing for a missing key.
    EXPECT_EQ(m_cTree.Find(&iMissing), m_cTree.End());
    EXPECT_EQ(TreeValue(m_cTree, m_cTree.Find(&iKey)), 120);
}

TEST_F(VxTreeFixture, EraseKeepsTheRulesAndCopiesAreEqual)
{
    std::mt19937 cRandom(2790);
    std::vector<int64_t> aKeys(3000);
    for (size_t i = 0; i < aKeys.size(); ++i)
        aKeys[i] = int64_t(i);
    std::shuffle(aKeys.begin(), aKeys.end(), cRandom);
    for (int64_t iKey : aKeys)
        m_cTree.InsertUnique(&iKey, &iKey);
    ASSERT_TRUE(TreeIsSound(m_cTree));

    vx::Tree cCopy;
    // InitCopy takes the place of Init on a fresh tree, while Assign below works on one already
    // set up.
    cCopy.InitCopy(m_cTree);
    EXPECT_TRUE(TreeIsSound(cCopy));
    EXPECT_EQ(TreeContentsForTest(cCopy), TreeContentsForTest(m_cTree));

    std::shuffle(aKeys.begin(), aKeys.end(), cRandom);
    for (size_t i = 0; i < aKeys.size() / 2; ++i)
    {
        vx::TreeNode *pNode = m_cTree.Find(&aKeys[i]);
        ASSERT_NE(pNode, m_cTree.End());
        // The successor is taken first because the erased node can't be stepped from afterwards.
        // Comparing addresses also shows that erasing relinks nodes: moving the successor's entry
        // into the erased node would give a different pointer.
        vx::TreeNode *pNext = vx::Tree::Next(pNode);
        EXPECT_EQ(m_cTree.Erase(pNode), pNext);
        ASSERT_TRUE(TreeIsSound(m_cTree)) << "after erase " << i;
    }
    ASSERT_TRUE(TreeIsSound(m_cTree));
    EXPECT_EQ(m_cTree.Count(), 1500);

    // Assigning replaces the entries; a range erase in the middle, then the whole range.
    cCopy.Assign(m_cTree);
    EXPECT_TRUE(TreeIsSound(cCopy));
    EXPECT_EQ(TreeContentsForTest(cCopy), TreeContentsForTest(m_cTree));
    // Self-assignment must keep the entries; clearing the target before copying would lose all
    // 1500.
    cCopy.Assign(cCopy);
    EXPECT_EQ(cCopy.Count(), 1500);
    vx::TreeNode *pFrom = cCopy.First();
    for (int i = 0; i < 100; ++i)
        pFrom = vx::Tree::Next(pFrom);
    vx::TreeNode *pTo = pFrom;
    for (int i = 0; i < 300; ++i)
        pTo = vx::Tree::Next(pTo);
    // Positions 100 to 399 go, and pTo at 400 stays valid as the end of the half-open range: 1500
    // - 300 = 1200.
    EXPECT_EQ(cCopy.Erase(pFrom, pTo), pTo);
    EXPECT_EQ(cCopy.Count(), 1200);
    EXPECT_TRUE(TreeIsSound(cCopy));
    EXPECT_EQ(vx::Tree::Previous(cCopy.End()), cCopy.Last());
    cCopy.Erase(cCopy.First(), cCopy.End());
    EXPECT_TRUE(TreeIsSound(cCopy));
    EXPECT_EQ(cCopy.Count(), 0);
    cCopy.Destroy();
}

} // namespace

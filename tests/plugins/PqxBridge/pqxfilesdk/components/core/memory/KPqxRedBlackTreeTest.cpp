// The ordered tree against std::set over random operations, with its red-black invariants
// checked as it goes, and its edge cases: duplicates, the root, two-child removals, empty
// trees and records that cannot be allocated.
#include "core/memory/KPqxRedBlackTree.h"

#include "../../../CountingMemory.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_red_black_tree_test {

// The fixture has the same name as the tree template and hides it inside this namespace, so the
// alias below has to qualify the template with its own namespace.
class KPqxRedBlackTree : public CountingMemory
{
};

using Tree = pqxsdk_2012_0::KPqxRedBlackTree<int>;
using Record = Tree::RecordType;

/// The black height of the subtree, failing the test where an invariant breaks.
int CheckSubtree(const Record *pRecord, const Record *pParent, int &pWalked)
{
    // An empty subtree counts as one black level, so a lone black record has height 2 and a lone
    // red one height 1.
    if (!pRecord)
        return 1;
    // The expected parent is handed down from the caller instead of read from the tree. The root
    // is checked against null, so a stale parent link left by a rotation or removal shows here.
    EXPECT_EQ(pRecord->GetParent(), pParent);
    if (pRecord->GetColor() == Record::eRed) {
        EXPECT_TRUE(!pRecord->GetLeftChild() || pRecord->GetLeftChild()->GetColor() == Record::eBlack);
        EXPECT_TRUE(!pRecord->GetRightChild() || pRecord->GetRightChild()->GetColor() == Record::eBlack);
    }
    // Only direct children are compared. A record deeper down on the wrong side can pass here and
    // is caught by the in-order comparison in CheckTree.
    if (pRecord->GetLeftChild()) {
        EXPECT_LT(pRecord->GetLeftChild()->GetValue(), pRecord->GetValue());
    }
    if (pRecord->GetRightChild()) {
        EXPECT_GT(pRecord->GetRightChild()->GetValue(), pRecord->GetValue());
    }
    ++pWalked;
    const int lLeft = CheckSubtree(pRecord->GetLeftChild(), pRecord, pWalked);
    const int lRight = CheckSubtree(pRecord->GetRightChild(), pRecord, pWalked);
    // The function returns a value, so it can only use the EXPECT forms; after a mismatch the walk
    // goes on with the left height.
    EXPECT_EQ(lLeft, lRight) << "equal black height on every path";
    return lLeft + (pRecord->GetColor() == Record::eBlack ? 1 : 0);
}

void CheckTree(const Tree &pTree, const std::set<int> &pOracle)
{
    if (pTree.GetRoot()) {
        ASSERT_EQ(pTree.GetRoot()->GetColor(), Record::eBlack);
    }
    int lWalked = 0;
    CheckSubtree(pTree.GetRoot(), nullptr, lWalked);
    std::vector<int> lInOrder;
    // This walk relies on Minimum and Successor, while CheckSubtree follows child links from the
    // root. Comparing both with the oracle shows a record that only one of the two paths can
    // reach.
    for (const Record *r = pTree.Minimum(); r; r = Tree::Successor(r))
        lInOrder.push_back(r->GetValue());
    ASSERT_EQ(lInOrder, std::vector<int>(pOracle.begin(), pOracle.end()));
    // The largest record is kept as records come and go.
    ASSERT_EQ(pTree.Maximum() ? pTree.Maximum()->GetValue() : -1, pOracle.empty() ? -1 : *pOracle.rbegin());
    ASSERT_EQ(pTree.GetCount(), int(pOracle.size()));
    // The counter is kept apart from the links, so it has to agree with the number of records
    // really reached from the root.
    ASSERT_EQ(lWalked, pTree.GetCount());
}

/// Random inserts, removals, finds and upper bounds against the oracle; the invariants are
/// checked every so many steps.
void RunAgainstTheOracle(int pSteps, int pCheckEvery, unsigned pSeed)
{
    // A fixed seed repeats the same sequence of operations, so a failing step can be reproduced.
    std::mt19937 lRandom(pSeed);
    // The key range is kept small against the number of steps so that keys repeat: 2000 steps draw
    // from 0 to 508. Duplicate inserts and removals of present keys then both occur often. No key
    // is negative, which leaves -1 free to mean "no maximum" in CheckTree.
    std::uniform_int_distribution<int> lKeys(0, pSteps / 4 + 8);
    Tree lTree;
    std::set<int> lOracle;
    for (int lStep = 1; lStep <= pSteps; ++lStep) {
        const int lKey = lKeys(lRandom);
        // Two of the four outcomes insert, one removes and one looks up, so the tree tends to grow
        // until duplicates and removals balance the inserts.
        switch (lRandom() % 4) {
        case 0:
        case 1: {
            const auto lResult = lTree.Insert(lKey);
            const bool lInserted = lOracle.insert(lKey).second;
            ASSERT_EQ(lResult.mSecond, lInserted);
            ASSERT_NE(lResult.mFirst, nullptr);
            ASSERT_EQ(lResult.mFirst->GetValue(), lKey);
            break;
        }
        case 2:
            ASSERT_EQ(lTree.Remove(lKey), lOracle.erase(lKey) == 1);
            break;
        default: {
            const Record *lFound = lTree.Find(lKey);
            ASSERT_EQ(lFound != nullptr, lOracle.count(lKey) == 1);
            // The upper bound is strictly greater than the key, also when the key itself is
            // present; null corresponds to the set's end.
            const Record *lUpper = lTree.UpperBound(lKey);
            const auto lExpected = lOracle.upper_bound(lKey);
            ASSERT_EQ(lUpper != nullptr, lExpected != lOracle.end());
            if (lUpper) {
                ASSERT_EQ(lUpper->GetValue(), *lExpected);
            }
        }
        }
        if (lStep % pCheckEvery == 0)
            CheckTree(lTree, lOracle);
    }
    CheckTree(lTree, lOracle);
}

TEST_F(KPqxRedBlackTree, RandomOperationsMatchAnOrderedSet)
{
    // Each check walks the whole tree, so only the short run checks after every step; the long one
    // does so once per 1000 steps.
    RunAgainstTheOracle(2000, 1, 11);
    RunAgainstTheOracle(100000, 1000, 12);
    // The trees are local to the runs and have ended by now, so this also covers the records
    // released by the destructor.
    EXPECT_EQ(Counts().mLive, 0) << "every record came back";
}

TEST_F(KPqxRedBlackTree, EdgeCases)
{
    Tree lTree;
    EXPECT_EQ(lTree.Minimum(), nullptr);
    EXPECT_EQ(lTree.Maximum(), nullptr);
    EXPECT_TRUE(lTree.Empty());
    const auto lFirst = lTree.Insert(5);
    ASSERT_TRUE(lFirst.mSecond);
    const auto lAgain = lTree.Insert(5);
    EXPECT_FALSE(lAgain.mSecond);
    EXPECT_EQ(lAgain.mFirst, lFirst.mFirst) << "a duplicate answers the first record";
    EXPECT_EQ(lTree.GetCount(), 1);
    EXPECT_TRUE(lTree.Remove(5));
    EXPECT_EQ(lTree.GetRoot(), nullptr);
    EXPECT_TRUE(lTree.Empty());
    EXPECT_FALSE(lTree.Remove(5));

    for (int v : {50, 20, 80, 10, 30, 70, 90, 60})
        lTree.Insert(v);
    const Record *lTwoChildren = lTree.Find(20);
    ASSERT_TRUE(lTwoChildren->GetLeftChild() && lTwoChildren->GetRightChild());
    // 30 is the in-order successor of 20 and takes part in its removal. The same pointer
    // afterwards shows that records are relinked, not that the value is copied into another
    // record.
    const Record *lKept = lTree.Find(30);
    EXPECT_TRUE(lTree.Remove(20));
    EXPECT_EQ(lTree.Find(30), lKept) << "the other records stay where they are";
    CheckTree(lTree, {10, 30, 50, 60, 70, 80, 90});
    EXPECT_EQ(lTree.Maximum()->GetValue(), 90);
    EXPECT_EQ(Tree::Successor(lTree.Maximum()), nullptr);
    EXPECT_EQ(lTree.UpperBound(90), nullptr);
    EXPECT_EQ(lTree.UpperBound(55)->GetValue(), 60);
    std::vector<int> lWalk;
    for (Tree::Iterator i = lTree.Begin(); i != lTree.End(); ++i)
        lWalk.push_back(*i);
    EXPECT_EQ(lWalk, (std::vector<int>{10, 30, 50, 60, 70, 80, 90}));

    Counts().mFail = true;
    // 55 is not in the tree, so a record is needed and cannot be had. Null with false sets this
    // apart from a duplicate, which answers false with the existing record.
    const auto lFailed = lTree.Insert(55);
    EXPECT_EQ(lFailed.mFirst, nullptr);
    EXPECT_FALSE(lFailed.mSecond);
    Counts().mFail = false;
    CheckTree(lTree, {10, 30, 50, 60, 70, 80, 90});

    // The earlier removals have counted frees too, so only the difference belongs to Clear.
    const size_t lFreesBefore = Counts().mFrees;
    lTree.Clear();
    EXPECT_EQ(Counts().mFrees - lFreesBefore, 7u) << "each record is freed once";
    EXPECT_EQ(Counts().mLive, 0);
    EXPECT_TRUE(lTree.Empty());
}

} // namespace pqx_red_black_tree_test

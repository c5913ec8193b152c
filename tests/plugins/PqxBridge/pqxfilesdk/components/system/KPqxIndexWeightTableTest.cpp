// Index-weight table storage: both sides hold every pair in the order it came, whatever the
// order of the additions (runs moved, grown in place, squeezed together), with and without
// a bulk addition; normalising crosses over through each pair's own counterpart; refusals
// for want of memory leave both sides as they were.
#include "system/KPqxIndexWeightTable.h"

#include "../../CountingMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_weight_table_storage_test {

using Table = KPqxIndexWeightTable;

// Fills a table and a simple model with the same additions and compares them pair by pair on both
// sides. The fill functions supply different orders of addition, which the first test runs with
// and without a bulk addition, followed by normalising and copying. The second test makes memory
// run out and gives the model just the additions that the table accepted. The fixture's memory
// counters show whether blocks are left over at the end.
class PqxIndexWeightTableStorage : public CountingMemory
{
};

/// What a table should hold: each side's elements with their (index, weight) pairs in order,
/// and for each destination pair the position of its counterpart in the source element.
struct WeightTableModel
{
    // Side 0 holds the source elements and side 1 the destinations. A pair's first value is the
    // index of the element on the other side.
    std::vector<std::vector<std::pair<int, double>>> mSides[2];
    // Runs parallel to mSides[1]: entry r of destination d belongs to pair r of that destination.
    std::vector<std::vector<int>> mMirrors;

    WeightTableModel(int pSources, int pDestinations)
    {
        mSides[0].resize(size_t(pSources));
        mSides[1].resize(size_t(pDestinations));
        mMirrors.resize(size_t(pDestinations));
    }
    void Add(int s, int d, double w)
    {
        // Must come before the push below: the source's size at this moment is the position its
        // new pair will get. With two pairs there already, the mirror is 2.
        mMirrors[size_t(d)].push_back(int(mSides[0][size_t(s)].size()));
        mSides[0][size_t(s)].push_back({d, w});
        mSides[1][size_t(d)].push_back({s, w});
    }
    // Divides the weights of one side by their sum per element, then carries the results over to
    // the other side. Weights -1 and 3 become -0.5 and 1.5 with the signed sum 2, but -0.25 and
    // 0.75 with the absolute sum 4.
    void Normalize(int pSide, bool pAbsolute)
    {
        for (auto &lElement : mSides[pSide]) {
            double lSum = 0.0;
            for (const auto &lPair : lElement)
                lSum += pAbsolute ? std::fabs(lPair.second) : lPair.second;
            // A zero sum sets the weights to zero instead of dividing by it.
            for (auto &lPair : lElement)
                lPair.second = lSum == 0.0 ? 0.0 : lPair.second / lSum;
        }
        // Walks the destination side for either direction, because the mirrors are stored there.
        // Looking a counterpart up by index would be ambiguous when the same source and
        // destination were added twice.
        for (size_t d = 0; d < mSides[1].size(); ++d)
            for (size_t r = 0; r < mSides[1][d].size(); ++r) {
                auto &lOwn = mSides[1][d][r];
                auto &lCounter = mSides[0][size_t(lOwn.first)][size_t(mMirrors[d][r])];
                if (pSide == 0)
                    lOwn.second = lCounter.second;
                else
                    lCounter.second = lOwn.second;
            }
    }
};

// Weights are compared exactly, so the table has to sum and divide as the model does. A failed
// ASSERT leaves this function but not the test that called it.
void ExpectWeightTableHolds(const Table &pTable, const WeightTableModel &pModel, const std::string &pWhen)
{
    for (int s = 0; s < 2; ++s) {
        const Table::ESide lSide = Table::ESide(s);
        const auto &lElements = pModel.mSides[s];
        ASSERT_EQ(pTable.GetElementCount(lSide), int(lElements.size())) << pWhen;
        for (int e = 0; e < int(lElements.size()); ++e) {
            const auto &lPairs = lElements[size_t(e)];
            ASSERT_EQ(pTable.GetPairCount(lSide, e), int(lPairs.size())) << pWhen << ", side " << s << " element " << e;
            for (int i = 0; i < int(lPairs.size()); ++i) {
                const Table::Pair *lPair = pTable.GetPair(lSide, e, i);
                ASSERT_NE(lPair, nullptr);
                ASSERT_EQ(lPair->mIndex, lPairs[size_t(i)].first) << pWhen << ", side " << s << " element " << e;
                ASSERT_EQ(lPair->mWeight, lPairs[size_t(i)].second) << pWhen << ", side " << s << " element " << e;
            }
            // The index one past the last pair must give null.
            EXPECT_EQ(pTable.GetPair(lSide, e, int(lPairs.size())), nullptr);
        }
    }
}

// One scenario: the table's dimensions, whether the additions go in as a bulk, and the function
// that lists them.
struct WeightTableFill
{
    const char *mName;
    int mSources, mDestinations;
    bool mBulk;
    /// The (source, destination) of every addition, in order.
    std::function<std::vector<std::pair<int, int>>()> mAdditions;
};

// Destinations come in ascending order with 1 to 17 pairs each, so a destination's run is finished
// before the next begins, while the pairs of a source arrive scattered.
std::vector<std::pair<int, int>> WeightTableDestinationOrder()
{
    std::vector<std::pair<int, int>> lAdds;
    for (int d = 0; d < 300; ++d)
        for (int k = 0; k <= d % 17; ++k)
            lAdds.push_back({(d * 7 + k * 3) % 40, d}); // some pairs come twice
    return lAdds;
}

/// Enough pairs to fill several chunks on both sides.
std::vector<std::pair<int, int>> WeightTableManyInOrder()
{
    // Four to six pairs for each of 5000 destinations make 24,999 pairs, or roughly 600 for each
    // of the 40 sources.
    std::vector<std::pair<int, int>> lAdds;
    for (int d = 0; d < 5000; ++d)
        for (int k = 0; k < 4 + d % 3; ++k)
            lAdds.push_back({(d / 3 + k) % 40, d});
    return lAdds;
}

std::vector<std::pair<int, int>> WeightTableRandomOrder()
{
    // The seed is fixed and the standard defines this generator's output, so each run adds the
    // same pairs.
    std::mt19937 lRandom(7);
    std::vector<std::pair<int, int>> lAdds;
    for (int i = 0; i < 6000; ++i)
        lAdds.push_back({int(lRandom() % 40), int(lRandom() % 300)});
    return lAdds;
}

// The pairs run (0,0), (1,0), (0,1), (1,1), (0,2), (1,2) and start over, so each of the six comes
// 500 times. The runs of both sources grow by turns and keep getting in each other's way.
std::vector<std::pair<int, int>> WeightTableTwoInTurn()
{
    std::vector<std::pair<int, int>> lAdds;
    for (int i = 0; i < 3000; ++i)
        lAdds.push_back({i % 2, (i / 2) % 3});
    return lAdds;
}

TEST_F(PqxIndexWeightTableStorage, EverySideHoldsItsPairsInTheOrderTheyCame)
{
    const WeightTableFill lFills[] = {
        {"destination order", 40, 300, false, WeightTableDestinationOrder},
        {"destination order, bulk", 40, 300, true, WeightTableDestinationOrder},
        {"many in order", 40, 5000, false, WeightTableManyInOrder},
        {"many in order, bulk", 40, 5000, true, WeightTableManyInOrder},
        {"random order", 40, 300, false, WeightTableRandomOrder},
        {"random order, bulk", 40, 300, true, WeightTableRandomOrder},
        {"two sources in turn", 2, 3, false, WeightTableTwoInTurn},
        {"two sources in turn, bulk", 2, 3, true, WeightTableTwoInTurn},
    };
    for (const WeightTableFill &lFill : lFills) {
        Table *lTable = KPqxNew<Table>(lFill.mSources, lFill.mDestinations);
        WeightTableModel lModel(lFill.mSources, lFill.mDestinations);
        // Pairs from before a bulk addition stay first.
        for (int s = 0; s < lFill.mSources; ++s) {
            // Negative weights make the absolute and the signed sums differ, and set these first
            // pairs apart from the positive ones added later.
            ASSERT_TRUE(lTable->Add(s, s % lFill.mDestinations, -1.0 - s));
            lModel.Add(s, s % lFill.mDestinations, -1.0 - s);
        }
        if (lFill.mBulk) {
            ASSERT_TRUE(lTable->BeginBulkAdd());
        }
        const std::vector<std::pair<int, int>> lAdds = lFill.mAdditions();
        for (size_t i = 0; i < lAdds.size(); ++i) {
            // Runs from 0.25 to 12.25 and repeats after 13 additions, so neighbouring pairs differ
            // in weight.
            const double w = 0.25 + double(i % 13);
            ASSERT_TRUE(lTable->Add(lAdds[i].first, lAdds[i].second, w)) << lFill.mName;
            lModel.Add(lAdds[i].first, lAdds[i].second, w);
            // A full comparison is slow, so it is made at every thousandth addition. During a bulk
            // the source side is not up to date and could not match.
            if (!lFill.mBulk && i % 1000 == 0)
                ExpectWeightTableHolds(*lTable, lModel, std::string(lFill.mName) + " while adding");
        }
        if (lFill.mBulk) {
            // The one pair is the one added before the bulk began.
            EXPECT_EQ(lTable->GetPairCount(Table::eSource, 0), 1) << "the source side waits for the end";
            EXPECT_TRUE(lTable->EndBulkAdd());
            EXPECT_FALSE(lTable->EndBulkAdd()) << "none open";
        }
        ExpectWeightTableHolds(*lTable, lModel, lFill.mName);
        // Source 0 was joined to destination 0 before anything else, so the first match is at
        // position 0 even where that pair was added again.
        EXPECT_EQ(lTable->FindPair(Table::eDestination, 0, 0), 0) << lFill.mName;

        // Taken before the normalising below, so the copy has to arrive at the same weights by its
        // own counterparts.
        Table lCopy(0, 0);
        ASSERT_TRUE(lCopy.CopyFrom(*lTable));
        lTable->Normalize(Table::eDestination, true);
        lModel.Normalize(1, true);
        ExpectWeightTableHolds(*lTable, lModel, std::string(lFill.mName) + ", destinations normalised");
        // Starts from the weights the destinations' normalising carried over, so a wrong
        // counterpart there would spoil these sums as well.
        lTable->Normalize(Table::eSource);
        lModel.Normalize(0, false);
        ExpectWeightTableHolds(*lTable, lModel, std::string(lFill.mName) + ", sources normalised");

        // The copy kept the pairs and their counterparts: it normalises alike.
        lCopy.Normalize(Table::eDestination, true);
        lCopy.Normalize(Table::eSource);
        ExpectWeightTableHolds(lCopy, lModel, std::string(lFill.mName) + ", copy normalised");
        ASSERT_TRUE(lCopy.Add(0, 0, 2.0)) << "a copy takes further pairs";
        // The new pair must be last in its source's run, behind the copied ones.
        EXPECT_EQ(lCopy.GetPair(Table::eSource, 0, lCopy.GetPairCount(Table::eSource, 0) - 1)->mWeight, 2.0);
        // Freed before the live count is checked; lCopy goes at the end of each round.
        KPqxDelete(lTable);
    }
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(PqxIndexWeightTableStorage, RefusedAdditionsLeaveBothSidesAsTheyWere)
{
    // One side is a single element with a very long run, the other has 64 elements with up to 188
    // pairs each. Swapping the two lets memory run out on either side.
    for (const bool lManySources : {false, true}) {
        const int lSources = lManySources ? 64 : 1, lDestinations = lManySources ? 1 : 64;
        Table lTable(lSources, lDestinations);
        WeightTableModel lModel(lSources, lDestinations);
        int lRefused = 0;
        for (int i = 0; i < 12000; ++i) {
            // Memory runs out half-way, past the first chunks: additions that still find room
            // go on succeeding.
            Counts().mFail = i >= 6000;
            const int s = lManySources ? i % 64 : 0, d = lManySources ? 0 : i % 64;
            // The model takes accepted additions only, so a refused one that left its pair on one
            // side would show up in the comparison.
            if (lTable.Add(s, d, 1.0 + i))
                lModel.Add(s, d, 1.0 + i);
            else
                ++lRefused;
        }
        EXPECT_GT(lRefused, 0);
        ExpectWeightTableHolds(lTable, lModel, lManySources ? "many sources" : "many destinations");

        // A bulk addition whose end finds no memory takes its pairs back from both sides.
        Counts().mFail = false;
        ASSERT_TRUE(lTable.BeginBulkAdd());
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(lTable.Add(i % lSources, i % lDestinations, 0.5));
        // Memory fails just for the end of the bulk, when the source side is brought up to date;
        // the ten additions themselves had to succeed.
        Counts().mFail = true;
        EXPECT_FALSE(lTable.EndBulkAdd());
        Counts().mFail = false;
        // The ten pairs were never added to the model, so a match means they are gone from both
        // sides.
        ExpectWeightTableHolds(lTable, lModel, "after a failed bulk addition");
        // Matching pairs do not prove that the counterparts are intact; normalising does, since
        // the weights cross over through them.
        lTable.Normalize(Table::eSource);
        lModel.Normalize(0, false);
        ExpectWeightTableHolds(lTable, lModel, "normalised after the refusals");
    }
    Counts().mFail = true;
    Table lNone(3, 3);
    // Without memory the constructor leaves an empty table rather than one that claims three
    // elements.
    EXPECT_EQ(lNone.GetElementCount(Table::eSource), 0) << "no memory, no elements";
    EXPECT_FALSE(lNone.BeginBulkAdd());
    Counts().mFail = false;
    // lNone is still in scope but obtained no memory, and the tables of the loop are already
    // destroyed.
    EXPECT_EQ(Counts().mLive, 0);
}

} // namespace pqx_weight_table_storage_test

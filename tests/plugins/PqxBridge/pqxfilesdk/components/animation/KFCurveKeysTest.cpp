// The key blocks of a curve, key search, insertion and removal, checked against a plain model.
#include "KFCurveFixture.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <random>

namespace pqxsdk_2012_0::test {

namespace {

/// The fractional index and the search index a walk from the start would leave, from the
/// model's sorted times.
struct CurveFound
{
    // Minus one stands for a curve without keys, -0.5 for a time before the first key and count -
    // 0.5 for one after the last. An exact hit gives a whole number, and a time between two keys
    // gives the lower index plus the fraction of the gap.
    double mIndex;
    int mStored;
};

// Finds the key by binary search, so pStart only decides from which side a walk would have
// arrived. With no keys it comes back unchanged; past the last key the stored index is the key
// count.
CurveFound ModelFindKey(const std::map<int64_t, float> &pModel, int64_t pTime, int pStart)
{
    std::vector<int64_t> lTimes;
    for (const auto &lKey : pModel)
        lTimes.push_back(lKey.first);
    const int lCount = int(lTimes.size());
    if (lCount == 0)
        return {-1.0, pStart};
    // A start outside the keys counts as the nearest end: with three keys, 7 becomes 2 and -4
    // becomes 0. The empty case has to return first, because clamp needs a lower bound no greater
    // than the upper one.
    const int lStart = std::clamp(pStart, 0, lCount - 1);
    const int lUpper = int(std::upper_bound(lTimes.begin(), lTimes.end(), pTime) - lTimes.begin());
    if (lUpper > 0 && lTimes[lUpper - 1] == pTime)
        return {double(lUpper - 1), lUpper - 1};
    const bool lDown = pTime < lTimes[lStart];
    if (lUpper == 0)
        return {-0.5, 0};
    if (lUpper == lCount)
        return {lCount - 0.5, lCount};
    const int lLow = lUpper - 1;
    // The random test compares the index without tolerance, so the quotient is taken from seconds
    // as doubles; dividing the tick counts directly could round differently in the last bit.
    const double lFraction =
        KTime(pTime - lTimes[lLow]).ToSeconds() / KTime(lTimes[lUpper] - lTimes[lLow]).ToSeconds();
    // A walk down stops on the lower key and a walk up on the upper one. Among steps 10, 20 and
    // 40, step 30 is index 1.5 either way, but leaves 2 when started from key 0 and 1 when started
    // from key 2.
    return {lLow + lFraction, lDown ? lLow : lUpper};
}

// A failed ASSERT returns from this helper only, not from the test that calls it, so a caller that
// loops has to look at HasFatalFailure itself.
void ExpectSameKeys(const KFCurve &pCurve, const std::map<int64_t, float> &pModel, int pStep)
{
    ASSERT_EQ(pCurve.GetKeyCount(), int(pModel.size())) << "step " << pStep;
    int i = 0;
    for (const auto &lKey : pModel) {
        ASSERT_EQ(pCurve.GetKeyTime(i).Get(), lKey.first) << "step " << pStep << " key " << i;
        ASSERT_EQ(pCurve.GetKeyValue(i), lKey.second) << "step " << pStep << " key " << i;
        ++i;
    }
    ASSERT_TRUE(pCurve.IsKeyBufferConsistent()) << "step " << pStep;
}

} // namespace

// Reads the raw block table: key i sits in block i / 42 at slot i % 42, so 43 keys are the fewest
// that need a second block.
TEST_F(KFCurveKeys, KeysLiveInBlocksOf42AndTheTableGrowsBy32Blocks)
{
    KFCurve *lCurve = MakeCurve();
    EXPECT_TRUE(lCurve->IsKeyBufferConsistent());
    for (int i = 0; i < 43; ++i)
        lCurve->AddKey(CurveTime(i), LinearKey(CurveTime(i), float(i)));
    EXPECT_EQ(lCurve->GetLastBlock(), 1);
    const KFCurveKeySlot *const *lTable = lCurve->GetBlockTable();
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(lTable[i / 42][i % 42].mTime, CurveTime(i)) << i;
    EXPECT_EQ(lTable[1][0].mValue, 42.0f);
    EXPECT_TRUE(lCurve->IsKeyBufferConsistent());

    ASSERT_TRUE(lCurve->RemoveKey(0));
    // lTable was fetched before the removal and is still read here: the later keys shift down in
    // place, key 42 crosses into the last slot of block 0, and the emptied block 1 stays allocated
    // with its slot cleared.
    EXPECT_EQ(lTable[0][41].mTime, CurveTime(42));
    EXPECT_EQ(lTable[1][0].mTime.Get(), 0);
    EXPECT_EQ(lTable[1][0].mAttribute, nullptr);
    EXPECT_TRUE(lCurve->IsKeyBufferConsistent());

    // Removing a range gives back the blocks it covered whole: of keys 10 to 150 of 200, blocks
    // 1 and 2 (keys 42 to 125); five blocks become three.
    KFCurve *lWide = MakeCurve();
    for (int i = 0; i < 200; ++i)
        lWide->AppendKeyFast(CurveTime(i), float(i));
    const int64_t lPoolBytes = KFCurveGetBlockPoolBytes();
    ASSERT_TRUE(lWide->RemoveKeys(10, 150));
    // 200 - 141 = 59 keys would fit in two blocks, but the partly covered blocks 0 and 3 remain
    // along with block 4, which leaves three and a last block index of 2.
    EXPECT_EQ(lWide->GetKeyCount(), 59);
    EXPECT_EQ(lWide->GetLastBlock(), 2);
    EXPECT_EQ(lWide->GetKeyTime(9), CurveTime(9));
    EXPECT_EQ(lWide->GetKeyTime(10), CurveTime(151));
    EXPECT_EQ(lWide->GetKeyValue(58), 199.0f);
    EXPECT_TRUE(lWide->IsKeyBufferConsistent());
    EXPECT_LT(KFCurveGetBlockPoolBytes(), lPoolBytes);

    // Table bytes = capacity / 42 × 8: 1344 keys fit in 256 bytes, 1345 need 512.
    KFCurve *lLarge = MakeCurve();
    ASSERT_TRUE(lLarge->ReserveKeys(1344));
    EXPECT_EQ(lLarge->GetKeyCapacity(), 1344);
    // Reserving creates the blocks too, not just the table: 1344 keys need 32 blocks, last index
    // 31. One key more adds a single block, index 32, while the capacity jumps to 64 table
    // entries, 64 × 42 = 2688.
    EXPECT_EQ(lLarge->GetLastBlock(), 31);
    ASSERT_TRUE(lLarge->ReserveKeys(1345));
    EXPECT_EQ(lLarge->GetKeyCapacity(), 2688);
    EXPECT_EQ(lLarge->GetLastBlock(), 32);
    EXPECT_TRUE(lLarge->IsKeyBufferConsistent());
    // A table of 1024 bytes comes from the block pool and goes back to it as the table grows on.
    const KFCurveKeySlot *lFirstBlock = lLarge->GetBlockTable()[0];
    // 5376 keys need 128 table entries of 8 bytes, exactly 1024; one key more rounds up to 160
    // entries and a capacity of 6720. The first block keeps its address, since growing moves the
    // table and not the key blocks.
    for (const int lKeys : {5376, 5377}) {
        ASSERT_TRUE(lLarge->ReserveKeys(lKeys));
        EXPECT_EQ(lLarge->GetKeyCapacity(), (lKeys + 1343) / 1344 * 1344);
        EXPECT_EQ(lLarge->GetBlockTable()[0], lFirstBlock);
        EXPECT_TRUE(lLarge->IsKeyBufferConsistent());
    }
    for (int i = 0; i < 100; ++i)
        lLarge->AppendKeyFast(CurveTime(i), 1.0f);
    lLarge->ShrinkKeyBuffer();
    // 100 keys need three blocks, so the other reserved blocks go, but the table keeps 32 entries.
    // ClearKeys below gives up the table as well.
    EXPECT_EQ(lLarge->GetKeyCapacity(), 1344);
    EXPECT_EQ(lLarge->GetLastBlock(), 2);
    EXPECT_TRUE(lLarge->IsKeyBufferConsistent());
    lLarge->ClearKeys();
    EXPECT_EQ(lLarge->GetBlockTable(), nullptr);
    EXPECT_EQ(lLarge->GetKeyCapacity(), 0);
    EXPECT_TRUE(lLarge->IsKeyBufferConsistent());
}

TEST_F(KFCurveKeys, FindKeyAnswersFractionalIndicesAndLeavesTheSearchIndexOnTheSideItCameFrom)
{
    KFCurve *lEmpty = MakeCurve();
    EXPECT_EQ(lEmpty->FindKey(CurveTime(3)), -1.0);

    KFCurve *lCurve = MakeCurve({10, 20, 40});
    struct Case
    {
        int64_t mStep;
        int mStart;
        double mIndex;
        int mStored;
    };
    const Case lCases[] = {
        {5, 0, -0.5, 0},  {5, 2, -0.5, 0},  {45, 0, 2.5, 3}, {45, 2, 2.5, 3}, {20, 0, 1.0, 1}, {20, 2, 1.0, 1},
        {30, 0, 1.5, 2},  {30, 2, 1.5, 1},  {15, 7, 0.5, 0}, {35, -4, 1.75, 2}, {10, 2, 0.0, 0}, {40, 0, 2.0, 2},
    };
    for (const Case &lCase : lCases) {
        int lIndex = lCase.mStart;
        EXPECT_DOUBLE_EQ(lCurve->FindKey(CurveTime(lCase.mStep), &lIndex), lCase.mIndex) << lCase.mStep;
        EXPECT_EQ(lIndex, lCase.mStored) << lCase.mStep << " from " << lCase.mStart;
    }
}

// The fixed seed lets a failing step be reached again. Out of 2000 operation numbers half add a
// key, 480 search and one clears, so the curve has time to grow between clears.
TEST_F(KFCurveKeys, RandomEditsMatchAnOrderedMapModel)
{
    KFCurve *lCurve = MakeCurve();
    std::map<int64_t, float> lModel;
    float lDefault = 0.0f;
    std::mt19937 lRandom(20261231);
    auto lUniform = [&](int pLow, int pHigh) { return std::uniform_int_distribution<int>(pLow, pHigh)(lRandom); };
    // Times are whole steps out of 2000, so additions often hit an existing key and the curve
    // holds at most 2000 keys, up to 48 blocks.
    auto lAnyTime = [&] { return CurveTime(lUniform(0, 1999)).Get(); };
    for (int lStep = 0; lStep < 20000; ++lStep) {
        const int lCount = int(lModel.size());
        const int lOperation = lUniform(0, 1999);
        if (lOperation < 1000) {
            const int64_t lTime = lAnyTime();
            const float lValue = float(lUniform(-1000, 1000));
            int lIndex = -7;
            const int lAdded = lCurve->AddKey(KTime(lTime), LinearKey(KTime(lTime), lValue), &lIndex);
            lModel[lTime] = lValue;
            ASSERT_EQ(lAdded, int(std::distance(lModel.begin(), lModel.find(lTime))));
            ASSERT_EQ(lIndex, lAdded);
            ASSERT_EQ(lCurve->GetKeyCount(), int(lModel.size()));
        } else if (lOperation < 1200) {
            const int lIndex = lUniform(-1, lCount);
            const int64_t lTime = lAnyTime();
            const float lValue = float(lUniform(-1000, 1000));
            bool lFits = lIndex >= 0 && lIndex < lCount;
            auto lAt = lModel.begin();
            if (lFits) {
                std::advance(lAt, lIndex);
                // The new time has to lie strictly between the neighbours; the key's own old time
                // plays no part, so the key may move while its index stays.
                lFits = (lAt == lModel.begin() || std::prev(lAt)->first < lTime) &&
                        (std::next(lAt) == lModel.end() || lTime < std::next(lAt)->first);
            }
            ASSERT_EQ(lCurve->SetKey(lIndex, LinearKey(KTime(lTime), lValue)), lFits) << lStep;
            if (lFits) {
                lModel.erase(lAt);
                lModel[lTime] = lValue;
            }
        } else if (lOperation < 1320) {
            const int lIndex = lUniform(-1, lCount);
            const bool lInRange = lIndex >= 0 && lIndex < lCount;
            // Read before the erase below: the value of the last key removed becomes the curve's
            // default value.
            if (lInRange && lCount == 1)
                lDefault = lModel.begin()->second;
            ASSERT_EQ(lCurve->RemoveKey(lIndex), lInRange);
            if (lInRange)
                lModel.erase(std::next(lModel.begin(), lIndex));
        } else if (lOperation < 1360) {
            const int lFirst = lUniform(-3, lCount + 3);
            const int lLast = lFirst + lUniform(-2, 8);
            const int lFrom = std::max(lFirst, 0);
            const int lTo = std::min(lLast, lCount - 1);
            const bool lRemoves = lCount > 0 && lFrom <= lTo;
            if (lRemoves && lTo - lFrom + 1 == lCount)
                lDefault = lModel.begin()->second;
            ASSERT_EQ(lCurve->RemoveKeys(lFirst, lLast), lRemoves) << lStep;
            if (lRemoves)
                lModel.erase(std::next(lModel.begin(), lFrom), std::next(lModel.begin(), lTo + 1));
        } else if (lOperation < 1420) {
            const int64_t lStart = lAnyTime();
            // The stop can lie up to five steps before the start, where nothing is inside and the
            // call must return false. Both ends fall on whole steps, so they often meet keys and
            // the inclusive flag matters.
            const int64_t lStop = lStart + CurveTime(lUniform(-5, 20)).Get();
            const bool lInclusive = lUniform(0, 1) == 1;
            std::vector<int64_t> lInside;
            for (const auto &lKey : lModel)
                if (lInclusive ? (lKey.first >= lStart && lKey.first <= lStop)
                               : (lKey.first > lStart && lKey.first < lStop))
                    lInside.push_back(lKey.first);
            if (!lInside.empty() && lInside.size() == lModel.size())
                lDefault = lModel.begin()->second;
            ASSERT_EQ(lCurve->RemoveKeysInTimeRange(KTime(lStart), KTime(lStop), lInclusive), !lInside.empty())
                << lStep;
            for (int64_t lTime : lInside)
                lModel.erase(lTime);
        } else if (lOperation < 1421) {
            // lDefault is not touched: clearing keeps the earlier default value, unlike RemoveKeys
            // over every key.
            lCurve->ClearKeys();
            lModel.clear();
        } else if (lOperation < 1480) {
            ASSERT_TRUE(lCurve->ReserveKeys(lUniform(0, 3000)));
        } else if (lOperation < 1520) {
            lCurve->ShrinkKeyBuffer();
        } else {
            // The offset is at most one tick short of a step, which puts searches between keys,
            // before time zero and past the last step.
            const int64_t lTime = lAnyTime() + lUniform(-1000002, 1000002);
            const bool lOwnIndex = lUniform(0, 1) == 1;
            int lStart = lUniform(-2, lCount + 2);
            const CurveFound lExpected = ModelFindKey(lModel, lTime, lStart);
            const double lFound = lCurve->FindKey(KTime(lTime), lOwnIndex ? nullptr : &lStart);
            ASSERT_EQ(lFound, lExpected.mIndex) << lStep;
            if (!lOwnIndex && lCount > 0) {
                ASSERT_EQ(lStart, lExpected.mStored) << lStep;
            }
        }
        ExpectSameKeys(*lCurve, lModel, lStep);
        if (lModel.empty()) {
            ASSERT_EQ(lCurve->GetDefaultValue(), lDefault) << lStep;
        }
        if (HasFatalFailure())
            return;
    }
}

TEST_F(KFCurveKeys, ReplacingOrderAndOutOfRangeIndices)
{
    KFCurve *lCurve = MakeCurve({10, 20, 30});
    // A key at an existing time replaces it in place.
    int lIndex = -1;
    EXPECT_EQ(lCurve->AddKey(CurveTime(20), LinearKey(CurveTime(20), 9.0f), &lIndex), 1);
    EXPECT_EQ(lIndex, 1);
    EXPECT_EQ(lCurve->GetKeyCount(), 3);
    EXPECT_EQ(lCurve->GetKeyValue(1), 9.0f);
    // Times that leave the order are refused and change nothing.
    for (const int64_t lStep : {10, 5, 30, 31})
        EXPECT_FALSE(lCurve->SetKey(1, LinearKey(CurveTime(lStep), 1.0f))) << lStep;
    EXPECT_EQ(lCurve->GetKeyTime(1), CurveTime(20));
    EXPECT_EQ(lCurve->GetKeyValue(1), 9.0f);
    EXPECT_TRUE(lCurve->SetKey(1, LinearKey(CurveTime(29), 2.0f)));
    EXPECT_EQ(lCurve->GetKeyTime(1), CurveTime(29));
    // Past the keys: 0, false, and no change.
    const KFCurveKeyAttribute *lLast = lCurve->GetKeyAttribute(2);
    for (const int lBad : {-1, 3, 1000}) {
        EXPECT_EQ(lCurve->GetKeyTime(lBad).Get(), 0);
        EXPECT_EQ(lCurve->GetKeyValue(lBad), 0.0f);
        EXPECT_EQ(lCurve->GetKeyInterpolation(lBad), 0u);
        EXPECT_EQ(lCurve->GetKeyDataFloat(lBad, 2), 0.0f);
        EXPECT_FALSE(lCurve->IsKeySelected(lBad));
        EXPECT_FALSE(lCurve->SetKey(lBad, LinearKey(CurveTime(100), 1.0f)));
        EXPECT_FALSE(lCurve->SetKeyFromCurve(lBad, *lCurve, 0));
        EXPECT_FALSE(lCurve->SetKeyFromCurve(0, *lCurve, lBad));
        // Returns nothing, so the attribute pointer compared after the loop is what shows that the
        // last key kept its attribute.
        lCurve->SetKeyAttribute(lBad, *KFCurveGetDefaultAttribute());
        EXPECT_FALSE(lCurve->RemoveKey(lBad));
    }
    EXPECT_EQ(lCurve->GetKeyCount(), 3);
    EXPECT_EQ(lCurve->GetKeyAttribute(2), lLast);
    // Ranges are cut to the keys; one wholly outside them removes nothing.
    EXPECT_FALSE(lCurve->RemoveKeys(3, 10));
    EXPECT_FALSE(lCurve->RemoveKeys(-5, -1));
    EXPECT_FALSE(lCurve->RemoveKeys(2, 1));
    EXPECT_TRUE(lCurve->RemoveKeys(2, 50));
    EXPECT_EQ(lCurve->GetKeyCount(), 2);

    // Removing the only key leaves its value as the default value.
    KFCurve *lOne = MakeCurve({8});
    EXPECT_TRUE(lOne->RemoveKey(0));
    EXPECT_EQ(lOne->GetDefaultValue(), 4.0f);
    EXPECT_TRUE(lOne->IsKeyBufferConsistent());
    // Removing every key at once is clearing them, with the first value as default.
    KFCurve *lAll = MakeCurve({6, 7, 8, 9});
    EXPECT_TRUE(lAll->RemoveKeys(0, 3));
    EXPECT_EQ(lAll->GetKeyCount(), 0);
    EXPECT_EQ(lAll->GetBlockTable(), nullptr);
    EXPECT_EQ(lAll->GetDefaultValue(), 3.0f);
    EXPECT_FALSE(lAll->RemoveKeys(0, 0));
}

// Appending does not replace a key at the same time as AddKey does: step 5 ends up with three
// keys, indices 0 to 2. Minus one means refused, for an earlier time or a source index out of
// range.
TEST_F(KFCurveKeys, AppendingRefusesEarlierTimesAndAcceptsTheLastOne)
{
    KFCurve *lSource = MakeCurve({10, 20});
    KFCurve *lCurve = MakeCurve();
    EXPECT_EQ(lCurve->AppendKeyFast(CurveTime(5), 1.0f), 0);
    EXPECT_EQ(lCurve->AppendKeyFast(CurveTime(4), 1.0f), -1);
    EXPECT_EQ(lCurve->AppendKeyFast(CurveTime(5), 2.0f), 1);
    EXPECT_EQ(lCurve->AppendKeyFromCurve(CurveTime(3), *lSource, 1), -1);
    EXPECT_EQ(lCurve->AppendKeyFromCurve(CurveTime(5), *lSource, 1), 2);
    EXPECT_EQ(lCurve->AppendKeyFromCurve(CurveTime(6), *lSource, 9), -1);
    EXPECT_EQ(lCurve->GetKeyCount(), 3);
    EXPECT_EQ(lCurve->GetKeyTime(2), CurveTime(5));
    // Value and attribute come from source key 1, 20 / 2 = 10, but the time from the argument. The
    // attribute record is shared, not copied, so its count covers the source key and the new one.
    EXPECT_EQ(lCurve->GetKeyValue(2), 10.0f);
    EXPECT_EQ(lCurve->GetKeyAttribute(2), lSource->GetKeyAttribute(1));
    EXPECT_EQ(lSource->GetKeyAttribute(1)->mReferenceCount, 2u);
}

} // namespace pqxsdk_2012_0::test

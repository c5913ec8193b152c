// The sparse copy-on-write bit set: the layout its segments and slots take, searches, walks and
// text, the set algebra, and random operation sequences checked against std::set with the
// storage invariants and the sharing rules after every step.
#include "geometryconversion/KPqxBitArray.h"
#include "system/KPqxBitArraySegment.h"

#include "../../CountingMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <new>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_bit_array_test {

/// The {first word, word count} of every occupied slot, with the slot count.
struct BitLayout
{
    int mSlots = 0;
    std::vector<std::pair<int, std::pair<int, int>>> mSegments; // slot, {first, count}
};

BitLayout LayoutOf(const KPqxBitArray &pArray)
{
    BitLayout lLayout{pArray.GetSlotCount(), {}};
    for (int s = 0; s < pArray.GetSlotCount(); ++s)
        if (const KPqxBitArraySegment *lSegment = pArray.GetSegment(s))
            lLayout.mSegments.push_back({s, {lSegment->mFirstWord, lSegment->mWordCount}});
    return lLayout;
}

KPqxBitArray BitsOf(std::initializer_list<int> pBits)
{
    KPqxBitArray lArray;
    for (int b : pBits)
        lArray.SetBit(b);
    return lArray;
}

std::string DebugLineOf(const KPqxBitArray &pArray)
{
    KString lText;
    pArray.GetDebugInfo(lText);
    return lText.Buffer();
}

class PqxBitArray : public CountingMemory
{
};

TEST_F(PqxBitArray, SegmentsAndSlotsFollowTheBitsSet)
{
    struct Case
    {
        const char *mName;
        std::vector<int> mBits;
        int mSlots;
        std::vector<std::pair<int, std::pair<int, int>>> mSegments;
    };
    const Case lCases[] = {
        {"bit 5", {5}, 1, {{0, {0, 1}}}},
        // Word 1 lies within 9 words of word 0: the segment grows.
        {"5 then 40", {5, 40}, 1, {{0, {0, 2}}}},
        {"5 then 10000", {5, 10000}, 2, {{0, {0, 1}}, {1, {312, 1}}}},
        // The new segment goes first; the full table of one slot doubles.
        {"10000 then 5", {10000, 5}, 2, {{0, {0, 1}}, {1, {312, 1}}}},
        // Word 10 lies 9 words past word 1, the last of {0, 2}; word 21 lies 11 past word 10.
        {"ascending near", {0, 40, 330, 690}, 2, {{0, {0, 11}}, {1, {21, 1}}}},
        // Word 9 reaches {0, 1}; grown to {0, 10} it reaches {18, 1} too, and the two join.
        {"bridge", {0, 576, 288}, 2, {{0, {0, 19}}}},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxBitArray lArray;
        for (int b : lCase.mBits)
            lArray.SetBit(b);
        const BitLayout lLayout = LayoutOf(lArray);
        EXPECT_EQ(lLayout.mSlots, lCase.mSlots);
        EXPECT_EQ(lLayout.mSegments, lCase.mSegments);
        for (int b : lCase.mBits)
            EXPECT_TRUE(lArray.GetBit(b)) << b;
        EXPECT_EQ(lArray.GetBitCount(), int(lCase.mBits.size()));
    }
    char lExpected[128];
    KPqxBitArray lFive = BitsOf({5});
    std::snprintf(lExpected, sizeof lExpected, "this:%p, SegmentsCount:1, BitsCount:1, MemUsage:56 bytes",
                  static_cast<const void *>(&lFive));
    EXPECT_EQ(DebugLineOf(lFive), lExpected);
}

TEST_F(PqxBitArray, AnEmptyArrayFindsNothing)
{
    KPqxBitArray lEmpty;
    EXPECT_EQ(lEmpty.GetFirstSetBit(), -1);
    int lFound = 7;
    const char lSet = 1;
    EXPECT_TRUE(lEmpty.FindBit(lFound, nullptr, nullptr, &lSet));
    EXPECT_EQ(lFound, -1);
    EXPECT_FALSE(lEmpty.GetBit(0));
    EXPECT_FALSE(lEmpty.GetBit(123456));
    EXPECT_EQ(lEmpty.GetNextSetBit(-1), -1);
    const std::string lLine = DebugLineOf(lEmpty);
    EXPECT_NE(lLine.find(", SegmentsCount:0, BitsCount:0, MemUsage:16 bytes"), std::string::npos) << lLine;
    EXPECT_EQ(lLine.rfind("this:", 0), 0u);
}

TEST_F(PqxBitArray, DumpWalksAndSearchesStopAtTheWordOfTheEndBound)
{
    KString lText;
    BitsOf({1, 3}).Dump(lText);
    const std::string lDump = lText.Buffer();
    EXPECT_EQ(lDump.substr(lDump.find(" {")), " {\n0101" + std::string(28, '0') + "\n}");

    // Segments {0, 1} and {40, 2}: bits 0..31 and 1280..1343.
    KPqxBitArray lArray = BitsOf({2, 1281, 1340});
    std::vector<int> lVisited;
    auto lCollect = [](int pIndex, bool pValue, void *pContext) {
        if (pValue)
            static_cast<std::vector<int> *>(pContext)->push_back(pIndex);
        return true;
    };
    const int lEnd = 1290;
    const int lStart = 1;
    EXPECT_TRUE(lArray.ForEachBit(lCollect, &lVisited, &lStart, &lEnd, nullptr));
    EXPECT_EQ(lVisited, (std::vector<int>{2, 1281}));
    KString lBits;
    lArray.AppendBits(lBits, &lStart, &lEnd, nullptr);
    // Bits 1 .. 1311: the whole word of the bound, gaps as zeros.
    EXPECT_EQ(std::string(lBits.Buffer()).size(), 1311u);

    const char lSet = 1, lClear = 0;
    int lFound = 0;
    const int lAfter = 1282, lStop = 1300;
    EXPECT_TRUE(lArray.FindBit(lFound, &lAfter, &lStop, &lSet)) << "1340 lies past the word of the bound";
    EXPECT_EQ(lFound, -1);
    EXPECT_FALSE(lArray.FindBit(lFound, &lAfter, nullptr, &lSet));
    EXPECT_EQ(lFound, 1340);
    EXPECT_EQ(lArray.GetNextSetBit(2), 1281);
    EXPECT_EQ(lArray.GetFirstSetBit(), 2);
    const int lThree = 3;
    EXPECT_FALSE(lArray.FindBit(lFound, &lThree, nullptr, &lClear));
    EXPECT_EQ(lFound, 3);
    // Past the first segment the gap counts as clear bits.
    const int lThirtyTwo = 32;
    const char *lEveryBit = nullptr;
    lFound = 99;
    EXPECT_FALSE(lArray.FindFirstClearBit(lFound, &lThirtyTwo, nullptr, lEveryBit));
    EXPECT_EQ(lFound, 32);
    // A walk the callback stops reports it.
    auto lStopAtOnce = [](int, bool, void *) { return false; };
    EXPECT_FALSE(lArray.ForEachBit(lStopAtOnce, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(PqxBitArray, SetAlgebraEdgeCases)
{
    KPqxBitArray lEmpty;
    struct Case
    {
        const char *mName;
        int mOperation;
        bool mWithItself;
        std::vector<int> mExpected;
    };
    const Case lCases[] = {
        {"and with empty", 0, false, {}},
        {"difference with itself", 1, true, {}},
        {"or with itself", 2, true, {4, 900}},
        {"xor with itself", 3, true, {}},
        {"code 4 does nothing", 4, false, {4, 900}},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxBitArray lArray = BitsOf({4, 900});
        lArray.Combine(lCase.mOperation, lCase.mWithItself ? lArray : lEmpty);
        EXPECT_EQ(lArray.GetBitCount(), int(lCase.mExpected.size()));
        for (int b : lCase.mExpected)
            EXPECT_TRUE(lArray.GetBit(b));
    }
    // A copy shares the table, so the set algebra between the two sees one set.
    KPqxBitArray lArray = BitsOf({4, 900});
    KPqxBitArray lCopy = lArray;
    EXPECT_TRUE(lCopy.SharesTableWith(lArray));
    lCopy.Xor(lArray);
    EXPECT_EQ(lCopy.GetBitCount(), 0);
    EXPECT_EQ(lArray.GetBitCount(), 2);
}

TEST_F(PqxBitArray, WithoutMemoryAWriteThrowsAndKeepsTheBits)
{
    KPqxBitArray lArray = BitsOf({3, 5000});
    KPqxBitArray lCopy = lArray;
    Counts().mFail = true;
    // A new segment, a grown table and the copy of a shared table all need memory.
    EXPECT_THROW(lArray.SetBit(90000), std::bad_alloc);
    EXPECT_THROW(lCopy.SetBit(4), std::bad_alloc);
    KPqxBitArray lEmpty;
    EXPECT_THROW(lEmpty.SetBit(1), std::bad_alloc);
    Counts().mFail = false;
    for (const KPqxBitArray *lBits : {&lArray, &lCopy}) {
        EXPECT_EQ(lBits->GetBitCount(), 2);
        EXPECT_TRUE(lBits->GetBit(3));
        EXPECT_TRUE(lBits->GetBit(5000));
        EXPECT_FALSE(lBits->GetBit(4));
        EXPECT_FALSE(lBits->GetBit(90000));
    }
    EXPECT_TRUE(lCopy.SharesTableWith(lArray));
    EXPECT_EQ(lEmpty.GetBitCount(), 0);
}

/// The words of every segment of an array, by slot.
std::map<int, std::vector<uint32_t>> WordsOf(const KPqxBitArray &pArray)
{
    std::map<int, std::vector<uint32_t>> lWords;
    for (int s = 0; s < pArray.GetSlotCount(); ++s)
        if (const KPqxBitArraySegment *lSegment = pArray.GetSegment(s))
            lWords[s].assign(lSegment->Words(), lSegment->Words() + lSegment->mWordCount);
    return lWords;
}

/// Occupied slots ascend and never share a word; every set bit is in the model and every model
/// bit set.
void ExpectMatchesModel(const KPqxBitArray &pArray, const std::set<int> &pModel)
{
    int lLastWord = -1;
    size_t lSet = 0;
    for (int s = 0; s < pArray.GetSlotCount(); ++s) {
        const KPqxBitArraySegment *lSegment = pArray.GetSegment(s);
        if (!lSegment)
            continue;
        ASSERT_GT(lSegment->mFirstWord, lLastWord) << "slot " << s;
        ASSERT_GT(lSegment->mWordCount, 0);
        lLastWord = lSegment->mFirstWord + lSegment->mWordCount - 1;
        for (int w = 0; w < lSegment->mWordCount; ++w)
            for (int b = 0; b < 32; ++b)
                if ((lSegment->Words()[w] >> b) & 1u) {
                    ASSERT_TRUE(pModel.count((lSegment->mFirstWord + w) * 32 + b)) << (lSegment->mFirstWord + w) * 32 + b;
                    ++lSet;
                }
    }
    ASSERT_EQ(lSet, pModel.size());
    ASSERT_EQ(pArray.GetBitCount(), int(pModel.size()));
    ASSERT_EQ(pArray.GetFirstSetBit(), pModel.empty() ? -1 : *pModel.begin());
}

TEST_F(PqxBitArray, RandomSequencesAgreeWithASetAndNeverWriteSharedStorage)
{
    std::mt19937 lRandom(278);
    {
        for (int lRun = 0; lRun < 10000; ++lRun) {
            SCOPED_TRACE("run " + std::to_string(lRun));
            // Two arrays and a copy of one of them, each with its model.
            KPqxBitArray lArrays[3];
            std::set<int> lModels[3];
            const bool lClustered = lRun % 2 == 0;
            std::uniform_int_distribution<int> lNear(0, 700), lFar(0, 200000), lPick(0, 2), lStep(0, 9);
            auto lIndex = [&] { return lClustered ? lNear(lRandom) : lFar(lRandom); };
            for (int lOp = 0; lOp < 12; ++lOp) {
                const int a = lPick(lRandom), b = lPick(lRandom);
                // The storage any other array holds must stay as it is.
                std::map<int, std::vector<uint32_t>> lOthers[3];
                for (int k = 0; k < 3; ++k)
                    if (k != a)
                        lOthers[k] = WordsOf(lArrays[k]);
                switch (lStep(lRandom)) {
                case 0:
                case 1:
                case 2: {
                    const int i = lIndex();
                    lArrays[a].SetBit(i);
                    lModels[a].insert(i);
                    break;
                }
                case 3: {
                    const int i = lIndex();
                    ASSERT_EQ(lArrays[a].GetBit(i), lModels[a].count(i) == 1);
                    const auto lNext = lModels[a].upper_bound(i);
                    ASSERT_EQ(lArrays[a].GetNextSetBit(i), lNext == lModels[a].end() ? -1 : *lNext);
                    break;
                }
                case 4: {
                    // A bounded search for set bits: the bound reaches to the end of its word.
                    const int lStart = lIndex(), lEnd = lStart + lIndex() / 4;
                    const char lSet = 1;
                    int lFound = 0;
                    const bool lNone = lArrays[a].FindBit(lFound, &lStart, &lEnd, &lSet);
                    const auto lNext = lModels[a].lower_bound(lStart);
                    const bool lExpected = lNext != lModels[a].end() && *lNext <= (lEnd | 31);
                    ASSERT_EQ(!lNone, lExpected);
                    ASSERT_EQ(lFound, lExpected ? *lNext : -1);
                    break;
                }
                case 5:
                    lArrays[a] = lArrays[b];
                    lModels[a] = lModels[b];
                    lOthers[b] = WordsOf(lArrays[b]);
                    break;
                case 6:
                    if (lRandom() % 4 == 0) {
                        lArrays[a].Clear();
                        lModels[a].clear();
                    }
                    break;
                default: {
                    const int lOperation = int(lRandom() % 4);
                    std::set<int> lResult;
                    for (int x : lModels[a]) {
                        const bool lInB = lModels[b].count(x) == 1;
                        if ((lOperation == 0 && lInB) || ((lOperation == 1 || lOperation == 3) && !lInB) ||
                            lOperation == 2)
                            lResult.insert(x);
                    }
                    if (lOperation >= 2)
                        for (int x : lModels[b])
                            if (!lModels[a].count(x))
                                lResult.insert(x);
                    lArrays[a].Combine(lOperation, lArrays[b]);
                    lModels[a] = lResult;
                    break;
                }
                }
                for (int k = 0; k < 3; ++k) {
                    if (k != a) {
                        ASSERT_EQ(WordsOf(lArrays[k]), lOthers[k]) << "array " << k << " changed by a write to " << a;
                    }
                    ASSERT_NO_FATAL_FAILURE(ExpectMatchesModel(lArrays[k], lModels[k]));
                }
            }
        }
    }
    EXPECT_EQ(Counts().mLive, 0) << "every table and segment is freed";
}

TEST_F(PqxBitArray, BitsSetInAscendingOrderBuildOneGrowingSegment)
{
    // Each new bit at most 287 bits on, so its word lies at most 9 words past the last one.
    KPqxBitArray lArray;
    std::set<int> lBits;
    std::mt19937 lRandom(5);
    for (int i = 0, b = 0; i < 2000; ++i, b += int(lRandom() % (9 * 32))) {
        lArray.SetBit(b);
        lBits.insert(b);
    }
    const BitLayout lLayout = LayoutOf(lArray);
    ASSERT_EQ(lLayout.mSegments.size(), 1u);
    EXPECT_EQ(lLayout.mSegments[0].second.first, 0);
    EXPECT_EQ(lLayout.mSegments[0].second.second, *lBits.rbegin() / 32 + 1);
    ASSERT_NO_FATAL_FAILURE(ExpectMatchesModel(lArray, lBits));
}

} // namespace pqx_bit_array_test

// The hashed id tables of a read: the same answers as an ordered map under inserts, repeated
// keys, look-ups and erases in any order, through growth and the moves that erasing makes.
#include "readers/KPqxIdMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace pqxsdk_2012_0::test {
namespace {

template <typename Key>
void ExpectSame(const KPqxIdMap<Key, int> &pMap, const std::map<Key, int> &pReference)
{
    ASSERT_EQ(pMap.size(), pReference.size());
    EXPECT_EQ(pMap.empty(), pReference.empty());
    size_t lWalked = 0;
    for (const auto &[lKey, lValue] : pMap) {
        ++lWalked;
        const auto lFound = pReference.find(lKey);
        ASSERT_NE(lFound, pReference.end());
        EXPECT_EQ(lValue, lFound->second);
    }
    EXPECT_EQ(lWalked, pReference.size());
    for (const auto &[lKey, lValue] : pReference) {
        ASSERT_NE(pMap.find(lKey), pMap.end());
        EXPECT_EQ(pMap.at(lKey), lValue);
    }
}

TEST(PqxIdMap, AnswersAsAnOrderedMapWhateverTheOrderOfKeys)
{
    // Keys drawn from a small range, so that many repeat and runs of neighbours form; steps of
    // 1, of 10 (records read type by type) and of a large stride.
    for (const int64_t lStride : {int64_t(1), int64_t(10), int64_t(1) << 40}) {
        SCOPED_TRACE(lStride);
        std::mt19937 lRandom(7);
        KPqxIdMap<int64_t, int> lMap;
        std::map<int64_t, int> lReference;
        for (int i = 0; i < 6000; ++i) {
            const int64_t lKey = int64_t(lRandom() % 700) * lStride - 300;
            switch (lRandom() % 4) {
            case 0:
            case 1: {
                // An insert keeps the value already held.
                const bool lNew = lMap.emplace(lKey, i).second;
                EXPECT_EQ(lNew, lReference.emplace(lKey, i).second);
                break;
            }
            case 2:
                EXPECT_EQ(lMap.erase(lKey), lReference.erase(lKey));
                break;
            default: {
                const auto lFound = lMap.find(lKey);
                if (lFound != lMap.end()) {
                    lMap.erase(lFound);
                    lReference.erase(lKey);
                }
                EXPECT_EQ(lMap.count(lKey), 0u);
                break;
            }
            }
            if (i % 500 == 0)
                ExpectSame(lMap, lReference);
        }
        ExpectSame(lMap, lReference);
        lMap[-300] = 5;
        lReference[-300] = 5;
        EXPECT_EQ(lMap[123456789], 0) << "a new key reads as zero";
        lReference[123456789] = 0;
        ExpectSame(lMap, lReference);
        lMap.clear();
        EXPECT_TRUE(lMap.empty());
        EXPECT_EQ(lMap.begin(), lMap.end());
        EXPECT_EQ(lMap.find(-300), lMap.end());
        EXPECT_THROW(lMap.at(-300), std::out_of_range);
    }
}

TEST(PqxIdMap, PointerKeysAndRoomMadeAtOnce)
{
    static int sTargets[3000];
    KPqxIdMap<const int *, int> lMap;
    lMap.reserve(3000);
    std::map<const int *, int> lReference;
    for (int i = 0; i < 3000; ++i) {
        lMap.emplace(&sTargets[i], i);
        lReference.emplace(&sTargets[i], i);
    }
    for (int i = 0; i < 3000; i += 3) {
        lMap.erase(&sTargets[i]);
        lReference.erase(&sTargets[i]);
    }
    ExpectSame(lMap, lReference);
    EXPECT_EQ(lMap.count(nullptr), 0u);
}

} // namespace
} // namespace pqxsdk_2012_0::test

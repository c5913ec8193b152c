// The name index beside a hash map of strings on seeded random names: numbers in the order of
// first adding, growth over many doublings, look-ups of names never added, and emptying.
#include "geometryconversion/KPqxNameIndex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

using namespace pqxsdk_2012_0;

namespace pqx_name_index_test {

TEST(PqxNameIndex, NumbersNamesAsAHashMapWould)
{
    std::mt19937 lRandom(134);
    KPqxNameIndex lIndex;
    for (int lRound = 0; lRound < 2; ++lRound) {
        std::unordered_map<std::string, int> lReference;
        // Short names from few letters repeat often; a name with a zero byte inside differs
        // from its start.
        for (int i = 0; i < 20000; ++i) {
            std::string lName(lRandom() % 6, 'a');
            for (char &lChar : lName)
                lChar = char('a' + lRandom() % 4);
            if (i % 97 == 0)
                lName += std::string_view("\0z", 2);
            const auto [lExpected, lNew] = lReference.emplace(lName, int(lReference.size()));
            const auto [lNumber, lAdded] = lIndex.FindOrAdd(lName);
            ASSERT_EQ(lNumber, lExpected->second) << lName;
            ASSERT_EQ(lAdded, lNew) << lName;
        }
        EXPECT_EQ(lIndex.GetCount(), int(lReference.size()));
        for (const auto &[lName, lNumber] : lReference)
            EXPECT_EQ(lIndex.Find(lName), lNumber) << lName;
        EXPECT_EQ(lIndex.Find("aaaaaaa"), -1);
        EXPECT_EQ(lIndex.Find("e"), -1);
        lIndex.Clear();
        EXPECT_EQ(lIndex.GetCount(), 0);
        EXPECT_EQ(lIndex.Find(""), -1);
    }
    // Past many doublings of its table: every name distinct.
    for (int i = 0; i < 100000; ++i) {
        char lName[16];
        const int lLength = std::snprintf(lName, sizeof lName, "n%d", i);
        ASSERT_EQ(lIndex.FindOrAdd(std::string_view(lName, size_t(lLength))).first, i);
    }
    EXPECT_EQ(lIndex.Find("n99999"), 99999);
    EXPECT_EQ(lIndex.Find("n100000"), -1);
}

} // namespace pqx_name_index_test

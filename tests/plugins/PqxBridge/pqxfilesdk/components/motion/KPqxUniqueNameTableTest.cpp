// The unique name table: the names it hands back for repeated names, look-ups by key and name,
// removal with its pool bookkeeping, and many names in few buckets.
#include "motion/KPqxUniqueNameTable.h"

#include "../../CountingMemory.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace pqx_unique_name_table_test {

class PqxUniqueNameTable : public test::CountingMemory
{
};

TEST_F(PqxUniqueNameTable, RepeatedNamesGetNumbers)
{
    struct Row
    {
        std::vector<std::string> mAdded;
        std::vector<std::string> mStored;
    };
    const Row cRows[] = {
        {{"Hips", "Hips", "Hips", "Hips 1"}, {"Hips", "Hips 1", "Hips 2", "Hips 3"}},
        {{"Arm2", "Arm2", "Arm2"}, {"Arm2", "Arm3", "Arm4"}},
        {{"clip.mp3", "clip.mp3"}, {"clip.mp3", "clip.mp3 1"}},
        {{"x.sd12", "x.sd12"}, {"x.sd12", "x.sd13"}},
        {{"  ", "Default", " pad "}, {"Default", "Default 1", "pad"}},
        {{"Hips", "hips"}, {"Hips", "hips"}},   // other sums, other buckets
        {{"ab", "AB"}, {"ab", "AB"}},            // as above
        {{"Bone", " BONE "}, {"Bone", "BONE"}},  // trimmed, and in another bucket
    };
    for (const Row &lRow : cRows) {
        KPqxUniqueNameTable lTable(8, 64);
        std::vector<std::string> lStored;
        for (size_t i = 0; i < lRow.mAdded.size(); ++i) {
            const char *lName = lTable.AddUnique(lRow.mAdded[i].c_str(), KPqxUniqueNameTable::Key(i + 1));
            ASSERT_NE(lName, nullptr);
            lStored.emplace_back(lName);
        }
        EXPECT_EQ(lStored, lRow.mStored) << ::testing::PrintToString(lRow.mAdded);
    }
    KPqxUniqueNameTable lTable(8, 64);
    EXPECT_EQ(lTable.AddUnique("", 1), nullptr);
    EXPECT_EQ(lTable.AddUnique(nullptr, 1), nullptr);
    // Names that differ in case but fall into one bucket (8 letters shifted by 32 each) match.
    KPqxUniqueNameTable lFolded(8, 64);
    lFolded.AddUnique("abcdefgh", 1);
    EXPECT_STREQ(lFolded.AddUnique("ABCDEFGH", 2), "ABCDEFGH 1");
}

TEST_F(PqxUniqueNameTable, LookUpsAndRemoval)
{
    KPqxUniqueNameTable lTable(8, 4);
    lTable.AddUnique("LFHD", 7);
    lTable.AddUnique("RFHD", 8);
    lTable.AddUnique("LBHD", 7);
    EXPECT_STREQ(lTable.FindName(7), "LBHD") << "the later entry of the key";
    EXPECT_EQ(lTable.FindName(9), nullptr);
    EXPECT_EQ(lTable.FindKey("RFHD"), 8);
    EXPECT_EQ(lTable.FindKey("rfhd"), 0) << "another bucket";
    EXPECT_EQ(lTable.FindKey("none"), 0);
    EXPECT_EQ(lTable.GetUsedCount(), 3);
    EXPECT_EQ(lTable.GetPoolUsed(), 15);

    EXPECT_TRUE(lTable.Remove("RFHD"));
    EXPECT_FALSE(lTable.Remove("RFHD"));
    EXPECT_STREQ(lTable.GetName(1), "Empty Space");
    EXPECT_EQ(lTable.GetKey(1), 0);
    EXPECT_EQ(lTable.GetName(3), nullptr);
    EXPECT_EQ(lTable.GetPoolUsed(), 15) << "a text in the middle leaves the pool's size";
    // The last text goes: the pool ends two bytes after the last text left ("LFHD" and its zero).
    EXPECT_TRUE(lTable.Remove("LBHD"));
    EXPECT_EQ(lTable.GetPoolUsed(), 5);
    EXPECT_EQ(lTable.GetUsedCount(), 1) << "the used count drops over free entries";
    // A freed entry is taken again.
    EXPECT_STREQ(lTable.AddUnique("LFHD", 3), "LFHD 1");
    EXPECT_STREQ(lTable.GetName(1), "LFHD 1");
    EXPECT_TRUE(lTable.Remove("LFHD"));
    EXPECT_TRUE(lTable.Remove("LFHD 1"));
    EXPECT_EQ(lTable.GetPoolUsed(), 0);
    EXPECT_EQ(lTable.GetUsedCount(), 0);
    lTable.AddUnique("again", 1);
    lTable.Clear();
    EXPECT_EQ(lTable.GetUsedCount(), 0);
    EXPECT_STREQ(lTable.AddUnique("again", 1), "again") << "usable after clearing";

    // A name past the work buffer is cut, and its repeats still come out unique.
    const std::string lLong(2000, 'q');
    const std::string lFirst = lTable.AddUnique(lLong.c_str(), 1);
    const std::string lSecond = lTable.AddUnique(lLong.c_str(), 2);
    EXPECT_EQ(lFirst.size(), 1023u);
    EXPECT_LE(lSecond.size(), 1023u);
    EXPECT_NE(lFirst, lSecond);
    EXPECT_EQ(lTable.FindKey(lSecond.c_str()), 2);
    EXPECT_EQ(KPqxUniqueNameTable::Hash("ab", 2, 255), ('a' + 'b') & 255);
    char lBuffer[8] = "xxxxxxx";
    EXPECT_EQ(KPqxUniqueNameTable::WriteNumber(lBuffer, 8, 2, 345), 3);
    EXPECT_STREQ(lBuffer, "xx345");
}

TEST_F(PqxUniqueNameTable, ManyNamesInTwoBucketsStayApart)
{
    KPqxUniqueNameTable lTable(0, 64);
    std::mt19937 lRandom(290);
    std::uniform_int_distribution<int> lLetter('a', 'f'), lLength(1, 6);
    std::set<std::string> lStored;
    for (int i = 0; i < 10000; ++i) {
        std::string lName;
        for (int n = lLength(lRandom); n > 0; --n)
            lName += char(lLetter(lRandom));
        ASSERT_NE(lTable.AddUnique(lName.c_str(), i + 1), nullptr);
    }
    for (int i = 0; i < 10000; ++i) {
        const char *lName = lTable.FindName(i + 1);
        ASSERT_NE(lName, nullptr);
        EXPECT_TRUE(lStored.insert(lName).second) << lName << " stored twice";
    }
}

} // namespace pqx_unique_name_table_test

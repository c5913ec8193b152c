// The name pool, the name table, the reference map and path components.
#include "system/KPqxFileName.h"
#include "system/KPqxNameTable.h"
#include "system/KPqxPooledName.h"

#include "../../CountingMemory.h"

#include <gtest/gtest.h>

#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_names_test {

// Checks pooled names, a table sorted by name, a map sorted by key address, and the splitting of
// paths. The pool has to be created before names can be made, and it gives none once destroyed.
// The table and the map can report a position along with the value, which is how the tests see the
// sort order and tell a miss from a hit.
class KPqxNamePool : public CountingMemory
{
};

TEST_F(KPqxNamePool, EqualTextsShareOnePointerUntilThePoolEnds)
{
    EXPECT_EQ(MakePooledName("Lcl Translation"), nullptr) << "no pool yet";
    // The second call needs no destroy of its own: the single one below returns every block.
    KPqxStringPoolCreate();
    KPqxStringPoolCreate();
    const std::string lTexts[] = {"Lcl Translation", "Visibility", "lcl translation"};
    KPqxPooledName lFirst = MakePooledName(lTexts[0].c_str());
    ASSERT_NE(lFirst, nullptr);
    EXPECT_NE(lFirst, lTexts[0].c_str()) << "the pool keeps its own copy";
    // The temporary string has another address, so the equal pointer shows that the pool compares
    // text. The next check shows that case counts.
    EXPECT_EQ(MakePooledName(std::string("Lcl Translation").c_str()), lFirst);
    EXPECT_NE(MakePooledName(lTexts[2].c_str()), lFirst);
    // Enough names to make the pool grow, each found again afterwards.
    for (int i = 0; i < 2000; ++i)
        MakePooledName(("name" + std::to_string(i)).c_str());
    KPqxPooledName lField = nullptr;
    SetPooledName(lField, "name1234");
    EXPECT_EQ(lField, MakePooledName("name1234"));
    SetPooledName(lField, nullptr);
    EXPECT_EQ(lField, nullptr);
    // The pointer from before the growth is still the right one, so growing must not move texts
    // already handed out.
    EXPECT_EQ(MakePooledName("Lcl Translation"), lFirst);
    KPqxStringPoolDestroy();
    EXPECT_EQ(Counts().mLive, 0) << "destroying the pool returns every block";
    EXPECT_EQ(MakePooledName("Visibility"), nullptr);
}

class KPqxNameTable : public CountingMemory
{
};

TEST_F(KPqxNameTable, SortedLookUpsWithAndWithoutCase)
{
    int lA = 0, lB = 0, lC = 0;
    pqxsdk_2012_0::KPqxNameTable lBlind(false, 2);
    pqxsdk_2012_0::KPqxNameTable lExact(true, 2);
    for (auto *t : {&lBlind, &lExact}) {
        EXPECT_TRUE(t->Add("Color", &lA));
        EXPECT_TRUE(t->Add("alpha", &lB));
        EXPECT_TRUE(t->Add("Zeta", &lC));
    }
    // No look-up here gives 7, so both the position after a hit and the -1 after a miss are seen
    // to be written.
    int lIndex = 7;
    EXPECT_EQ(lBlind.Find("COLOR", &lIndex), &lA);
    EXPECT_EQ(lIndex, 1) << "alpha, Color, Zeta";
    EXPECT_EQ(lExact.Find("COLOR", &lIndex), nullptr);
    EXPECT_EQ(lIndex, -1);
    EXPECT_EQ(lExact.Find("Color", &lIndex), &lA);
    EXPECT_EQ(lIndex, 0) << "Color, Zeta, alpha: upper case orders first";
    const char *lName = nullptr;
    EXPECT_EQ(lExact.GetFromIndex(2, &lName), &lB);
    EXPECT_STREQ(lName, "alpha");
    EXPECT_EQ(lExact.GetFromIndex(3), nullptr);
    EXPECT_EQ(lExact.GetFromIndex(-1), nullptr);

    // An equal name goes before the one there; both stay.
    int lD = 0;
    lBlind.Add("COLOR", &lD);
    EXPECT_EQ(lBlind.GetCount(), 4);
    EXPECT_EQ(lBlind.Find("color"), &lD);
    // The order is alpha, COLOR, Color, Zeta, so index 1 is the newer entry and the older Color is
    // found again.
    lBlind.RemoveFromIndex(1);
    EXPECT_EQ(lBlind.Find("color"), &lA);

    // Names added unsorted are sorted before the first look-up.
    pqxsdk_2012_0::KPqxNameTable lLate(true, 1);
    for (const char *n : {"d", "b", "c", "a"})
        lLate.Add(n, &lA, false);
    // Sorting gives a, b, c, d, so c is at 2.
    EXPECT_EQ(lLate.Find("c", &lIndex), &lA);
    EXPECT_EQ(lIndex, 2);
    lLate.Clear();
    EXPECT_EQ(lLate.GetCount(), 0);
    EXPECT_EQ(lLate.Find("c"), nullptr);
}

class KPqxRefMap : public CountingMemory
{
};

TEST_F(KPqxRefMap, PairsGrowByTheirBlockAndValuesStayTheCallers)
{
    int lKeys[5] = {};
    int lValues[5] = {};
    {
        pqxsdk_2012_0::KPqxRefMap lMap(2);
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(lMap.Add(&lKeys[i], &lValues[i]));
        // The first, third and fifth Add each need a new block; the very first allocation counts
        // as a reallocation too.
        EXPECT_EQ(Counts().mReallocs, 3u) << "blocks of two pairs";
        EXPECT_EQ(lMap.Find(&lKeys[3]), &lValues[3]);
        EXPECT_EQ(lMap.Find(&lValues[0]), nullptr);
        EXPECT_EQ(lMap.GetFromIndex(4), &lValues[4]);
        EXPECT_EQ(lMap.GetFromIndex(5), nullptr);
        EXPECT_EQ(lMap.GetFromIndex(-1), nullptr);
    }
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(KPqxRefMap, PairsStayInKeyOrderAndFindTellsANullValueFromAMissingKey)
{
    int lKeys[4] = {};
    int lValues[4] = {};
    pqxsdk_2012_0::KPqxRefMap lMap(20);
    // Added from the highest address down, with a null value and a repeated key.
    EXPECT_TRUE(lMap.Add(&lKeys[3], &lValues[3]));
    EXPECT_TRUE(lMap.Add(&lKeys[2], nullptr));
    EXPECT_TRUE(lMap.Add(&lKeys[0], &lValues[0]));
    EXPECT_TRUE(lMap.Add(&lKeys[3], &lValues[1]));
    ASSERT_EQ(lMap.GetCount(), 4);
    // Later array elements have higher addresses, so the pairs lie in the order of keys 0, 2, 3,
    // 3.
    EXPECT_EQ(lMap.GetFromIndex(0), &lValues[0]);
    EXPECT_EQ(lMap.GetFromIndex(1), nullptr);
    EXPECT_EQ(lMap.GetFromIndex(2), &lValues[3]) << "the first pair of a key stays in front";
    EXPECT_EQ(lMap.GetFromIndex(3), &lValues[1]);

    int lIndex = 7;
    // Null comes back both for key 2, which holds a null value, and for key 1, which was never
    // added. Only the index, 1 against -1, tells them apart.
    EXPECT_EQ(lMap.Find(&lKeys[2], &lIndex), nullptr);
    EXPECT_EQ(lIndex, 1);
    EXPECT_EQ(lMap.Find(&lKeys[3], &lIndex), &lValues[3]);
    EXPECT_EQ(lIndex, 2);
    EXPECT_EQ(lMap.Find(&lKeys[1], &lIndex), nullptr);
    EXPECT_EQ(lIndex, -1);
    EXPECT_EQ(lMap.Find(&lKeys[0]), &lValues[0]);
    lMap.Clear();
    EXPECT_EQ(lMap.Find(&lKeys[0], &lIndex), nullptr);
    EXPECT_EQ(lIndex, -1);
}

class KPqxFileName : public ::testing::Test
{
};

TEST_F(KPqxFileName, LastComponentsAndFolders)
{
    struct Row
    {
        const char *mPath;
        bool mWithExtension;
        const char *mName;
    };
    // Without the extension, the last component is cut at its last dot: wall.final.tif gives
    // wall.final and .hidden leaves nothing. A dot in a folder name is ignored, as /x.y/z shows.
    const Row lNames[] = {
        {"C:\\maps\\wall.final.tif", true, "wall.final.tif"},
        {"C:\\maps\\wall.final.tif", false, "wall.final"},
        {"/a/b", true, "b"},
        {"noext", false, "noext"},
        {"dir/", true, ""},
        {".hidden", false, ""},
        {"/x.y/z", false, "z"},
    };
    for (const Row &r : lNames)
        EXPECT_EQ(KPqxGetFileName(r.mPath, r.mWithExtension), r.mName) << r.mPath;
    // The separator before the last component is dropped, and either kind counts. A path without
    // one has an empty folder.
    EXPECT_EQ(KPqxGetFolderName("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(KPqxGetFolderName("a\\b"), "a");
    EXPECT_EQ(KPqxGetFolderName("c.txt"), "");
}

} // namespace pqx_names_test

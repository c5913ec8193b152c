// Index-weight tables and geometry weighted maps: pairs on both sides, queries and
// normalisation; a map's ownership of its table, its geometries and deep copies.
#include "scene/KPqxGeometryWeightedMap.h"

#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxGeometries.h"
#include "system/KPqxIndexWeightTable.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_weighted_map_test {

using Table = KPqxIndexWeightTable;

// Tables need no manager, so this fixture only counts memory blocks. Counts().mLive must be back
// at 0 once a test has deleted its table, which catches pair lists left behind.
class PqxIndexWeightTable : public CountingMemory
{
};

class PqxWeightedMap : public ManagedObjects
{
};

/// Two source and three destination elements: 0 → 0 (0.5), 0 → 2 (1.5), 1 → 2 (-3).
Table *MakeSmallTable()
{
    // The table comes from KPqxNew, so whoever calls this must either pass it to KPqxDelete or
    // give it to a map through SetValues.
    Table *lTable = KPqxNew<Table>(2, 3);
    lTable->Add(0, 0, 0.5);
    lTable->Add(0, 2, 1.5);
    lTable->Add(1, 2, -3.0);
    return lTable;
}

TEST_F(PqxIndexWeightTable, PairsAppearOnBothSides)
{
    Table *lTable = MakeSmallTable();
    EXPECT_EQ(lTable->GetElementCount(Table::eSource), 2);
    EXPECT_EQ(lTable->GetElementCount(Table::eDestination), 3);
    EXPECT_EQ(lTable->GetPairCount(Table::eSource, 0), 2);
    // An element without pairs counts 0, while an element past the end counts -1, as source 2 does
    // below. Callers can tell the two apart.
    EXPECT_EQ(lTable->GetPairCount(Table::eDestination, 1), 0);
    EXPECT_EQ(lTable->GetPairCount(Table::eDestination, 2), 2);
    EXPECT_EQ(lTable->GetPairCount(Table::eSource, 2), -1);
    // The last argument is a position in the element's own pair list, in the order of adding.
    // Destination 2 got source 0 first and source 1 second, so position 1 holds index 1 with
    // weight -3.
    const Table::Pair *lPair = lTable->GetPair(Table::eDestination, 2, 1);
    ASSERT_NE(lPair, nullptr);
    EXPECT_EQ(lPair->mIndex, 1);
    EXPECT_EQ(lPair->mWeight, -3.0);
    EXPECT_EQ(lTable->GetPair(Table::eSource, 0, 2), nullptr);

    // FindPair gives a position, not a weight. The list of source 0 is destination 0, then
    // destination 2, so destination 2 is found at position 1.
    EXPECT_EQ(lTable->FindPair(Table::eSource, 0, 2), 1);
    EXPECT_EQ(lTable->FindPair(Table::eSource, 0, 1), -1);
    EXPECT_EQ(lTable->FindPair(Table::eDestination, 2, 0), 0);
    // The plain sum is 1.5 - 3 = -1.5. With the flag set the absolute weights are added: 1.5 + 3 =
    // 4.5.
    EXPECT_EQ(lTable->GetWeightSum(Table::eDestination, 2), -1.5);
    EXPECT_EQ(lTable->GetWeightSum(Table::eDestination, 2, true), 4.5);

    EXPECT_FALSE(lTable->Add(2, 0, 1.0));
    // Source 0 is valid here and only the destination is not, so a pair written before both ends
    // were checked would raise the count below to 3.
    EXPECT_FALSE(lTable->Add(0, -1, 1.0));
    EXPECT_EQ(lTable->GetPairCount(Table::eSource, 0), 2) << "a refused pair changes neither side";
    KPqxDelete(lTable);
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(PqxIndexWeightTable, NormalisingASideWritesBothSides)
{
    Table *lTable = MakeSmallTable();
    // This pair gives destination 1 a weight sum of 0 while source 1 keeps its sum of -3. It is
    // the second pair of source 1, after the one to destination 2.
    lTable->Add(1, 1, 0.0);
    Table lZero(1, 1);
    lZero.Add(0, 0, 0.0);

    // The signed sum is the divisor: source 0 has 0.5 + 1.5 = 2, giving 0.25 and 0.75, and source
    // 1 has -3 / -3 = 1, so the negative sign disappears.
    lTable->Normalize(Table::eSource);
    EXPECT_EQ(lTable->GetPair(Table::eSource, 0, 0)->mWeight, 0.25);
    EXPECT_EQ(lTable->GetPair(Table::eSource, 0, 1)->mWeight, 0.75);
    EXPECT_EQ(lTable->GetPair(Table::eDestination, 0, 0)->mWeight, 0.25);
    EXPECT_EQ(lTable->GetPair(Table::eDestination, 2, 0)->mWeight, 0.75);
    EXPECT_EQ(lTable->GetPair(Table::eDestination, 2, 1)->mWeight, 1.0);

    // This starts from the weights just normalised by source. Destination 2 holds 0.75 and 1, so
    // both are divided by 1.75, and the sums by source are no longer 1.
    lTable->Normalize(Table::eDestination, true);
    EXPECT_EQ(lTable->GetPair(Table::eDestination, 2, 0)->mWeight, 0.75 / 1.75);
    EXPECT_EQ(lTable->GetPair(Table::eSource, 1, 0)->mWeight, 1.0 / 1.75);
    EXPECT_EQ(lTable->GetPair(Table::eSource, 1, 1)->mWeight, 0.0) << "a zero sum gives 0";
    // The only sum here is 0. Dividing by it would give NaN, which compares unequal to 0.0 and
    // would fail the check.
    lZero.Normalize(Table::eSource);
    EXPECT_EQ(lZero.GetPair(Table::eDestination, 0, 0)->mWeight, 0.0);
    KPqxDelete(lTable);
}

TEST_F(PqxWeightedMap, TheMapOwnsTheTableItHolds)
{
    KPqxGeometryWeightedMap *lNamed = KPqxGeometryWeightedMap::Create(mManager, "named");
    ASSERT_NE(lNamed, nullptr);
    EXPECT_STREQ(lNamed->GetNameWithPrefix(), "GeometryWeightedMap::named");
    EXPECT_EQ(lNamed->GetValues(), nullptr);
    EXPECT_EQ(lNamed->GetLastErrorID(), -1);
    lNamed->GetError().SetLastErrorID(KPqxGeometryWeightedMap::eError);
    EXPECT_STREQ(lNamed->GetLastErrorString(), "Error");

    // What a map without table gives back when destroyed.
    KPqxGeometryWeightedMap *lBare = KPqxGeometryWeightedMap::Create(mManager, "map");
    // The bare map and the map tested below are created in the same way and with the same name, so
    // the blocks counted here can be used for the second one.
    long lBefore = Counts().mLive;
    lBare->Destroy();
    const long lMapBlocks = lBefore - Counts().mLive;

    KPqxGeometryWeightedMap *lMap = KPqxGeometryWeightedMap::Create(mManager, "map");
    lBefore = Counts().mLive;
    Table *lFirst = MakeSmallTable();
    Table *lSecond = MakeSmallTable();
    // The count was taken after the map was made, so the growth belongs to two equal tables and
    // half of it is one table.
    const long lTableBlocks = (Counts().mLive - lBefore) / 2;
    // SetValues returns the table it replaces, and with it the duty to delete it. A first call has
    // nothing to hand back.
    EXPECT_EQ(lMap->SetValues(lFirst), nullptr);
    EXPECT_EQ(lMap->SetValues(lSecond), lFirst);
    // Setting the held table again must return null. A caller that deletes whatever comes back
    // would otherwise free a table the map still uses.
    EXPECT_EQ(lMap->SetValues(lSecond), nullptr) << "the table it holds stays its own";
    EXPECT_EQ(lMap->GetValues(), lSecond);
    EXPECT_EQ(lFirst->GetPairCount(Table::eSource, 0), 2) << "the previous table is handed back alive";

    lBefore = Counts().mLive;
    lMap->Destroy();
    EXPECT_EQ(lBefore - Counts().mLive, lMapBlocks + lTableBlocks) << "only the second table went with the map";
    // The map gave this table up when the second one was set, so the test has to delete it. The
    // total then falls by the map and both tables.
    KPqxDelete(lFirst);
    EXPECT_EQ(lBefore - Counts().mLive, lMapBlocks + 2 * lTableBlocks);
}

TEST_F(PqxWeightedMap, TheMapLiesBetweenItsGeometries)
{
    KPqxGeometryWeightedMap *lMap = KPqxGeometryWeightedMap::Create(mManager, "map");
    EXPECT_EQ(lMap->GetSourceGeometry(), nullptr);
    EXPECT_EQ(lMap->GetDestinationGeometry(), nullptr);
    KPqxMesh *lSource = KPqxMesh::Create(mManager, "source");
    KPqxMesh *lDestination = KPqxMesh::Create(mManager, "destination");
    // The links run source mesh, map, destination mesh: the source is connected into the map, and
    // the map into the destination. Each getter looks along one of these directions.
    ASSERT_TRUE(lMap->RootProperty.ConnectSrcObject(lSource));
    ASSERT_TRUE(lDestination->RootProperty.ConnectSrcObject(lMap));
    EXPECT_EQ(lMap->GetSourceGeometry(), lSource);
    EXPECT_EQ(lMap->GetDestinationGeometry(), lDestination);
}

TEST_F(PqxWeightedMap, ACopyHasATableOfItsOwn)
{
    KPqxGeometryWeightedMap *lSource = KPqxGeometryWeightedMap::Create(mManager, "source");
    lSource->SetValues(MakeSmallTable());
    KPqxGeometryWeightedMap *lCopy = KPqxGeometryWeightedMap::Create(mManager, "copy");
    // The target starts with a table of another size, 4 by 1, so Copy has to replace it. Keeping
    // it would fail the element counts of 2 and 3 below.
    lCopy->SetValues(KPqxNew<Table>(4, 1));
    lCopy->Copy(*lSource);

    Table *lTable = lCopy->GetValues();
    ASSERT_NE(lTable, nullptr);
    // Each map destroys the table it holds, so two maps sharing one would free it twice.
    ASSERT_NE(lTable, lSource->GetValues());
    ASSERT_EQ(lTable->GetElementCount(Table::eSource), 2);
    ASSERT_EQ(lTable->GetElementCount(Table::eDestination), 3);
    // A pair is recorded under its source and under its destination, so both sides are compared.
    // One side alone would not show a half-copied table.
    for (int lSide : {0, 1})
        for (int e = 0; e < lTable->GetElementCount(Table::ESide(lSide)); ++e) {
            const auto lWhich = Table::ESide(lSide);
            ASSERT_EQ(lTable->GetPairCount(lWhich, e), lSource->GetValues()->GetPairCount(lWhich, e));
            for (int i = 0; i < lTable->GetPairCount(lWhich, e); ++i) {
                EXPECT_EQ(lTable->GetPair(lWhich, e, i)->mIndex, lSource->GetValues()->GetPair(lWhich, e, i)->mIndex);
                EXPECT_EQ(lTable->GetPair(lWhich, e, i)->mWeight,
                          lSource->GetValues()->GetPair(lWhich, e, i)->mWeight);
            }
        }
    // Normalising changes the copy only. Were the weights shared, the 0.5 read from the source map
    // would have become 0.25.
    lTable->Normalize(Table::eSource);
    EXPECT_EQ(lSource->GetValues()->GetPair(Table::eSource, 0, 0)->mWeight, 0.5);

    // A copy of a map without table takes the table away; the other way one is made.
    KPqxGeometryWeightedMap *lEmpty = KPqxGeometryWeightedMap::Create(mManager, "empty");
    KPqxGeometryWeightedMap *lFromEmpty = KPqxGeometryWeightedMap::Create(mManager, "from empty");
    lFromEmpty->SetValues(MakeSmallTable());
    lFromEmpty->Copy(*lEmpty);
    EXPECT_EQ(lFromEmpty->GetValues(), nullptr);
    lEmpty->Copy(*lSource);
    ASSERT_NE(lEmpty->GetValues(), nullptr);
    EXPECT_EQ(lEmpty->GetValues()->GetPairCount(Table::eDestination, 2), 2);

    // Each map frees its own elements once (ASan).
    lSource->Destroy();
    // The copy was normalised above, so this weight is -3 / -3 = 1. Reading it after the source
    // map is destroyed shows that the copy does not lean on the source's memory.
    EXPECT_EQ(lCopy->GetValues()->GetPair(Table::eDestination, 2, 1)->mWeight, 1.0);
    lCopy->Destroy();
    lEmpty->Destroy();
}

} // namespace pqx_weighted_map_test

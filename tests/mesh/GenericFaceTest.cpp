/*
 * Checks that a neighbour entry packs its two parts as 16 × polygon + side, so 127 is side 15 of
 * polygon 7. It also checks that a growing list keeps the stores of its records. Each record is
 * filled as a local and emptied by Add, so later reads go through the list.
 */
#include "GenericFace.h"

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

TEST(GenericFace, NeighbourEntriesCarryPolygonAndSide)
{
    EXPECT_EQ(GenericFace::NeighbourValue(1, 0), 16u);
    EXPECT_EQ(GenericFace::NeighbourValue(0, 1), 1u);
    EXPECT_EQ(GenericFace::NeighbourPolygon(16 * 7 + 15), 7u);
    EXPECT_EQ(GenericFace::NeighbourSide(16 * 7 + 15), 15u);
}

TEST(GenericFace, PolygonListKeepsItsRecordsWhenItGrows)
{
    Store<GenericFace> aList("mesh faces");
    for (unsigned p = 0; p < 20; ++p) // capacity 0 → 1 → 3 → 7 → 15 → 31: four relocations
    {
        GenericFace cFace;
        for (unsigned k = 0; k < 3 + p % 4; ++k)
        {
            cFace.m_aCorners.Add(100 * p + k);
            cFace.m_aNeighbours.Add(GenericFace::s_iNoNeighbour);
        }
        ASSERT_NE(aList.Add(cFace), ~uint32_t(0));
        EXPECT_EQ(cFace.CornerCount(), 0u); // the record went into the list
    }
    // Sizes cycle through 3, 4, 5 and 6 and corners start at 100 · p, so mixed-up records would
    // show: record 7 must have 6 corners, with 701 at corner 1.
    for (unsigned p = 0; p < 20; ++p)
    {
        ASSERT_EQ(aList[p].CornerCount(), 3 + p % 4) << p;
        EXPECT_EQ(aList[p].m_aCorners[1], 100 * p + 1);
        EXPECT_EQ(aList[p].m_aNeighbours.ItemCount(), 3 + p % 4);
        EXPECT_EQ(aList[p].m_aTCIndices.ItemCount(), 0u);
    }

    // Sizing the list afresh gives records with three empty stores.
    aList.SetItemCount(0);
    aList.Clear();
    ASSERT_TRUE(aList.SetItemCount(4, false));
    for (unsigned p = 0; p < 4; ++p)
        EXPECT_EQ(aList[p].CornerCount() + aList[p].m_aNeighbours.ItemCount() + aList[p].m_aTCIndices.ItemCount(), 0u);
}

} // namespace
} // namespace kalvex::test

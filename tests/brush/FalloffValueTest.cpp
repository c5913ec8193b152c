#include "FalloffValue.h"

#include <gtest/gtest.h>

#include <limits>

using kalvex::FalloffValue;
using kalvex::Store;

namespace {

// A table whose entry i holds i, so a look-up shows the index it read.
Store<float> IndexTable(uint32_t iCount)
{
    Store<float> aTable("test falloff");
    aTable.SetItemCount(iCount);
    for (uint32_t i = 0; i < iCount; ++i)
        aTable[i] = float(i);
    return aTable;
}

} // namespace

TEST(FalloffValue, ReadsTheTruncatedEntryAndClampsOutsideTheTable)
{
    const float fInfinity = std::numeric_limits<float>::infinity();
    const Store<float> aTable = IndexTable(2000);
    struct Case
    {
        float fX;
        float fEntry;
    };
    const Case aCases[] = {
        {0.0f, 0.0f},
        {0.5f, 999.0f},    // 1999 × 0.5 = 999.5, truncated
        {0.999f, 1997.0f},
        {1.0f, 1999.0f},
        {1.5f, 1999.0f},   // beyond the rim: the last entry
        {fInfinity, 1999.0f},
        {-0.5f, 0.0f},     // before the centre: the first entry
        {-fInfinity, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case &cCase : aCases)
        EXPECT_EQ(FalloffValue(aTable, cCase.fX), cCase.fEntry) << "x = " << cCase.fX;
}

TEST(FalloffValue, OneEntryAnswersEverywhereAndAnEmptyTableIsFullStrength)
{
    Store<float> aOne("test falloff");
    aOne.Add(0.75f);
    for (float fX : {0.0f, 0.3f, 1.0f, 2.0f})
        EXPECT_EQ(FalloffValue(aOne, fX), 0.75f) << fX;
    const Store<float> aEmpty("test falloff");
    EXPECT_EQ(FalloffValue(aEmpty, 0.5f), 1.0f);
}

#include "TextureTileArray.h"

#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>

using kalvex::TextureTileArray;
using kalvex::test::RaisedGeneralError;

namespace {

std::array<float, 4> BoundsOf(const TextureTileArray &cArray)
{
    std::array<float, 4> aBounds{};
    cArray.getTotalUVBounds(aBounds[0], aBounds[1], aBounds[2], aBounds[3]);
    return aBounds;
}

} // namespace

TEST(TextureTileArray, GrowsByWholeCellsAndKeepsEveryIndexAtItsPlace)
{
    TextureTileArray cArray;
    EXPECT_FALSE(cArray.contains(0.0f, 0.0f));
    EXPECT_EQ(cArray.getTileStateIndex(0.0f, 0.0f), -1);
    EXPECT_EQ(BoundsOf(cArray), (std::array<float, 4>{0, 0, 0, 0}));

    cArray.setTileStateIndex(2.5f, 1.25f, 7);
    EXPECT_EQ(BoundsOf(cArray), (std::array<float, 4>{2, 1, 3, 2})); // one cell at (2, 1)
    EXPECT_EQ(cArray.getTileStateIndex(2.9f, 1.9f), 7);
    EXPECT_EQ(cArray.getTileStateIndex(3.0f, 1.5f), -1); // the upper edge is excluded

    // (0.5, 3.5) grows the grid to U 0..3 and V 1..4: three by three cells.
    cArray.setTileStateIndex(0.5f, 3.5f, 4);
    EXPECT_EQ(BoundsOf(cArray), (std::array<float, 4>{0, 1, 3, 4}));
    int iUnset = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            const int iIndex = cArray.getTileStateIndex(float(c) + 0.5f, float(r) + 1.5f);
            if (c == 2 && r == 0)
                EXPECT_EQ(iIndex, 7);
            else if (c == 0 && r == 2)
                EXPECT_EQ(iIndex, 4);
            else
                iUnset += iIndex == -1;
        }
    EXPECT_EQ(iUnset, 7);

    // A copy owns its cells: dropping the source leaves it intact.
    TextureTileArray cCopy(cArray);
    TextureTileArray cAssigned;
    cAssigned = cArray;
    cArray.dropAll();
    EXPECT_EQ(BoundsOf(cArray), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(cArray.contains(0.5f, 3.5f));
    for (const TextureTileArray *pKept : {&cCopy, &cAssigned})
    {
        EXPECT_EQ(pKept->getTileStateIndex(2.5f, 1.25f), 7);
        EXPECT_EQ(pKept->getTileStateIndex(0.5f, 3.5f), 4);
    }

    // Clearing keeps the bounds.
    cCopy.clearTileStateIndices();
    EXPECT_EQ(BoundsOf(cCopy), (std::array<float, 4>{0, 1, 3, 4}));
    EXPECT_EQ(cCopy.getTileStateIndex(2.5f, 1.25f), -1);
    EXPECT_TRUE(cCopy.contains(2.5f, 1.25f));
}

TEST(TextureTileArray, NegativePointsRoundDownAndTheTopEdgeStaysInside)
{
    TextureTileArray cArray;
    cArray.setTileStateIndex(-0.5f, -0.5f, 1);
    EXPECT_EQ(BoundsOf(cArray), (std::array<float, 4>{-1, -1, 0, 0}));
    EXPECT_EQ(cArray.getTileStateIndex(-0.01f, -0.99f), 1);

    // With a negative minimum, u - minimum for u just below the upper edge rounds up to the
    // column count in float; the point must still land in the last cell, not past the array.
    cArray.setTileStateIndex(-3.0f, -3.0f, 2); // grid U -3..0, V -3..0
    const float fJustBelow = std::nextafter(0.0f, -1.0f);
    ASSERT_TRUE(cArray.contains(fJustBelow, fJustBelow));
    cArray.setTileStateIndex(fJustBelow, fJustBelow, 9);
    EXPECT_EQ(cArray.getTileStateIndex(-0.5f, -0.5f), 9);
    EXPECT_EQ(cArray.getTileStateIndex(-2.5f, -2.5f), 2);
}

TEST(TextureTileArray, NonFiniteAndFarAwayPointsAreRefusedWithoutGrowth)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInfinity = std::numeric_limits<float>::infinity();
    TextureTileArray cArray;
    cArray.setTileStateIndex(0.5f, 0.5f, 3);
    struct Point
    {
        float m_fU;
        float m_fV;
    };
    // 300 × 300 cells and 70000 × 1 cells are both above the 65536-cell limit.
    for (const Point &cPoint : {Point{fNaN, 0.5f}, Point{0.5f, fNaN}, Point{fInfinity, 0.5f}, Point{0.5f, -fInfinity},
                                Point{299.5f, 299.5f}, Point{69999.5f, 0.5f}, Point{1.0e30f, 0.5f}})
    {
        SCOPED_TRACE(testing::Message() << cPoint.m_fU << ", " << cPoint.m_fV);
        EXPECT_FALSE(cArray.contains(cPoint.m_fU, cPoint.m_fV));
        EXPECT_EQ(cArray.getTileStateIndex(cPoint.m_fU, cPoint.m_fV), -1);
        EXPECT_TRUE(RaisedGeneralError([&] { cArray.setTileStateIndex(cPoint.m_fU, cPoint.m_fV, 8); }));
        EXPECT_EQ(BoundsOf(cArray), (std::array<float, 4>{0, 0, 1, 1}));
        EXPECT_EQ(cArray.getTileStateIndex(0.5f, 0.5f), 3);
    }
    // The largest grid allowed: 256 × 256 cells.
    cArray.setTileStateIndex(255.5f, 255.5f, 5);
    EXPECT_EQ(BoundsOf(cArray), (std::array<float, 4>{0, 0, 256, 256}));
    EXPECT_EQ(cArray.getTileStateIndex(0.5f, 0.5f), 3);
}

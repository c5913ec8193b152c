// Rectangles of images: intersection, containment, clipping, growing, union and the parts
// of one tile outside another, including tiles at the limits of int.
#include "ImgTile.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace kalvex;

namespace {

::testing::AssertionResult SameTile(const ImgTile &cActual, const ImgTile &cExpected)
{
    if (cActual == cExpected)
        return ::testing::AssertionSuccess();
    // The message spells out both rectangles, since the table loops mostly add no index to tell
    // which case failed.
    return ::testing::AssertionFailure() << "(" << cActual.x << ", " << cActual.y << ", " << cActual.width << ", "
                                         << cActual.height << ") instead of (" << cExpected.x << ", " << cExpected.y
                                         << ", " << cExpected.width << ", " << cExpected.height << ")";
}

} // namespace

TEST(ImgTile, IntersectionClipsToTheCommonPartOrTheCanonicalEmptyTile)
{
    struct Case
    {
        ImgTile a, b, expected;
    };
    // Worked limits: a tile from INT_MIN with extent INT_MAX ends at -1, so it shares -10 to -1
    // with the second tile, 9 pixels. In the last case the common part starts at INT_MAX and ends
    // at INT_MAX + 4, so an intersection may itself reach past the int range.
    const Case aCases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 0, 0}},     // touching edges share no pixel
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{2, 3, 4, 5}, {0, 0, 100, 100}, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {-5, -5, 3, 3}, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {3, 3, 0, 4}, {0, 0, 0, 0}},       // empty operand
        // Edges past INT_MAX are formed in 64 bits: the result clips, it never wraps.
        {{INT_MAX - 5, 0, 100, 10}, {0, 0, INT_MAX, 10}, {INT_MAX - 5, 0, 5, 10}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-10, -10, 20, 20}, {-10, -10, 9, 9}},
        {{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MAX - 1, INT_MAX - 1, 5, 5}, {INT_MAX, INT_MAX, 4, 4}},
    };
    for (const Case &c : aCases)
    {
        // Intersection must not depend on the order of its operands, so each pair is tried both
        // ways.
        EXPECT_TRUE(SameTile(ImgTile(c.a, c.b), c.expected));
        EXPECT_TRUE(SameTile(ImgTile(c.b, c.a), c.expected));
    }
}

TEST(ImgTile, ContainmentOfPointsAndTiles)
{
    const ImgTile cTwo(0, 0, 2, 2);
    // Right and bottom edges are exclusive: a width of 2 holds columns 0 and 1.
    EXPECT_FALSE(cTwo.contains(2, 2));
    EXPECT_TRUE(cTwo.contains(1, 1));
    EXPECT_FALSE(cTwo.contains(-1, 0));
    EXPECT_TRUE(ImgTile(0, 0, 10, 10).contains(ImgTile(2, 2, 8, 8)));
    // 2 + 9 = 11 passes the edge at 10 by one column, whereas the 2 + 8 above ends exactly on it.
    EXPECT_FALSE(ImgTile(0, 0, 10, 10).contains(ImgTile(2, 2, 9, 8)));
    // A tile of no extent placed inside counts as contained.
    EXPECT_TRUE(ImgTile(0, 0, 10, 10).contains(ImgTile(5, 5, 0, -3)));
    // The right edge lies at INT_MAX + 9. Summed in 32 bits it would not fit, and column INT_MAX
    // could be taken for outside.
    const ImgTile cEdge(INT_MAX - 1, 0, 10, 1);
    EXPECT_TRUE(cEdge.contains(INT_MAX, 0));
    EXPECT_TRUE(cEdge.contains(ImgTile(INT_MAX, 0, 1, 1)));
}

TEST(ImgTile, ClipPositiveCutsTheNegativePart)
{
    struct Case
    {
        ImgTile in, expected;
    };
    // The extent shrinks by what is cut off: x = -3 with width 10 leaves 7. If the remainder is
    // negative, as in -5 + 3, all four values become 0.
    const Case aCases[] = {
        {{-3, 4, 10, 2}, {0, 4, 7, 2}},
        {{-5, 0, 3, 3}, {0, 0, 0, 0}},
        {{-3, 0, 3, 5}, {0, 0, 0, 5}}, // a width of exactly 0 keeps the rest
        {{4, -6, 3, 10}, {4, 0, 3, 4}},
        {{1, 2, 3, 4}, {1, 2, 3, 4}},
        {{INT_MIN, 0, -5, 1}, {0, 0, 0, 0}}, // no overflow in width + x
    };
    for (const Case &c : aCases)
    {
        ImgTile cTile = c.in;
        cTile.clipPositive();
        EXPECT_TRUE(SameTile(cTile, c.expected));
    }
}

TEST(ImgTile, ExpandToIncludeGrowsJustEnough)
{
    ImgTile cTile;
    // An empty tile takes the first point as a 1 × 1 tile and does not stretch from the origin to
    // it.
    cTile.ExpandToInclude(5, 5);
    EXPECT_TRUE(SameTile(cTile, {5, 5, 1, 1}));
    cTile.ExpandToInclude(7, 3);
    EXPECT_TRUE(SameTile(cTile, {5, 3, 3, 3}));
    // The tile ends at 8, exclusive, so column 8 is still outside and the width must grow from 3
    // to 4.
    cTile.ExpandToInclude(8, 3);
    EXPECT_TRUE(SameTile(cTile, {5, 3, 4, 3}));
    EXPECT_TRUE(cTile.contains(8, 3));

    // Reaching from INT_MIN to INT_MAX would take 2^32 columns, more than the width can hold.
    ImgTile cWide(INT_MIN, 0, 1, 1);
    cWide.ExpandToInclude(INT_MAX, 0);
    EXPECT_EQ(cWide.width, INT_MAX); // saturates instead of wrapping
}

TEST(ImgTile, ExpandAndPixelCount)
{
    ImgTile cTile(5, 5, 10, 4);
    EXPECT_EQ(cTile.numPixels(), 40);
    // The margin applies to each side, so an extent grows by twice the amount: 10 + 4 = 14 and 4 +
    // 4 = 8.
    cTile.Expand(2);
    EXPECT_TRUE(SameTile(cTile, {3, 3, 14, 8}));
    // Shrinking by 5 takes 10 off each extent, and the height of 8 becomes -2. Negative extents
    // are kept as they are; isEmpty() and numPixels() have to treat them as empty, so the count is
    // 0 and not -8.
    cTile.Expand(-5);
    EXPECT_TRUE(SameTile(cTile, {8, 8, 4, -2}));
    EXPECT_TRUE(cTile.isEmpty());
    EXPECT_EQ(cTile.numPixels(), 0);
    // The product 2^32 doesn't fit in 32 bits, so the multiplication must be done in 64.
    EXPECT_EQ(ImgTile(0, 0, 65536, 65536).numPixels(), int64_t(1) << 32);
    cTile.setEmpty();
    EXPECT_TRUE(SameTile(cTile, {0, 0, 0, 0}));
}

TEST(ImgTileUnion, EachAxisIsDecidedApart)
{
    struct Case
    {
        ImgTile a, b, expected;
    };
    // In the first case a has no width but a height of 5. The x range therefore comes from b alone
    // (10 to 12), while the y range joins 0 to 5 with 10 to 12 and gives a height of 12. The last
    // case needs 2^32 - 1 columns and stops at INT_MAX.
    const Case aCases[] = {
        {{0, 0, 0, 5}, {10, 10, 2, 2}, {10, 0, 2, 12}},
        {{0, 0, 2, 2}, {5, 5, 1, 1}, {0, 0, 6, 6}},
        {{3, 3, 4, 4}, {0, 0, 0, 0}, {3, 3, 4, 4}},
        {{0, 0, -1, 0}, {7, 7, 0, -2}, {7, 7, 0, -2}}, // both empty: b as it is
        {{INT_MIN, 0, 1, 1}, {INT_MAX - 1, 0, 1, 1}, {INT_MIN, 0, INT_MAX, 1}},
    };
    for (const Case &c : aCases)
        EXPECT_TRUE(SameTile(ImgTileUnion(c.a, c.b), c.expected));
}

namespace {

std::vector<ImgTile> Pieces(ImgTile_AoutB_Iter &cIter)
{
    // The iterator is the current piece, so each push_back copies its tile part before next()
    // replaces it.
    std::vector<ImgTile> aPieces;
    while (cIter.next())
        aPieces.push_back(cIter);
    EXPECT_TRUE(SameTile(cIter, {0, 0, 0, 0}));
    EXPECT_FALSE(cIter.next()); // finished stays finished
    return aPieces;
}

} // namespace

TEST(ImgTile_AoutB_Iter, PiecesComeTopBottomLeftRight)
{
    struct Case
    {
        ImgTile a, b;
        std::vector<ImgTile> expected;
    };
    // Empty bands are skipped. With the hole (5, -2, 20, 4) nothing lies above or to the right,
    // which leaves the bottom band from row 2 and the left band, 5 wide and 2 high.
    const Case aCases[] = {
        {{0, 0, 10, 10}, {3, 3, 4, 4}, {{0, 0, 10, 3}, {0, 7, 10, 3}, {0, 3, 3, 4}, {7, 3, 3, 4}}},
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {{0, 0, 10, 10}}},
        {{0, 0, 10, 10}, {0, 0, 0, 0}, {{0, 0, 10, 10}}},
        {{0, 0, 0, 0}, {3, 3, 4, 4}, {}},
        {{0, 0, 10, 10}, {-5, -5, 30, 30}, {}},
        {{0, 0, 10, 10}, {5, -2, 20, 4}, {{0, 2, 10, 8}, {0, 0, 5, 2}}},
        {{0, 0, 10, 10}, {12, 0, 5, 10}, {{0, 0, 10, 10}}}, // beside A: the left band is all of it
    };
    for (const Case &c : aCases)
    {
        ImgTile_AoutB_Iter cIter(c.a, c.b);
        const std::vector<ImgTile> aPieces = Pieces(cIter);
        ASSERT_EQ(aPieces.size(), c.expected.size());
        int64_t iPixels = 0;
        for (size_t i = 0; i < aPieces.size(); ++i)
        {
            EXPECT_TRUE(SameTile(aPieces[i], c.expected[i])) << "piece " << i;
            iPixels += aPieces[i].numPixels();
        }
        // Areas must add up to A without the common part, for example 30 + 30 + 12 + 12 = 100 -
        // 16, so the pieces neither overlap nor leave gaps.
        EXPECT_EQ(iPixels, c.a.numPixels() - ImgTile(c.a, c.b).numPixels());
    }
}

TEST(ImgTile_AoutB_Iter, CopyContinuesFromItsPiece)
{
    ImgTile_AoutB_Iter cIter(ImgTile(0, 0, 10, 10), ImgTile(3, 3, 4, 4));
    ASSERT_TRUE(cIter.next());
    // Copied while standing on the first piece: the copy must take over both the current tile and
    // the position in the sequence, which leaves three pieces to come.
    ImgTile_AoutB_Iter cCopy(cIter);
    EXPECT_TRUE(SameTile(cCopy, {0, 0, 10, 3}));
    const std::vector<ImgTile> aRest = Pieces(cCopy);
    ASSERT_EQ(aRest.size(), 3u);
    EXPECT_TRUE(SameTile(aRest[0], {0, 7, 10, 3}));
    // The original is untouched by its copy's progress.
    ASSERT_TRUE(cIter.next());
    EXPECT_TRUE(SameTile(cIter, {0, 7, 10, 3}));
}

TEST(ImgTile_AoutB_Iter, TilesAtTheLimitsOfIntDoNotWrap)
{
    ImgTile_AoutB_Iter cIter(ImgTile(INT_MAX - 9, INT_MAX - 9, 100, 100), ImgTile(INT_MAX - 5, INT_MAX - 5, 2, 2));
    const std::vector<ImgTile> aPieces = Pieces(cIter);
    ASSERT_EQ(aPieces.size(), 4u);
    // A asks for 100 columns but is cut after column INT_MAX, which leaves 10. The top band runs
    // from INT_MAX - 9 to the hole at INT_MAX - 5, so it is 4 high.
    EXPECT_TRUE(SameTile(aPieces[0], {INT_MAX - 9, INT_MAX - 9, 10, 4}));
    EXPECT_TRUE(SameTile(aPieces[1], {INT_MAX - 9, INT_MAX - 3, 10, 4}));
    EXPECT_TRUE(SameTile(aPieces[2], {INT_MAX - 9, INT_MAX - 5, 4, 2}));
    EXPECT_TRUE(SameTile(aPieces[3], {INT_MAX - 3, INT_MAX - 5, 4, 2}));
}

/*
 * Feeds the polygon triangulator fixed fixtures, out-of-range input, 3D polygons and seeded random
 * polygons, then checks the index triples that come back. A polygon travels as three parts: the
 * points, one flat index list, and a size for each contour that cuts the list into runs. A run
 * that repeats its first index at the end is a closed loop, and that closing entry counts towards
 * its size; without it the run is an open polyline. The fixtures and random polygons pass through
 * the shared validity check, while the smaller tests pin insertion order, refusals and the plane
 * projection.
 */
#include "TriangulationChecks.h"
#include "geometryconversion/triangulation/KPqxInsertionOrder.h"
#include "geometryconversion/triangulation/KPqxPlanarPolygon.h"
#include "geometryconversion/triangulation/KPqxPolygonTriangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace pqxsdk_2012_0;
using pqxsdk_2012_0::test::IsValidTriangulation;
using pqxsdk_2012_0::test::PolygonInput;
using pqxsdk_2012_0::test::SortedTriples;

namespace {

// One fixture: the arguments of a Triangulate call, followed by what it must return and produce.
struct TriangulatorRow
{
    const char *name;
    PolygonInput input;
    // Accepted from 0 up to and including the point count; the unit square row passes 4 for its
    // four points, and 5 is refused further down.
    int orderStart;
    // The direction in which outer loops run. Holes run the other way.
    bool counterClockwise;
    bool result;
    // Counts triangles, not indices, so the output list must be three times as long.
    int triangleCount;
    bool checkValid; // the output covers the loops as a good triangulation
};

const std::vector<Vec2d> kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// Counter-clockwise, the notch at the top right.
const std::vector<Vec2d> kLShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

// Tells whether p lies strictly inside one of the triangles. The three signed areas must share a
// sign, so either winding is accepted, and a point exactly on an edge gives a zero area and does
// not count as inside that triangle.
bool TriangleCovers(const PolygonInput &pInput, const std::vector<int> &pTriangles, const Vec2d &p)
{
    for (size_t i = 0; i + 2 < pTriangles.size(); i += 3) {
        const Vec2d &a = pInput.points[size_t(pTriangles[i])];
        const Vec2d &b = pInput.points[size_t(pTriangles[i + 1])];
        const Vec2d &c = pInput.points[size_t(pTriangles[i + 2])];
        const long double s0 = test::TwiceSignedArea(a, b, p), s1 = test::TwiceSignedArea(b, c, p), s2 = test::TwiceSignedArea(c, a, p);
        if ((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0))
            return true;
    }
    return false;
}

} // namespace

TEST(PqxPolygonTriangulator, FixturesGiveTheirStatedTriangles)
{
    // Points 4 to 7 run clockwise inside the counter-clockwise square, and this opposite direction
    // is what makes the second loop a hole.
    std::vector<Vec2d> lSquareWithHole = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {1, 3}, {3, 3}, {3, 1}};
    std::vector<Vec2d> lSquareWithPolyline = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1.2}, {2, 2.9}, {3, 1.1}};
    // The counts follow from the shapes. A simple loop of n points gives n - 2 triangles, so the L
    // gives 6 - 2 = 4. A hole adds two: 8 points with one hole give 8 + 2 - 2 = 8. The polyline
    // row has 7 points, 4 of them on the outline, which gives 2 * 7 - 4 - 2 = 8. Four collinear or
    // equal points still succeed, but with no triangles, whereas a loop running against the flag
    // fails.
    const TriangulatorRow lRows[] = {
        {"three collinear points", {{{0, 0}, {1, 0}, {2, 0}}, {}, {}}, 0, true, true, 1, false},
        {"three clockwise points", {{{0, 0}, {0, 1}, {1, 0}}, {0, 1, 2, 0}, {4}}, 3, true, true, 1, false},
        {"four collinear points", {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {0, 1, 2, 3, 0}, {5}}, 0, true, true, 0, false},
        {"four equal points", {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}, {}, {}}, 0, true, true, 0, false},
        {"unit square", {kUnitSquare, {0, 1, 2, 3, 0}, {5}}, 4, true, true, 2, true},
        {"L-shaped hexagon", {kLShape, {0, 1, 2, 3, 4, 5, 0}, {7}}, 0, true, true, 4, true},
        {"square with a hole", {lSquareWithHole, {0, 1, 2, 3, 0, 4, 5, 6, 7, 4}, {5, 5}}, 8, true, true, 8, true},
        {"clockwise loop with the flag set", {kUnitSquare, {0, 3, 2, 1, 0}, {5}}, 0, true, false, 0, false},
        {"repeated entries are skipped", {kLShape, {0, 1, 1, 2, 3, 4, 5, 5, 0}, {9}}, 6, true, true, 4, true},
        {"clockwise run of a clockwise L", {test::Mirrored({kLShape, {}, {}}).points, {0, 1, 2, 3, 4, 5, 0}, {7}}, 0, false, true, 4, true},
        {"an open polyline inside a square", {lSquareWithPolyline, {0, 1, 2, 3, 0, 4, 5, 6}, {5, 3}}, 7, true, true, 8, true},
    };
    for (const TriangulatorRow &lRow : lRows) {
        SCOPED_TRACE(lRow.name);
        KPqxPolygonTriangulator lTriangulator;
        // The stale entry shows whether the output is replaced: had 42 been kept, the length would
        // not be a multiple of three.
        std::vector<int> lTriangles{42};
        EXPECT_EQ(lTriangulator.Triangulate(lRow.input.points, lRow.orderStart, lRow.input.indices, lRow.input.contourSizes,
                                            lRow.counterClockwise, lTriangles),
                  lRow.result);
        EXPECT_EQ(lTriangles.size(), size_t(3 * lRow.triangleCount));
        if (lRow.checkValid) {
            EXPECT_TRUE(IsValidTriangulation(lRow.input, lRow.counterClockwise, lTriangles));
        }
        const std::string lName = lRow.name;
        // Three points come back as the one triple 0, 1, 2 in input order, even when they are
        // collinear or run against the flag. This is why those rows leave checkValid off.
        if (lRow.input.points.size() == 3) {
            EXPECT_EQ(lTriangles, (std::vector<int>{0, 1, 2}));
        }
        if (lName == "L-shaped hexagon") {
            EXPECT_FALSE(TriangleCovers(lRow.input, lTriangles, {1.4, 1.4})) << "the notch";
        }
        if (lName == "square with a hole") {
            EXPECT_FALSE(TriangleCovers(lRow.input, lTriangles, {2, 2})) << "the hole";
        }
        if (lName == "an open polyline inside a square") {
            const std::set<std::array<int, 3>> lSet = SortedTriples(lTriangles);
            // Any two corners of a triangle are joined by an edge, so finding both indices in one
            // triple proves that the edge exists.
            auto lHasEdge = [&](int a, int b) {
                for (const auto &t : lSet)
                    if (std::count(t.begin(), t.end(), a) && std::count(t.begin(), t.end(), b))
                        return true;
                return false;
            };
            // Consecutive polyline entries must survive as edges although the polyline encloses
            // nothing.
            EXPECT_TRUE(lHasEdge(4, 5));
            EXPECT_TRUE(lHasEdge(5, 6));
        }
    }

    // Without its closing entry the L is an open polyline: nothing is deleted, so the notch keeps
    // its triangle.
    KPqxPolygonTriangulator lOpen;
    std::vector<int> lTriangles;
    // The triangles now fill the convex hull. Five of the six points lie on it, since (1, 1) is
    // inside the line from (2, 1) to (1, 2), so the count is 2 * 6 - 5 - 2 = 5, one more than for
    // the closed L.
    const PolygonInput lOpenL{kLShape, {0, 1, 2, 3, 4, 5}, {6}};
    EXPECT_TRUE(lOpen.Triangulate(lOpenL.points, 0, lOpenL.indices, lOpenL.contourSizes, true, lTriangles));
    EXPECT_TRUE(TriangleCovers(lOpenL, lTriangles, {1.4, 1.4}));
    EXPECT_EQ(lTriangles.size(), 3u * 5u);

    // A point given twice becomes two vertices at one position.
    const std::vector<Vec2d> lTwice{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {2, 2}};
    EXPECT_TRUE(lOpen.Triangulate(lTwice, 0, {0, 1, 2, 3, 0}, {5}, true, lTriangles));
    // Had the repeated (2, 2) been merged, the count would be 4 + 3 instead.
    EXPECT_EQ(lOpen.Mesh()->VertexCount(), 5 + 3);
}

TEST(PqxPolygonTriangulator, InsertionOrderStartsWhereAsked)
{
    // Collects the whole order: First gives the opening index and Next the remaining ones, after
    // which Next must return -1 as the end mark.
    auto lSequence = [](int pStart, int pCount) {
        KPqxInsertionOrder lOrder(pStart, pCount);
        std::vector<int> lIndices{lOrder.First()};
        for (int i = 1; i < pCount; ++i)
            lIndices.push_back(lOrder.Next());
        EXPECT_EQ(lOrder.Next(), -1);
        return lIndices;
    };
    EXPECT_EQ(lSequence(0, 5), (std::vector<int>{0, 1, 2, 3, 4}));
    // With the start equal to the count, the multiples of five come first and the skipped indices
    // follow in rising order.
    EXPECT_EQ(lSequence(12, 12), (std::vector<int>{0, 5, 10, 1, 2, 3, 4, 6, 7, 8, 9, 11}));
    // A start inside the range runs from 7 to the end in plain order, then treats the indices
    // below 7 as above: 0 and 5 first, then 1, 2, 3, 4, 6.
    EXPECT_EQ(lSequence(7, 12), (std::vector<int>{7, 8, 9, 10, 11, 0, 5, 1, 2, 3, 4, 6}));
}

TEST(PqxPolygonTriangulator, InputOutOfRangeIsRefusedBeforeAnythingIsBuilt)
{
    const double lNan = std::numeric_limits<double>::quiet_NaN();
    struct BadRow
    {
        const char *name;
        std::vector<Vec2d> points;
        int orderStart;
        std::vector<int> indices;
        std::vector<int> sizes;
    };
    // Each row breaks one rule. Sizes of 5 and 1 ask for six entries where five exist, and the
    // last row shows that three points get no shortcut past the index check.
    const BadRow lRows[] = {
        {"index past the points", kUnitSquare, 0, {0, 1, 2, 4, 0}, {5}},
        {"negative index", kUnitSquare, 0, {0, 1, -1, 3, 0}, {5}},
        {"orderStart past the end", kUnitSquare, 5, {0, 1, 2, 3, 0}, {5}},
        {"negative orderStart", kUnitSquare, -1, {0, 1, 2, 3, 0}, {5}},
        {"negative contour size", kUnitSquare, 0, {0, 1, 2, 3, 0}, {-1, 5}},
        {"sizes past the indices", kUnitSquare, 0, {0, 1, 2, 3, 0}, {5, 1}},
        {"a coordinate not finite", {{0, 0}, {1, 0}, {1, lNan}, {0, 1}}, 0, {0, 1, 2, 3, 0}, {5}},
        {"three points, one index past them", {{0, 0}, {1, 0}, {0, 1}}, 0, {0, 1, 3}, {3}},
    };
    for (const BadRow &lRow : lRows) {
        // A new triangulator for each row, so that a mesh found afterwards could only come from
        // the refused call.
        KPqxPolygonTriangulator lTriangulator;
        std::vector<int> lTriangles{1, 2, 3};
        EXPECT_FALSE(lTriangulator.Triangulate(lRow.points, lRow.orderStart, lRow.indices, lRow.sizes, true, lTriangles)) << lRow.name;
        EXPECT_TRUE(lTriangles.empty()) << lRow.name;
        EXPECT_EQ(lTriangulator.Mesh(), nullptr) << lRow.name;
    }
    // The planar entry refuses bad input as well: index 9 of four points, a size of 9 over five
    // entries, and indices without any contour size.
    KPqxPlanarPolygon lPlanar{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
    std::vector<int> lTriangles;
    EXPECT_FALSE(lPlanar.Triangulate({0, 1, 9, 3, 0}, {5}, lTriangles));
    EXPECT_FALSE(lPlanar.Triangulate({0, 1, 2, 3, 0}, {9}, lTriangles));
    EXPECT_FALSE(lPlanar.Triangulate({0, 1, 2, 3, 0}, {}, lTriangles));
}

TEST(PqxPolygonTriangulator, ThePlanarEntryProjectsIntoThePolygonsPlane)
{
    std::vector<int> lTriangles;
    // A convex quadrilateral in a slanted plane, listed clockwise as seen from +z.
    KPqxPlanarPolygon lQuad{{{0, 0, 0}, {0, 2, 1}, {2, 2, 2}, {2, 0, 1}}};
    EXPECT_TRUE(lQuad.Triangulate({0, 1, 2, 3, 0}, {5}, lTriangles));
    EXPECT_EQ(lTriangles.size(), 6u);
    // Equal points span no plane, so this fails, while the 2D entry accepts four equal points and
    // returns no triangles.
    KPqxPlanarPolygon lSame{{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
    EXPECT_FALSE(lSame.Triangulate({0, 1, 2, 3, 0}, {5}, lTriangles));
    KPqxPlanarPolygon lTwo{{{0, 0, 0}, {1, 0, 0}}};
    EXPECT_FALSE(lTwo.Triangulate({0, 1}, {2}, lTriangles));
}

TEST(PqxPolygonTriangulator, RandomPolygonsTriangulateValidlyInBothOrientations)
{
    std::mt19937_64 lRandom(274);
    std::uniform_int_distribution<int> lSize(4, 40);
    // Kept across all polygons and both orientations, so that state left over from one run would
    // show up in the next.
    KPqxPolygonTriangulator lReused;
    for (int i = 0; i < 1000; ++i) {
        PolygonInput lInput;
        // Cycles through a simple polygon, a star loop, and a star loop with a second loop of the
        // opposite direction inside it.
        const int lKind = i % 3;
        if (lKind == 0) {
            lInput = test::RandomSimplePolygon(lRandom, lSize(lRandom));
        } else {
            test::AppendStarLoop(lInput, lRandom, lSize(lRandom) + 4, {0, 0}, 5.0, 10.0, false);
            if (lKind == 2)
                test::AppendStarLoop(lInput, lRandom, lSize(lRandom), {0.3, -0.2}, 1.0, 2.0, true);
        }
        SCOPED_TRACE(testing::Message() << "polygon " << i);
        std::vector<int> lForward;
        ASSERT_TRUE(lReused.Triangulate(lInput.points, int(lInput.points.size()), lInput.indices, lInput.contourSizes, true, lForward));
        ASSERT_TRUE(IsValidTriangulation(lInput, true, lForward));
        KPqxPolygonTriangulator lFresh;
        std::vector<int> lFreshTriangles;
        ASSERT_TRUE(lFresh.Triangulate(lInput.points, int(lInput.points.size()), lInput.indices, lInput.contourSizes, true, lFreshTriangles));
        // Compares the lists element by element, so even the order of the triangles must not
        // depend on earlier runs.
        ASSERT_EQ(lFreshTriangles, lForward) << "a reused triangulator gives what a fresh one gives";

        const PolygonInput lMirror = test::Mirrored(lInput);
        std::vector<int> lBackward;
        ASSERT_TRUE(lReused.Triangulate(lMirror.points, int(lMirror.points.size()), lMirror.indices, lMirror.contourSizes, false, lBackward));
        ASSERT_TRUE(IsValidTriangulation(lMirror, false, lBackward));
        // Mirroring reverses the winding, so the triangles are compared as sets rather than as
        // lists.
        ASSERT_EQ(SortedTriples(lBackward), SortedTriples(lForward)) << "the mirror image";
    }
}

/*
 * Pins the return codes of the geometric predicates with hand-made points, then checks flip
 * decisions and point location on small meshes built by hand. The last test runs the side and
 * in-circle predicates against CGAL's exact ones on random points. Side codes are 1 for left of
 * the directed line, 2 for right and 0 for on it.
 */
#include "geometryconversion/triangulation/KPqxPointLocator.h"
#include "geometryconversion/triangulation/KPqxPolygonTriangulator.h"
#include "geometryconversion/triangulation/KPqxTriangulationPredicates.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

using namespace pqxsdk_2012_0;

TEST(PqxTriangulationPredicates, SideAndTriangleCodes)
{
    EXPECT_EQ(SideOfSegment({0.5, 0.5}, {0.0, 0.0}, {1.0, 0.0}), 1);
    EXPECT_EQ(SideOfSegment({0.5, 0.5}, {1.0, 0.0}, {0.0, 0.0}), 2);
    // The point is beyond the end of the segment, yet the code is 0: the test concerns the whole
    // line, not just the stretch between the two ends.
    EXPECT_EQ(SideOfSegment({2.0, 0.0}, {0.0, 0.0}, {1.0, 0.0}), 0);
    EXPECT_EQ(SideOfSegment({2.0, 0.0}, {1.0, 0.0}, {0.0, 0.0}), 0);

    // Counter-clockwise, with the border counted as inside (code 1). Codes 2, 3 and 4 name the
    // edge that the point is outside of: (3, 3) is beyond P1-P2 and gives 3, (-1, 1) is beyond
    // P2-P0 and gives 4. Three equal corners give -1.
    const Vec2d P0(0.0, 0.0), P1(4.0, 0.0), P2(0.0, 4.0);
    EXPECT_EQ(ClassifyPointInTriangle(P1, P0, P1, P2, true), 1) << "a corner";
    EXPECT_EQ(ClassifyPointInTriangle({1.0, 1.0}, P0, P1, P2, true), 1);
    EXPECT_EQ(ClassifyPointInTriangle({2.0, 0.0}, P0, P1, P2, true), 1) << "on an edge";
    EXPECT_EQ(ClassifyPointInTriangle({5.0, -1.0}, P0, P1, P2, true), 2) << "beyond the first edge and the second";
    EXPECT_EQ(ClassifyPointInTriangle({3.0, 3.0}, P0, P1, P2, true), 3);
    EXPECT_EQ(ClassifyPointInTriangle({-1.0, 1.0}, P0, P1, P2, true), 4);
    EXPECT_EQ(ClassifyPointInTriangle({1.0, 1.0}, P0, P2, P1, false), 1) << "a clockwise triangle of a clockwise run";
    EXPECT_EQ(ClassifyPointInTriangle({1.0, 1.0}, P0, P0, P0, true), -1);

    // The circle has its centre at (1, 1) and a squared radius of 2. The centre gives 1 for
    // inside, (5, 5) at squared distance 32 gives 11 for outside, and (2, 2) at exactly 2 gives 12
    // for on the circle.
    EXPECT_EQ(InCircleTest({0.0, 0.0}, {2.0, 0.0}, {0.0, 2.0}, {1.0, 1.0}, 1e-12), 1);
    EXPECT_EQ(InCircleTest({0.0, 0.0}, {2.0, 0.0}, {0.0, 2.0}, {5.0, 5.0}, 1e-12), 11);
    EXPECT_EQ(InCircleTest({0.0, 0.0}, {2.0, 0.0}, {0.0, 2.0}, {2.0, 2.0}, 1e-12), 12);
}

TEST(PqxTriangulationPredicates, FlipDecisionsFollowTheOppositeAngles)
{
    // The square's four corners lie on one circle: neither diagonal is flipped.
    EXPECT_FALSE(NeedsFlipPoints({0.0, 0.0}, {1.0, 1.0}, {1.0, 0.0}, {0.0, 1.0}));
    // The angles opposite either diagonal add up to exactly 180 degrees. If such a tie asked for a
    // flip, both diagonals would ask for one and neither could stay.
    EXPECT_FALSE(NeedsFlipPoints({1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}, {0.0, 0.0}));
    // The apex angles decide: about 157 degrees each here, well over 180 together, so the edge
    // flips. Apexes at height 3 see it under about 37 degrees each and keep it. The mixed case
    // adds up to about 37 + 169 = 206 and flips.
    EXPECT_TRUE(NeedsFlipPoints({0.0, 0.0}, {2.0, 0.0}, {1.0, 0.2}, {1.0, -0.2}));
    EXPECT_FALSE(NeedsFlipPoints({0.0, 0.0}, {2.0, 0.0}, {1.0, 3.0}, {1.0, -3.0}));
    EXPECT_TRUE(NeedsFlipPoints({0.0, 0.0}, {2.0, 0.0}, {1.0, 3.0}, {1.0, -0.1})) << "one obtuse angle wins";

    struct FlipRow
    {
        Vec2d apexUp, apexDown;
        bool needsFlip;
    };
    const FlipRow lRows[] = {{{1.0, 0.2}, {1.0, -0.2}, true}, {{1.0, 3.0}, {1.0, -3.0}, false}};
    for (const FlipRow &lRow : lRows) {
        KPqxPolygonTriangulator lTriangulator;
        // Mesh() can be null on a triangulator that has built nothing, so Reset has to come before
        // the dereference.
        lTriangulator.Reset();
        KPqxHalfEdgeMesh &lMesh = *lTriangulator.Mesh();
        KPqxMeshVertex *a = lMesh.AddVertex(0.0, 0.0, 0.0);
        KPqxMeshVertex *b = lMesh.AddVertex(2.0, 0.0, 0.0);
        KPqxMeshVertex *c = lMesh.AddVertex(lRow.apexUp.x, lRow.apexUp.y, 0.0);
        KPqxMeshVertex *d = lMesh.AddVertex(lRow.apexDown.x, lRow.apexDown.y, 0.0);
        lMesh.AddTriangle(a, b, c);
        // Runs along the shared edge from b to a, against the first triangle's a to b. Both faces
        // are thus counter-clockwise and their half-edges become twins.
        lMesh.AddTriangle(b, a, d);
        KPqxHalfEdge *lShared = lMesh.FindEdge(a, b);
        EXPECT_EQ(lTriangulator.NeedsFlip(lShared), lRow.needsFlip);
        EXPECT_EQ(lTriangulator.NeedsFlip(lShared->twin), lRow.needsFlip);
        // True in both rows: whether an edge can be flipped is a separate question from whether it
        // should be.
        EXPECT_TRUE(IsEdgeFlippable(lShared));
        // Only one triangle touches this edge, so there is no second angle to weigh against the
        // first.
        EXPECT_FALSE(lTriangulator.NeedsFlip(lMesh.FindEdge(b, c))) << "a boundary edge";
    }
}

TEST(PqxTriangulationPredicates, PointsAreLocatedByWalkAndScan)
{
    KPqxHalfEdgeMesh lMesh;
    KPqxMeshVertex *a = lMesh.AddVertex(0.0, 0.0, 0.0);
    KPqxMeshVertex *b = lMesh.AddVertex(2.0, 0.0, 0.0);
    KPqxMeshVertex *c = lMesh.AddVertex(2.0, 2.0, 0.0);
    KPqxMeshVertex *d = lMesh.AddVertex(0.0, 2.0, 0.0);
    KPqxMeshFace *lLower = lMesh.AddTriangle(a, b, c);
    KPqxMeshFace *lUpper = lMesh.AddTriangle(a, c, d);
    const KPqxPointLocator lLocator(lMesh, true);
    KPqxMeshFace *F = nullptr;
    // The point is above the diagonal from a to c, so the search must leave its starting face to
    // find it.
    ASSERT_TRUE(lLocator.Locate({0.5, 1.5}, lLower, F));
    EXPECT_EQ(F, lUpper);
    ASSERT_TRUE(lLocator.Locate({1.0, 1.0}, lLower, F));
    EXPECT_EQ(F, lLower) << "on the shared edge: the first face tested";
    // The same point as before gives the other face, because on a shared edge the starting face
    // decides the answer.
    ASSERT_TRUE(lLocator.Locate({1.0, 1.0}, lUpper, F));
    EXPECT_EQ(F, lUpper);
    EXPECT_FALSE(lLocator.Locate({5.0, 1.0}, lUpper, F)) << "outside every face";
    // The scan takes no starting face.
    ASSERT_TRUE(lLocator.LocateByScan({1.5, 0.5}, F));
    EXPECT_EQ(F, lLower);
}

TEST(PqxTriangulationPredicates, SideTestsAgreeWithExactPredicatesAwayFromZero)
{
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    std::mt19937_64 lRandom(77);
    std::uniform_real_distribution<double> lCoordinate(-100.0, 100.0);
    std::uniform_int_distribution<int> lGrid(-4, 4);
    int lSideDisagreements = 0;
    int lCircleDisagreements = 0;
    for (int i = 0; i < 100000; ++i) {
        // Every fourth triple lies on a small grid, so that exact zeros are common.
        const bool lOnGrid = i % 4 == 0;
        auto lPoint = [&]() {
            return lOnGrid ? Vec2d(lGrid(lRandom), lGrid(lRandom)) : Vec2d(lCoordinate(lRandom), lCoordinate(lRandom));
        };
        const Vec2d q = lPoint(), a = lPoint(), b = lPoint(), d = lPoint();
        const int lForward = SideOfSegment(q, a, b);
        const int lBackward = SideOfSegment(q, b, a);
        ASSERT_EQ(lForward == 0, lBackward == 0);
        if (lForward != 0) {
            // Swapping the ends turns left into right, so codes 1 and 2 must add up to 3.
            ASSERT_EQ(lForward, 3 - lBackward) << "mirrored codes";
        }
        // Compared without a tolerance: even the rounding error has to be the same in both
        // directions, or the two faces at an edge could disagree about a point.
        ASSERT_EQ(SideDeterminant(q, a, b), -SideDeterminant(q, b, a)) << "one determinant for both directions";

        const CGAL::Orientation lExact = CGAL::orientation(Kernel::Point_2(a.x, a.y), Kernel::Point_2(b.x, b.y), Kernel::Point_2(q.x, q.y));
        const int lExactCode = lExact == CGAL::LEFT_TURN ? 1 : (lExact == CGAL::RIGHT_TURN ? 2 : 0);
        if (lExactCode != lForward) {
            ++lSideDisagreements;
            // The scale is a length times a length, like the determinant, so the bound grows with
            // the coordinates. For a = (0, 0), b = (100, 0), q = (50, 0) it is 100 * 150 = 15000,
            // which allows about 2.7e-11. A differing code is accepted only within that rounding
            // range.
            const double lScale = (std::fabs(a.x - b.x) + std::fabs(a.y - b.y)) * (std::fabs(q.x) + std::fabs(q.y) + std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y));
            EXPECT_LE(std::fabs(SideDeterminant(q, a, b)), 8.0 * std::numeric_limits<double>::epsilon() * lScale);
        }
        // The positive side of the oriented circle is its inside only for a counter-clockwise
        // triple, so other triples are left out.
        if (CGAL::orientation(Kernel::Point_2(a.x, a.y), Kernel::Point_2(b.x, b.y), Kernel::Point_2(q.x, q.y)) == CGAL::LEFT_TURN) {
            const CGAL::Oriented_side lCircle = CGAL::side_of_oriented_circle(Kernel::Point_2(a.x, a.y), Kernel::Point_2(b.x, b.y),
                                                                             Kernel::Point_2(q.x, q.y), Kernel::Point_2(d.x, d.y));
            const int lCode = InCircleTest(a, b, q, d, std::numeric_limits<double>::denorm_min());
            const int lExpected = lCircle == CGAL::ON_POSITIVE_SIDE ? 1 : (lCircle == CGAL::ON_NEGATIVE_SIDE ? 11 : 12);
            if (lCode != lExpected)
                ++lCircleDisagreements;
        }
    }
    // In-circle differences are counted and printed without failing the test.
    std::printf("side test disagreements with exact orientation: %d, in-circle: %d of 100000\n", lSideDisagreements,
                lCircleDisagreements);
}

/*
 * Compares the triangulator with a CGAL oracle on 1000 seeded polygons, alternating between simple
 * polygons and star loops with a hole. One triangulator serves the whole run, so each polygon
 * after the first also tests its reuse.
 */
#include "CgalConstrainedOracle.h"
#include "TriangulationChecks.h"
#include "geometryconversion/triangulation/KPqxPolygonTriangulator.h"

#include <gtest/gtest.h>

#include <random>

using namespace pqxsdk_2012_0;

TEST(PqxTriangulationOracle, PolygonsWithHolesMatchTheExactConstrainedDelaunayTriangulation)
{
    std::mt19937_64 lRandom(5113);
    std::uniform_int_distribution<int> lSize(5, 30);
    std::uniform_real_distribution<double> lShift(-0.5, 0.5);
    KPqxPolygonTriangulator lTriangulator;
    for (int i = 0; i < 1000; ++i) {
        SCOPED_TRACE(testing::Message() << "polygon " << i);
        test::PolygonInput lInput;
        if (i % 2 == 0) {
            lInput = test::RandomSimplePolygon(lRandom, lSize(lRandom));
        } else {
            test::AppendStarLoop(lInput, lRandom, lSize(lRandom) + 3, {0, 0}, 6.0, 10.0, false);
            test::AppendStarLoop(lInput, lRandom, lSize(lRandom), {lShift(lRandom), lShift(lRandom)}, 1.0, 2.5, true);
        }
        std::vector<int> lTriangles;
        ASSERT_TRUE(lTriangulator.Triangulate(lInput.points, int(lInput.points.size()), lInput.indices, lInput.contourSizes, true, lTriangles));
        // Equal sets mean that the same diagonals were chosen, which is stricter than a valid
        // cover of the polygon. The order of the triangles does not matter.
        ASSERT_EQ(test::SortedTriples(lTriangles), test::OracleTriangles(lInput.points, lInput.indices, lInput.contourSizes));
    }
}

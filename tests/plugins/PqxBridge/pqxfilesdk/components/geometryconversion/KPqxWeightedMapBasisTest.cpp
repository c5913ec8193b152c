// The arithmetic of weight tables: a line against a triangle (barycentric weights checked
// against CGAL's exact intersection), knot spans, B-spline basis values against the textbook
// recursion, their products over a surface, and the sum of a table's last destination.
#include "geometryconversion/KPqxGeometryConverter.h"
#include "geometryconversion/KPqxTriangleLineTree.h"
#include "geometryconversion/KPqxWeightedMapBasis.h"
#include "geometryconversion/kernel/VectorAlgebra.h"
#include "system/KPqxIndexWeightTable.h"

#include "tessellation/TessellationFixtures.h"

#include <CGAL/Exact_rational.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/intersections.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace pqx_weighted_map_basis_test {

TEST(PqxWeightedMaps, LinesMeetTrianglesWithTheirCornerWeights)
{
    struct Case
    {
        const char *mName;
        Vec3d mOrigin, mDirection;
        int mHit;
        double mT, mU, mV;
    };
    // The triangle (0, 0, 0), (2, 0, 0), (0, 2, 0); u weighs B, v weighs C.
    const Case lCases[] = {
        {"inside from above", {0.5, 0.5, 3}, {0, 0, -1}, 1, 3, 0.25, 0.25},
        {"behind the origin", {0.5, 1.0, -2}, {0, 0, -1}, 1, -2, 0.25, 0.5},
        {"on corner B", {2, 0, 1}, {0, 0, 1}, 1, -1, 1, 0},
        {"outside in u", {-0.5, 0.5, 1}, {0, 0, 1}, 0, 0, 0, 0},
        {"past the long edge", {1.5, 1.5, 1}, {0, 0, 1}, 0, 0, 0, 0},
        {"parallel to the plane", {0.5, 0.5, 1}, {1, 0, 0}, 0, 0, 0, 0},
    };
    const Vec3d a{0, 0, 0}, b{2, 0, 0}, c{0, 2, 0};
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        double t = 0, u = 0, v = 0;
        ASSERT_EQ(IntersectLineTriangle(lCase.mOrigin, lCase.mDirection, a, b, c, t, u, v), lCase.mHit);
        double lWeights[3] = {};
        EXPECT_EQ(LineTriangleWeights(lCase.mOrigin, lCase.mDirection, a, b, c, lWeights), lCase.mHit == 1);
        if (lCase.mHit) {
            EXPECT_DOUBLE_EQ(t, lCase.mT);
            EXPECT_DOUBLE_EQ(u, lCase.mU);
            EXPECT_DOUBLE_EQ(v, lCase.mV);
            EXPECT_DOUBLE_EQ(lWeights[0], 1 - lCase.mU - lCase.mV);
        }
    }
}

TEST(PqxWeightedMaps, BarycentricWeightsAgreeWithAnExactIntersection)
{
    using Exact = CGAL::Simple_cartesian<CGAL::Exact_rational>;
    std::mt19937 lRandom(106);
    std::uniform_real_distribution<double> lCoordinate(-10.0, 10.0), lInside(0.05, 0.9);
    int lChecked = 0;
    while (lChecked < 10000) {
        const Vec3d a{lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom)};
        const Vec3d b{lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom)};
        const Vec3d c{lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom)};
        // A point well inside the triangle and a line through it from a random origin.
        const double su = lInside(lRandom), sv = lInside(lRandom) * (1 - su);
        if (su + sv > 0.95 || sv < 0.05)
            continue;
        const Vec3d p = a + (b - a) * su + (c - a) * sv;
        const Vec3d lOrigin{lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom)};
        const Vec3d lDirection = p - lOrigin;
        double t = 0, u = 0, v = 0;
        if (!IntersectLineTriangle(lOrigin, lDirection, a, b, c, t, u, v))
            continue; // a determinant within 1e-6 of zero
        auto lPoint = [](const Vec3d &q) { return Exact::Point_3(q.x, q.y, q.z); };
        const auto lHit = CGAL::intersection(Exact::Line_3(lPoint(lOrigin), lPoint(p)),
                                             Exact::Triangle_3(lPoint(a), lPoint(b), lPoint(c)));
        ASSERT_TRUE(lHit);
        const Exact::Point_3 *lAt = boost::get<Exact::Point_3>(&*lHit);
        ASSERT_NE(lAt, nullptr);
        // The exact weights of B and C: solve a + (b - a) u + (c - a) v = hit on the dominant plane.
        const Exact::Vector_3 e1 = lPoint(b) - lPoint(a), e2 = lPoint(c) - lPoint(a), d = *lAt - lPoint(a);
        const Exact::Vector_3 n = CGAL::cross_product(e1, e2);
        const Exact::FT lArea = n.squared_length();
        const double lU = CGAL::to_double(CGAL::cross_product(d, e2) * n / lArea);
        const double lV = CGAL::to_double(CGAL::cross_product(e1, d) * n / lArea);
        ASSERT_NEAR(u, lU, 1e-9) << "case " << lChecked;
        ASSERT_NEAR(v, lV, 1e-9) << "case " << lChecked;
        ++lChecked;
    }
}

TEST(PqxWeightedMaps, TheTriangleTreeFindsWhatTheFullSearchInListOrderFinds)
{
    // Two bumpy layers over the unit square, the upper listed among the lower in shuffled order
    // (a vertical line meets both, so list order decides), with triangles that no line meets
    // (a point, a segment), corners that are not finite, and a large triangle across all.
    std::mt19937 lRandom(7);
    std::uniform_real_distribution<double> lUnit(0.0, 1.0);
    const int n = 24;
    auto lHeight = [&](int i, int j, double pLift) { return pLift + 0.2 * std::sin(i * 0.7) * std::cos(j * 0.4); };
    std::vector<std::array<Vec3d, 3>> lTriangles;
    for (const double lLift : {0.0, 0.5})
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const Vec3d p00{double(i) / n, double(j) / n, lHeight(i, j, lLift)};
                const Vec3d p10{double(i + 1) / n, double(j) / n, lHeight(i + 1, j, lLift)};
                const Vec3d p11{double(i + 1) / n, double(j + 1) / n, lHeight(i + 1, j + 1, lLift)};
                const Vec3d p01{double(i) / n, double(j + 1) / n, lHeight(i, j + 1, lLift)};
                lTriangles.push_back({p00, p10, p11});
                lTriangles.push_back({p00, p11, p01});
            }
    const double lNaN = std::nan(""), lInf = INFINITY;
    lTriangles.push_back({Vec3d{0.5, 0.5, 0}, Vec3d{0.5, 0.5, 0}, Vec3d{0.5, 0.5, 0}});
    lTriangles.push_back({Vec3d{0, 0, 0}, Vec3d{0.5, 0.5, 0.1}, Vec3d{1, 1, 0.2}});
    lTriangles.push_back({Vec3d{0, 0, lNaN}, Vec3d{1, 0, 0}, Vec3d{0, 1, 0}});
    lTriangles.push_back({Vec3d{0, 0, 0.3}, Vec3d{lInf, 0, 0.3}, Vec3d{0, 1, 0.3}});
    lTriangles.push_back({Vec3d{-1e6, -1e6, 0.25}, Vec3d{1e6, -1e6, 0.26}, Vec3d{0, 1e6, 0.25}});
    std::shuffle(lTriangles.begin(), lTriangles.end(), lRandom);
    std::vector<Vec3d> lCorners;
    for (const auto &lTriangle : lTriangles)
        lCorners.insert(lCorners.end(), lTriangle.begin(), lTriangle.end());

    // Lines of random origins and directions; vertical ones through grid points and along
    // edges; very short directions whose determinants fall under the test's limit; directions
    // of zero, NaN and infinity.
    std::vector<std::pair<Vec3d, Vec3d>> lLines;
    for (int k = 0; k < 3000; ++k) {
        const Vec3d lOrigin{1.4 * lUnit(lRandom) - 0.2, 1.4 * lUnit(lRandom) - 0.2, 2 * lUnit(lRandom) - 1};
        const Vec3d lDirection{lUnit(lRandom) - 0.5, lUnit(lRandom) - 0.5, lUnit(lRandom) - 0.5};
        const double lScale = k % 10 == 0 ? 1e-5 : k % 10 == 1 ? 3e3 : 1.0;
        lLines.push_back({lOrigin, lDirection * lScale});
        const Vec3d lGridPoint{double(k % (n + 1)) / n, double(k / (n + 1) % (n + 1)) / n, -1};
        lLines.push_back({lGridPoint, Vec3d{0, 0, 1}});
        lLines.push_back({lGridPoint + Vec3d{0.5 / n, 0, 0}, Vec3d{0, 0, k % 2 ? 1.0 : -2.0}});
    }
    lLines.push_back({Vec3d{0.3, 0.3, 0}, Vec3d{0, 0, 0}});
    lLines.push_back({Vec3d{0.3, 0.3, 0}, Vec3d{0, lNaN, 1}});
    lLines.push_back({Vec3d{0.3, 0.3, 0}, Vec3d{0, lInf, 1}});
    lLines.push_back({Vec3d{0.3, lInf, 0}, Vec3d{0, 0, 1}});
    double lLongest = 0.0;
    for (const auto &[lOrigin, lDirection] : lLines)
        if (std::isfinite(Length(lDirection)))
            lLongest = std::max(lLongest, Length(lDirection));

    const KPqxTriangleLineTree lTree(lCorners, lLongest);
    int lHits = 0;
    for (size_t l = 0; l < lLines.size(); ++l) {
        const auto &[lOrigin, lDirection] = lLines[l];
        KPqxTriangleLineTree::Hit lExpected;
        for (int t = 0; t < int(lTriangles.size()); ++t) {
            double s = 0, u = 0, v = 0;
            const auto &[a, b, c] = lTriangles[size_t(t)];
            if (IntersectLineTriangle(lOrigin, lDirection, a, b, c, s, u, v)) {
                lExpected = {t, u, v};
                break;
            }
        }
        const KPqxTriangleLineTree::Hit lHit = lTree.FirstHit(lOrigin, lDirection);
        ASSERT_EQ(lHit.mTriangle, lExpected.mTriangle) << "line " << l;
        ASSERT_EQ(lHit.mU, lExpected.mU) << "line " << l;
        ASSERT_EQ(lHit.mV, lExpected.mV) << "line " << l;
        lHits += lHit.mTriangle >= 0;
    }
    // Most lines meet something, and some lines miss.
    EXPECT_GT(lHits, int(lLines.size()) / 2);
    EXPECT_LT(lHits, int(lLines.size()));
}

TEST(PqxWeightedMaps, KnotSpansAndBasisValuesFollowTheTextbook)
{
    // Cubic, 7 points, knots 0 0 0 0 1 2 2 3 3 3 3 (a double knot at 2).
    const std::vector<double> lKnots = {0, 0, 0, 0, 1, 2, 2, 3, 3, 3, 3};
    struct SpanCase
    {
        double mX;
        int mSpan;
    };
    // n = 6: x equal to knot 7 gives 6; otherwise the last knot not above x, from index 10 down.
    const SpanCase lSpans[] = {{0.0, 3}, {0.5, 3}, {1.0, 4}, {1.99, 4}, {2.0, 6}, {2.5, 6}, {3.0, 6}, {-1.0, 0}};
    for (const SpanCase &lCase : lSpans)
        EXPECT_EQ(FindKnotSpan(lCase.mX, lKnots.data(), 6, 4), lCase.mSpan) << "x " << lCase.mX;

    for (double x = 0.0; x < 3.0; x += 0.0625) {
        int lSpan = 3;
        while (lKnots[size_t(lSpan) + 1] <= x)
            ++lSpan;
        double lValues[4];
        BSplineBasis(x, lSpan, lKnots.data(), 4, lValues);
        double lSum = 0.0;
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(lValues[r], pqx_tessellation_test::CoxDeBoor(lKnots, lSpan - 3 + r, 4, x), 1e-12)
                << "x " << x << " basis " << r;
            lSum += lValues[r];
        }
        EXPECT_NEAR(lSum, 1.0, 1e-12);
    }

    // A bicubic by quadratic surface: each product is the two directions' textbook values.
    const std::vector<double> lVKnots = {0, 0, 0, 0.5, 1, 1, 1};
    const KPqxSurfaceBasis lBasis = SurfaceBasisWeights(1.5, 0.25, 7, 4, 4, 3, lKnots.data(), lVKnots.data());
    EXPECT_EQ(lBasis.mUSpan, 4);
    EXPECT_EQ(lBasis.mVSpan, 2);
    EXPECT_EQ(lBasis.mFirstU, 1);
    EXPECT_EQ(lBasis.mFirstV, 0);
    ASSERT_EQ(lBasis.mProducts.size(), 12u);
    for (int l = 0; l < 3; ++l)
        for (int m = 0; m < 4; ++m)
            EXPECT_NEAR(lBasis.mProducts[size_t(m + 4 * l)],
                        pqx_tessellation_test::CoxDeBoor(lKnots, 1 + m, 4, 1.5) *
                            pqx_tessellation_test::CoxDeBoor(lVKnots, l, 3, 0.25),
                        1e-12);
}

TEST(PqxWeightedMaps, SumDestinationWeightsGivesTheLastDestinationsAbsoluteSum)
{
    KPqxIndexWeightTable lTable(3, 2);
    ASSERT_TRUE(lTable.Add(0, 0, 0.5));
    ASSERT_TRUE(lTable.Add(1, 1, -0.25));
    ASSERT_TRUE(lTable.Add(2, 1, 0.5));
    EXPECT_DOUBLE_EQ(KPqxGeometryConverter::SumDestinationWeights(lTable), 0.75);
    EXPECT_EQ(lTable.GetPair(KPqxIndexWeightTable::eDestination, 1, 0)->mWeight, -0.25) << "the table stays";
    EXPECT_EQ(KPqxGeometryConverter::SumDestinationWeights(KPqxIndexWeightTable(2, 0)), 0.0);
}

} // namespace pqx_weighted_map_basis_test

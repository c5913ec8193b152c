// The UV coverage rasteriser against a brute-force test of every texel centre in double
// precision, and its edge, area and clipping rules.
#include "UVCoverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace kalvex;

namespace {

constexpr int s_iWidth = 40;
constexpr int s_iHeight = 30;

/// How often each texel of the tile was handed out.
std::vector<int> Coverage(const float a[2], const float b[2], const float c[2])
{
    std::vector<int> aCount(size_t(s_iWidth) * s_iHeight, 0);
    int iLastRow = -1;
    RasterizeUVTriangle(a, b, c, s_iWidth, s_iHeight, [&](int y, int x0, int x1) {
        EXPECT_GT(y, iLastRow) << "rows rise, one run each";
        iLastRow = y;
        EXPECT_LT(x0, x1);
        for (int x = x0; x < x1; ++x)
            ++aCount[size_t(y) * s_iWidth + size_t(x)];
    });
    return aCount;
}

/// The signed distance of the point from each edge's line, scaled to the inner side; the
/// smallest of the three.
double InnerDistance(const float a[2], const float b[2], const float c[2], double x, double y)
{
    const double p[3][2] = {{a[0], a[1]}, {b[0], b[1]}, {c[0], c[1]}};
    const double fArea = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]);
    double fLeast = 1e300;
    for (int e = 0; e < 3; ++e)
    {
        const double *s = p[e];
        const double *t = p[(e + 1) % 3];
        const double fLength = std::hypot(t[0] - s[0], t[1] - s[1]);
        const double d = ((t[0] - s[0]) * (y - s[1]) - (t[1] - s[1]) * (x - s[0])) / fLength;
        fLeast = std::min(fLeast, fArea > 0 ? d : -d);
    }
    return fLeast;
}

} // namespace

TEST(UVCoverage, CoversTheTexelCentresInsideLikeABruteForceTest)
{
    std::mt19937 cRandom(2024);
    std::uniform_real_distribution<float> cCoordinate(-5.0f, 45.0f);
    for (int t = 0; t < 300; ++t)
    {
        const float a[2] = {cCoordinate(cRandom), cCoordinate(cRandom)};
        const float b[2] = {cCoordinate(cRandom), cCoordinate(cRandom)};
        const float c[2] = {cCoordinate(cRandom), cCoordinate(cRandom)};
        const std::vector<int> aCount = Coverage(a, b, c);
        for (int y = 0; y < s_iHeight; ++y)
            for (int x = 0; x < s_iWidth; ++x)
            {
                const double d = InnerDistance(a, b, c, x + 0.5, y + 0.5);
                if (std::fabs(d) < 1e-6)
                    continue;
                ASSERT_EQ(aCount[size_t(y) * s_iWidth + size_t(x)], d > 0 ? 1 : 0)
                    << "triangle " << t << " texel " << x << "," << y;
            }
    }
}

TEST(UVCoverage, EdgesAreInsideAndDegenerateTrianglesCoverNothing)
{
    // Two triangles sharing the diagonal through texel centres (0.5, 0.5) … (9.5, 9.5), in
    // both windings: the centres on it are covered twice, every other one in the square once.
    const float p0[2] = {0.5f, 0.5f}, p1[2] = {9.5f, 0.5f}, p2[2] = {9.5f, 9.5f}, p3[2] = {0.5f, 9.5f};
    const std::vector<int> aLower = Coverage(p0, p1, p2);
    const std::vector<int> aUpper = Coverage(p0, p2, p3);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(aLower[size_t(y) * s_iWidth + size_t(x)] + aUpper[size_t(y) * s_iWidth + size_t(x)],
                      x == y ? 2 : 1)
                << x << "," << y;

    const float q[2] = {3.0f, 3.0f}, r[2] = {8.0f, 8.0f}, s[2] = {13.0f, 13.0f};
    const float n[2] = {std::nanf(""), 1.0f};
    for (const std::vector<int> &aCount : {Coverage(q, r, s), Coverage(q, q, q), Coverage(q, r, n)})
        for (int v : aCount)
            ASSERT_EQ(v, 0);
}

TEST(UVCoverage, TrianglesReachingPastTheTileAreClipped)
{
    const float a[2] = {-1e6f, -1e6f}, b[2] = {1e6f, -1e6f}, c[2] = {0.0f, 1e6f};
    const std::vector<int> aCount = Coverage(a, b, c);
    for (int v : aCount)
        ASSERT_EQ(v, 1);
}

#include "gui/brushes/colour/ColourPickTexCoord.h"

#include <algorithm>
#include <cmath>

namespace kalvex::colour {

namespace {

/// Area of the triangle with sides a, b and c; rounding may push the radicand below 0.
float HeronArea(float a, float b, float c)
{
    const float s = 0.5f * (a + b + c);
    return std::sqrt(std::max(0.f, s * (s - a) * (s - b) * (s - c)));
}

/// Barycentric weights of p in (a, b, c) from areas signed against the triangle's normal;
/// false for a degenerate triangle.
bool SignedWeights(const Vector &a, const Vector &b, const Vector &c, const Vector &p, float aWeights[3])
{
    const Vector n = (b - a) & (c - a);
    const float fTotal = n | n;
    if (!(fTotal > 0.f))
        return false;
    aWeights[0] = (((c - b) & (p - b)) | n) / fTotal;
    aWeights[1] = (((a - c) & (p - c)) | n) / fTotal;
    aWeights[2] = 1.f - aWeights[0] - aWeights[1];
    return true;
}

} // namespace

TC TriangleTexCoord(const std::array<Vector, 3> &aCorners, const std::array<TC, 3> &aTC, const Vector &p)
{
    const Vector &a = aCorners[0], &b = aCorners[1], &c = aCorners[2];
    const float fAB = a.DistanceFrom(b), fBC = b.DistanceFrom(c), fCA = c.DistanceFrom(a);
    const float fPA = p.DistanceFrom(a), fPB = p.DistanceFrom(b), fPC = p.DistanceFrom(c);
    const float w0 = HeronArea(fBC, fPB, fPC);
    const float w1 = HeronArea(fCA, fPC, fPA);
    const float w2 = HeronArea(fAB, fPA, fPB);
    const float fSum = w0 + w1 + w2;
    if (!(fSum > 0.f))
        return aTC[0];
    return TC((aTC[0].u * w0 + aTC[1].u * w1 + aTC[2].u * w2) / fSum,
              (aTC[0].v * w0 + aTC[1].v * w1 + aTC[2].v * w2) / fSum);
}

TC QuadTexCoord(const std::array<Vector, 4> &aCorners, const std::array<TC, 4> &aTC, const Vector &p)
{
    const int aTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    int iBest = -1;
    float fBestOutside = 0.f;
    float aBestWeights[3] = {1.f, 0.f, 0.f};
    for (int t = 0; t < 2; ++t)
    {
        const int *i = aTriangles[t];
        float aWeights[3];
        if (!SignedWeights(aCorners[i[0]], aCorners[i[1]], aCorners[i[2]], p, aWeights))
            continue;
        // How far outside the triangle the point lies, in weight: 0 when it holds the point.
        const float fOutside = -std::min({aWeights[0], aWeights[1], aWeights[2], 0.f});
        if (iBest < 0 || fOutside < fBestOutside)
        {
            iBest = t;
            fBestOutside = fOutside;
            std::copy(aWeights, aWeights + 3, aBestWeights);
        }
    }
    if (iBest < 0)
        return TriangleTexCoord({aCorners[0], aCorners[1], aCorners[2]}, {aTC[0], aTC[1], aTC[2]}, p);
    const int *i = aTriangles[iBest];
    if (fBestOutside > 0.f)
        return TriangleTexCoord({aCorners[i[0]], aCorners[i[1]], aCorners[i[2]]}, {aTC[i[0]], aTC[i[1]], aTC[i[2]]}, p);
    return TC(aTC[i[0]].u * aBestWeights[0] + aTC[i[1]].u * aBestWeights[1] + aTC[i[2]].u * aBestWeights[2],
              aTC[i[0]].v * aBestWeights[0] + aTC[i[1]].v * aBestWeights[1] + aTC[i[2]].v * aBestWeights[2]);
}

} // namespace kalvex::colour

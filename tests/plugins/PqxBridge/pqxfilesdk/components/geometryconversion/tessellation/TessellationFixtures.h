#pragma once
// Builders of small surfaces and textbook evaluators of the five patch bases and of B-spline
// basis functions, written from their definitions and independent of the tessellators.
#include "core/math/KPqxVector.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxPatch.h"

#include <array>
#include <cmath>
#include <vector>

namespace pqx_tessellation_test {

using pqxsdk_2012_0::KPqxVector4;

struct Point3
{
    double x = 0, y = 0, z = 0;
};

inline Point3 Lerp(const Point3 &a, const Point3 &b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
inline Point3 Plus(const Point3 &a, const Point3 &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Point3 Minus(const Point3 &a, const Point3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3 Times(const Point3 &a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Point3 Cross(const Point3 &a, const Point3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Point3 FromVector(const KPqxVector4 &v) { return {v[0], v[1], v[2]}; }

/// A curve segment's point and derivative at t, from the window of control points.
struct CurveValue
{
    Point3 mPoint, mDerivative;
};

/// De Casteljau for Bezier segments of any degree: the point and the derivative (degree times
/// the difference of the last two intermediate points).
inline CurveValue DeCasteljau(std::vector<Point3> pPoints, double t)
{
    const size_t n = pPoints.size() - 1;
    Point3 lDifference;
    for (size_t level = n; level > 0; --level) {
        if (level == 1)
            lDifference = Minus(pPoints[1], pPoints[0]);
        for (size_t i = 0; i < level; ++i)
            pPoints[i] = Lerp(pPoints[i], pPoints[i + 1], t);
    }
    return {pPoints[0], Times(lDifference, double(n))};
}

/// Hermite interpolation between P1 and P2 with tangents s/2 (P2 - P0) and s/2 (P3 - P1); s = 1
/// is Catmull-Rom.
inline CurveValue Cardinal(const Point3 P[4], double s, double t)
{
    const Point3 m1 = Times(Minus(P[2], P[0]), s / 2), m2 = Times(Minus(P[3], P[1]), s / 2);
    const double h00 = 2 * t * t * t - 3 * t * t + 1, h10 = t * t * t - 2 * t * t + t;
    const double h01 = -2 * t * t * t + 3 * t * t, h11 = t * t * t - t * t;
    const double d00 = 6 * t * t - 6 * t, d10 = 3 * t * t - 4 * t + 1, d01 = -6 * t * t + 6 * t,
                 d11 = 3 * t * t - 2 * t;
    return {Plus(Plus(Times(P[1], h00), Times(m1, h10)), Plus(Times(P[2], h01), Times(m2, h11))),
            Plus(Plus(Times(P[1], d00), Times(m1, d10)), Plus(Times(P[2], d01), Times(m2, d11)))};
}

/// The uniform cubic B-spline segment.
inline CurveValue UniformBSpline(const Point3 P[4], double t)
{
    const double u = 1 - t;
    const double b[4] = {u * u * u / 6, (3 * t * t * t - 6 * t * t + 4) / 6, (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6,
                         t * t * t / 6};
    const double d[4] = {-u * u / 2, (9 * t * t - 12 * t) / 6, (-9 * t * t + 6 * t + 3) / 6, t * t / 2};
    CurveValue lValue;
    for (int i = 0; i < 4; ++i) {
        lValue.mPoint = Plus(lValue.mPoint, Times(P[i], b[i]));
        lValue.mDerivative = Plus(lValue.mDerivative, Times(P[i], d[i]));
    }
    return lValue;
}

/// One segment of the patch type (0 Bezier, 1 BezierQuadric, 2 Cardinal of the tension,
/// 3 BSpline, 4 Linear) over the window points.
inline CurveValue PatchSegment(int pType, const Point3 P[4], double t, double pTension = 1.0)
{
    switch (pType) {
    case 0:
        return DeCasteljau({P[0], P[1], P[2], P[3]}, t);
    case 1:
        return DeCasteljau({P[0], P[1], P[2]}, t);
    case 2:
        return Cardinal(P, pTension, t);
    case 3:
        return UniformBSpline(P, t);
    default:
        return DeCasteljau({P[0], P[1]}, t);
    }
}

inline int PatchOrder(int pType) { return std::array<int, 5>{4, 3, 4, 4, 2}[size_t(pType)]; }
inline int PatchStride(int pType) { return std::array<int, 5>{3, 2, 1, 1, 1}[size_t(pType)]; }

/// The Cox-de Boor basis function N(i, k) at x with half-open order-1 intervals.
inline double CoxDeBoor(const std::vector<double> &t, int i, int k, double x)
{
    if (k == 1)
        return t[size_t(i)] <= x && x < t[size_t(i) + 1] ? 1.0 : 0.0;
    double lValue = 0.0;
    const double lLeft = t[size_t(i + k - 1)] - t[size_t(i)], lRight = t[size_t(i + k)] - t[size_t(i + 1)];
    if (lLeft > 0)
        lValue += (x - t[size_t(i)]) / lLeft * CoxDeBoor(t, i, k - 1, x);
    if (lRight > 0)
        lValue += (t[size_t(i + k)] - x) / lRight * CoxDeBoor(t, i + 1, k - 1, x);
    return lValue;
}

/// The derivative of N(i, k): (k - 1) (N(i, k-1) / (t[i+k-1] - t[i]) - N(i+1, k-1) / (t[i+k] - t[i+1])).
inline double CoxDeBoorDerivative(const std::vector<double> &t, int i, int k, double x)
{
    if (k == 1)
        return 0.0;
    double lValue = 0.0;
    const double lLeft = t[size_t(i + k - 1)] - t[size_t(i)], lRight = t[size_t(i + k)] - t[size_t(i + 1)];
    if (lLeft > 0)
        lValue += (k - 1) / lLeft * CoxDeBoor(t, i, k - 1, x);
    if (lRight > 0)
        lValue -= (k - 1) / lRight * CoxDeBoor(t, i + 1, k - 1, x);
    return lValue;
}

/// The sample parameters of one open or closed direction as the tessellator places them: per
/// span (interval longer than 1e-8) step samples from its start, spaced (length) / (step + 1e-8)
/// by repeated addition, one more at the end of an open direction; with the interval index.
struct DirectionSample
{
    double mX;
    int mInterval;
};
inline std::vector<DirectionSample> SampleParameters(const std::vector<double> &t, int k, int pStep, bool pClosed)
{
    std::vector<int> lSpans;
    for (int c = k - 1; c <= int(t.size()) - k - 1; ++c)
        if (t[size_t(c) + 1] - t[size_t(c)] > 1e-8)
            lSpans.push_back(c);
    std::vector<DirectionSample> lSamples;
    for (size_t s = 0; s < lSpans.size(); ++s) {
        const int c = lSpans[s];
        const double lDelta = (t[size_t(c) + 1] - t[size_t(c)]) / (pStep + 1e-8);
        const int lCount = pStep + (!pClosed && s + 1 == lSpans.size() ? 1 : 0);
        double x = t[size_t(c)];
        for (int q = 0; q < lCount; ++q, x += lDelta)
            lSamples.push_back({x, c});
    }
    return lSamples;
}

} // namespace pqx_tessellation_test

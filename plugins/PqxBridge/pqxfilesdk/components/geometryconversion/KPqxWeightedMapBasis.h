#pragma once
/// \file KPqxWeightedMapBasis.h
/// The arithmetic behind weight tables between two geometries: where a line meets a triangle
/// (and the corner weights there), the knot span of a parameter, the non-zero B-spline basis
/// values at it and their products over a surface's two directions.

#include "geometryconversion/kernel/Vec3d.h"

#include <vector>

namespace pqxsdk_2012_0 {

/// Möller–Trumbore: 1 when the line through the origin along the direction meets the triangle,
/// with the line parameter t (either sign) and the barycentric u (weight of B) and v (weight of
/// C); 0 when the determinant lies within 1e-6 of 0 or u, v fall outside the triangle (u in
/// [0, 1], v at least 0, u + v at most 1).
int IntersectLineTriangle(const Vec3d &pOrigin, const Vec3d &pDirection, const Vec3d &pA, const Vec3d &pB,
                          const Vec3d &pC, double &outT, double &outU, double &outV);
/// The corner weights 1 - u - v, u and v of A, B and C where the line meets the triangle; false
/// when it misses.
bool LineTriangleWeights(const Vec3d &pOrigin, const Vec3d &pDirection, const Vec3d &pA, const Vec3d &pB,
                         const Vec3d &pC, double outWeights[3]);
/// n when x equals knot n + 1; else the largest index from n + order downward whose knot is not
/// greater than x, 0 at the least. The knots hold at least n + order + 1 values.
int FindKnotSpan(double pX, const double *pKnots, int pN, int pOrder);
/// The order's non-zero basis values at x in the span by the Cox–de Boor triangle, a knot
/// interval of length 0 contributing 0. The knots reach from span + 1 - order to span + order
/// - 1; the output holds order values.
void BSplineBasis(double pX, int pSpan, const double *pKnots, int pOrder, double *outValues);

/// The basis of a point (u, v) of a surface: per direction its span, first control point and
/// order values, and their U order × V order products, product (m, l) at m + U order × l
/// belonging to control point (first U + m, first V + l).
struct KPqxSurfaceBasis
{
    int mUSpan = 0, mVSpan = 0;
    int mFirstU = 0, mFirstV = 0;
    std::vector<double> mU, mV, mProducts;
};
/// The knot vectors hold count + order values at least (open form); orders are at least 1.
KPqxSurfaceBasis SurfaceBasisWeights(double pU, double pV, int pUCount, int pVCount, int pUOrder, int pVOrder,
                                     const double *pUKnots, const double *pVKnots);

} // namespace pqxsdk_2012_0

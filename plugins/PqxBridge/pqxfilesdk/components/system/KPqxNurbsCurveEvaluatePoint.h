#pragma once
/// \file KPqxNurbsCurveEvaluatePoint.h
/// One point of a NURBS curve by the Cox-de Boor recursion over the knot span of a parameter.

#include "core/math/KPqxVector.h"

namespace pqxsdk_2012_0 {

/// The point of the curve at parameter t into outPoint. The curve is walked as E + 1 control
/// points (the extended count: the control-point count N, plus 1 for a closed curve, plus the
/// degree for a periodic one); an index at or past N stands for index - N (form 2, periodic),
/// 0 (form 1, closed) or N - 1 (form 0 and any other, open). The span is found among the knots
/// from index `pDegree` to E + 1, where a parameter at the top end belongs to the last span
/// that is not empty. x, y and z are the basis-weighted sums of the points' x, y and z divided
/// by the basis-weighted sum of their w (the points are homogeneous), and w is 1; when that sum
/// is 0, or for a negative degree, a null array or fewer than one point, the sums stay
/// undivided and w is -1. `pKnotCount`, when not negative, is the length of the knot array:
/// no knot at or past it is read, and a span that would need one gives w -1.
void KPqxNurbsCurveEvaluatePoint(int pExtendedCount, int pPointCount, int pForm, int pDegree, double pT,
                                 const double *pKnots, const KPqxVector4 *pPoints, KPqxVector4 &outPoint,
                                 int pKnotCount = -1);

} // namespace pqxsdk_2012_0

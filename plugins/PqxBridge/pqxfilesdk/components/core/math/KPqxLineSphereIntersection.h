#pragma once
/// \file KPqxLineSphereIntersection.h
/// Where a line meets a sphere.

#include "core/math/KPqxVector.h"

namespace pqxsdk_2012_0 {

/// The point where the line (point + t · direction) meets the sphere: the nearer root (smaller
/// t) with `pNearRoot`, else the farther; a tangent line's one point. False, with the output
/// untouched, when the line misses, or its direction is zero or not finite.
bool KPqxLineSphereIntersection(KPqxVector3 &pIntersection, const KPqxVector3 &pCentre, double pRadius,
                                const KPqxVector3 &pLinePoint, const KPqxVector3 &pLineDirection, bool pNearRoot);

} // namespace pqxsdk_2012_0

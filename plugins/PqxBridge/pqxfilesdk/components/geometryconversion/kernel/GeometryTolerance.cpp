/*
 * Recomputes the tolerances at run time, converting the angle to radians first because std::sin
 * and std::cos expect them.
 */
#include "geometryconversion/kernel/GeometryTolerance.h"

#include <cmath>

namespace pqxsdk_2012_0 {

GeometryTolerance::GeometryTolerance()
{
    epsilon = 1e-12;
    epsilonSquared = epsilon * epsilon;
    const double lAngle = 1e-5 * kDegreesToRadians;
    const double lSine = std::sin(lAngle);
    angularSinSquared = lSine * lSine;
    angularCos = std::cos(lAngle);
}

} // namespace pqxsdk_2012_0

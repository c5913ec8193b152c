#pragma once
/// \file GeometryTolerance.h
/// The one set of tolerances of the geometry kernel. The values are compile-time constants, so no
/// caller depends on the order in which static data is initialised; the recomputing constructor
/// derives the same values at run time from the angle of 1e-5 degree.

namespace pqxsdk_2012_0 {

struct GeometryTolerance
{
    /// Zero test of a length, a denominator, a determinant or a pivot; default per-component
    /// coincidence tolerance of points.
    double epsilon;
    /// Zero test of a squared length before normalising.
    double epsilonSquared;
    /// sin² of 1e-5 degree: parallel test on the squared cross product of two unit directions.
    double angularSinSquared;
    /// cos of 1e-5 degree: parallel test on the absolute dot product of two unit directions.
    double angularCos;

    /// Computes the four values again from 1e-12 and 1e-5 degree.
    GeometryTolerance();
    constexpr GeometryTolerance(double pEpsilon, double pEpsilonSquared, double pAngularSinSquared,
                                double pAngularCos)
        : epsilon(pEpsilon), epsilonSquared(pEpsilonSquared), angularSinSquared(pAngularSinSquared),
          angularCos(pAngularCos)
    {
    }

    /// The kernel's set, read by every operation.
    static const GeometryTolerance &Get();
};

inline constexpr GeometryTolerance kGeometryTolerance{1e-12, 1e-24, 3.046174197867056e-14, 0.9999999999999848};

inline const GeometryTolerance &GeometryTolerance::Get()
{
    return kGeometryTolerance;
}

inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr double kRadiansToDegrees = 57.29577951308232;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kPi = 3.141592653589793;

} // namespace pqxsdk_2012_0

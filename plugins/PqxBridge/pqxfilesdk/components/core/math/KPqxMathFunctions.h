#pragma once
/// \file KPqxMathFunctions.h
/// Scalar functions of the SDK's math: degree forms of the inverse trigonometric functions,
/// lengths of separate values and the clearing of non-finite values.

#include <cmath>

namespace pqxsdk_2012_0 {

inline constexpr double kPqxDegreesToRadians = 0.017453292519943295;
inline constexpr double kPqxRadiansToDegrees = 57.29577951308232;
inline constexpr double kPqxLargestDouble = 1.7976931348623157e308;

inline double KPqxSqrt(double x)
{
    return std::sqrt(x);
}
inline double KPqxAsin(double x)
{
    return std::asin(x);
}
inline double KPqxAtan2(double y, double x)
{
    return std::atan2(y, x);
}
inline double KPqxAbs(double x)
{
    return std::fabs(x);
}
inline double KPqxAsinDegrees(double x)
{
    return std::asin(x) * kPqxRadiansToDegrees;
}
inline double KPqxAtan2Degrees(double y, double x)
{
    return std::atan2(y, x) * kPqxRadiansToDegrees;
}
inline double KPqxLength(double x, double y)
{
    return std::sqrt(x * x + y * y);
}
inline double KPqxLength(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}
inline double KPqxLength(double x, double y, double z, double w)
{
    return std::sqrt(x * x + y * y + z * z + w * w);
}
/// 0 for a value that is not a number or beyond the largest finite double; the value else.
inline double KPqxZeroNonFinite(double x)
{
    return x != x || x > kPqxLargestDouble || x < -kPqxLargestDouble ? 0.0 : x;
}

} // namespace pqxsdk_2012_0

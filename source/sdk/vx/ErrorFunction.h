#pragma once
/// \file ErrorFunction.h
/// The error function and the complementary error function in double precision.

namespace vx {

/// erf(x): ±1 from |x| = 6 on; a not-a-number comes back as it is.
double Erf(double x);
/// 1 - erf(x) without cancellation: 0 from x = 28 on, 2 from x = -28 down; a not-a-number comes
/// back as it is.
double Erfc(double x);

} // namespace vx

#pragma once
// Closed-form real roots of polynomials of degree one to three, and the small double
// complex number its cubic path needs. Internal to the framework library.

#include "Vector.h"

namespace kalvex::detail {

// A double-precision complex number with just the operations of the cubic formula.
class Complex
{
public:
    double re, im;

    Complex(double fRe, double fIm) : re(fRe), im(fIm) {}

    Complex operator+(const Complex &cC) const { return Complex(re + cC.re, im + cC.im); }
    Complex operator-(const Complex &cC) const { return Complex(re - cC.re, im - cC.im); }
    Complex operator*(const Complex &cC) const { return Complex(re * cC.re - im * cC.im, re * cC.im + im * cC.re); }

    // The principal value of this^e for a real e: a negative real number has its power on
    // the ray at angle π·e. The angle is rounded to single precision before scaling.
    Complex Pow(double fE) const;
    // (cos 2πk/n, sin 2πk/n), the angle and both functions in single precision.
    static Complex UnitRoot(int iN, int iK);
};

inline Complex operator+(double fR, const Complex &cC) { return Complex(fR + cC.re, cC.im); }
inline Complex operator-(double fR, const Complex &cC) { return Complex(fR - cC.re, -cC.im); }

// Writes the real roots of c0 + c1·x + c2·x² + c3·x³ into roots, as far as the degree
// provides them: a linear polynomial writes x; a quadratic writes x and y, or nothing when
// its roots are complex; a cubic always writes x, y and z, one of them a real root and the
// other two either real roots or the real part of the complex pair. Components that receive
// no root keep their values. Degenerate coefficients give infinite or NaN roots.
void SolveCubic(float fC0, float fC1, float fC2, float fC3, Vector &outRoots);

} // namespace kalvex::detail

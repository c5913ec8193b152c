#include "foundation/SolveCubic.h"

#include <cmath>

namespace kalvex::detail {

Complex Complex::Pow(double fE) const
{
    if (im == 0.0 && re > 0.0)
        return Complex(std::pow(re, fE), 0.0);
    const double fR = std::pow(std::sqrt(re * re + im * im), fE);
    // π as the single-precision value, like every other angle here.
    const double fTheta = double(float(im == 0.0 ? 3.1415927410125732 : std::atan2(im, re)));
    return Complex(fR * std::cos(fTheta * fE), fR * std::sin(fTheta * fE));
}

Complex Complex::UnitRoot(int iN, int iK)
{
    const float fAngle = 6.2831855f * float(iK) / float(iN);
    return Complex(std::cos(fAngle), std::sin(fAngle));
}

void SolveCubic(float fC0, float fC1, float fC2, float fC3, Vector &outRoots)
{
    if (fC3 == 0.0f)
    {
        if (fC2 == 0.0f)
        {
            outRoots.x = -fC0 / fC1;
            return;
        }
        const float fDisc = fC1 * fC1 - 4.0f * fC0 * fC2;
        if (fDisc < 0.0f)
            return;
        const float fS = std::sqrt(fDisc);
        outRoots.x = (fS - fC1) / (2.0f * fC2);
        outRoots.y = (-fC1 - fS) / (2.0f * fC2);
        return;
    }

    // Cardano on the depressed cubic t³ + p·t + q with x = t − a/3.
    const double fA = fC2 / fC3;
    const double fB = fC1 / fC3;
    const double fC = fC0 / fC3;
    const double fP = fB - fA * fA / 3.0;
    const double fQ = 2.0 * fA * fA * fA / 27.0 - fA * fB / 3.0 + fC;
    const Complex cW = Complex(fP * fP * fP / 27.0 + fQ * fQ / 4.0, 0.0).Pow(0.5);
    // The two cube roots V of −q/2 − w and U of −q/2 + w must pair up as V·U = −p/3. Their
    // principal values do so only when both arguments are positive or complex conjugates
    // (three real roots); with one real root they often do not, and the formula then misses
    // it. So only the larger argument takes its principal cube root (the smaller one may have
    // lost its digits to cancellation) and the other root follows from the pairing.
    const Complex cZ1 = -fQ / 2.0 - cW;
    const Complex cZ2 = -fQ / 2.0 + cW;
    auto Partner = [fP](const Complex &cRoot) {
        const double fSquare = cRoot.re * cRoot.re + cRoot.im * cRoot.im;
        if (fSquare == 0.0)
            return Complex(0.0, 0.0); // p and q are 0: a triple root
        const double fScale = -fP / (3.0 * fSquare);
        return Complex(fScale * cRoot.re, -fScale * cRoot.im);
    };
    Complex cV(0.0, 0.0), cU(0.0, 0.0);
    if (cZ1.re * cZ1.re + cZ1.im * cZ1.im >= cZ2.re * cZ2.re + cZ2.im * cZ2.im)
    {
        cV = cZ1.Pow(1.0 / 3.0);
        cU = Partner(cV);
    }
    else
    {
        cU = cZ2.Pow(1.0 / 3.0);
        cV = Partner(cU);
    }
    const Complex cOmega(std::cos(2.0943952f), std::sin(2.0943952f));
    const Complex cOmega2(std::cos(4.1887903f), std::sin(4.1887903f));
    const double fShift = fA / 3.0;
    outRoots.x = float((cV + cU).re - fShift);
    outRoots.y = float((cV * cOmega + cU * cOmega2).re - fShift);
    outRoots.z = float((cV * cOmega2 + cU * cOmega).re - fShift);
}

} // namespace kalvex::detail

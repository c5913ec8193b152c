#include "foundation/SolveCubic.h"

#include "foundation/GeometryExpect.h"

#include <gsl/gsl_complex.h>
#include <gsl/gsl_poly.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace kalvex;
using kalvex::detail::Complex;
using kalvex::detail::SolveCubic;
using kalvex::test::RandomGeometry;
using kalvex::test::VectorNear;

namespace {

const Vector s_cUnset(100.0f, 200.0f, 300.0f);

std::array<double, 3> Sorted(double f0, double f1, double f2)
{
    std::array<double, 3> aValues = {f0, f1, f2};
    std::sort(aValues.begin(), aValues.end());
    return aValues;
}

} // namespace

TEST(SolveCubic, LowerDegreesWriteOnlyTheirRoots)
{
    struct Case
    {
        float aC[4];
        Vector cExpected;
    };
    const Case aCases[] = {
        {{-6.0f, 2.0f, 0.0f, 0.0f}, Vector(3.0f, 200.0f, 300.0f)},  // 2x − 6: y and z untouched
        {{2.0f, -3.0f, 1.0f, 0.0f}, Vector(2.0f, 1.0f, 300.0f)},    // x² − 3x + 2
        {{1.0f, 0.0f, 1.0f, 0.0f}, Vector(100.0f, 200.0f, 300.0f)}, // x² + 1: no real root, nothing written
        {{0.0f, 0.0f, 2.0f, 0.0f}, Vector(0.0f, 0.0f, 300.0f)},     // a double root
    };
    for (const Case &cCase : aCases)
    {
        Vector cRoots = s_cUnset;
        SolveCubic(cCase.aC[0], cCase.aC[1], cCase.aC[2], cCase.aC[3], cRoots);
        EXPECT_EQ(cRoots, cCase.cExpected) << cCase.aC[0] << " " << cCase.aC[1] << " " << cCase.aC[2];
    }
    // A constant is not reported: −c0/0 is infinite.
    Vector cRoots = s_cUnset;
    SolveCubic(1.0f, 0.0f, 0.0f, 0.0f, cRoots);
    EXPECT_TRUE(std::isinf(cRoots.x));
}

TEST(SolveCubic, CubicWritesAllThreeComponents)
{
    Vector cRoots = s_cUnset;
    SolveCubic(-6.0f, 11.0f, -6.0f, 1.0f, cRoots); // (x − 1)(x − 2)(x − 3): three real roots
    EXPECT_TRUE(VectorNear(cRoots, Vector(3.0f, 2.0f, 1.0f), 2e-6f));
    cRoots = s_cUnset;
    SolveCubic(1.0f, 0.0f, 0.0f, 1.0f, cRoots); // x³ + 1: the real root −1 in y, Re of the pair in x and z
    EXPECT_TRUE(VectorNear(cRoots, Vector(0.5f, -1.0f, 0.5f), 2e-6f));
    cRoots = s_cUnset;
    SolveCubic(-8.0f, 12.0f, -6.0f, 1.0f, cRoots); // (x − 2)³
    EXPECT_TRUE(VectorNear(cRoots, Vector(2.0f, 2.0f, 2.0f), 1e-6f));
}

TEST(SolveCubic, OneRealRootIsFoundWhateverTheSigns)
{
    // Cubics with one real root whose two cube-root arguments differ in sign or are both
    // negative: taking both principal cube roots would miss the real root here.
    struct Case
    {
        float aC[4];
        float fRealRoot, fPairReal;
    };
    const Case aCases[] = {
        {{1.0f, 1.0f, 0.0f, 1.0f}, -0.6823278f, 0.3411639f},  // x³ + x + 1 (p > 0, q > 0)
        {{-1.0f, 1.0f, 0.0f, 1.0f}, 0.6823278f, -0.3411639f}, // x³ + x − 1 (p > 0, q < 0)
        {{3.0f, -1.0f, 0.0f, 1.0f}, -1.6716999f, 0.8358499f}, // x³ − x + 3 (p < 0, q > 0)
        {{0.0f, 1.0f, 0.0f, 1.0f}, 0.0f, 0.0f},               // x³ + x (q = 0)
    };
    for (const Case &cCase : aCases)
    {
        Vector cRoots;
        SolveCubic(cCase.aC[0], cCase.aC[1], cCase.aC[2], cCase.aC[3], cRoots);
        const std::array<double, 3> aActual = Sorted(cRoots.x, cRoots.y, cRoots.z);
        const std::array<double, 3> aExpected = Sorted(cCase.fRealRoot, cCase.fPairReal, cCase.fPairReal);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(aActual[i], aExpected[i], 2e-6) << cCase.aC[0] << " " << cCase.aC[1];
    }
}

TEST(SolveCubic, RootsMatchGslAsSets)
{
    RandomGeometry cRandom(43);
    int iThreeReal = 0, iOneReal = 0;
    for (int i = 0; i < 2000; ++i)
    {
        // Well-conditioned cubics built from their roots: three real roots at least 0.5
        // apart, or one real root and a pair with an imaginary part of at least 0.5.
        const float fScale = cRandom.Uniform(0.5f, 4.0f) * (i % 2 ? 1.0f : -1.0f);
        double fR0 = cRandom.Uniform(-4.0f, 4.0f), fR1 = cRandom.Uniform(-4.0f, 4.0f);
        double aPoly[3]; // monic: x³ + a2 x² + a1 x + a0
        if (i % 2 == 0)
        {
            const double fR2 = cRandom.Uniform(-4.0f, 4.0f);
            if (std::fabs(fR0 - fR1) < 0.5 || std::fabs(fR0 - fR2) < 0.5 || std::fabs(fR1 - fR2) < 0.5)
                continue;
            aPoly[2] = -(fR0 + fR1 + fR2);
            aPoly[1] = fR0 * fR1 + fR0 * fR2 + fR1 * fR2;
            aPoly[0] = -fR0 * fR1 * fR2;
        }
        else
        {
            const double fIm = cRandom.Uniform(0.5f, 3.0f); // pair fR1 ± i·fIm
            aPoly[2] = -(fR0 + 2.0 * fR1);
            aPoly[1] = 2.0 * fR0 * fR1 + fR1 * fR1 + fIm * fIm;
            aPoly[0] = -fR0 * (fR1 * fR1 + fIm * fIm);
        }
        // The float coefficients are what both solvers see.
        const float aC[4] = {float(aPoly[0] * fScale), float(aPoly[1] * fScale), float(aPoly[2] * fScale), fScale};
        Vector cRoots;
        SolveCubic(aC[0], aC[1], aC[2], aC[3], cRoots);

        double aReal[3];
        const int iRealCount = gsl_poly_solve_cubic(double(aC[2]) / aC[3], double(aC[1]) / aC[3],
                                                    double(aC[0]) / aC[3], &aReal[0], &aReal[1], &aReal[2]);
        gsl_complex aComplex[3];
        gsl_poly_complex_solve_cubic(double(aC[2]) / aC[3], double(aC[1]) / aC[3], double(aC[0]) / aC[3],
                                     &aComplex[0], &aComplex[1], &aComplex[2]);
        const std::array<double, 3> aActual = Sorted(cRoots.x, cRoots.y, cRoots.z);
        // Three real roots: the sets are equal. One real root: it is among ours, and the other
        // two are the real part of the complex pair.
        const std::array<double, 3> aExpected =
            iRealCount == 3 ? Sorted(aReal[0], aReal[1], aReal[2])
                            : Sorted(GSL_REAL(aComplex[0]), GSL_REAL(aComplex[1]), GSL_REAL(aComplex[2]));
        (iRealCount == 3 ? iThreeReal : iOneReal)++;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(aActual[k], aExpected[k], 2e-4 * (1.0 + std::fabs(aExpected[k]))) << "case " << i;
        if (iRealCount == 1)
        {
            const float fReal = float(aReal[0]);
            const float fDistance = std::min({std::fabs(cRoots.x - fReal), std::fabs(cRoots.y - fReal),
                                              std::fabs(cRoots.z - fReal)});
            EXPECT_LE(fDistance, 2e-4f * (1.0f + std::fabs(fReal))) << "case " << i;
        }
    }
    // Both kinds were exercised.
    EXPECT_GT(iThreeReal, 100);
    EXPECT_GT(iOneReal, 100);
}

TEST(Complex, PrincipalPowersAndUnitRoots)
{
    const Complex cRoot = Complex(-8.0, 0.0).Pow(1.0 / 3.0); // on the ray at angle π/3
    EXPECT_NEAR(cRoot.re, 1.0, 1e-6);
    EXPECT_NEAR(cRoot.im, std::sqrt(3.0), 1e-6);
    const Complex cReal = Complex(8.0, 0.0).Pow(1.0 / 3.0);
    EXPECT_DOUBLE_EQ(cReal.re, 2.0);
    EXPECT_EQ(cReal.im, 0.0);
    const Complex cI = Complex(-1.0, 0.0).Pow(0.5);
    EXPECT_NEAR(cI.re, 0.0, 1e-7);
    EXPECT_NEAR(cI.im, 1.0, 1e-7);
    const Complex cZero = Complex(0.0, 0.0).Pow(0.5);
    EXPECT_EQ(cZero.re, 0.0);
    EXPECT_EQ(cZero.im, 0.0);
    const Complex cOmega = Complex::UnitRoot(3, 1);
    EXPECT_NEAR(cOmega.re, -0.5, 1e-7);
    EXPECT_NEAR(cOmega.im, std::sqrt(3.0) / 2.0, 1e-7);
    const Complex cProduct = cOmega * cOmega * cOmega;
    EXPECT_NEAR(cProduct.re, 1.0, 1e-6);
    EXPECT_NEAR(cProduct.im, 0.0, 1e-6);
    const Complex cDifference = 2.0 - Complex(0.5, 1.5);
    EXPECT_EQ(cDifference.re, 1.5);
    EXPECT_EQ(cDifference.im, -1.5);
    const Complex cSum = 2.0 + Complex(0.5, 1.5);
    EXPECT_EQ(cSum.re, 2.5);
    EXPECT_EQ(cSum.im, 1.5);
}

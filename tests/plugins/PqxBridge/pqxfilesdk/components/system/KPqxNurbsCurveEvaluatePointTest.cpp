// Curve points against SISL's evaluation: random clamped open curves of degrees 1 to 5, plain
// and rational, and closed and periodic curves with their wrapped control points written out.
#include "system/KPqxNurbsCurveEvaluatePoint.h"

#include <gtest/gtest.h>
#include <sisl.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;

namespace pqx_nurbs_curve_evaluate_point_test {

// Checks KPqxNurbsCurveEvaluatePoint against SISL on random curves, then pins down the end of a
// clamped curve and the inputs that have no answer. A Curve holds the distinct control points,
// while its knots are laid out for the extended count, in which the wrapped points are counted
// again. RandomCurve fills it, SislCurve writes the wrapped points out for SISL, and Parameters
// picks where to compare. ExpectAgreement joins these steps for one curve. One random engine is
// passed by reference through all of them, so an added or dropped draw changes every later curve.
struct Curve
{
    int mForm = 0; // 0 open, 1 closed, 2 periodic
    int mDegree = 1;
    std::vector<double> mKnots;
    std::vector<KPqxVector4> mPoints;

    // Counts the control points with the repeated ones: a closed curve adds its first point again,
    // a periodic one its first mDegree points. Five points of degree 3 give 5 open, 6 closed and 8
    // periodic.
    int Extended() const
    {
        const int lCount = int(mPoints.size());
        return mForm == 1 ? lCount + 1 : mForm == 2 ? lCount + mDegree : lCount;
    }
};

/// Knots that never fall, some of them repeated, the first and last degree + 1 equal when clamped.
std::vector<double> RandomKnots(std::mt19937 &pRandom, int pCount, int pDegree, bool pClamped)
{
    std::uniform_real_distribution<double> lStep(0.1, 1.0);
    std::bernoulli_distribution lRepeat(0.2);
    std::vector<double> lKnots(size_t(pCount), 0.0);
    for (int i = 1; i < pCount; ++i) {
        // Flat knots take no random draw, because the test for them comes first. When pClamped is
        // false every knot from the second on may step or repeat.
        const bool lFlat = pClamped && (i <= pDegree || i >= pCount - pDegree - 1);
        lKnots[size_t(i)] = lKnots[size_t(i - 1)] + (lFlat || lRepeat(pRandom) ? 0.0 : lStep(pRandom));
    }
    // The step of 1.0 keeps the last span from being empty. With degree 2 and 7 knots, indices 4
    // to 6 all become knot 3 plus 1, giving 0, 0, 0, x, x+1, x+1, x+1.
    if (pClamped) // the last run of degree + 1 knots is one value
        for (int i = pCount - pDegree - 1; i < pCount; ++i)
            lKnots[size_t(i)] = lKnots[size_t(pCount - pDegree - 2)] + 1.0;
    return lKnots;
}

Curve RandomCurve(std::mt19937 &pRandom, int pForm, int pDegree, int pPointCount, bool pRational)
{
    std::uniform_real_distribution<double> lCoordinate(-5.0, 5.0), lWeight(0.3, 3.0);
    Curve lCurve;
    lCurve.mForm = pForm;
    lCurve.mDegree = pDegree;
    for (int i = 0; i < pPointCount; ++i)
        lCurve.mPoints.emplace_back(lCoordinate(pRandom), lCoordinate(pRandom), lCoordinate(pRandom),
                                    pRational ? lWeight(pRandom) : 1.0);
    const int k = pDegree + 1;
    // In each form this equals Extended() + degree + 1. Four points of degree 2 need 7 knots open,
    // 8 closed and 9 periodic.
    const int lKnotCount = pForm == 0 ? pPointCount + k : pForm == 1 ? pPointCount + k + 1 : pPointCount + 2 * k - 1;
    lCurve.mKnots = RandomKnots(pRandom, lKnotCount, pDegree, pForm == 0);
    return lCurve;
}

/// SISL's curve over the walked control points (index i standing for its wrapped point) with the
/// stored x, y, z, w as homogeneous coefficients; one more knot past the end completes the vector.
SISLCurve *SislCurve(const Curve &pCurve)
{
    const int lCount = int(pCurve.mPoints.size());
    // A closed or periodic curve is compared up to the span that starts at knot Extended(), and
    // that span also uses the control point of index Extended(), hence one point more.
    const int lWalked = pCurve.mForm == 0 ? lCount : pCurve.Extended() + 1;
    std::vector<double> lCoefficients;
    for (int i = 0; i < lWalked; ++i) {
        // Past the end a closed curve stays on point 0, while a periodic one goes round again.
        // With 4 closed points the walk is 0, 1, 2, 3, 0, 0.
        const KPqxVector4 &lPoint = pCurve.mPoints[size_t(pCurve.mForm == 1 ? (i < lCount ? i : 0) : i % lCount)];
        for (int c = 0; c < 4; ++c)
            lCoefficients.push_back(lPoint[c]);
    }
    std::vector<double> lKnots = pCurve.mKnots;
    // SISL expects as many knots as points plus the order. The extra walked point therefore needs
    // one extra knot, and its value only has to be no lower than the last.
    if (pCurve.mForm != 0)
        lKnots.push_back(lKnots.back() + 1.0);
    // Kind 2 is SISL's rational curve, with four numbers for each point of dimension 3. The last
    // argument makes SISL copy both arrays, which is needed because the vectors end with this
    // function.
    return newCurve(lWalked, pCurve.mDegree + 1, lKnots.data(), lCoefficients.data(), 2, 3, 1);
}

/// The parameters to compare: one inside every span of the range that has a length, and for an
/// open curve both ends.
std::vector<double> Parameters(std::mt19937 &pRandom, const Curve &pCurve)
{
    std::uniform_real_distribution<double> lFraction(0.05, 0.95);
    std::vector<double> lParameters;
    const int lTop = pCurve.mForm == 0 ? int(pCurve.mPoints.size()) : pCurve.Extended() + 1;
    // Span s runs from knot s to knot s + 1 and needs the degree + 1 points that end at index s,
    // so the first usable span is s = degree.
    for (int s = pCurve.mDegree; s < lTop; ++s) {
        const double a = pCurve.mKnots[size_t(s)], b = pCurve.mKnots[size_t(s + 1)];
        if (b > a)
            lParameters.push_back(a + lFraction(pRandom) * (b - a));
    }
    if (pCurve.mForm == 0) {
        lParameters.push_back(pCurve.mKnots[size_t(pCurve.mDegree)]);
        lParameters.push_back(pCurve.mKnots.back());
    }
    return lParameters;
}

void ExpectAgreement(std::mt19937 &pRandom, const Curve &pCurve)
{
    SISLCurve *lSisl = SislCurve(pCurve);
    ASSERT_NE(lSisl, nullptr);
    // SISL keeps the span it found here and starts its next search from it, so one variable serves
    // all parameters of the curve.
    int lLeftKnot = 0;
    for (double t : Parameters(pRandom, pCurve)) {
        double lExpected[3];
        int lStatus = 0;
        // Derivative order 0 asks for the position alone, so three doubles are enough. SISL
        // reports errors as negative and warnings as positive, and only errors fail the check
        // below.
        s1221(lSisl, 0, t, &lLeftKnot, lExpected, &lStatus);
        ASSERT_GE(lStatus, 0);
        KPqxVector4 lPoint;
        KPqxNurbsCurveEvaluatePoint(pCurve.Extended(), int(pCurve.mPoints.size()), pCurve.mForm, pCurve.mDegree, t,
                                    pCurve.mKnots.data(), pCurve.mPoints.data(), lPoint);
        EXPECT_EQ(lPoint[3], 1.0);
        // The tolerance is absolute for coordinates up to 1 and relative above: an expected 4.0
        // allows a difference of 4e-12.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lPoint[c], lExpected[c], 1e-12 * std::max(1.0, std::fabs(lExpected[c])))
                << "form " << pCurve.mForm << " degree " << pCurve.mDegree << " t " << t;
    }
    freeCurve(lSisl);
}

TEST(PqxNurbsCurveEvaluatePoint, AgreesWithSislOnOpenClosedAndPeriodicCurves)
{
    // The fixed seed repeats the same 240 curves on each run with the same build: 3 forms, 5
    // degrees, plain and rational, 8 of each. The fewest points are degree + 1, which for an open
    // curve leaves a single span.
    std::mt19937 lRandom(217);
    std::uniform_int_distribution<int> lExtra(0, 6);
    for (int lForm = 0; lForm <= 2; ++lForm)
        for (int lDegree = 1; lDegree <= 5; ++lDegree)
            for (bool lRational : {false, true})
                for (int n = 0; n < 8; ++n)
                    ExpectAgreement(lRandom, RandomCurve(lRandom, lForm, lDegree, lDegree + 1 + lExtra(lRandom), lRational));
}

TEST(PqxNurbsCurveEvaluatePoint, AClampedEndIsTheEndPoint)
{
    const double lKnots[] = {0, 0, 0, 1, 1, 1};
    const KPqxVector4 lPoints[] = {{0, 0, 0, 1}, {1, 2, 0, 1}, {3, 1, 4, 1}};
    KPqxVector4 lPoint;
    // At t = 1 the three basis functions are 0, 0 and 1, so the last control point comes out. A
    // search that took spans as open at their upper end would find none here.
    KPqxNurbsCurveEvaluatePoint(3, 3, 0, 2, 1.0, lKnots, lPoints, lPoint);
    EXPECT_EQ(lPoint[3], 1.0);
    EXPECT_NEAR(lPoint[0], 3.0, 1e-15);
    EXPECT_NEAR(lPoint[2], 4.0, 1e-15);
}

TEST(PqxNurbsCurveEvaluatePoint, NoWeightOrNoDegreeGivesMinusOne)
{
    const double lKnots[] = {0, 0, 1, 1};
    const KPqxVector4 lWeightless[] = {{2, 4, 6, 0}, {2, 4, 6, 0}};
    KPqxVector4 lPoint;
    // Both basis functions are 0.5 at t = 0.5, so x sums to 0.5 * 2 + 0.5 * 2 = 2 and the weight
    // to 0. The -1 in w tells the caller that no division took place.
    KPqxNurbsCurveEvaluatePoint(2, 2, 0, 1, 0.5, lKnots, lWeightless, lPoint);
    EXPECT_EQ(lPoint[3], -1.0);
    EXPECT_EQ(lPoint[0], 2.0) << "the sums stay undivided";
    KPqxNurbsCurveEvaluatePoint(2, 2, 0, -1, 0.5, lKnots, lWeightless, lPoint);
    EXPECT_EQ(lPoint[3], -1.0);
    const KPqxVector4 lWeighted[] = {{2, 4, 6, 1}, {2, 4, 6, 1}};
    // The last argument limits how many knots may be read. The first span of degree 1 runs from
    // knot 1 to knot 2, so it needs indices 0 to 2.
    KPqxNurbsCurveEvaluatePoint(2, 2, 0, 1, 0.5, lKnots, lWeighted, lPoint, 3);
    EXPECT_EQ(lPoint[3], 1.0) << "three knots still hold the first span";
    KPqxNurbsCurveEvaluatePoint(2, 2, 0, 1, 0.5, lKnots, lWeighted, lPoint, 2);
    EXPECT_EQ(lPoint[3], -1.0) << "two knots hold no span of degree 1";
}

} // namespace pqx_nurbs_curve_evaluate_point_test

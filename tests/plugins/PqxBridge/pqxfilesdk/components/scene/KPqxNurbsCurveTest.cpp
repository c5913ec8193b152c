// NURBS curves: a new curve, the knot block as order and control points change, the checks on
// weights and knots, sampling into points and lines, and copies.
#include "scene/KPqxNurbsCurve.h"
#include "system/KPqxNurbsCurveEvaluatePoint.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_nurbs_curve_test {

// MakeCurve builds a curve from points and knots, and Points supplies control points whose
// coordinates are easy to compute by hand. Most of the checks on knots, sampling and copies start
// from these two.
class PqxNurbsCurve : public ManagedObjects
{
protected:
    /// A curve read as a reader fills one: order, then control points and form, then the knots.
    KPqxNurbsCurve *MakeCurve(int pOrder, KPqxNurbsCurve::EForm pForm, const std::vector<KPqxVector4> &pPoints,
                              const std::vector<double> &pKnots)
    {
        KPqxNurbsCurve *lCurve = KPqxNurbsCurve::Create(mManager, "curve");
        // The order goes first so that InitControlPoints can size the knot block from it; the
        // points and knots need that call before they can be stored.
        lCurve->SetOrder(pOrder);
        lCurve->InitControlPoints(int(pPoints.size()), pForm);
        for (size_t i = 0; i < pPoints.size(); ++i)
            lCurve->SetControlPointAt(pPoints[i], int(i));
        // The knots given must match the count that follows from order, form and points, because
        // the loop below runs over the given list and not over the block.
        EXPECT_EQ(lCurve->GetKnotCount(), int(pKnots.size()));
        for (size_t i = 0; i < pKnots.size() && lCurve->GetKnotVector(); ++i)
            lCurve->GetKnotVector()[i] = pKnots[i];
        return lCurve;
    }
    // Point i is (i, i * i, i / 2) with the given weight, so three points are (0, 0, 0), (1, 1,
    // 0.5) and (2, 4, 1). A weight of 0 gives points that contribute nothing.
    static std::vector<KPqxVector4> Points(int pCount, double pWeight = 1.0)
    {
        std::vector<KPqxVector4> lPoints;
        for (int i = 0; i < pCount; ++i)
            lPoints.emplace_back(i, i * i, 0.5 * i, pWeight);
        return lPoints;
    }
};

TEST_F(PqxNurbsCurve, ANewCurveAndItsKnotBlock)
{
    KPqxNurbsCurve *lCurve = KPqxNurbsCurve::Create(mManager, "curve");
    EXPECT_EQ(lCurve->GetAttributeType(), 13);
    // An unset order is -1 here, unlike the NURBS surface, whose orders start at 0.
    EXPECT_EQ(lCurve->GetOrder(), -1);
    EXPECT_EQ(lCurve->GetDimension(), 3);
    EXPECT_EQ(lCurve->GetStep(), 16);
    EXPECT_EQ(lCurve->GetForm(), KPqxNurbsCurve::eOpen);
    EXPECT_EQ(lCurve->GetKnotVector(), nullptr);
    EXPECT_EQ(lCurve->GetSpanCount(), -1);
    EXPECT_TRUE(lCurve->FindProperty("BBoxMin").IsValid());

    // The block follows the order once it exists: the knots kept, new ones 0.
    lCurve->SetOrder(2);
    EXPECT_EQ(lCurve->GetKnotVector(), nullptr) << "no block before the control points";
    const size_t lCallocs = Counts().mCallocs;
    // Three points and order 2 give 3 + 2 = 5 knots.
    lCurve->InitControlPoints(3, KPqxNurbsCurve::eOpen);
    EXPECT_GT(Counts().mCallocs, lCallocs) << "knots live in SDK memory";
    ASSERT_EQ(lCurve->GetKnotCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lCurve->GetKnotVector()[i], 0.0) << "new knots are zero";
    for (int i = 0; i < 5; ++i)
        lCurve->GetKnotVector()[i] = i + 1;
    // The block grows to 3 + 4 = 7: knots 0 to 4 keep the values 1 to 5, and the two at the end
    // are 0.
    lCurve->SetOrder(4);
    ASSERT_EQ(lCurve->GetKnotCount(), 7);
    EXPECT_EQ(lCurve->GetKnotVector()[4], 5.0);
    EXPECT_EQ(lCurve->GetKnotVector()[6], 0.0);
    // It shrinks to 3 + 1 = 4 and keeps the front, so the last knot left is 4.
    lCurve->SetOrder(1);
    EXPECT_EQ(lCurve->GetKnotCount(), 4);
    EXPECT_EQ(lCurve->GetKnotVector()[3], 4.0);

    // A negative count leaves the curve empty; the checks read nothing.
    lCurve->SetOrder(4);
    // The curve had points and knots before this call, so the bad count has to clear them and not
    // merely be refused.
    lCurve->InitControlPoints(-2, KPqxNurbsCurve::eClosed);
    EXPECT_EQ(lCurve->GetControlPointsCount(), 0);
    EXPECT_EQ(lCurve->GetKnotVector(), nullptr);
    EXPECT_EQ(lCurve->GetSpanCount(), -1);
    EXPECT_FALSE(lCurve->HasClampedEnds());
    EXPECT_FALSE(lCurve->HasBezierKnots());
    KPqxArray<KPqxVector4> lPoints;
    EXPECT_EQ(lCurve->TessellateToPoints(lPoints, 4), 0);

    // An empty curve can be filled again, which gives Reset a knot block to drop and a step and
    // form to tell apart: the step goes back to 16, the form does not.
    lCurve->InitControlPoints(4, KPqxNurbsCurve::ePeriodic);
    lCurve->SetStep(3);
    lCurve->Reset();
    EXPECT_EQ(lCurve->GetKnotVector(), nullptr);
    EXPECT_EQ(lCurve->GetOrder(), -1);
    EXPECT_EQ(lCurve->GetStep(), 16);
    EXPECT_EQ(lCurve->GetForm(), KPqxNurbsCurve::ePeriodic) << "the form stays";
}

TEST_F(PqxNurbsCurve, ChecksOnWeightsAndKnots)
{
    const double lNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *mWhat;
        int mOrder;
        std::vector<double> mWeights;
        std::vector<double> mKnots;
        bool mRational, mClamped, mBezier;
    };
    // The three checks are independent of each other. The weights allow a deviation of 1e-6, and
    // NaN counts as rational because it is not close to 1. Clamped ends need the first and last
    // knots repeated as often as the order, which order 1 meets trivially, and a gap of 1e-12
    // already breaks this. Bezier knots need inner knots repeated order - 1 times: in a cubic
    // three times, so a single inner knot fails. The gap of 1e-12 does not disturb the Bezier
    // check.
    const Case lCases[] = {
        {"weights within 1e-6 of 1", 2, {1.0000005, 1.0000005}, {0, 0, 1, 1}, false, true, true},
        {"one weight 1.00001", 2, {1, 1.00001}, {0, 0, 1, 1}, true, true, true},
        {"a weight that is not a number", 2, {1, lNaN}, {0, 0, 1, 1}, true, true, true},
        {"order 1", 1, {1, 1, 1}, {0, 1, 2, 3}, false, true, false},
        {"a cubic of two Bezier pieces", 4, std::vector<double>(7, 1.0), {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, false,
         true, true},
        {"a cubic with a single inner knot", 4, std::vector<double>(5, 1.0), {0, 0, 0, 0, 1, 2, 2, 2, 2}, false, true,
         false},
        {"the last knot apart by 1e-12", 2, {1, 1}, {0, 0, 1, 1 + 1e-12}, false, false, true},
        {"uniform knots", 3, {1, 1, 1}, {0, 1, 2, 3, 4, 5}, false, false, false},
    };
    for (const Case &c : lCases) {
        std::vector<KPqxVector4> lPoints;
        // The points differ in weight alone, the fourth component; their positions all stay at the
        // origin.
        for (double w : c.mWeights)
            lPoints.emplace_back(0, 0, 0, w);
        KPqxNurbsCurve *lCurve = MakeCurve(c.mOrder, KPqxNurbsCurve::eOpen, lPoints, c.mKnots);
        EXPECT_EQ(lCurve->IsRational(), c.mRational) << c.mWhat;
        EXPECT_EQ(lCurve->HasClampedEnds(), c.mClamped) << c.mWhat;
        EXPECT_EQ(lCurve->HasBezierKnots(), c.mBezier) << c.mWhat;
    }
    // A curve without control points has no weight that could differ from 1.
    EXPECT_FALSE(KPqxNurbsCurve::Create(mManager, "empty")->IsRational());
}

TEST_F(PqxNurbsCurve, SamplingWalksTheKnotRuns)
{
    // The clamped quadratic 0,0,0,1,1,1 with 4 samples a span: t = 0, 0.25, 0.5, 0.75 and 1.
    KPqxNurbsCurve *lQuadratic = MakeCurve(3, KPqxNurbsCurve::eOpen, Points(3), {0, 0, 0, 1, 1, 1});
    KPqxArray<KPqxVector4> lPoints;
    // A point already in the array shows that sampling appends. The return value counts the new
    // points, 5, while the array then holds 6, which is why the loop below reads at i + 1.
    lPoints.Add(KPqxVector4(9, 9, 9, 1));
    ASSERT_EQ(lQuadratic->TessellateToPoints(lPoints, 4), 5);
    ASSERT_EQ(lPoints.GetCount(), 6) << "appended after what was there";
    for (int i = 0; i < 5; ++i) {
        const double t = 0.25 * i;
        // The Bernstein form of the quadratic through (0,0,0), (1,1,0.5), (2,4,1).
        const double b1 = 2 * t * (1 - t), b2 = t * t;
        // At t = 0.25, b1 is 0.375 and b2 is 0.0625, so x is 0.375 + 0.125 = 0.5 and y is 0.375 +
        // 0.25 = 0.625. The first point is the origin and adds nothing to the sum.
        EXPECT_NEAR(lPoints[i + 1][0], b1 + 2 * b2, 1e-12) << t;
        EXPECT_NEAR(lPoints[i + 1][1], b1 + 4 * b2, 1e-12) << t;
        EXPECT_EQ(lPoints[i + 1][3], 1.0);
    }

    // A clamped open cubic with N points: samples per distinct interval inside the first N + 1
    // knots, plus the point at knot N.
    struct Case
    {
        std::vector<double> mKnots;
        int mSamples, mExpected;
    };
    // With N = 6 the intervals are looked for in knots 0 to 6. In the last row these are -2 four
    // times, -1, 0 and 1, so just the interval 0-1 is sampled: 4 samples and the end point make 5.
    const Case lCases[] = {
        {{0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 5, 3 * 5 + 1},       // N = 6, intervals 0-1, 1-2, 2-3
        {{0, 0, 0, 0, 1, 1, 3, 3, 3, 3}, 5, 2 * 5 + 1},       // a double knot: two intervals
        {{-2, -2, -2, -2, -1, 0, 1, 1, 1, 1}, 4, 4 + 1},     // negative parameters are skipped
    };
    for (const Case &c : lCases) {
        KPqxNurbsCurve *lCubic = MakeCurve(4, KPqxNurbsCurve::eOpen, Points(6), c.mKnots);
        KPqxArray<KPqxVector4> lSampled;
        EXPECT_EQ(lCubic->TessellateToPoints(lSampled, c.mSamples), c.mExpected) << c.mKnots[4];
        KPqxVector4 lLast = lCubic->GetControlPoints()[5];
        // The comparison is exact: the end knots are clamped and the weights are 1, so the curve
        // ends on its last control point.
        EXPECT_EQ(lSampled.GetLast(), lLast) << "the last point is the curve's end";
    }

    // Points with a zero weight sum are left out: here where only weightless points count.
    KPqxNurbsCurve *lWeightless = MakeCurve(2, KPqxNurbsCurve::eOpen, {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 1}},
                                            {0, 0, 1, 2, 2});
    KPqxArray<KPqxVector4> lKept;
    EXPECT_EQ(lWeightless->TessellateToPoints(lKept, 2), 2) << "t = 1.5 and 2; t = 0, 0.5 and 1 weigh nothing";

    // Order 1: every run is one point at its knot, also the run that has no next knot.
    KPqxNurbsCurve *lSteps = MakeCurve(1, KPqxNurbsCurve::eOpen, Points(3), {0, 1, 2, 3});
    KPqxArray<KPqxVector4> lStepPoints;
    // The knots 0, 1 and 2 each start an interval with 4 samples, and the run at knot 3 adds one
    // point, 13 in all.
    EXPECT_EQ(lSteps->TessellateToPoints(lStepPoints, 4), 4 + 4 + 4 + 1);
}

TEST_F(PqxNurbsCurve, ConvertsToALineOfOneStrip)
{
    // This is the quadratic from the sampling test, so 4 samples a span give 5 points again.
    KPqxNurbsCurve *lCurve = MakeCurve(3, KPqxNurbsCurve::eOpen, Points(3), {0, 0, 0, 1, 1, 1});
    lCurve->SetName("arc");
    KPqxLine *lLine = lCurve->ConvertToLine(4);
    ASSERT_NE(lLine, nullptr);
    EXPECT_STREQ(lLine->GetName(), "arc");
    ASSERT_EQ(lLine->GetControlPointsCount(), 5);
    ASSERT_EQ(lLine->GetIndexArraySize(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lLine->GetPointIndexAt(i), i);
    // The strip is closed off by a single end point that names the last place in the index array,
    // 4, so all five points belong to one line.
    ASSERT_EQ(lLine->GetEndPointCount(), 1);
    EXPECT_EQ(lLine->GetEndPointAt(0), 4);
    EXPECT_EQ(lLine->GetControlPoints()[4], lCurve->GetControlPoints()[2]);

    // Null is the answer in both failing cases, a curve that was never filled and one whose
    // samples were all dropped for lack of weight; no empty line is returned.
    EXPECT_EQ(KPqxNurbsCurve::Create(mManager, "unset")->ConvertToLine(4), nullptr);
    KPqxNurbsCurve *lWeightless = MakeCurve(2, KPqxNurbsCurve::eOpen, Points(2, 0.0), {0, 0, 1, 1});
    EXPECT_EQ(lWeightless->ConvertToLine(4), nullptr) << "nothing was sampled";
}

TEST_F(PqxNurbsCurve, ACopySharesNothing)
{
    // Four points, order 3 and the closed form give 4 + 3 + 1 = 8 knots, one more than an open
    // curve would have.
    KPqxNurbsCurve *lSource = MakeCurve(3, KPqxNurbsCurve::eClosed, Points(4), {0, 1, 2, 3, 4, 5, 6, 7});
    // Dimension, step and form are moved off their defaults of 3, 16 and open, so a clone that
    // left any of them out would show it.
    lSource->SetDimension(2);
    lSource->SetStep(5);
    lSource->SetRationalFlag(false);
    auto *lCopy = KPqxCast<KPqxNurbsCurve>(lSource->Clone(0));
    ASSERT_NE(lCopy, nullptr);
    EXPECT_EQ(lCopy->GetOrder(), 3);
    EXPECT_EQ(lCopy->GetDimension(), 2);
    EXPECT_EQ(lCopy->GetStep(), 5);
    EXPECT_FALSE(lCopy->GetRationalFlag());
    EXPECT_EQ(lCopy->GetForm(), KPqxNurbsCurve::eClosed);
    ASSERT_EQ(lCopy->GetKnotCount(), 8);
    ASSERT_NE(lCopy->GetKnotVector(), lSource->GetKnotVector());
    EXPECT_EQ(lCopy->GetKnotVector()[7], 7.0);
    ASSERT_EQ(lCopy->GetControlPointsCount(), 4);
    EXPECT_EQ(lCopy->GetControlPoints()[3], lSource->GetControlPoints()[3]);
    // Writing through the copy must leave the source as it was: knot 7 stays 7 and the x of point
    // 3 stays 3.
    lCopy->GetKnotVector()[7] = 70.0;
    lCopy->GetControlPoints()[3][0] = 30.0;
    EXPECT_EQ(lSource->GetKnotVector()[7], 7.0);
    EXPECT_EQ(lSource->GetControlPoints()[3][0], 3.0);

    lSource->Copy(*lSource);
    EXPECT_EQ(lSource->GetKnotVector()[7], 7.0) << "a copy from itself changes nothing";
    // Both curves are destroyed one after the other; a block shared between them would be freed
    // twice here.
    lSource->Destroy();
    lCopy->Destroy();
}

} // namespace pqx_nurbs_curve_test

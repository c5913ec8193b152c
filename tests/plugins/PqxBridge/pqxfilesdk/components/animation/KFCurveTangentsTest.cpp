// The tangent helpers: neighbour slopes, the auto-value mappings and their inverses, the
// monotone derivative and TCB parameters from derivatives.
#include "KFCurveEvaluateFixture.h"

#include "animation/KFCurveTangentFunctions.h"

namespace pqxsdk_2012_0::test {

namespace {

/// Keys (0 s, 0), (1 s, 10), (3 s, 0): slopes 10 and −5 around key 1.
KFCurve &ThreeKeys(KFCurve &pCurve)
{
    SetCurveKeys(pCurve, {{0.0, 0.0f, CurveAttribute(kCubicUser)},
                          {1.0, 10.0f, CurveAttribute(kCubicUser)},
                          {3.0, 0.0f, CurveAttribute(kCubicUser)}});
    return pCurve;
}

} // namespace

TEST_F(KFCurveTangents, NeighbourSlopesAndAutoMappingsWithTheirInverses)
{
    KFCurve &lCurve = ThreeKeys(*MakeCurve());
    const KFCurveNeighbourSlopes lFirst = KFCurveGetNeighbourSlopes(lCurve, 0);
    const KFCurveNeighbourSlopes lMiddle = KFCurveGetNeighbourSlopes(lCurve, 1);
    const KFCurveNeighbourSlopes lLast = KFCurveGetNeighbourSlopes(lCurve, 2);
    EXPECT_DOUBLE_EQ(lFirst.mLeft, 10.0);
    EXPECT_DOUBLE_EQ(lFirst.mRight, 10.0);
    EXPECT_DOUBLE_EQ(lMiddle.mLeft, 10.0);
    EXPECT_DOUBLE_EQ(lMiddle.mRight, -5.0);
    EXPECT_DOUBLE_EQ(lLast.mLeft, -5.0);
    EXPECT_DOUBLE_EQ(lLast.mRight, -5.0);

    for (const double lAuto : {-900.0, -600.0, -300.0, -100.0, -40.0, 0.0, 25.0, 100.0, 499.0, 650.0, 1000.0}) {
        const double lLeft = KFCurveAutoLeftDerivative(lAuto, lCurve, 1);
        const double lRight = KFCurveAutoRightDerivative(lAuto, lCurve, 1);
        EXPECT_NEAR(KFCurveAutoLeftValue(lLeft, lCurve, 1), lAuto, 1e-6 * std::max(1.0, std::fabs(lAuto))) << lAuto;
        EXPECT_NEAR(KFCurveAutoRightValue(lRight, lCurve, 1), lAuto, 1e-6 * std::max(1.0, std::fabs(lAuto))) << lAuto;
        double lBackLeft = 0.0, lBackRight = 0.0;
        KFCurveAutoValuesFromDerivatives(lBackLeft, lBackRight, lLeft, lRight, lCurve, 1);
        EXPECT_NEAR(lBackLeft, lAuto, 1e-6 * std::max(1.0, std::fabs(lAuto)));
        EXPECT_NEAR(lBackRight, lAuto, 1e-6 * std::max(1.0, std::fabs(lAuto)));
    }
    // Beyond ±500 the overshoot: 0.16 × 1000 at ±700, leaning away from the mean.
    EXPECT_NEAR(KFCurveAutoRightDerivative(700.0, lCurve, 1), (-600.0 * 10 + 800.0 * -5) / 200 - 160.0, 1e-9);
    EXPECT_NEAR(KFCurveAutoLeftDerivative(-700.0, lCurve, 1), (800.0 * -5 + -600.0 * 10) / 200 - 160.0, 1e-9);
    // Equal slopes leave nothing to map: the auto value is 0; so is one within 1e-5 of 0.
    KFCurve *lStraight = MakeCurve();
    SetCurveKeys(*lStraight, {{0.0, 0.0f, CurveAttribute(kCubicUser)},
                              {1.0, 1.0f, CurveAttribute(kCubicUser)},
                              {2.0, 2.0f, CurveAttribute(kCubicUser)}});
    EXPECT_EQ(KFCurveAutoRightValue(5.0, *lStraight, 1), 0.0);
    EXPECT_EQ(KFCurveAutoLeftValue(KFCurveAutoLeftDerivative(0.000001, lCurve, 1), lCurve, 1), 0.0);
    KFCurve *lEmpty = MakeCurve();
    EXPECT_EQ(KFCurveAutoLeftDerivative(50.0, *lEmpty, 0), 0.0);
    EXPECT_EQ(KFCurveAutoRightValue(50.0, *lEmpty, 0), 0.0);
}

TEST_F(KFCurveTangents, MonotoneDerivativeAndTcbFromDerivatives)
{
    KFCurve &lCurve = ThreeKeys(*MakeCurve());
    EXPECT_EQ(KFCurveMonotoneDerivative(lCurve, 0), 0.0);
    EXPECT_EQ(KFCurveMonotoneDerivative(lCurve, 1), 0.0); // the slopes turn
    EXPECT_EQ(KFCurveMonotoneDerivative(lCurve, 2), 0.0);
    KFCurve *lRising = MakeCurve();
    SetCurveKeys(*lRising, {{0.0, 0.0f, CurveAttribute(kCubicUser)},
                            {1.0, 10.0f, CurveAttribute(kCubicUser)},
                            {3.0, 11.0f, CurveAttribute(kCubicUser)}});
    // Chord 11 / 3, limited to 3 × the right slope 0.5.
    EXPECT_NEAR(KFCurveMonotoneDerivative(*lRising, 1), 1.5, 1e-6);

    // Parameters back from the derivatives the TCB formulas give.
    struct Case
    {
        int mKey;
        double mT, mC, mB;
    };
    for (const Case lCase : {Case{1, 0.5, 0.2, -0.3}, Case{1, 0.0, -0.4, 0.6}, Case{1, -0.5, 0.1, 0.1}, Case{0, 0.3, 0.0, 0.4},
                             Case{2, 0.2, 0.0, -0.5}}) {
        KFCurveKeyAttribute lTcb{};
        lTcb.mFlags = 0x208;
        lTcb.SetTcb(float(lCase.mT), float(lCase.mC), float(lCase.mB));
        lCurve.SetKeyAttribute(lCase.mKey, lTcb);
        double lTension = lCase.mT, lContinuity = 9.0, lBias = 9.0;
        KFCurveTcbFromDerivatives(lTension, lContinuity, lBias, lCurve.GetKeyLeftDerivative(lCase.mKey),
                                  lCurve.GetKeyRightDerivative(lCase.mKey), lCurve, lCase.mKey);
        EXPECT_NEAR(lContinuity, lCase.mC, 1e-5) << lCase.mKey << " " << lCase.mT;
        EXPECT_NEAR(lBias, lCase.mB, 1e-5) << lCase.mKey << " " << lCase.mT;
        lCurve.SetKeyAttribute(lCase.mKey, CurveAttribute(kCubicUser));
    }
    // A tension at 1 reads as 0; derivatives equal to equal slopes give no parameters.
    double lTension = 0.995, lContinuity = 1.0, lBias = 1.0;
    KFCurveTcbFromDerivatives(lTension, lContinuity, lBias, 2.5, 2.5, lCurve, 1);
    EXPECT_EQ(lTension, 0.0);
    KFCurve *lStraight = MakeCurve();
    SetCurveKeys(*lStraight, {{0.0, 0.0f, CurveAttribute(kCubicUser)},
                              {1.0, 1.0f, CurveAttribute(kCubicUser)},
                              {2.0, 2.0f, CurveAttribute(kCubicUser)}});
    lTension = 0.4;
    KFCurveTcbFromDerivatives(lTension, lContinuity, lBias, 1.0, 1.0, *lStraight, 1);
    EXPECT_EQ(lTension, 0.0);
    EXPECT_EQ(lContinuity, 0.0);
    EXPECT_EQ(lBias, 0.0);

    EXPECT_FALSE(KFCurveGetTcbLeftFromRight());
}

} // namespace pqxsdk_2012_0::test

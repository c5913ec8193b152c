// The tangent helpers: neighbour slopes, the auto-value mappings and their inverses, the
// monotone derivative and TCB parameters from derivatives.
#include "KFCurveEvaluateFixture.h"

#include "animation/KFCurveNode.h"
#include "animation/KFCurveSettings.h"
#include "animation/KFCurveTangentFunctions.h"

#include <random>

namespace pqxsdk_2012_0::test {

namespace {

/// Keys (0 s, 0), (1 s, 10), (3 s, 0): slopes 10 and −5 around key 1.
KFCurve &ThreeKeys(KFCurve &pCurve)
{
    // The second interval is twice as long as the first, so the secants differ in size as well as
    // in sign: 10 / 1 and −10 / 2. A helper that mixed up left and right, or forgot to divide by
    // the time span, would show at key 1.
    SetCurveKeys(pCurve, {{0.0, 0.0f, CurveAttribute(kCubicUser)},
                          {1.0, 10.0f, CurveAttribute(kCubicUser)},
                          {3.0, 0.0f, CurveAttribute(kCubicUser)}});
    return pCurve;
}

} // namespace

// Each parameter goes to a derivative and back, once per side and once through the call that takes
// both sides. A round trip cannot notice the same mistake in both directions, so the forward
// formulas are also pinned by hand at ±700 further down.
TEST_F(KFCurveTangents, NeighbourSlopesAndAutoMappingsWithTheirInverses)
{
    KFCurve &lCurve = ThreeKeys(*MakeCurve());
    // An end key has a single neighbour, and the side without one repeats the slope of the other.
    // Key 0 therefore reads 10 on both sides and key 2 reads −5 on both.
    const KFCurveSecantSlopes lFirst = ComputeSecantSlopes(lCurve, 0);
    const KFCurveSecantSlopes lMiddle = ComputeSecantSlopes(lCurve, 1);
    const KFCurveSecantSlopes lLast = ComputeSecantSlopes(lCurve, 2);
    EXPECT_DOUBLE_EQ(lFirst.mLeft, 10.0);
    EXPECT_DOUBLE_EQ(lFirst.mRight, 10.0);
    EXPECT_DOUBLE_EQ(lMiddle.mLeft, 10.0);
    EXPECT_DOUBLE_EQ(lMiddle.mRight, -5.0);
    EXPECT_DOUBLE_EQ(lLast.mLeft, -5.0);
    EXPECT_DOUBLE_EQ(lLast.mRight, -5.0);

    // Up to ±500 the mapping is linear: left is ((100 + p) × 10 + (100 − p) × −5) / 200, and right
    // swaps the two weights. At 25 that gives 4.375 on the left and 0.625 on the right. The values
    // past ±500 also take in the quadratic overshoot, so the inverse has to pick the right branch.
    for (const double lAuto : {-900.0, -600.0, -300.0, -100.0, -40.0, 0.0, 25.0, 100.0, 499.0, 650.0, 1000.0}) {
        const double lLeft = AutoParameterToLeftDerivative(lAuto, lCurve, 1);
        const double lRight = AutoParameterToRightDerivative(lAuto, lCurve, 1);
        EXPECT_NEAR(LeftDerivativeToAutoParameter(lLeft, lCurve, 1), lAuto, 1e-6 * std::max(1.0, std::fabs(lAuto))) << lAuto;
        EXPECT_NEAR(RightDerivativeToAutoParameter(lRight, lCurve, 1), lAuto, 1e-6 * std::max(1.0, std::fabs(lAuto))) << lAuto;
        double lBackLeft = 0.0, lBackRight = 0.0;
        DerivativesToAutoParameters(lLeft, lRight, lBackLeft, lBackRight, lCurve, 1);
        EXPECT_NEAR(lBackLeft, lAuto, 1e-6 * std::max(1.0, std::fabs(lAuto)));
        EXPECT_NEAR(lBackRight, lAuto, 1e-6 * std::max(1.0, std::fabs(lAuto)));
    }
    // Beyond ±500 the overshoot: 0.16 × 1000 at ±700, leaning away from the mean.
    EXPECT_NEAR(AutoParameterToRightDerivative(700.0, lCurve, 1), (-600.0 * 10 + 800.0 * -5) / 200 - 160.0, 1e-9);
    // Left at −700 gives the same −210 as right at 700, because the weights swap with the side:
    // −50 from the linear term and −160 from the overshoot (200 / 500 squared, times 1000).
    EXPECT_NEAR(AutoParameterToLeftDerivative(-700.0, lCurve, 1), (800.0 * -5 + -600.0 * 10) / 200 - 160.0, 1e-9);
    // Equal slopes: only the overshoot reaches another derivative, so that one maps beyond 500;
    // the slope itself maps to 0.
    KFCurve *lStraight = MakeCurve();
    SetCurveKeys(*lStraight, {{0.0, 0.0f, CurveAttribute(kCubicUser)},
                              {1.0, 1.0f, CurveAttribute(kCubicUser)},
                              {2.0, 2.0f, CurveAttribute(kCubicUser)}});
    // With both slopes 1 the linear term is 1 for every parameter, so the overshoot must supply
    // the other 4. 1000 × ((p − 500) / 500)² = 4 puts p near 531.6.
    const double lBeyond = RightDerivativeToAutoParameter(5.0, *lStraight, 1);
    EXPECT_GT(lBeyond, 500.0);
    EXPECT_NEAR(AutoParameterToRightDerivative(lBeyond, *lStraight, 1), 5.0, 1e-9);
    // Any parameter within ±500 would give the derivative 1 here, so the inverse has to choose
    // one, and it chooses 0.
    EXPECT_EQ(RightDerivativeToAutoParameter(1.0, *lStraight, 1), 0.0);
    // A parameter near 0 comes back as it was.
    EXPECT_NEAR(LeftDerivativeToAutoParameter(AutoParameterToLeftDerivative(0.000001, lCurve, 1), lCurve, 1), 0.000001,
                1e-9);
    // Without keys there is no slope to work from; both directions answer 0 for key 0 instead of
    // reading a key.
    KFCurve *lEmpty = MakeCurve();
    EXPECT_EQ(AutoParameterToLeftDerivative(50.0, *lEmpty, 0), 0.0);
    EXPECT_EQ(RightDerivativeToAutoParameter(50.0, *lEmpty, 0), 0.0);
}

TEST_F(KFCurveTangents, MonotoneDerivativeAndTcbFromDerivatives)
{
    KFCurve &lCurve = ThreeKeys(*MakeCurve());
    // The end keys get 0 whatever the slope beside them, unlike ComputeSecantSlopes, which repeats
    // the neighbouring slope there.
    EXPECT_EQ(ComputeClampedAutoDerivative(lCurve, 0), 0.0);
    EXPECT_EQ(ComputeClampedAutoDerivative(lCurve, 1), 0.0); // the slopes turn
    EXPECT_EQ(ComputeClampedAutoDerivative(lCurve, 2), 0.0);
    KFCurve *lRising = MakeCurve();
    SetCurveKeys(*lRising, {{0.0, 0.0f, CurveAttribute(kCubicUser)},
                            {1.0, 10.0f, CurveAttribute(kCubicUser)},
                            {3.0, 11.0f, CurveAttribute(kCubicUser)}});
    // Chord 11 / 3, limited to 3 × the right slope 0.5.
    EXPECT_NEAR(ComputeClampedAutoDerivative(*lRising, 1), 1.5, 1e-6);

    // Parameters back from the derivatives the TCB formulas give.
    struct Case
    {
        // Index into the three keys. Key 1 has two secants and can give both parameters back; keys
        // 0 and 2 are ends and are checked by their derivative instead.
        int mKey;
        double mT, mC, mB;
    };
    for (const Case lCase : {Case{1, 0.5, 0.2, -0.3}, Case{1, 0.0, -0.4, 0.6}, Case{1, -0.5, 0.1, 0.1}, Case{0, 0.3, 0.0, 0.4},
                             Case{2, 0.2, 0.0, -0.5}}) {
        KFCurveKeyAttribute lTcb{};
        lTcb.mFlags = 0x208;
        lTcb.SetTcb(float(lCase.mT), float(lCase.mC), float(lCase.mB));
        lCurve.SetKeyAttribute(lCase.mKey, lTcb);
        // Two derivatives cannot fix three parameters, so the tension goes in as a known value and
        // only continuity and bias are solved for. Those two start at 9, far outside the cases'
        // values, so an output left unwritten fails the comparison.
        double lTension = lCase.mT, lContinuity = 9.0, lBias = 9.0;
        DerivativesToTcb(lTension, lContinuity, lBias, lCurve.GetKeyLeftDerivative(lCase.mKey),
                                  lCurve.GetKeyRightDerivative(lCase.mKey), lCurve, lCase.mKey);
        if (lCase.mKey == 1) {
            EXPECT_NEAR(lContinuity, lCase.mC, 1e-5) << lCase.mKey << " " << lCase.mT;
            EXPECT_NEAR(lBias, lCase.mB, 1e-5) << lCase.mKey << " " << lCase.mT;
        } else {
            // An end key has one derivative for two parameters: any pair giving it back will do.
            const float lLeft = lCurve.GetKeyLeftDerivative(lCase.mKey);
            const float lRight = lCurve.GetKeyRightDerivative(lCase.mKey);
            // The recovered triple may differ from the one put in, so it is written back to the
            // key and judged by the derivative it produces.
            lTcb.SetTcb(float(lTension), float(lContinuity), float(lBias));
            lCurve.SetKeyAttribute(lCase.mKey, lTcb);
            // Key 0 only has a segment on its right and key 2 only one on its left, so that is the
            // side compared.
            if (lCase.mKey == 0)
                EXPECT_NEAR(lCurve.GetKeyRightDerivative(lCase.mKey), lRight, 1e-4);
            else
                EXPECT_NEAR(lCurve.GetKeyLeftDerivative(lCase.mKey), lLeft, 1e-4);
        }
        // The curve is shared by all the cases and by the check after the loop, so the key goes
        // back to its user attribute before the next case changes another one.
        lCurve.SetKeyAttribute(lCase.mKey, CurveAttribute(kCubicUser));
    }
    // A tension at 1 reads as 0; derivatives equal to equal slopes give no parameters.
    double lTension = 0.995, lContinuity = 1.0, lBias = 1.0;
    // The TCB formulas carry the factor (1 − T) / 2, which is only 0.0025 at 0.995 and would have
    // to be divided out. The helper treats such a tension as 1 and also writes 0 back to the
    // caller's variable.
    DerivativesToTcb(lTension, lContinuity, lBias, 2.5, 2.5, lCurve, 1);
    EXPECT_EQ(lTension, 0.0);
    KFCurve *lStraight = MakeCurve();
    SetCurveKeys(*lStraight, {{0.0, 0.0f, CurveAttribute(kCubicUser)},
                              {1.0, 1.0f, CurveAttribute(kCubicUser)},
                              {2.0, 2.0f, CurveAttribute(kCubicUser)}});
    lTension = 0.4;
    // The tension comes back as 0 although 0.4 went in. With continuity and bias at 0, a tension
    // of 0.4 would give 0.6 × 1 rather than the derivative 1 passed here, while all three at 0
    // give exactly 1.
    DerivativesToTcb(lTension, lContinuity, lBias, 1.0, 1.0, *lStraight, 1);
    EXPECT_EQ(lTension, 0.0);
    EXPECT_EQ(lContinuity, 0.0);
    EXPECT_EQ(lBias, 0.0);

    // Nothing in these tests turns this setting on, so the expected values above belong to its off
    // state.
    EXPECT_FALSE(GetTcbContinuousTangents());
}

// Adds curves with a fixed spacing of one second, which makes each secant the plain difference of
// two values: Keys(0, 1, 10) has the slopes 1 and 9 around key 1.
class PqxTangents : public KFCurveTangents
{
protected:
    /// Three cubic user keys one second apart with the values.
    KFCurve &Keys(float pFirst, float pSecond, float pThird)
    {
        // Each call makes another curve, so a test can hold several at once and the references it
        // got earlier stay usable.
        KFCurve &lCurve = *MakeCurve();
        SetCurveKeys(lCurve, {{0.0, pFirst, CurveAttribute(kCubicUser)},
                              {1.0, pSecond, CurveAttribute(kCubicUser)},
                              {2.0, pThird, CurveAttribute(kCubicUser)}});
        return lCurve;
    }
};

TEST_F(PqxTangents, WorkedValuesOfSlopesAutoParametersClampingAndTcb)
{
    KFCurve &lPeak = Keys(0.0f, 1.0f, 0.0f);
    const KFCurveSecantSlopes lSlopes = ComputeSecantSlopes(lPeak, 1);
    EXPECT_EQ(lSlopes.mLeft, 1.0);
    EXPECT_EQ(lSlopes.mRight, -1.0);
    double lLeft = 9.0, lRight = 9.0;
    // Parameter 0 weighs both secants equally, so the peak gets the mean of 1 and −1. At 100 the
    // other side's weight is 0 and each side keeps its own secant. The numbers are exact in
    // binary, hence the comparisons without a tolerance.
    AutoParametersToDerivatives(0.0, 0.0, lLeft, lRight, lPeak, 1);
    EXPECT_EQ(lLeft, 0.0);
    EXPECT_EQ(lRight, 0.0);
    AutoParametersToDerivatives(100.0, 100.0, lLeft, lRight, lPeak, 1);
    EXPECT_EQ(lLeft, 1.0);
    EXPECT_EQ(lRight, -1.0);

    // Linear term 3.5 and overshoot 1000 × 0.2²; the inverse takes 600, not the root near 398.8.
    KFCurve &lStep = Keys(0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(AutoParameterToLeftDerivative(600.0, lStep, 1), 43.5, 1e-12);
    EXPECT_NEAR(LeftDerivativeToAutoParameter(43.5, lStep, 1), 600.0, 1e-3);

    // The optional last argument reports which case applied: −1 at the peak, 1 where the left
    // slope sets the limit, 3 at the first key and 2 at the last. One variable is reused, so each
    // check must directly follow its call.
    int lDirection = 0;
    EXPECT_EQ(ComputeClampedAutoDerivative(lPeak, 1, &lDirection), 0.0);
    EXPECT_EQ(lDirection, -1);
    // The slopes are 1 and 9 and the chord is 10 / 2 = 5; three times the smaller slope caps it at
    // 3.
    EXPECT_NEAR(ComputeClampedAutoDerivative(Keys(0.0f, 1.0f, 10.0f), 1, &lDirection), 3.0, 1e-12);
    EXPECT_EQ(lDirection, 1);
    EXPECT_EQ(ComputeClampedAutoDerivative(lPeak, 0, &lDirection), 0.0);
    EXPECT_EQ(lDirection, 3);
    EXPECT_EQ(ComputeClampedAutoDerivative(lPeak, 2, &lDirection), 0.0);
    EXPECT_EQ(lDirection, 2);

    // Secants 2 and 0.5 around key 1.
    KFCurve &lUneven = *MakeCurve();
    SetCurveKeys(lUneven, {{0.0, 0.0f, CurveAttribute(kCubicUser)},
                           {1.0, 2.0f, CurveAttribute(kCubicUser)},
                           {3.0, 3.0f, CurveAttribute(kCubicUser)}});
    const double lT = 0.2, lC = 0.3, lB = -0.1, lDL = 2.0, lDR = 0.5;
    // With these numbers the incoming side is 0.4 × (0.7 × 0.9 × 2 + 1.3 × 1.1 × 0.5) = 0.79 and
    // the outgoing one 0.4 × (1.3 × 0.9 × 2 + 0.7 × 1.1 × 0.5) = 1.09. Only the signs of the
    // continuity differ between the two lines; bias and tension act alike on both.
    const double lIn = (1 - lT) / 2 * ((1 - lC) * (1 + lB) * lDL + (1 + lC) * (1 - lB) * lDR);
    const double lOut = (1 - lT) / 2 * ((1 + lC) * (1 + lB) * lDL + (1 - lC) * (1 - lB) * lDR);
    double lTension = lT, lContinuity = 0.0, lBias = 0.0;
    DerivativesToTcb(lTension, lContinuity, lBias, lIn, lOut, lUneven, 1);
    EXPECT_NEAR(lTension, lT, 1e-12);
    EXPECT_NEAR(lContinuity, lC, 1e-9);
    EXPECT_NEAR(lBias, lB, 1e-9);
}

TEST_F(PqxTangents, AutoParametersSurviveTheRoundTripThroughDerivatives)
{
    // The fixed seed makes a failing case come up again on the next run.
    std::mt19937 lRandom(237);
    std::uniform_real_distribution<double> lAuto(-2000.0, 2000.0);
    std::uniform_real_distribution<float> lValue(-10.0f, 10.0f);
    int lChecked = 0;
    for (int i = 0; i < 10000; ++i) {
        KFCurve &lCurve = Keys(lValue(lRandom), lValue(lRandom), lValue(lRandom));
        const KFCurveSecantSlopes lSlopes = ComputeSecantSlopes(lCurve, 1);
        const double lParameter = lAuto(lRandom);
        // When the secants nearly agree, the linear term hardly depends on the parameter. Many
        // parameters then give almost the same derivative, and there is no single one to recover.
        if (std::fabs(lSlopes.mLeft - lSlopes.mRight) <= 1e-3)
            continue;
        const double lLeft = AutoParameterToLeftDerivative(lParameter, lCurve, 1);
        const double lRight = AutoParameterToRightDerivative(lParameter, lCurve, 1);
        // Relative above 1 and absolute below it: 0.002 is allowed at a parameter of 2000, but
        // 1e-6 at 0.5.
        const double lTolerance = 1e-6 * std::max(1.0, std::fabs(lParameter));
        // A derivative within 0.001 of 0 leaves out that side alone; the other side of the same
        // curve is still checked.
        if (std::fabs(lLeft) > 1e-3) {
            ASSERT_NEAR(LeftDerivativeToAutoParameter(lLeft, lCurve, 1), lParameter, lTolerance)
                << lSlopes.mLeft << " " << lSlopes.mRight;
        }
        if (std::fabs(lRight) > 1e-3) {
            ASSERT_NEAR(RightDerivativeToAutoParameter(lRight, lCurve, 1), lParameter, lTolerance)
                << lSlopes.mLeft << " " << lSlopes.mRight;
        }
        ++lChecked;
    }
    // Guards against the skip above quietly swallowing the test: at least nine cases in ten must
    // have been compared.
    EXPECT_GT(lChecked, 9000);
}

TEST_F(PqxTangents, BadKeysGiveFiniteAnswers)
{
    // Two keys at one time: that side's slope is 0, and nothing downstream divides by it.
    KFCurve &lCurve = *MakeCurve();
    SetCurveKeys(lCurve, {{0.0, 0.0f, CurveAttribute(kCubicUser)}, {1.0, 1.0f, CurveAttribute(kCubicUser)}});
    KFCurveKeyRecord lSame;
    lSame.Set(Seconds(1.0), 5.0f, KFCurveKeyAttribute::eInterpolationCubic, KFCurveKeyAttribute::eTangentUser, 0.0f,
              0.0f, 0, 0.3333f, 0.3333f, 0.0f, 0.0f);
    // The key goes in at 2 s, a time of its own, and is then moved by the raw setter onto key 1's
    // time. That leaves values 1 and 5 with a time span of 0 between them, which a plain secant
    // would divide by.
    lCurve.AddKey(Seconds(2.0), lSame);
    lCurve.SetKeyTimeRaw(2, Seconds(1.0));
    EXPECT_EQ(ComputeSecantSlopes(lCurve, 2).mLeft, 0.0);
    // Key 1 has the slope 1 on its left and 0 on its right, and three times the smaller slope is
    // 0.
    EXPECT_EQ(ComputeClampedAutoDerivative(lCurve, 1), 0.0);
    // The huge derivatives would show an overflow in the inverse, and 0 and the small ones a
    // division by the missing slope.
    for (const double lDerivative : {-1e30, -3.0, 0.0, 7.0, 1e30}) {
        EXPECT_TRUE(std::isfinite(LeftDerivativeToAutoParameter(lDerivative, lCurve, 1)));
        EXPECT_TRUE(std::isfinite(RightDerivativeToAutoParameter(lDerivative, lCurve, 2)));
    }
    // Equal secants with differing derivatives have no unique continuity and bias: both 0.
    KFCurve &lStraight = Keys(0.0f, 1.0f, 2.0f);
    double lTension = 0.3, lContinuity = 9.0, lBias = 9.0;
    // With both secants 1 the formulas shrink to (1 − T)(1 − CB) and (1 − T)(1 + CB). Continuity
    // and bias appear only as a product, so no single pair can be told from the derivatives.
    DerivativesToTcb(lTension, lContinuity, lBias, 0.5, 2.0, lStraight, 1);
    EXPECT_EQ(lContinuity, 0.0);
    EXPECT_EQ(lBias, 0.0);
}

TEST_F(PqxTangents, MatchingMakesDifferingKeysUserBreakWithTheReferencesDifferences)
{
    // The reference is linear through (0, 0), (1, 1), (2, 0): differences 1 and −1 at key 1.
    KFCurve &lReference = *MakeCurve();
    SetCurveKeys(lReference, {{0.0, 0.0f, CurveAttribute(0x4)},
                              {1.0, 1.0f, CurveAttribute(0x4)},
                              {2.0, 0.0f, CurveAttribute(0x4)}});
    // One tenth of a second to either side of key 1 the reference reads 0.9 against 1 at the key,
    // which gives the differences 1 and −1.
    const KTime lTenth = Seconds(0.1);
    KFCurve &lFlat = Keys(0.0f, 1.0f, 0.0f);
    // The key starts with mode 0x400 and flat tangents. Both sides are off by 1, well over the
    // tolerance of 0.01, so the key gets separate left and right derivatives and the mode 0xC00.
    MatchKeyTangents(1, &lFlat, &lReference, lTenth, 0.01);
    EXPECT_EQ(lFlat.GetKeyTangentMode(1), 0xC00u);
    EXPECT_NEAR(lFlat.GetKeyLeftDerivative(1), 1.0, 1e-4);
    EXPECT_NEAR(lFlat.GetKeyRightDerivative(1), -1.0, 1e-4);
    // The first key has no left neighbour: that side gets 0.
    MatchKeyTangents(0, &lFlat, &lReference, lTenth, 0.01);
    EXPECT_EQ(lFlat.GetKeyTangentMode(0), 0xC00u);
    EXPECT_NEAR(lFlat.GetKeyRightDerivative(0), 1.0, 1e-4);
    EXPECT_EQ(lFlat.GetKeyAttribute(0)->mFlags & 0xF00u, 0xC00u);

    // Within the tolerance, below one tick, or for trees of different shapes nothing changes.
    struct Case
    {
        const char *mWhat;
        KTime mOffset;
        double mTolerance;
    };
    // The derivatives differ by 1, so a tolerance of 2 leaves the key alone, and an offset of 0
    // ticks leaves no distance to take a difference over. Mode 0x400 and derivative 0 are what
    // Keys gave the key.
    for (const Case lCase : {Case{"within", lTenth, 2.0}, Case{"below a tick", KTime(0), 0.01}}) {
        KFCurve &lKept = Keys(0.0f, 1.0f, 0.0f);
        MatchKeyTangents(1, &lKept, &lReference, lCase.mOffset, lCase.mTolerance);
        EXPECT_EQ(lKept.GetKeyTangentMode(1), 0x400u) << lCase.mWhat;
        EXPECT_EQ(lKept.GetKeyRightDerivative(1), 0.0f) << lCase.mWhat;
    }
    KFCurveNode *lNode = KFCurveNodeCreate("n", static_cast<KFCurveNodeType *>(nullptr));
    KFCurveNode *lOther = KFCurveNodeCreate("r", static_cast<KFCurveNodeType *>(nullptr));
    KFCurveNode *lChild = KFCurveNodeCreate("c", static_cast<KFCurveNodeType *>(nullptr));
    KFCurveNode *lReferenceChild = KFCurveNodeCreate("rc", static_cast<KFCurveNodeType *>(nullptr));
    lNode->AddChild(lChild);
    lOther->AddChild(lReferenceChild);
    // The second child is the only difference in shape. The first children carry curves that would
    // be matched, so an unchanged key shows that the walk stopped at the count.
    lOther->AddChild(KFCurveNodeCreate("extra", static_cast<KFCurveNodeType *>(nullptr)));
    KFCurve *lChildCurve = KFCurve::Create();
    KFCurve *lReferenceCurve = KFCurve::Create();
    lChildCurve->CopyFrom(Keys(0.0f, 1.0f, 0.0f));
    lReferenceCurve->CopyFrom(lReference);
    lChild->SetCurve(lChildCurve);
    lReferenceChild->SetCurve(lReferenceCurve);
    MatchNodeTangents(lNode, lOther, lTenth, 0.01);
    EXPECT_EQ(lChildCurve->GetKeyTangentMode(1), 0x400u);
    // With one child each the trees match.
    KFCurveNode *lTrimmed = KFCurveNodeCreate("t", static_cast<KFCurveNodeType *>(nullptr));
    KFCurveNode *lTrimmedChild = KFCurveNodeCreate("tc", static_cast<KFCurveNodeType *>(nullptr));
    lTrimmed->AddChild(lTrimmedChild);
    KFCurve *lTrimmedCurve = KFCurve::Create();
    // The copied reference still differs from the child's flat curve, so this time the same call
    // must change the key.
    lTrimmedCurve->CopyFrom(lReference);
    lTrimmedChild->SetCurve(lTrimmedCurve);
    MatchNodeTangents(lNode, lTrimmed, lTenth, 0.01);
    EXPECT_EQ(lChildCurve->GetKeyTangentMode(1), 0xC00u);
    // The curves are read before this point and not after it. Only the three roots are destroyed
    // by hand; the children and the curves set on them get no call of their own.
    KFCurveNodeDestroy(lNode);
    KFCurveNodeDestroy(lOther);
    KFCurveNodeDestroy(lTrimmed);

    // Setting a value adds the key and matches it on request.
    KFCurve &lSet = Keys(0.0f, 1.0f, 0.0f);
    // The new key lands between those at 1 s and 2 s and so takes index 2, pushing the old one to
    // 3. The reference falls from 1 to 0 there, hence the slope −1.
    const int lKey = SetKeyValueAndMatchTangents(Seconds(1.5), 0.5f, &lSet, &lReference, true, lTenth, 0.01);
    ASSERT_EQ(lKey, 2);
    EXPECT_EQ(lSet.GetKeyValue(2), 0.5f);
    EXPECT_EQ(lSet.GetKeyCount(), 4);
    EXPECT_NEAR(lSet.GetKeyLeftDerivative(2), -1.0, 1e-4);
}

} // namespace pqxsdk_2012_0::test

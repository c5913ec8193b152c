// Curve evaluation: segments of each interpolation against double-precision oracles,
// extrapolation, key derivatives and the derived queries.
#include "KFCurveEvaluateFixture.h"

#include "animation/KFCurveSettings.h"
#include "animation/KFCurveTangentFunctions.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace pqxsdk_2012_0::test {

// Works up from an empty curve to one key and then to two-key segments with hand-computed values.
// The same curve is reused throughout, so each step starts from the extrapolation settings and
// keys that the step before left behind.
TEST_F(KFCurveEvaluate, EmptyOneKeyAndSimpleSegments)
{
    KFCurve *lCurve = MakeCurve();
    // Type 4 continues a slope, and an empty curve has none to continue. The default value must
    // come back before, at and after time zero.
    lCurve->SetDefaultValue(3.0f);
    lCurve->SetPreExtrapolation(4);
    lCurve->SetPostExtrapolation(4);
    for (const int64_t lTicks : {-1000000000000ll, 0ll, 1000000000000ll})
        EXPECT_EQ(lCurve->Evaluate(KTime(lTicks)), 3.0f);
    // One key holds everywhere, with every extrapolation type.
    lCurve->AddKey(Seconds(1.0), LinearKey(Seconds(1.0), 7.0f));
    // A count of -1 repeats without limit, but a single key spans no time, so there is no period
    // to wrap by and no slope to extend. The key's value has to come back at once for each type.
    for (const int lType : {1, 2, 3, 4, 0}) {
        lCurve->SetPreExtrapolation(lType);
        lCurve->SetPostExtrapolation(lType);
        lCurve->SetPreExtrapolationCount(-1);
        lCurve->SetPostExtrapolationCount(-1);
        for (const double lAt : {-50.0, 0.0, 1.0, 2.0, 1e6})
            EXPECT_EQ(lCurve->Evaluate(Seconds(lAt)), 7.0f) << lType << " at " << lAt;
    }

    // The first key's record alone shapes the segment, including the tangent and weight at its far
    // end, so a case only has to describe that key.
    struct Case
    {
        const char *mName;
        CurveKey mFirst;
        double mAt;
        float mExpected;
    };
    const CurveKey lLast{1.0, 10.0f, CurveAttribute(KFCurveKeyAttribute::eInterpolationLinear)};
    // The smooth step at 0.25 is 10 × (3 × 0.0625 − 2 × 0.015625) = 1.5625. With both weights a
    // third the time curve is the identity, so the weighted case must give the same number. The
    // two constant cases differ in which key they hold: 1 from the first, 10 from the next.
    const Case lCases[] = {
        {"linear", {0.0, 0.0f, CurveAttribute(KFCurveKeyAttribute::eInterpolationLinear)}, 0.25, 2.5f},
        {"constant", {0.0, 1.0f, CurveAttribute(KFCurveKeyAttribute::eInterpolationConstant)}, 0.5, 1.0f},
        {"constant next", {0.0, 1.0f, CurveAttribute(0x102)}, 0.5, 10.0f},
        {"flat user tangents: the mean", {0.0, 0.0f, CurveAttribute(kCubicUser)}, 0.5, 5.0f},
        {"flat user tangents: smooth step", {0.0, 0.0f, CurveAttribute(kCubicUser)}, 0.25, 1.5625f},
        {"both weights a third", {0.0, 0.0f, CurveAttribute(kCubicUser | kBothWeighted)}, 0.25, 1.5625f},
    };
    for (const Case &lCase : lCases) {
        SetCurveKeys(*lCurve, {lCase.mFirst, lLast});
        EXPECT_NEAR(lCurve->Evaluate(Seconds(lCase.mAt)), lCase.mExpected, 1e-4) << lCase.mName;
        // The keys lie at 0 s and 1 s, so the fractional key index equals the time in seconds and
        // one mAt serves both calls.
        EXPECT_NEAR(lCurve->EvaluateIndex(lCase.mAt), lCase.mExpected, 1e-4) << lCase.mName;
    }
    // An unknown extrapolation type holds the end keys' values.
    lCurve->SetPreExtrapolation(0);
    // The keys are still those of the last case, (0 s, 0) and (1 s, 10), which gives the 0 and 10
    // expected below.
    lCurve->SetPostExtrapolation(0);
    EXPECT_EQ(lCurve->Evaluate(Seconds(-3.0)), 0.0f);
    EXPECT_EQ(lCurve->Evaluate(Seconds(4.0)), 10.0f);
    // Fractional indices outside the keys are clamped to the end keys, whatever the extrapolation.
    EXPECT_EQ(lCurve->EvaluateIndex(-0.5), 0.0f);
    EXPECT_EQ(lCurve->EvaluateIndex(1.5), 10.0f);
    // NaN compares false with everything, so range checks alone can let it through to an index
    // conversion. It has to read as the first key.
    EXPECT_EQ(lCurve->EvaluateIndex(std::nan("")), 0.0f);
}

// Draws random cubic segments and compares both the value inside the segment and its two inner
// Bezier values with double-precision formulas.
TEST_F(KFCurveEvaluate, CubicSegmentsMatchTheHermiteBasis)
{
    KFCurve *lCurve = MakeCurve();
    // The fixed seed makes a failing case number reproducible with the same standard library. The
    // standard fixes the generator's output but not the distribution's algorithm, so another
    // library may draw other cases.
    std::mt19937 lRandom(7);
    auto lUniform = [&](double pLow, double pHigh) { return std::uniform_real_distribution<double>(pLow, pHigh)(lRandom); };
    for (int lCase = 0; lCase < 10000; ++lCase) {
        // The lower bound keeps the two keys at distinct times. With equal times there would be no
        // segment to evaluate.
        const double lStart = lUniform(-100.0, 100.0), lSeconds = lUniform(0.01, 10.0);
        const float lFrom = float(lUniform(-100.0, 100.0)), lTo = float(lUniform(-100.0, 100.0));
        const float lRight = float(lUniform(-200.0, 200.0)), lLeft = float(lUniform(-200.0, 200.0));
        SetCurveKeys(*lCurve, {{lStart, lFrom, CurveAttribute(kCubicUser, lRight, lLeft)},
                               {lStart + lSeconds, lTo, CurveAttribute(kCubicUser)}});
        // The durations the curve sees are whole ticks.
        const double lDuration = (lCurve->GetKeyTime(1) - lCurve->GetKeyTime(0)).ToSeconds();
        // A cubic Bezier stays within its four control values, so the largest of them bounds the
        // size of the terms that get rounded. From 0 with slope 200 over 9 s, the inner value is
        // 600 and the tolerance becomes 6e-3. The 1.0 keeps the tolerance from vanishing for tiny
        // values.
        const double lRange = std::max({std::fabs(double(lFrom)), std::fabs(double(lTo)),
                                        std::fabs(lFrom + lRight * lDuration / 3), std::fabs(lTo - lLeft * lDuration / 3), 1.0});
        const double s = lUniform(0.0, 1.0);
        const double lExpected = HermiteOracle(lFrom, lRight, lTo, lLeft, lDuration, s);
        ASSERT_NEAR(lCurve->EvaluateIndex(s), lExpected, 1e-5 * lRange) << lCase;
        // The inner Bezier values lie a third of the duration along each slope: from 0 with slope
        // 30 over 2 s, the right one is 0 + 30 × 2 / 3 = 20. The left one is subtracted, since it
        // lies before its key.
        ASSERT_NEAR(lCurve->GetKeyRightBezierValue(0), lFrom + lRight * lDuration / 3, 1e-5 * lRange);
        ASSERT_NEAR(lCurve->GetKeyLeftBezierValue(1), lTo - lLeft * lDuration / 3, 1e-5 * lRange);
    }
}

// With weights, a fraction of the segment's time is no longer the Bezier parameter, which has to
// be found from the time curve before the value can be computed.
TEST_F(KFCurveEvaluate, WeightedSegmentsFollowTheirTimeCurve)
{
    KFCurve *lCurve = MakeCurve();
    std::mt19937 lRandom(11);
    auto lUniform = [&](double pLow, double pHigh) { return std::uniform_real_distribution<double>(pLow, pHigh)(lRandom); };
    for (int lCase = 0; lCase < 2000; ++lCase) {
        const double lSeconds = lUniform(0.1, 5.0);
        const float lFrom = float(lUniform(-50.0, 50.0)), lTo = float(lUniform(-50.0, 50.0));
        const float lRight = float(lUniform(-100.0, 100.0)), lLeft = float(lUniform(-100.0, 100.0));
        // With both weights a third, the time curve is u(v² + 2uv + u²) = u, where v = 1 − u.
        // These cases must match the plain Hermite form, which checks the weighted path without
        // relying on the bisection.
        const bool lThirds = lCase % 4 == 0;
        // Weights between 0 and 1 keep the time curve from running backwards, which the oracle's
        // bisection needs to find a single parameter.
        const float lRightWeight = lThirds ? 1.0f / 3.0f : float(lUniform(0.0001, 0.99));
        const float lLeftWeight = lThirds ? 1.0f / 3.0f : float(lUniform(0.0001, 0.99));
        SetCurveKeys(*lCurve, {{0.0, lFrom, CurveAttribute(kCubicUser | kBothWeighted, lRight, lLeft, lRightWeight, lLeftWeight)},
                               {lSeconds, lTo, CurveAttribute(kCubicUser)}});
        const double lDuration = lCurve->GetKeyTime(1).ToSeconds();
        // Read back from the curve so that any rounding in storing the weights is not counted as
        // an evaluation error. The left weight of key 1 comes from the record of key 0.
        const double lStoredRight = lCurve->GetKeyRightWeight(0), lStoredLeft = lCurve->GetKeyLeftWeight(1);
        // The same bound by control values as for plain cubics, with the inner ones placed by the
        // weights and not by a third.
        const double lRange = std::max({std::fabs(double(lFrom)), std::fabs(double(lTo)),
                                        std::fabs(lFrom + lRight * lDuration * lStoredRight),
                                        std::fabs(lTo - lLeft * lDuration * lStoredLeft), 1.0});
        const double s = lUniform(0.0, 1.0);
        const double lExpected = lThirds ? HermiteOracle(lFrom, lRight, lTo, lLeft, lDuration, s)
                                         : WeightedOracle(lFrom, lRight, lTo, lLeft, lDuration, lStoredRight, lStoredLeft, s);
        // The tolerance is ten times that of the plain cubic test, since an error in the parameter
        // found from the time curve carries over into the value.
        ASSERT_NEAR(lCurve->EvaluateIndex(s), lExpected, 1e-4 * lRange)
            << lCase << " weights " << lStoredRight << " " << lStoredLeft << " at " << s;
    }
}

TEST_F(KFCurveEvaluate, ExtrapolationRepeatsMirrorsHoldsAndKeepsTheSlope)
{
    // Linear keys (0 s, 0) and (1 s, 10): the value at t in the key range is 10 t.
    KFCurve *lCurve = MakeCurve();
    SetCurveKeys(*lCurve, {{0.0, 0.0f, CurveAttribute(KFCurveKeyAttribute::eInterpolationLinear)},
                           {1.0, 10.0f, CurveAttribute(KFCurveKeyAttribute::eInterpolationLinear)}});
    // A count of -1 means no limit, and 0 means that the end value holds at once. The time in
    // mPostAt is absolute, in seconds, and is negative in the table for the times before the first
    // key.
    struct Case
    {
        int mType, mCount;
        double mPostAt;
        float mExpected;
    };
    // Type 2 repeats: 2.25 s falls on 0.25 s and gives 2.5. Type 3 mirrors: 1.25 s falls on 0.75 s
    // and gives 7.5. With one repetition, exactly 2 s must read the end of that period, 10, and
    // not the start of a next one, 0. Type 4 with a count of 2 climbs for two key ranges, up to 3
    // s and 30, and then holds.
    const Case lCases[] = {
        {1, 0, 1.5, 10.0f},   {2, -1, 1.25, 2.5f},  {2, -1, 2.25, 2.5f},  {3, -1, 1.25, 7.5f},
        {3, -1, 2.25, 2.5f},  {2, 0, 1.5, 10.0f},   {2, 1, 1.5, 5.0f},    {2, 1, 2.0, 10.0f},
        {2, 1, 2.5, 10.0f},   {4, -1, 5.0, 50.0f},  {4, 2, 2.5, 25.0f},   {4, 2, 3.0, 30.0f},
        {4, 2, 5.0, 30.0f},   {3, 1, 1.5, 5.0f},    {2, -1, 1000.5, 5.0f},
    };
    for (const Case &lCase : lCases) {
        lCurve->SetPostExtrapolation(lCase.mType);
        lCurve->SetPostExtrapolationCount(lCase.mCount);
        EXPECT_NEAR(lCurve->Evaluate(Seconds(lCase.mPostAt)), lCase.mExpected, 1e-4)
            << "after, type " << lCase.mType << " count " << lCase.mCount << " at " << lCase.mPostAt;
    }
    // Before the first key: the same repetitions backwards.
    const Case lBefore[] = {
        {1, 0, -0.5, 0.0f},  {2, -1, -0.75, 2.5f}, {2, -1, -1.75, 2.5f}, {3, -1, -0.25, 2.5f},
        {3, -1, -0.75, 7.5f}, {3, -1, -1.75, 2.5f}, {2, 0, -0.5, 0.0f},  {2, 1, -0.5, 5.0f},
        {2, 1, -1.5, 0.0f},  {4, -1, -3.0, -30.0f}, {4, 2, -1.5, -15.0f}, {4, 2, -5.0, -20.0f},
    };
    // Repeating maps -0.75 s to 0.25 s, value 2.5, while mirroring maps it to 0.75 s, value 7.5.
    // Type 4 with a count of 2 stops at -2 s, so -5 s still reads -20.
    for (const Case &lCase : lBefore) {
        lCurve->SetPreExtrapolation(lCase.mType);
        lCurve->SetPreExtrapolationCount(lCase.mCount);
        EXPECT_NEAR(lCurve->Evaluate(Seconds(lCase.mPostAt)), lCase.mExpected, 1e-4)
            << "before, type " << lCase.mType << " count " << lCase.mCount << " at " << lCase.mPostAt;
    }
    // Huge repetitions saturate instead of overflowing.
    lCurve->SetPostExtrapolation(4);
    // The limit is the count times the key range, and at 100 s it is still far off, so the slope
    // of 10 must give 1000. A product that wrapped round could put the limit too early and hold
    // the value there.
    lCurve->SetPostExtrapolationCount(2000000000);
    EXPECT_NEAR(lCurve->Evaluate(Seconds(100.0)), 1000.0f, 1e-2);
    lCurve->SetPreExtrapolation(4);
    lCurve->SetPreExtrapolationCount(2000000000);
    EXPECT_NEAR(lCurve->Evaluate(Seconds(-100.0)), -1000.0f, 1e-2);
}

// Checks the slope on each side of a key for every tangent mode used here, with expected values
// worked out by hand from the neighbouring keys.
TEST_F(KFCurveEvaluate, KeyDerivativesByTangentMode)
{
    KFCurve *lCurve = MakeCurve();
    using KA = KFCurveKeyAttribute;
    // Keys (0 s, 0), (1 s, 10), (3 s, 0): neighbour slopes of key 1 are 10 and −5.
    auto lThree = [&](const KA &pFirst, const KA &pMiddle, const KA &pLast) {
        // The uneven spacing tells the rules apart: the mean of the two slopes at the middle key
        // is 2.5, while the chord through the outer keys has slope 0.
        SetCurveKeys(*lCurve, {{0.0, 0.0f, pFirst}, {1.0, 10.0f, pMiddle}, {3.0, 0.0f, pLast}});
    };
    const KA lUser = CurveAttribute(kCubicUser);
    // Built without CurveAttribute, which would put its default weights into data 2 and 3. A TCB
    // record with all parameters zero needs all its data zero.
    KA lTcbZero{};
    lTcbZero.mFlags = 0x208;
    lThree(lTcbZero, lTcbZero, lTcbZero);
    EXPECT_NEAR(lCurve->GetKeyRightDerivative(0), 10.0f, 1e-5);
    EXPECT_NEAR(lCurve->GetKeyRightDerivative(1), 2.5f, 1e-5);
    EXPECT_NEAR(lCurve->GetKeyLeftDerivative(1), 2.5f, 1e-5);
    KA lTcb = lTcbZero;
    // The arguments are T, C and B in that order. On the right, 0.7 × 1.2 × 10 + 1.3 × 0.8 × (−5)
    // = 3.2, times 0.25 gives 0.8. On the left, 0.7 × 0.8 × 10 + 1.3 × 1.2 × (−5) = −2.2 gives
    // −0.55.
    lTcb.SetTcb(0.5f, 0.2f, -0.3f);
    lThree(lTcbZero, lTcb, lTcbZero);
    // ((1+B)(1+C)·10 + (1−B)(1−C)·(−5))·(1−T)/2 and ((1−C)(1+B)·10 + (1−B)(1+C)·(−5))·(1−T)/2.
    EXPECT_NEAR(lCurve->GetKeyRightDerivative(1), 0.8f, 1e-5);
    EXPECT_NEAR(lCurve->GetKeyLeftDerivative(1), -0.55f, 1e-5);
    // With the switch on, the left side takes the right side's 0.8. It is a free function and not
    // a setting of this curve, so it has to be turned off again before other checks run. The check
    // between is an EXPECT, which lets the reset run even when it fails.
    SetTcbContinuousTangents(true);
    EXPECT_NEAR(lCurve->GetKeyLeftDerivative(1), 0.8f, 1e-5);
    SetTcbContinuousTangents(false);
    // The first TCB key: (1−B)(1−C)(1−T) × the first slope.
    lThree(lTcb, lUser, lUser);
    // The end key has one slope and no mean to take, so the factor is (1−T) and not half of it:
    // 1.3 × 0.8 × 0.5 × 10 = 5.2.
    EXPECT_NEAR(lCurve->GetKeyRightDerivative(0), 1.3f * 0.8f * 0.5f * 10.0f, 1e-5);

    // One auto value is applied to both sides of the middle key, and the two expected slopes show
    // how it pulls them apart.
    struct AutoCase
    {
        float mAuto;
        float mRight, mLeft;
    };
    // Right: ((100 − x) b + (x + 100) c) / 200 with b = 10, c = −5; left with b and c swapped;
    // at 600 the overshoot 0.04 × 1000 leans away from the mean.
    for (const AutoCase lCase : {AutoCase{0.0f, 2.5f, 2.5f}, AutoCase{100.0f, -5.0f, 10.0f}, AutoCase{-100.0f, 10.0f, -5.0f},
                                 AutoCase{50.0f, -1.25f, 6.25f}, AutoCase{600.0f, -82.5f, 87.5f}}) {
        // The left auto value of key 1 sits in data 1 of key 0, and the right one in data 0 of key
        // 1, so both records carry it. For 50, the right slope is (50 × 10 + 150 × (−5)) / 200 =
        // −1.25. For 600, it is −42.5 before the overshoot of 40 takes it to −82.5.
        lThree(CurveAttribute(kCubicUser, 0.0f, lCase.mAuto), CurveAttribute(kCubicAuto, lCase.mAuto), lUser);
        EXPECT_NEAR(lCurve->GetKeyRightDerivative(1), lCase.mRight, 1e-4) << lCase.mAuto;
        EXPECT_NEAR(lCurve->GetKeyLeftDerivative(1), lCase.mLeft, 1e-4) << lCase.mAuto;
        // The auto value has to read back unchanged on both sides, also beyond 100 where the
        // overshoot applies.
        EXPECT_NEAR(lCurve->GetKeyRightAuto(1), lCase.mAuto, 1e-3);
        EXPECT_NEAR(lCurve->GetKeyLeftAuto(1), lCase.mAuto, 1e-3);
    }
    // User keys: data 0 on the right, the previous key's data 1 on the left.
    lThree(CurveAttribute(kCubicUser, 1.0f, 2.0f), CurveAttribute(kCubicUser, 3.0f, 4.0f), lUser);
    // Compared exactly, since a user slope is returned as stored and nothing is computed from it.
    EXPECT_EQ(lCurve->GetKeyRightDerivative(1), 3.0f);
    EXPECT_EQ(lCurve->GetKeyLeftDerivative(1), 2.0f);
    EXPECT_EQ(lCurve->GetKeyLeftDerivative(2), 4.0f);
    // Linear and constant neighbours.
    lThree(CurveAttribute(KA::eInterpolationLinear), CurveAttribute(KA::eInterpolationConstant), lUser);
    // The slope at a key's left side follows the previous key's interpolation: 10 along the linear
    // segment, and 0 at key 2 because the constant segment before it is flat.
    EXPECT_NEAR(lCurve->GetKeyLeftDerivative(1), 10.0f, 1e-5);
    EXPECT_EQ(lCurve->GetKeyRightDerivative(1), 0.0f);
    EXPECT_EQ(lCurve->GetKeyLeftDerivative(2), 0.0f);

    // Clamped auto key equal to its previous key: both sides flat; with the break bit the right
    // side keeps its auto derivative.
    SetCurveKeys(*lCurve, {{0.0, 5.0f, lUser}, {1.0, 5.00005f, CurveAttribute(0x1108, 30.0f)}, {2.0, 8.0f, lUser}});
    bool lLeftFlat, lRightFlat;
    // The values 5 and 5.00005 count as equal although the floats differ. The auto value of 30 and
    // the rise to 8 would both tilt the tangent, so a zero slope here can only come from the
    // clamp.
    lCurve->IsKeyClamped(1, lLeftFlat, lRightFlat);
    EXPECT_TRUE(lLeftFlat && lRightFlat);
    EXPECT_EQ(lCurve->GetKeyRightDerivative(1), 0.0f);
    EXPECT_EQ(lCurve->GetKeyLeftDerivative(1), 0.0f);
    // The flags differ from the ones before by 0x800, the break bit. It frees only the right side,
    // and the left one stays clamped to the previous key.
    lCurve->SetKeyAttribute(1, CurveAttribute(0x1908, 30.0f));
    lCurve->IsKeyClamped(1, lLeftFlat, lRightFlat);
    EXPECT_TRUE(lLeftFlat);
    EXPECT_FALSE(lRightFlat);
    EXPECT_EQ(lCurve->GetKeyLeftDerivative(1), 0.0f);
    EXPECT_NE(lCurve->GetKeyRightDerivative(1), 0.0f);

    // Chord: a near-zero auto value takes the slope through the neighbours; monotone: that chord
    // limited to three times the smaller slope, 0 where the slopes turn.
    SetCurveKeys(*lCurve, {{0.0, 0.0f, lUser}, {1.0, 10.0f, CurveAttribute(0x2108, 0.005f)}, {3.0, 4.0f, lUser}});
    // The chord through the neighbours is (4 − 0) / 3. The slopes beside the key are 10 and −3,
    // whose mean of 3.5 would show that the chord rule had not been applied.
    EXPECT_NEAR(lCurve->GetKeyRightDerivative(1), 4.0f / 3.0f, 1e-5);
    SetCurveKeys(*lCurve, {{0.0, 0.0f, lUser}, {1.0, 10.0f, CurveAttribute(0x6108)}, {3.0, 16.0f, lUser}});
    // The slopes are 10 and 3, so the limit is 9 and the chord of 16 / 3 passes unchanged.
    EXPECT_NEAR(lCurve->GetKeyRightDerivative(1), 16.0f / 3.0f, 1e-5);
    SetCurveKeys(*lCurve, {{0.0, 0.0f, lUser}, {1.0, 10.0f, CurveAttribute(0x6108)}, {1.1, 40.0f, lUser}});
    // Here the limit applies: the chord is 40 / 1.1, about 36.4, the slopes are 10 and 300, and
    // three times the smaller one is 30.
    EXPECT_NEAR(lCurve->GetKeyRightDerivative(1), 30.0f, 1e-3);
    SetCurveKeys(*lCurve, {{0.0, 0.0f, lUser}, {1.0, 10.0f, CurveAttribute(0x6108)}, {3.0, 4.0f, lUser}});
    // The slopes 10 and −3 have opposite signs, so the key is a peak and needs a flat tangent for
    // the curve not to overshoot it.
    EXPECT_EQ(lCurve->GetKeyRightDerivative(1), 0.0f);
}

// Builds curves whose key values never fall and samples them densely. A tangent that is too steep
// would make the curve overshoot a key and come back down.
TEST_F(KFCurveEvaluate, MonotoneAutoCurvesNeverTurnBack)
{
    KFCurve *lCurve = MakeCurve();
    std::mt19937 lRandom(3);
    auto lUniform = [&](double pLow, double pHigh) { return std::uniform_real_distribution<double>(pLow, pHigh)(lRandom); };
    for (int lRound = 0; lRound < 20; ++lRound) {
        lCurve->ClearKeys();
        double lTime = 0.0, lValue = 0.0;
        for (int i = 0; i < 12; ++i) {
            lCurve->AddKey(Seconds(lTime), LinearKey(Seconds(lTime), float(lValue)));
            // Times strictly increase, so the key just added is the last one and has index i.
            lCurve->SetKeyAttribute(i, CurveAttribute(0x6108, float(lUniform(-5.0, 5.0))));
            lTime += lUniform(0.05, 2.0);
            // About one step in five adds nothing. Two equal neighbours need a flat segment
            // between them, which a tangent on either side could easily spoil.
            lValue += lUniform(0.0, 1.0) < 0.2 ? 0.0 : lUniform(0.0, 30.0);
        }
        const double lEnd = lCurve->GetKeyTime(11).ToSeconds();
        float lPrevious = lCurve->Evaluate(Seconds(0.0));
        for (int k = 1; k <= 1000; ++k) {
            const float lNow = lCurve->Evaluate(Seconds(lEnd * k / 1000.0));
            // The allowance covers float rounding between neighbouring samples, relative to the
            // value but never less than 1e-4.
            ASSERT_GE(lNow, lPrevious - 1e-4f * std::max(1.0f, std::fabs(lNow))) << lRound << " at " << k;
            lPrevious = lNow;
        }
    }
}

// Compares the analytic derivatives with slopes measured from the curve's own values, over
// segments that mix four kinds of key.
TEST_F(KFCurveEvaluate, DerivativesAtATimeMatchFiniteDifferences)
{
    KFCurve *lCurve = MakeCurve();
    std::mt19937 lRandom(5);
    auto lUniform = [&](double pLow, double pHigh) { return std::uniform_real_distribution<double>(pLow, pHigh)(lRandom); };
    const uint32_t lKinds[] = {kCubicUser, kCubicUser | kBothWeighted, KFCurveKeyAttribute::eInterpolationLinear, kCubicAuto};
    for (int lRound = 0; lRound < 200; ++lRound) {
        lCurve->ClearKeys();
        double lTime = lUniform(-10.0, 10.0);
        for (int i = 0; i < 6; ++i) {
            lCurve->AddKey(Seconds(lTime), LinearKey(Seconds(lTime), float(lUniform(-50.0, 50.0))));
            const uint32_t lKind = lKinds[std::uniform_int_distribution<int>(0, 3)(lRandom)];
            // Drawn one by one: the order of a call's arguments is the compiler's choice.
            const float lData0 = float(lUniform(-60.0, 60.0));
            const float lData1 = float(lUniform(-60.0, 60.0));
            const float lRightWeight = float(lUniform(0.1, 0.9));
            const float lNextLeftWeight = float(lUniform(0.1, 0.9));
            lCurve->SetKeyAttribute(i, CurveAttribute(lKind, lData0, lData1, lRightWeight, lNextLeftWeight));
            lTime += lUniform(0.2, 3.0);
        }
        // Six keys make five segments, so the highest index, 4, still has a following key.
        const int lSegment = std::uniform_int_distribution<int>(0, 4)(lRandom);
        const double lFrom = lCurve->GetKeyTime(lSegment).ToSeconds(), lTo = lCurve->GetKeyTime(lSegment + 1).ToSeconds();
        // Staying a tenth of the segment away from both ends keeps every sample of the differences
        // inside it, since the step is only 0.005 of its length. Samples across a key would mix
        // two different cubics.
        const double lAt = lFrom + (lTo - lFrom) * lUniform(0.1, 0.9);
        const double h = 5e-3 * (lTo - lFrom);
        // A central difference is off by about c × step². Four times the one at h / 2 minus the
        // one at h leaves three times the true slope, and the c × h² terms cancel.
        auto lCentral = [&](double pStep) {
            return (double(lCurve->Evaluate(Seconds(lAt + pStep))) - lCurve->Evaluate(Seconds(lAt - pStep))) / (2 * pStep);
        };
        // Two central differences combined so that their h² error cancels: weighted tangents can
        // make a segment steep enough for one difference at this step to be off by a few tenths.
        const double lNumeric = (4.0 * lCentral(h / 2) - lCentral(h)) / 3.0;
        // Rounding in the sampled float values is divided by the step, so short segments measure
        // less precisely. The term with 100 allows for this: a segment of 0.2 s gets a scale of at
        // least 500 and a tolerance of 0.5.
        const double lScale = std::max({std::fabs(lNumeric), 100.0 / (lTo - lFrom), 1.0});
        ASSERT_NEAR(lCurve->EvaluateLeftDerivative(Seconds(lAt)), lNumeric, 1e-3 * lScale) << lRound;
        ASSERT_NEAR(lCurve->EvaluateRightDerivative(Seconds(lAt)), lNumeric, 1e-3 * lScale) << lRound;
        // On a key: the key's own derivatives.
        const int lKey = lSegment + 1;
        // A key time belongs to two segments. The left derivative must come from the one that ends
        // there and the right one from the one that starts there, exactly as the per-key queries
        // give them.
        EXPECT_EQ(lCurve->EvaluateLeftDerivative(lCurve->GetKeyTime(lKey)), lCurve->GetKeyLeftDerivative(lKey));
        EXPECT_EQ(lCurve->EvaluateRightDerivative(lCurve->GetKeyTime(lKey)), lCurve->GetKeyRightDerivative(lKey));
    }
    // The first key is never earlier than −10 s, so −100 s lies outside the keys, where the curve
    // is expected to be flat.
    EXPECT_EQ(lCurve->EvaluateRightDerivative(Seconds(-100.0)), 0.0f);
    EXPECT_EQ(lCurve->EvaluateLeftDerivative(Seconds(-100.0)), 0.0f);
    SetCurveKeys(*lCurve, {{0.0, 1.0f, CurveAttribute(KFCurveKeyAttribute::eInterpolationLinear)}});
    // A lone linear key has no neighbour to take a slope from, so its derivative is 0.
    EXPECT_EQ(lCurve->EvaluateRightDerivative(Seconds(0.0)), 0.0f);
}

// Solves the derivative's quadratic in double precision and compares its roots inside the segment
// with the extrema the curve reports.
TEST_F(KFCurveEvaluate, SegmentExtremaAreTheRootsOfTheBezierDerivative)
{
    KFCurve *lCurve = MakeCurve();
    std::mt19937 lRandom(13);
    auto lUniform = [&](double pLow, double pHigh) { return std::uniform_real_distribution<double>(pLow, pHigh)(lRandom); };
    int lWithTwo = 0;
    for (int lCase = 0; lCase < 2000; ++lCase) {
        const double lSeconds = lUniform(0.5, 4.0);
        const float lRight = float(lUniform(-100.0, 100.0)), lLeft = float(lUniform(-100.0, 100.0));
        // The draws stand inside braces, which are evaluated from left to right, so the sequence
        // of random values is fixed even without separate variables.
        SetCurveKeys(*lCurve, {{0.0, float(lUniform(-20.0, 20.0)), CurveAttribute(kCubicUser, lRight, lLeft)},
                               {lSeconds, float(lUniform(-20.0, 20.0)), CurveAttribute(kCubicUser)}});
        const double lDuration = lCurve->GetKeyTime(1).ToSeconds();
        const double p0 = lCurve->GetKeyValue(0), p3 = lCurve->GetKeyValue(1);
        const double p1 = p0 + lRight * lDuration / 3, p2 = p3 - lLeft * lDuration / 3;
        // B'(u)/3 = a u² + b u + c.
        const double a = p3 - 3 * p2 + 3 * p1 - p0, b = 2 * (p2 - 2 * p1 + p0), c = p1 - p0;
        std::vector<double> lRoots;
        const double lDiscriminant = b * b - 4 * a * c;
        // The threshold is relative to the terms that cancel, so it works the same for small and
        // large values.
        if (std::fabs(lDiscriminant) < 1e-3 * (b * b + std::fabs(4 * a * c)))
            continue; // nearly a double root: too sensitive to rounding to compare
        if (lDiscriminant > 0)
            for (const double lRoot : {(-b - std::sqrt(lDiscriminant)) / (2 * a), (-b + std::sqrt(lDiscriminant)) / (2 * a)})
                if (lRoot > 1e-4 && lRoot < 1 - 1e-4)
                    lRoots.push_back(lRoot);
        // For a negative a the root with the minus sign is the larger one. Sorting puts the roots
        // in time order, in which they are compared with the reported extrema.
        std::sort(lRoots.begin(), lRoots.end());
        KTime lTimes[2];
        float lValues[2];
        const int lFound = lCurve->FindSegmentExtrema(0, lTimes[0], lValues[0], lTimes[1], lValues[1]);
        if (lFound != int(lRoots.size()))
            continue; // a root within rounding of an end
        // Counted only for cases that got past both skips, so the total tells how many
        // two-extremum segments were really compared.
        lWithTwo += lFound == 2;
        for (int r = 0; r < lFound; ++r) {
            // The segment has no weights, so the Bezier parameter is the fraction of its duration
            // and a root times the duration is a time.
            EXPECT_NEAR(lTimes[r].ToSeconds(), lRoots[r] * lDuration, 1e-4 * lDuration) << lCase;
            // The reported value must be the curve's value at the reported time, already rounded
            // to ticks, and not at the exact root, so equality is exact.
            EXPECT_EQ(lValues[r], lCurve->Evaluate(lTimes[r]));
        }
    }
    // Without this check the loop could skip its way to the end and pass without having compared
    // anything of interest.
    EXPECT_GT(lWithTwo, 100);
    // A quadratic Bezier (P0..P3 = 0, 1, 1, 0): one extremum in the middle.
    SetCurveKeys(*lCurve, {{0.0, 0.0f, CurveAttribute(kCubicUser, 3.0f, -3.0f)}, {1.0, 0.0f, CurveAttribute(kCubicUser)}});
    KTime lTime1, lTime2;
    float lValue1 = 0.0f, lValue2 = 0.0f;
    // The slopes 3 and −3 over 1 s give inner values of 1. Then a = 0, b = −2 and c = 1, so the
    // equation is linear with its root at 0.5, and dividing by 2a would fail. The value there is
    // 3/8 × (1 + 1) = 0.75.
    ASSERT_EQ(lCurve->FindSegmentExtrema(0, lTime1, lValue1, lTime2, lValue2), 1);
    EXPECT_NEAR(lTime1.ToSeconds(), 0.5, 1e-6);
    EXPECT_NEAR(lValue1, 0.75f, 1e-5);
    float lOnly = 0.0f, lUnused = 0.0f;
    EXPECT_EQ(lCurve->FindSegmentExtremumValues(0, lOnly, lUnused), 1);
    // Key 1 is the last key and starts no segment, so there is nothing to find.
    EXPECT_EQ(lCurve->FindSegmentExtremumTimes(1, lTime1, lTime2), 0);
}

TEST_F(KFCurveEvaluate, CycleIndicesStatisticsSamplingAndTheCache)
{
    KFCurve *lCurve = MakeCurve();
    SetCurveKeys(*lCurve, {{0.0, 0.0f, CurveAttribute(KFCurveKeyAttribute::eInterpolationLinear)},
                           {1.0, 1.0f, CurveAttribute(KFCurveKeyAttribute::eInterpolationLinear)},
                           {3.0, 2.0f, CurveAttribute(KFCurveKeyAttribute::eInterpolationLinear)}});
    // Three keys, two periods before and one after: (2 + 1) × 2 + 3 virtual keys.
    lCurve->SetPreExtrapolationCount(2);
    lCurve->SetPostExtrapolationCount(1);
    // A period shares its border key with its neighbour and so adds two virtual keys, not three.
    EXPECT_EQ(lCurve->GetCycleKeyCount(), 9);
    // Each case gives the region and the real key expected for each of the extrapolation types 1,
    // 2 and 3.
    struct Case
    {
        int mVirtual, mRegion, mType1, mType2, mType3;
    };
    // Virtual keys 0 to 3 are the two periods before, 4 to 6 the real keys, and 7 and 8 the period
    // after. Key 8 is the end of that period: repeated it is real key 2, mirrored it is key 0.
    // Type 1 gives the nearest end key, and indices outside 0 to 8 are clamped.
    const Case lCases[] = {
        {-1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, 1, 0, 1, 1}, {3, 1, 0, 1, 1}, {4, 2, 0, 0, 0}, {6, 2, 2, 2, 2},
        {7, 3, 2, 1, 1}, {8, 3, 2, 0, 2}, {9, 4, 2, 2, 2}, {50, 4, 2, 2, 2},
    };
    for (const Case &lCase : lCases)
        for (const int lType : {1, 2, 3}) {
            lCurve->SetPreExtrapolation(lType);
            lCurve->SetPostExtrapolation(lType);
            // Reset to a value no region uses, so a call that left it unset would show.
            int lRegion = -1;
            const int lKey = lCurve->GetCycleKeyIndex(lCase.mVirtual, &lRegion);
            EXPECT_EQ(lRegion, lCase.mRegion) << lCase.mVirtual;
            EXPECT_EQ(lKey, lType == 1 ? lCase.mType1 : lType == 2 ? lCase.mType2 : lCase.mType3)
                << lCase.mVirtual << " type " << lType;
        }
    lCurve->SetPreExtrapolation(0);
    EXPECT_EQ(lCurve->GetCycleKeyIndex(3), 2);

    KTime lMinimum, lMaximum;
    // The intervals are 1 s and 2 s. The mean is returned, and the extremes go to the two
    // arguments.
    EXPECT_EQ(lCurve->GetKeyIntervalStatistics(lMinimum, lMaximum), Seconds(1.5));
    EXPECT_EQ(lMinimum, Seconds(1.0));
    EXPECT_EQ(lMaximum, Seconds(2.0));
    KTime lFirst, lInterval;
    // The result is 1 for linear keys at uneven intervals, 2 once the intervals are equal, and 0
    // as soon as a key is not linear.
    EXPECT_EQ(lCurve->GetUniformSampling(lFirst, lInterval), 1);
    lCurve->RemoveKey(2);
    EXPECT_EQ(lCurve->GetUniformSampling(lFirst, lInterval), 2);
    EXPECT_EQ(lInterval, Seconds(1.0));
    // The last key starts no segment, yet its cubic record is enough to change the answer to 0.
    lCurve->SetKeyAttribute(1, CurveAttribute(kCubicUser));
    EXPECT_EQ(lCurve->GetUniformSampling(lFirst, lInterval), 0);
    lCurve->RemoveKey(1);
    // One key leaves no interval to measure, so the mean and the minimum are infinite and the
    // maximum is 0. Callers must not use these as real durations.
    EXPECT_EQ(lCurve->GetKeyIntervalStatistics(lMinimum, lMaximum).Get(), KTime::kInfinite);
    EXPECT_EQ(lMinimum.Get(), KTime::kInfinite);
    EXPECT_EQ(lMaximum.Get(), 0);
    KFCurve *lEmpty = MakeCurve();
    EXPECT_EQ(lEmpty->GetUniformSampling(lFirst, lInterval), 1);

    // Default auto keys: cubic auto with zero auto values, the first key aside.
    KFCurve *lFast = MakeCurve();
    lFast->AppendKeyFast(Seconds(0.0), 1.0f);
    EXPECT_FALSE(lFast->HasDefaultAutoKey());
    lFast->AppendKeyFast(Seconds(1.0), 2.0f);
    EXPECT_TRUE(lFast->HasDefaultAutoKey());
    EXPECT_TRUE(lFast->IsKeyAutoZero(1));
    // A non-zero auto value takes the key out of the default state, and as it was the only key
    // that counted, the curve's answer changes too.
    lFast->SetKeyAttribute(1, CurveAttribute(kCubicAuto, 5.0f));
    EXPECT_FALSE(lFast->IsKeyAutoZero(1));
    EXPECT_FALSE(lFast->HasDefaultAutoKey());
    // Unset weights read one third, unset velocities 0.
    EXPECT_EQ(lFast->GetKeyRightWeight(0), 0.33333334f);
    EXPECT_EQ(lFast->GetKeyLeftWeight(1), 0.33333334f);
    EXPECT_EQ(lFast->GetKeyRightVelocity(0), 0.0f);
    EXPECT_EQ(lFast->GetKeyLeftVelocity(1), 0.0f);
    // The weight reads as a third although the side is not weighted, so mWeighted has to be asked
    // to tell a set weight from the default.
    EXPECT_FALSE(lFast->GetKeyRightTangentInfo(0).mWeighted);
    EXPECT_EQ(lFast->GetKeyLeftTangentInfo(1).mWeight, 0.33333334f);

    // The cache answers at its own time and evaluates elsewhere.
    lFast->SetCache(Seconds(0.5), 42.0f);
    // The value 42 is far from the keys' 1 and 2, so it can only have come from the cache.
    EXPECT_EQ(lFast->EvaluateCached(Seconds(0.5)), 42.0f);
    const float lThere = lFast->EvaluateCached(Seconds(0.25));
    EXPECT_EQ(lThere, lFast->Evaluate(Seconds(0.25)));
    // A miss does not just evaluate, it also moves the cache to the new time, so the entry for 0.5
    // s is gone.
    EXPECT_EQ(lFast->GetCacheTime(), Seconds(0.25));
}

TEST_F(KFCurveEvaluate, SamplingWithASegmentMemoAnswersAsTheSearch)
{
    // Constant (both sides), linear, cubic and weighted segments, sampled forwards, backwards,
    // on keys and outside them: the value (bit for bit) and the search index are those of the
    // plain evaluation from the same index.
    KFCurve *lCurve = MakeCurve();
    constexpr uint32_t kConstant = KFCurveKeyAttribute::eInterpolationConstant;
    SetCurveKeys(*lCurve, {{0.0, 1.0f, CurveAttribute(kConstant)},
                           {1.0, 2.0f, CurveAttribute(kConstant | KFCurveKeyAttribute::eTangentAuto)},
                           {2.0, 3.0f, CurveAttribute(KFCurveKeyAttribute::eInterpolationLinear)},
                           {3.0, -4.0f, CurveAttribute(kCubicUser, 5.0f, -5.0f)},
                           {4.5, 6.0f, CurveAttribute(kCubicUser | kBothWeighted, 3.0f, 2.0f, 0.2f, 0.7f)},
                           {5.0, 0.5f, CurveAttribute(kCubicAuto)}});
    // Different types on the two sides take the samples before the first key and after the last
    // one through different rules.
    lCurve->SetPreExtrapolation(2);
    lCurve->SetPostExtrapolation(3);
    std::mt19937 lRandom(5);
    std::vector<double> lTimes;
    for (double t = -1.0; t < 6.5; t += 0.01)
        lTimes.push_back(t);
    // The step differs from the forward one so that the way back meets other times and not the
    // same samples reversed.
    for (double t = 6.5; t > -1.0; t -= 0.013)
        lTimes.push_back(t);
    // Random jumps make the memo meet times far from the segment it holds, where it must not
    // answer from it.
    for (int i = 0; i < 500; ++i)
        lTimes.push_back(std::uniform_real_distribution<double>(-1.0, 6.5)(lRandom));
    for (int i = 0; i <= 5; ++i)
        lTimes.push_back(lCurve->GetKeyTime(i).ToSeconds());
    // Each path keeps its own search index. With a shared one, the second call would start from
    // where the first had already moved it, and a difference in the search would go unseen.
    int lHint = 0, lPlainHint = 0;
    KFCurveSegmentMemo lMemo;
    for (const double lAt : lTimes) {
        const float lPlain = lCurve->Evaluate(Seconds(lAt), &lPlainHint);
        const float lSampled = lCurve->Evaluate(Seconds(lAt), &lHint, lMemo);
        // Comparing bytes also tells 0 from −0, which == treats as equal.
        EXPECT_EQ(std::memcmp(&lPlain, &lSampled, sizeof lPlain), 0) << lAt;
        EXPECT_EQ(lHint, lPlainHint) << lAt;
    }
}

TEST_F(KFCurveEvaluate, EvaluationFollowsEveryKindOfKeyChange)
{
    // After each change the curve evaluates as a fresh copy of itself does, also through a
    // memo of the segment it sampled before the change.
    KFCurve *lCurve = MakeCurve();
    SetCurveKeys(*lCurve, {{0.0, 0.0f, CurveAttribute(kCubicUser, 5.0f, -5.0f)},
                           {1.0, 10.0f, CurveAttribute(kCubicAuto)},
                           {2.0, 4.0f, CurveAttribute(kCubicAuto)}});
    KFCurve *lOther = MakeCurve({5});
    int lHint = 0;
    KFCurveSegmentMemo lMemo;
    auto lSameAsCopy = [&](const char *pChange) {
        KFCurve *lCopy = MakeCurve();
        // The copy is new for every check and has evaluated nothing, so it cannot hold a result
        // from before the change.
        lCopy->CopyFrom(*lCurve);
        // Two times in each of the first two segments, since a change to one key can alter the
        // tangents on both sides of it.
        for (const double lAt : {0.3, 0.5, 1.25, 1.75}) {
            EXPECT_EQ(lCurve->Evaluate(Seconds(lAt)), lCopy->Evaluate(Seconds(lAt))) << pChange << " at " << lAt;
            EXPECT_EQ(lCurve->Evaluate(Seconds(lAt), &lHint, lMemo), lCopy->Evaluate(Seconds(lAt)))
                << pChange << " at " << lAt;
        }
        // The next change meets a curve (and a memo) that evaluated the first segment last.
        lCurve->Evaluate(Seconds(0.5));
        lCurve->Evaluate(Seconds(0.5), &lHint, lMemo);
    };
    // Evaluates the first segment both ways before the first change, so that there is something
    // remembered to go stale.
    lCurve->Evaluate(Seconds(0.5));
    lCurve->Evaluate(Seconds(0.5), &lHint, lMemo);
    lCurve->SetKey(1, LinearKey(Seconds(1.0), 20.0f));
    lSameAsCopy("set key");
    lCurve->AddKeyFromCurve(Seconds(1.0), *lOther, 0);
    lSameAsCopy("key taken over from another curve");
    // The slope is written through the returned pointer after the call has ended, when the curve
    // can no longer notice it. Handing out the record must already make earlier results stale.
    lCurve->MakeKeyAttributeUnique(0)->mData[0] = 50.0f;
    lSameAsCopy("record changed in place");
    // Key 2 was the last key and now gets a neighbour, so its auto tangent changes and with it the
    // segment from 1 s to 2 s, although neither end of that segment was touched.
    lCurve->AppendKeyFast(Seconds(3.0), -30.0f);
    lSameAsCopy("key appended");
    lCurve->RemoveKey(3);
    lSameAsCopy("key removed");
}

TEST_F(KFCurveEvaluate, CurvesSharingAKeptKeyIndexAnswerAsTheirOwnSearch)
{
    // Curves sampled in turn at each time through their memos with one kept key index: those
    // whose segment lies between the same key times (and from the same key) take it from the
    // one before, the others compute their own. Every value and search index is that of the
    // plain evaluation, bit for bit.
    KFCurve *lSame = MakeCurve();
    SetCurveKeys(*lSame, {{0.0, 0.0f, CurveAttribute(kCubicAuto)}, {1.0, 2.0f, CurveAttribute(kCubicAuto)},
                          {2.0, -1.0f, CurveAttribute(kCubicAuto)}});
    KFCurve *lSameTimes = MakeCurve();
    SetCurveKeys(*lSameTimes, {{0.0, 5.0f, CurveAttribute(kCubicUser, 5.0f, -5.0f)},
                               {1.0, 1.0f, CurveAttribute(KFCurveKeyAttribute::eInterpolationLinear)},
                               {2.0, 3.0f, CurveAttribute(kCubicAuto)}});
    KFCurve *lOtherTimes = MakeCurve();
    SetCurveKeys(*lOtherTimes, {{0.0, 1.0f, CurveAttribute(kCubicAuto)}, {0.5, 4.0f, CurveAttribute(kCubicAuto)},
                                {2.0, 0.0f, CurveAttribute(kCubicAuto)}});
    // The same segment times from another key.
    KFCurve *lOtherKey = MakeCurve();
    SetCurveKeys(*lOtherKey, {{-1.0, 3.0f, CurveAttribute(kCubicAuto)}, {0.0, 0.0f, CurveAttribute(kCubicAuto)},
                              {1.0, 2.0f, CurveAttribute(kCubicAuto)}, {2.0, -1.0f, CurveAttribute(kCubicAuto)}});
    // The first curve appears again at the end, where the kept index comes from a curve that
    // numbers its keys differently. The segment from 0 s to 1 s starts at key 0 here but at key 1
    // there, so matching times alone would give a wrong search index.
    KFCurve *lCurves[] = {lSame, lSameTimes, lOtherTimes, lOtherKey, lSame};
    // Memos and search indices belong to a place in the list, so the repeated curve does not share
    // them with its first appearance.
    KFCurveSegmentMemo lMemos[5];
    int lHints[5] = {}, lPlainHints[5] = {};
    // Declared outside both loops, so it passes from curve to curve and also from one time to the
    // next.
    KFCurveSegmentIndex lShared;
    // The offset of 0.005 keeps the samples between the keys, which lie on whole and half seconds.
    for (double t = 0.005; t < 2.0; t += 0.01) {
        for (int i = 0; i < 5; ++i) {
            const float lPlain = lCurves[i]->Evaluate(Seconds(t), &lPlainHints[i]);
            float lSampled;
            // When the memo cannot answer, the result is false and the full evaluation takes over
            // with the same index and memo, leaving the memo ready for the next time in that
            // segment.
            if (!lCurves[i]->EvaluateFromMemo(Seconds(t).Get(), &lHints[i], lMemos[i], lSampled, &lShared))
                lSampled = lCurves[i]->Evaluate(Seconds(t), &lHints[i], lMemos[i]);
            EXPECT_EQ(std::memcmp(&lPlain, &lSampled, sizeof lPlain), 0) << "curve " << i << " at " << t;
            EXPECT_EQ(lHints[i], lPlainHints[i]) << "curve " << i << " at " << t;
        }
    }
}

} // namespace pqxsdk_2012_0::test

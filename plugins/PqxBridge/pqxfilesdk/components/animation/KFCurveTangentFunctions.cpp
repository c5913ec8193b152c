/*
 * Turns the times and values of neighbouring keys into slopes, and maps slopes to auto and TCB
 * parameters and auto parameters back to slopes. Both auto directions describe a key's side by the
 * same small record, so the left and right sides share one formula and the inverse mirrors the
 * forward mapping. The conversions only read the curve. The matching functions at the end write to
 * it, taking their slopes from samples of a reference curve.
 */
#include "animation/KFCurveTangentFunctions.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

#include <algorithm>
#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

// Parameters within this of ±100 take the secant slope itself; magnitudes below it count as 0.
constexpr double kTangentNear = 1e-5;
// Both the parameter where the overshoot begins and the unit it is measured in. The factors 3 and
// 2 in DerivativeToAuto follow from this 500 and have to change with it.
constexpr double kOvershootStart = 500.0;
constexpr double kOvershoot = 1000.0;
constexpr double kTcbEpsilon = 1e-10;
constexpr double kTensionNearOne = 0.01;

double FiniteOrZero(double pValue)
{
    return std::isfinite(pValue) ? pValue : 0.0;
}

double SnapTinyToZero(double pValue)
{
    return std::fabs(pValue) < kTangentNear ? 0.0 : pValue;
}

/// The slope from key `pFrom` to key `pTo` in float arithmetic; 0 for keys at the same time.
float SecantBetween(const KFCurve &pCurve, int pFrom, int pTo)
{
    // The times are subtracted as ticks and only the difference is rounded to float, so keys late
    // in a long curve lose no precision to their distance from zero.
    const float lSeconds = float((pCurve.GetKeyTime(pTo) - pCurve.GetKeyTime(pFrom)).ToSeconds());
    if (lSeconds == 0.0f)
        return 0.0f;
    const float lSlope = (pCurve.GetKeyValue(pTo) - pCurve.GetKeyValue(pFrom)) / lSeconds;
    return std::isfinite(lSlope) ? lSlope : 0.0f;
}

/// The slope from key `pFrom` to key `pTo` in double arithmetic; 0 for keys at the same time.
double SecantBetweenDouble(const KFCurve &pCurve, int pFrom, int pTo)
{
    const double lSeconds = (pCurve.GetKeyTime(pTo) - pCurve.GetKeyTime(pFrom)).ToSeconds();
    if (lSeconds == 0.0)
        return 0.0;
    return FiniteOrZero((double(pCurve.GetKeyValue(pTo)) - double(pCurve.GetKeyValue(pFrom))) / lSeconds);
}

/// One side's view of the two slopes: `mNear` is the slope taken at +100, `mFar` at −100, and
/// `mUp` whether the overshoot beyond +500 adds (the left side when L > R, the right when R ≥ L).
struct TangentSide
{
    double mNear;
    double mFar;
    bool mUp;
};

// Swaps the slopes so that the formulas need not know the side. With slopes of 2 on the left and 5
// on the right, the left side is {2, 5, false} and the right side {5, 2, true}.
TangentSide SideOf(const KFCurve &pCurve, int pKey, bool pRight)
{
    const KFCurveSecantSlopes lSlopes = ComputeSecantSlopes(pCurve, pKey);
    if (pRight)
        return {lSlopes.mRight, lSlopes.mLeft, lSlopes.mRight >= lSlopes.mLeft};
    return {lSlopes.mLeft, lSlopes.mRight, lSlopes.mLeft > lSlopes.mRight};
}

// Blends the two slopes by the parameter, then adds the overshoot. For a near slope of 2 and a far
// one of 4, 0 gives 3 and 50 gives 2.5. At 600 the blend gives −3 and the overshoot takes off 1000
// · 0.2² = 40, which makes −43.
double AutoToDerivative(double pAuto, const TangentSide &pSide)
{
    if (std::fabs(pAuto - 100.0) < kTangentNear)
        return pSide.mNear;
    if (std::fabs(pAuto + 100.0) < kTangentNear)
        return pSide.mFar;
    double lDerivative = ((100.0 + pAuto) * pSide.mNear + (100.0 - pAuto) * pSide.mFar) / 200.0;
    // The term is squared from the threshold on, so value and slope both join the straight part
    // without a step.
    if (pAuto > kOvershootStart) {
        const double lOver = (pAuto - kOvershootStart) / kOvershootStart;
        lDerivative += (pSide.mUp ? kOvershoot : -kOvershoot) * lOver * lOver;
    } else if (pAuto < -kOvershootStart) {
        const double lOver = (pAuto + kOvershootStart) / -kOvershootStart;
        lDerivative += (pSide.mUp ? -kOvershoot : kOvershoot) * lOver * lOver;
    }
    return FiniteOrZero(lDerivative);
}

/// The roots of h·p² + g·p + c = 0 in the cancellation-free form; a negative discriminant is
/// taken as 0. Answers the larger root, or the smaller one.
double QuadraticRoot(double pH, double pG, double pC, bool pLarger)
{
    const double lRoot = std::sqrt(std::max(pG * pG - 4.0 * pH * pC, 0.0));
    // The root takes the sign of pG, so the two are added and no digits cancel. Callers must pass
    // a pH other than 0; the one here passes ±0.004.
    const double lQ = -0.5 * (pG + (pG < 0.0 ? -lRoot : lRoot));
    double lFirst = lQ / pH;
    double lSecond = lQ != 0.0 ? pC / lQ : lFirst;
    if (!std::isfinite(lSecond))
        lSecond = lFirst;
    return pLarger ? std::max(lFirst, lSecond) : std::min(lFirst, lSecond);
}

// Undoes AutoToDerivative. The derivative is compared with those at ±500 to find the stretch it
// lies on, then either the quadratic or the straight line is solved. With slopes 2 and 4, a
// derivative of 2.5 gives 50 again.
double DerivativeToAuto(double pDerivative, const TangentSide &pSide)
{
    const double lNear = pSide.mNear, lFar = pSide.mFar;
    const double lWanted = SnapTinyToZero(pDerivative);
    // The derivatives at +500 and −500.
    const double lAtPlus = SnapTinyToZero(3.0 * lNear - 2.0 * lFar);
    const double lAtMinus = SnapTinyToZero(3.0 * lFar - 2.0 * lNear);
    // Beyond +500 the derivative keeps moving the way the near slope leads it.
    const bool lRises = pSide.mUp;
    const bool lAbove = lRises ? lWanted > lAtPlus : lWanted < lAtPlus;
    const bool lBelow = lRises ? lWanted < lAtMinus : lWanted > lAtMinus;
    const double lSpread = (lNear - lFar) / 200.0;
    if (lAbove || lBelow) {
        // d = mean + spread·p + s·((p ∓ 500) / 500)², a quadratic in p.
        const double lS = (lAbove == lRises) ? kOvershoot : -kOvershoot;
        // The forward formula expanded in powers of p. Near 2, far 4 and a derivative of −43 give
        // h = −0.004, g = 3.99 and c = −954, with roots 600 and 397.5. The second is short of
        // +500, where the overshoot does not apply, so the larger root is taken above and the
        // smaller below.
        const double lH = lS / (kOvershootStart * kOvershootStart);
        const double lG = lSpread + (lAbove ? -2.0 : 2.0) * lS / kOvershootStart;
        const double lC = (lNear + lFar) / 2.0 + lS - lWanted;
        return FiniteOrZero(QuadraticRoot(lH, lG, lC, lAbove));
    }
    // Equal slopes make the straight part flat and the divisor below 0. The overshoot was tested
    // first, so a different derivative still finds its parameter: on the right side, slopes of 2
    // and a derivative of 12 give 550.
    if (std::fabs(lNear - lFar) < kTangentNear)
        return 0.0;
    return FiniteOrZero((200.0 * lWanted - 100.0 * lNear - 100.0 * lFar) / (lNear - lFar));
}

} // namespace

KFCurveSecantSlopes ComputeSecantSlopes(const KFCurve &pCurve, int pKey)
{
    const int lCount = pCurve.GetKeyCount();
    if (pKey < 0 || pKey >= lCount || lCount < 2)
        return {0.0, 0.0};
    const bool lHasLeft = pKey > 0;
    const bool lHasRight = pKey < lCount - 1;
    const double lLeft = lHasLeft ? SecantBetween(pCurve, pKey - 1, pKey) : 0.0;
    const double lRight = lHasRight ? SecantBetween(pCurve, pKey, pKey + 1) : 0.0;
    // An end key gets the same slope twice, so its auto parameters from −500 to 500 all give that
    // slope.
    return {lHasLeft ? lLeft : lRight, lHasRight ? lRight : lLeft};
}

double AutoParameterToLeftDerivative(double pAuto, const KFCurve &pCurve, int pKey)
{
    return pCurve.GetKeyCount() == 0 ? 0.0 : AutoToDerivative(pAuto, SideOf(pCurve, pKey, false));
}

double AutoParameterToRightDerivative(double pAuto, const KFCurve &pCurve, int pKey)
{
    return pCurve.GetKeyCount() == 0 ? 0.0 : AutoToDerivative(pAuto, SideOf(pCurve, pKey, true));
}

void AutoParametersToDerivatives(double pLeftAuto, double pRightAuto, double &pOutLeft, double &pOutRight,
                                 const KFCurve &pCurve, int pKey)
{
    pOutLeft = AutoParameterToLeftDerivative(pLeftAuto, pCurve, pKey);
    pOutRight = AutoParameterToRightDerivative(pRightAuto, pCurve, pKey);
}

double LeftDerivativeToAutoParameter(double pDerivative, const KFCurve &pCurve, int pKey)
{
    return pCurve.GetKeyCount() == 0 ? 0.0 : DerivativeToAuto(pDerivative, SideOf(pCurve, pKey, false));
}

double RightDerivativeToAutoParameter(double pDerivative, const KFCurve &pCurve, int pKey)
{
    return pCurve.GetKeyCount() == 0 ? 0.0 : DerivativeToAuto(pDerivative, SideOf(pCurve, pKey, true));
}

void DerivativesToAutoParameters(double pLeftDerivative, double pRightDerivative, double &pOutLeftAuto,
                                 double &pOutRightAuto, const KFCurve &pCurve, int pKey)
{
    pOutLeftAuto = LeftDerivativeToAutoParameter(pLeftDerivative, pCurve, pKey);
    pOutRightAuto = RightDerivativeToAutoParameter(pRightDerivative, pCurve, pKey);
}

double ComputeClampedAutoDerivative(const KFCurve &pCurve, int pKey, int *pOutDirection)
{
    const int lCount = pCurve.GetKeyCount();
    int lDirection = 0;
    double lDerivative = 0.0;
    if (pKey < 1 || pKey >= lCount - 1) {
        lDirection = pKey < 1 ? lCount : lCount - 1;
    } else {
        // Three times each secant is the limit for the slope. With secants 1 and 10 and a chord of
        // 4, the result is min(4, 30, 3) = 3.
        const double lBefore = 3.0 * SecantBetweenDouble(pCurve, pKey - 1, pKey);
        const double lAfter = 3.0 * SecantBetweenDouble(pCurve, pKey, pKey + 1);
        // A flat secant counts as rising. Flat then rising gives direction 1, and the minimum
        // makes the slope 0; flat then falling counts as a turn, with direction −1 and slope 0.
        if ((lBefore < 0.0) != (lAfter < 0.0)) {
            lDirection = -1;
        } else {
            lDirection = lAfter < 0.0 ? -1 : 1;
            const double lChord = SecantBetweenDouble(pCurve, pKey - 1, pKey + 1);
            const bool lAgainst = lDirection > 0 ? lChord < 0.0 : lChord > 0.0;
            if (!lAgainst)
                lDerivative = lDirection > 0 ? std::min({lChord, lAfter, lBefore}) : std::max({lChord, lAfter, lBefore});
        }
    }
    if (pOutDirection)
        *pOutDirection = lDirection;
    return lDerivative;
}

// The tension is read as well as written: the caller's value enters the solution and is replaced
// by 0 only in the cases below. An invalid key leaves it as it was, with continuity and bias 0.
void DerivativesToTcb(double &pTension, double &pOutContinuity, double &pOutBias, double pLeftDerivative,
                      double pRightDerivative, const KFCurve &pCurve, int pKey)
{
    pOutContinuity = 0.0;
    pOutBias = 0.0;
    const int lCount = pCurve.GetKeyCount();
    if (pKey < 0 || pKey >= lCount || lCount < 2)
        return;
    const KFCurveSecantSlopes lSlopes = ComputeSecantSlopes(pCurve, pKey);
    double lBefore = lSlopes.mLeft, lAfter = lSlopes.mRight;
    double lIn = pLeftDerivative, lOut = pRightDerivative;
    // An end key has one secant: its one derivative, halved, and that secant decide.
    if (pKey < 1) {
        lOut *= 0.5;
        lIn = 0.0;
        lBefore = 0.0;
    } else if (pKey >= lCount - 1) {
        lOut = 0.0;
        lIn *= 0.5;
        lAfter = 0.0;
    }
    // The bias is divided by the difference of the secants, so equal ones have to leave before
    // that.
    if (std::fabs(lAfter - lBefore) < kTcbEpsilon) {
        // Equal secants: no unique answer unless the derivatives agree too.
        if (std::fabs(lOut - lIn) < kTcbEpsilon)
            pTension = 0.0;
        return;
    }
    // A tension of 1 would make lSpan 0, and both unknowns are divided by it.
    if (std::fabs(1.0 - pTension) < kTensionNearOne)
        pTension = 0.0;
    // in = (1 − T)/2 · ((1 − C)(1 + B)·dL + (1 + C)(1 − B)·dR) and out the same with C turned:
    // their sum fixes B, then their difference C.
    const double lSpan = 1.0 - pTension;
    // With tension 0, secants 4 and 2 and derivatives 4 in and 3 out, the bias is (7 − 6) / 2 =
    // 0.5. The continuity is then (6 − 6 − 1) / (2 + 6 · 0.5) = −0.2.
    const double lBias = ((lIn + lOut) / lSpan - (lBefore + lAfter)) / (lBefore - lAfter);
    double lContinuity = 2.0 * lOut / lSpan - lAfter - lBefore - (lBefore - lAfter) * lBias;
    if (std::fabs(lContinuity) > kTcbEpsilon) {
        const double lDenominator = lBefore - lAfter + (lBefore + lAfter) * lBias;
        // Below the epsilon the derivatives do not depend on the continuity.
        lContinuity = std::fabs(lDenominator) < kTcbEpsilon ? 0.0 : lContinuity / lDenominator;
    }
    pOutBias = FiniteOrZero(lBias);
    pOutContinuity = FiniteOrZero(lContinuity);
}

void MatchKeyTangents(int pKey, KFCurve *pCurve, KFCurve *pReference, KTime pOffset, double pTolerance)
{
    if (!pCurve || !pReference || pOffset.Get() < 1 || pKey < 0 || pKey >= pCurve->GetKeyCount())
        return;
    const KTime lTime = pCurve->GetKeyTime(pKey);
    const double lValue = pCurve->GetKeyValue(pKey);
    const double lSeconds = pOffset.ToSeconds();
    bool lChange = false;
    double lLeft = 0.0, lRight = 0.0;
    if (pKey > 0) {
        // The difference runs from the reference's value to this key's own value. A key of 5
        // against a reference of 4 taken 0.1 s earlier gives a left slope of 10.
        lLeft = FiniteOrZero((lValue - double(pReference->Evaluate(lTime - pOffset))) / lSeconds);
        lChange = std::fabs(pCurve->GetKeyLeftDerivative(pKey) - lLeft) > pTolerance;
    }
    if (pKey < pCurve->GetKeyCount() - 1) {
        lRight = FiniteOrZero((double(pReference->Evaluate(lTime + pOffset)) - lValue) / lSeconds);
        lChange = lChange || std::fabs(pCurve->GetKeyRightDerivative(pKey) - lRight) > pTolerance;
    }
    // One side out of tolerance is enough to rewrite both; within tolerance the key keeps its
    // tangent mode too.
    if (!lChange)
        return;
    // The break flag lets the two sides hold different slopes, so the mode is set before the
    // derivatives.
    pCurve->SetKeyTangentMode(pKey, KFCurveKeyAttribute::eTangentUser | KFCurveKeyAttribute::eTangentBreak);
    pCurve->SetKeyLeftDerivative(pKey, float(lLeft));
    pCurve->SetKeyRightDerivative(pKey, float(lRight));
}

void MatchNodeTangents(KFCurveNode *pNode, KFCurveNode *pReference, KTime pOffset, double pTolerance)
{
    // Checked again at each level of the recursion. A mismatch deeper down skips only that branch,
    // and its siblings are still matched.
    if (!pNode || !pReference || pOffset.Get() < 1 || pNode->GetChildCount() != pReference->GetChildCount())
        return;
    // A node with a curve ends the descent, even when the reference has none; its children are not
    // visited.
    if (KFCurve *lCurve = pNode->GetCurve()) {
        if (KFCurve *lReference = pReference->GetCurve())
            for (int i = 0; i < lCurve->GetKeyCount(); ++i)
                MatchKeyTangents(i, lCurve, lReference, pOffset, pTolerance);
        return;
    }
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        MatchNodeTangents(pNode->GetChild(i), pReference->GetChild(i), pOffset, pTolerance);
}

int SetKeyValueAndMatchTangents(KTime pTime, float pValue, KFCurve *pCurve, KFCurve *pReference, bool pMatch,
                                KTime pOffset, double pTolerance)
{
    if (!pCurve)
        return -1;
    const int lKey = pCurve->InsertKey(pTime);
    // The index alone is not trusted: the key has to lie exactly at the time asked for, or another
    // key would get the value.
    if (lKey < 0 || lKey >= pCurve->GetKeyCount() || pCurve->GetKeyTime(lKey) != pTime)
        return -1;
    // The value goes in before the matching, which measures its differences from the key's value.
    pCurve->SetKeyValue(lKey, pValue);
    if (pMatch)
        MatchKeyTangents(lKey, pCurve, pReference, pOffset, pTolerance);
    return lKey;
}

} // namespace pqxsdk_2012_0

#include "animation/KFCurveTangentFunctions.h"

#include "animation/KFCurve.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

constinit bool s_bTcbLeftFromRight = false;

constexpr double kAutoEnd = 1e-5;
constexpr double kOvershootStart = 500.0;
constexpr double kOvershoot = 1000.0;

float KFCurveSlopeBetween(const KFCurve &pCurve, int pFrom, int pTo)
{
    const float lSeconds = float((pCurve.GetKeyTime(pTo) - pCurve.GetKeyTime(pFrom)).ToSeconds());
    return (pCurve.GetKeyValue(pTo) - pCurve.GetKeyValue(pFrom)) / lSeconds;
}

/// The mapping of one side: `pNear` is the slope taken at x = 100, `pFar` at x = −100, and
/// `pUp` whether the overshoot beyond +500 adds.
double KFCurveAutoToDerivative(double pAuto, double pNear, double pFar, bool pUp)
{
    if (std::fabs(pAuto - 100.0) < kAutoEnd)
        return pNear;
    if (std::fabs(pAuto + 100.0) < kAutoEnd)
        return pFar;
    double lDerivative = ((100.0 - pAuto) / 100.0 * pFar + (pAuto + 100.0) / 100.0 * pNear) * 0.5;
    if (pAuto > kOvershootStart) {
        const double lOver = (pAuto - kOvershootStart) / kOvershootStart;
        lDerivative += lOver * lOver * (pUp ? kOvershoot : -kOvershoot);
    } else if (pAuto < -kOvershootStart) {
        const double lOver = (pAuto + kOvershootStart) / kOvershootStart;
        lDerivative += lOver * lOver * (pUp ? -kOvershoot : kOvershoot);
    }
    return lDerivative;
}

/// The auto value of one side that maps to the derivative.
double KFCurveDerivativeToAuto(double pDerivative, double pNear, double pFar, bool pUp)
{
    const double lSlope = (pNear - pFar) / 200.0; // derivative per auto unit
    if (std::fabs(pNear - pFar) < kAutoEnd)
        return 0.0;
    const double lMean = (pNear + pFar) * 0.5;
    double lAuto = (pDerivative - lMean) / lSlope;
    if (lAuto > kOvershootStart || lAuto < -kOvershootStart) {
        // d = mean + x × slope ± ((x ∓ 500) / 500)² × 1000: a quadratic in y = x ∓ 500 on the
        // side the linear answer fell.
        const bool lHigh = lAuto > 0.0;
        const double lStart = lHigh ? kOvershootStart : -kOvershootStart;
        const double lSign = lHigh ? (pUp ? 1.0 : -1.0) : (pUp ? -1.0 : 1.0);
        const double lA = lSign * kOvershoot / (kOvershootStart * kOvershootStart);
        const double lB = lSlope;
        const double lC = lMean + lStart * lSlope - pDerivative;
        const double lRoot = std::sqrt(std::fmax(lB * lB - 4.0 * lA * lC, 0.0));
        const double lFirst = (-lB + lRoot) / (2.0 * lA);
        const double lSecond = (-lB - lRoot) / (2.0 * lA);
        // The root on the side of the branch (y >= 0 above, y <= 0 below), nearest to its start.
        const bool lFirstFits = lHigh ? lFirst >= 0.0 : lFirst <= 0.0;
        const bool lSecondFits = lHigh ? lSecond >= 0.0 : lSecond <= 0.0;
        double lY = 0.0;
        if (lFirstFits && lSecondFits)
            lY = std::fabs(lFirst) < std::fabs(lSecond) ? lFirst : lSecond;
        else if (lFirstFits)
            lY = lFirst;
        else if (lSecondFits)
            lY = lSecond;
        lAuto = lStart + lY;
    }
    return std::fabs(lAuto) < kAutoEnd ? 0.0 : lAuto;
}

/// One side's view of the slopes: the one its auto value 100 takes, the one −100 takes, and
/// whether the overshoot beyond +500 adds (on the right side also when the slopes are equal).
struct KFCurveAutoSide
{
    double mNear, mFar;
    bool mUp;
};

KFCurveAutoSide KFCurveAutoSideOf(const KFCurve &pCurve, int pKey, bool pRight)
{
    const KFCurveNeighbourSlopes lSlopes = KFCurveGetNeighbourSlopes(pCurve, pKey);
    if (!pRight)
        return {lSlopes.mLeft, lSlopes.mRight, lSlopes.mLeft > lSlopes.mRight};
    const bool lUp = std::fabs(lSlopes.mLeft - lSlopes.mRight) < kAutoEnd ? lSlopes.mRight >= lSlopes.mLeft
                                                                             : lSlopes.mRight > lSlopes.mLeft;
    return {lSlopes.mRight, lSlopes.mLeft, lUp};
}

double KFCurveAutoDerivativeOn(double pAuto, const KFCurve &pCurve, int pKey, bool pRight)
{
    if (pCurve.GetKeyCount() == 0)
        return 0.0;
    const KFCurveAutoSide lSide = KFCurveAutoSideOf(pCurve, pKey, pRight);
    return KFCurveAutoToDerivative(pAuto, lSide.mNear, lSide.mFar, lSide.mUp);
}

double KFCurveAutoValueOn(double pDerivative, const KFCurve &pCurve, int pKey, bool pRight)
{
    if (pCurve.GetKeyCount() == 0)
        return 0.0;
    const KFCurveAutoSide lSide = KFCurveAutoSideOf(pCurve, pKey, pRight);
    return KFCurveDerivativeToAuto(pDerivative, lSide.mNear, lSide.mFar, lSide.mUp);
}

} // namespace

KFCurveNeighbourSlopes KFCurveGetNeighbourSlopes(const KFCurve &pCurve, int pKey)
{
    const int lCount = pCurve.GetKeyCount();
    if (pKey < 0 || pKey >= lCount || lCount < 2)
        return {0.0, 0.0};
    const bool lHasLeft = pKey > 0;
    const bool lHasRight = pKey < lCount - 1;
    const double lLeft = lHasLeft ? KFCurveSlopeBetween(pCurve, pKey - 1, pKey) : 0.0;
    const double lRight = lHasRight ? KFCurveSlopeBetween(pCurve, pKey, pKey + 1) : 0.0;
    return {lHasLeft ? lLeft : lRight, lHasRight ? lRight : lLeft};
}

double KFCurveAutoLeftDerivative(double pAuto, const KFCurve &pCurve, int pKey)
{
    return KFCurveAutoDerivativeOn(pAuto, pCurve, pKey, false);
}

double KFCurveAutoRightDerivative(double pAuto, const KFCurve &pCurve, int pKey)
{
    return KFCurveAutoDerivativeOn(pAuto, pCurve, pKey, true);
}

double KFCurveAutoLeftValue(double pDerivative, const KFCurve &pCurve, int pKey)
{
    return KFCurveAutoValueOn(pDerivative, pCurve, pKey, false);
}

double KFCurveAutoRightValue(double pDerivative, const KFCurve &pCurve, int pKey)
{
    return KFCurveAutoValueOn(pDerivative, pCurve, pKey, true);
}

void KFCurveAutoValuesFromDerivatives(double &pOutLeftAuto, double &pOutRightAuto, double pLeftDerivative,
                                      double pRightDerivative, const KFCurve &pCurve, int pKey)
{
    pOutLeftAuto = KFCurveAutoLeftValue(pLeftDerivative, pCurve, pKey);
    pOutRightAuto = KFCurveAutoRightValue(pRightDerivative, pCurve, pKey);
}

double KFCurveMonotoneDerivative(const KFCurve &pCurve, int pKey)
{
    if (pKey <= 0 || pKey >= pCurve.GetKeyCount() - 1)
        return 0.0;
    const KFCurveNeighbourSlopes lSlopes = KFCurveGetNeighbourSlopes(pCurve, pKey);
    const double lLeft = 3.0 * lSlopes.mLeft;
    const double lRight = 3.0 * lSlopes.mRight;
    if ((lLeft < 0.0 && lRight > 0.0) || (lLeft > 0.0 && lRight < 0.0))
        return 0.0;
    double lChord = (pCurve.GetKeyValue(pKey + 1) - pCurve.GetKeyValue(pKey - 1)) /
                    (pCurve.GetKeyTime(pKey + 1) - pCurve.GetKeyTime(pKey - 1)).ToSeconds();
    if ((lChord < 0.0 && lRight > 0.0) || (lChord > 0.0 && lRight < 0.0))
        return 0.0;
    const double lLimit = std::fmin(std::fabs(lLeft), std::fabs(lRight));
    if (std::fabs(lChord) > lLimit)
        lChord = std::copysign(lLimit, lChord);
    return lChord;
}

void KFCurveTcbFromDerivatives(double &pTension, double &pOutContinuity, double &pOutBias, double pLeftDerivative,
                               double pRightDerivative, const KFCurve &pCurve, int pKey)
{
    pOutContinuity = 0.0;
    pOutBias = 0.0;
    if (std::fabs(pTension - 1.0) < 0.01)
        pTension = 0.0;
    const int lCount = pCurve.GetKeyCount();
    if (pKey < 0 || pKey >= lCount || lCount < 2)
        return;
    const KFCurveNeighbourSlopes lSlopes = KFCurveGetNeighbourSlopes(pCurve, pKey);
    double lBefore = lSlopes.mLeft, lAfter = lSlopes.mRight;
    double lLeft = pLeftDerivative, lRight = pRightDerivative;
    // An end key has one neighbour slope: its one derivative, halved, stands for both sides.
    if (pKey == 0) {
        lBefore = 0.0;
        lLeft = lRight = pRightDerivative * 0.5;
    } else if (pKey == lCount - 1) {
        lAfter = 0.0;
        lLeft = lRight = pLeftDerivative * 0.5;
    }
    if (std::fabs(lBefore - lAfter) < 1e-10 && std::fabs(lLeft - lRight) < 1e-10 &&
        std::fabs(lLeft - lBefore) < 1e-10) {
        pTension = 0.0;
        return;
    }
    // R·k = (1+B)(1+C)·S0 + (1−B)(1−C)·S1 and L·k = (1+B)(1−C)·S0 + (1−B)(1+C)·S1 with
    // k = 2 / (1 − T): their sum fixes p = 1 + B, their difference then C.
    const double lScale = 2.0 / (1.0 - pTension);
    const double lSum = (lLeft + lRight) * lScale * 0.5;
    if (std::fabs(lBefore - lAfter) >= 1e-10)
        pOutBias = (lSum - 2.0 * lAfter) / (lBefore - lAfter) - 1.0;
    const double lP = 1.0 + pOutBias, lQ = 1.0 - pOutBias;
    const double lDenominator = 2.0 * (lP * lBefore - lQ * lAfter);
    if (std::fabs(lDenominator) >= 1e-10)
        pOutContinuity = (lRight - lLeft) * lScale / lDenominator;
}

bool KFCurveGetTcbLeftFromRight()
{
    return s_bTcbLeftFromRight;
}

void KFCurveSetTcbLeftFromRight(bool pOn)
{
    s_bTcbLeftFromRight = pOn;
}

} // namespace pqxsdk_2012_0

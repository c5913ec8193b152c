// Nearest equivalents of Euler angles and triples, for continuous rotation curves.
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "core/math/KPqxMathFunctions.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "core/math/KPqxRotationOrder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The middle angle counts as at a gimbal position within this.
constexpr double kGimbalTolerance = 1e-6;
/// The unroll offsets round half turns just past one half, away from the exact value.
constexpr double kUnrollHalfTurn = 0.5000000000000002;
constexpr double kPathDegreesPerRadian = 57.29577951308232;
constexpr double kPathSmallestStep = 2.220446049250313e-16;
constexpr double kPathNoStep = 100.0;
/// The relative room the bounds of a path test keep from the precision.
constexpr double kPathBoundMargin = 1e-9;

/// The whole turns of q rounded to the nearest, ties toward zero past the bound.
double WholeTurnsOf(double q, double pHalf)
{
    double r = std::trunc(q);
    const double lFraction = q - r;
    if (lFraction > pHalf)
        r += 1.0;
    else if (lFraction < -pHalf)
        r -= 1.0;
    return r;
}

double SquaredEulerDistance(const double a[3], const double b[3])
{
    double lSum = 0.0;
    for (int c = 0; c < 3; ++c)
        lSum += (a[c] - b[c]) * (a[c] - b[c]);
    return lSum;
}

/// The angle in [0, 360). Within a turn either way the inner remainder is the angle itself,
/// and the outer one is the shifted angle less at most two turns, both subtractions exact: the
/// same value as the library's remainders, without their cost on every key of an unroll.
inline double NormalizedAngleOf(double pAngle)
{
    if (std::fabs(pAngle) < 360.0) {
        double lShifted = pAngle + 360.0;
        if (lShifted >= 360.0)
            lShifted -= 360.0;
        if (lShifted >= 360.0)
            lShifted -= 360.0;
        return lShifted;
    }
    return std::fmod(std::fmod(pAngle, 360.0) + 360.0, 360.0);
}

/// a plus the whole turns that bring it nearest to b. Within half a turn no whole turn is
/// added: the quotient is at most one half and its truncation a zero of its sign, which is all
/// the sum takes from it.
inline double NearestEquivalentAngleOf(double a, double b)
{
    const double lDifference = b - a;
    if (std::fabs(lDifference) < 180.0)
        return a + 360.0 * std::copysign(0.0, lDifference);
    return a + 360.0 * WholeTurnsOf(lDifference / 360.0, 0.5);
}

} // namespace

double KFCurveNormalizeAngle(double pAngle)
{
    return NormalizedAngleOf(pAngle);
}

double KFCurveClosestEquivalentAngle(double a, double b)
{
    return NearestEquivalentAngleOf(a, b);
}

bool KFCurveClosestEquivalentEuler(double pOut[3], const double pCurrent[3], const double pPrevious[3],
                                   const int pAxes[3])
{
    const int i = pAxes[0], j = pAxes[1], k = pAxes[2];
    double lDirect[3], lFlipped[3];
    for (int c = 0; c < 3; ++c)
        lDirect[c] = NearestEquivalentAngleOf(pCurrent[c], pPrevious[c]);
    lFlipped[i] = NearestEquivalentAngleOf(pCurrent[i] + 180.0, pPrevious[i]);
    lFlipped[j] = NearestEquivalentAngleOf(180.0 - pCurrent[j], pPrevious[j]);
    lFlipped[k] = NearestEquivalentAngleOf(pCurrent[k] + 180.0, pPrevious[k]);
    const bool lFlip = !(SquaredEulerDistance(lFlipped, pPrevious) > SquaredEulerDistance(lDirect, pPrevious));
    std::copy(lFlip ? lFlipped : lDirect, (lFlip ? lFlipped : lDirect) + 3, pOut);

    // At a gimbal position only the sum (at 90) or the difference (at 270) of the outer angles
    // matters: the other combination follows the previous triple.
    const double t = NormalizedAngleOf(pOut[j]);
    if (std::fabs(t - 90.0) <= kGimbalTolerance) {
        const double v = ((pPrevious[k] - pOut[k]) + (pPrevious[i] - pOut[i])) / 2.0;
        pOut[i] += v;
        pOut[k] += v;
    } else if (std::fabs(t - 270.0) <= kGimbalTolerance) {
        const double v = ((pPrevious[i] - pOut[i]) - (pPrevious[k] - pOut[k])) / 2.0;
        pOut[i] += v;
        pOut[k] -= v;
    }
    return lFlip;
}

bool KFCurveClosestEquivalentEulerByOrder(int pRotationOrder, double pOut[3], const double pCurrent[3],
                                          const double pPrevious[3])
{
    if (pRotationOrder == KPqxRotationOrder::eSpheric) {
        std::copy(pCurrent, pCurrent + 3, pOut);
        return false;
    }
    return KFCurveClosestEquivalentEuler(pOut, pCurrent, pPrevious, KPqxOrderAxes(pRotationOrder));
}

bool KFCurveGetEulerUnrollOffsets(int pRotationOrder, double pOut[3], const double pCurrent[3],
                                  const double pReference[3])
{
    double lNearest[3];
    const bool lFlipped = pRotationOrder != KPqxRotationOrder::eSpheric &&
                          KFCurveClosestEquivalentEuler(lNearest, pCurrent, pReference, KPqxOrderAxes(pRotationOrder));
    const double lBase[3] = {lFlipped ? pCurrent[0] + 180.0 : pCurrent[0],
                             lFlipped ? 180.0 - pCurrent[1] : pCurrent[1],
                             lFlipped ? pCurrent[2] + 180.0 : pCurrent[2]};
    for (int c = 0; c < 3; ++c)
        pOut[c] = 360.0 * WholeTurnsOf((pReference[c] - lBase[c]) / 360.0, kUnrollHalfTurn) + (lFlipped ? 180.0 : 0.0);
    return lFlipped;
}

KFCurveRotationRows KFCurveRotationRowsOf(const double pAngles[3])
{
    KFCurveRotationRows lRows;
    KPqxMatrix::EulerXYZ3(KPqxVector4(pAngles[0], pAngles[1], pAngles[2], 0.0), lRows.m);
    return lRows;
}

namespace {

/// The w of the quaternion of the turn from the previous rotation to the new one. While the
/// relative matrix's trace is positive, w comes from the trace alone, so only the diagonal is
/// computed, each entry and the sum as the full product and the quaternion compute them.
double RelativeTurnW(const KFCurveRotationRows &pPrevious, const KFCurveRotationRows &pNew)
{
    const auto lEntry = [&](int r, int c) {
        return pNew.m[r][0] * pPrevious.m[c][0] + pNew.m[r][1] * pPrevious.m[c][1] + pNew.m[r][2] * pPrevious.m[c][2];
    };
    const double lTrace = lEntry(0, 0) + lEntry(1, 1) + lEntry(2, 2);
    if (lTrace > 0)
        return KPqxSqrt(lTrace + 1) / 2;
    double lRelative[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            lRelative[r][c] = lEntry(r, c);
    KPqxQuaternion q;
    q.SetFromRows(lRelative);
    return q[3];
}

/// The path quality of a step of the squared Euler distance e whose turn has the w.
double PathQualityOfTurn(double w, double e)
{
    const double lTheta = 2.0 * std::acos(std::clamp(w, -1.0, 1.0)) * kPathDegreesPerRadian;
    return e > kPathSmallestStep ? lTheta * lTheta / e : kPathNoStep;
}

} // namespace

/// Whether the path quality of the step reaches the precision, as comparing the quality gives
/// it. For w in [0.5, 1], with u = 1 − w (exact there), acos(w) lies between √(2u) and
/// √(2u)·(1 + u/12 + u²/40): the series of acos(1 − u) over √(2u) has positive terms falling
/// by more than half from the third on. When the qualities of both bounds fall on one side of
/// the precision with a margin far wider than any rounding, that side is the answer and the
/// arc cosine is not needed; near the precision the quality is computed.
bool KFCurvePathStepReaches(const KFCurveRotationRows &pPrevious, const KFCurveRotationRows &pNew,
                            const double pPreviousAngles[3], const double pNewAngles[3], double pPrecision)
{
    const double w = RelativeTurnW(pPrevious, pNew);
    const double e = SquaredEulerDistance(pNewAngles, pPreviousAngles);
    if (e > kPathSmallestStep && w >= 0.5 && w <= 1.0) {
        const double u = 1.0 - w;
        const double lLow = 2.0 * std::sqrt(2.0 * u) * kPathDegreesPerRadian;
        const double lHigh = lLow * (1.0 + u * (1.0 / 12.0) + u * u * (1.0 / 40.0));
        // e is positive: the qualities are compared as products, their rounding well inside
        // the margin.
        if (lLow * lLow > pPrecision * (1.0 + kPathBoundMargin) * e)
            return true;
        if (lHigh * lHigh < pPrecision * (1.0 - kPathBoundMargin) * e)
            return false;
    }
    return PathQualityOfTurn(w, e) >= pPrecision;
}

double ComputePathQuality(const double pPrevious[3], const double pNew[3])
{
    return PathQualityOfTurn(RelativeTurnW(KFCurveRotationRowsOf(pPrevious), KFCurveRotationRowsOf(pNew)),
                             SquaredEulerDistance(pNew, pPrevious));
}

bool KFCurvePathQualityReaches(const double pPrevious[3], const double pNew[3], double pPrecision)
{
    return KFCurvePathStepReaches(KFCurveRotationRowsOf(pPrevious), KFCurveRotationRowsOf(pNew), pPrevious, pNew,
                                  pPrecision);
}

void KFCurveUnrollKeys(KFCurve *const pCurves[3], int pFirst, int pLast, int pRotationOrder, bool pCheckPathQuality,
                       double pPrecision, std::vector<int> *pFlippedKeys)
{
    int lCount = pCurves[0]->GetKeyCount();
    for (int c = 1; c < 3; ++c)
        lCount = std::min(lCount, pCurves[c]->GetKeyCount());
    pLast = std::min(pLast, lCount - 1);
    double lPrevious[3] = {0, 0, 0};
    if (pFirst > 0 && pFirst <= pLast)
        for (int c = 0; c < 3; ++c)
            lPrevious[c] = pCurves[c]->GetKeyValue(pFirst);
    // Each key's values are read once; a curve given twice sees the value set through its
    // first place.
    const bool lDistinct = pCurves[0] != pCurves[1] && pCurves[0] != pCurves[2] && pCurves[1] != pCurves[2];
    // The previous triple's matrix is kept beside it, so that each key's path test builds
    // only the new triple's.
    KFCurveRotationRows lPreviousMatrix = pCheckPathQuality ? KFCurveRotationRowsOf(lPrevious) : KFCurveRotationRows();
    for (int n = std::max(pFirst, 0); n <= pLast; ++n) {
        float lStored[3];
        double lCurrent[3], lNew[3];
        for (int c = 0; c < 3; ++c) {
            lStored[c] = pCurves[c]->GetKeyValue(n);
            lCurrent[c] = lStored[c];
        }
        const bool lFlipped = KFCurveClosestEquivalentEulerByOrder(pRotationOrder, lNew, lCurrent, lPrevious);
        for (int c = 0; c < 3; ++c)
            if (float(lNew[c]) != (lDistinct ? lStored[c] : pCurves[c]->GetKeyValue(n)))
                pCurves[c]->SetKeyValue(n, float(lNew[c]));
        if (lFlipped && pFlippedKeys)
            pFlippedKeys->push_back(n);
        if (!pCheckPathQuality) {
            std::copy(lNew, lNew + 3, lPrevious);
            continue;
        }
        const KFCurveRotationRows lNewMatrix = KFCurveRotationRowsOf(lNew);
        if (KFCurvePathStepReaches(lPreviousMatrix, lNewMatrix, lPrevious, lNew, pPrecision)) {
            std::copy(lNew, lNew + 3, lPrevious);
            lPreviousMatrix = lNewMatrix;
        }
    }
}

namespace {

std::vector<double> ReplacedRotationValuesAt(KFCurve *const *pCurves, int pCount, KTime pTime)
{
    std::vector<double> lValues(size_t(pCount), 0.0);
    for (int i = 0; i < pCount; ++i) {
        int lHint = 0;
        lValues[size_t(i)] = pCurves[i]->Evaluate(pTime, &lHint);
    }
    return lValues;
}

double ReplacedRotationNorm(const std::vector<double> &v)
{
    double lSum = 0.0;
    for (double x : v)
        lSum += x * x;
    return std::sqrt(lSum);
}

} // namespace

void KFCurveReplaceRotationKeys(KFCurve *const *pCurves, KFCurve *const *pFiltered, int pKind, int pRotationOrder,
                                KTime pStart, KTime pStop)
{
    if (pKind == KFCurveNode::eLayerRotation) {
        std::vector<double> a = ReplacedRotationValuesAt(pCurves, 3, pStart), b = ReplacedRotationValuesAt(pFiltered, 3, pStart);
        std::vector<double> c = ReplacedRotationValuesAt(pCurves, 3, pStop), d = ReplacedRotationValuesAt(pFiltered, 3, pStop);
        bool lAfterFirstKey = false;
        for (int i = 0; i < 3; ++i)
            lAfterFirstKey = lAfterFirstKey || pCurves[i]->FindKey(pStart) > 0.0;
        double lInside[3] = {0, 0, 0}, lAfter[3];
        bool lFlippedInside = false;
        if (lAfterFirstKey) {
            lFlippedInside = KFCurveGetEulerUnrollOffsets(pRotationOrder, lInside, b.data(), a.data());
            d[0] += lInside[0];
            d[1] = lFlippedInside ? lInside[1] - d[1] : lInside[1] + d[1];
            d[2] += lInside[2];
        }
        const bool lFlippedAfter = KFCurveGetEulerUnrollOffsets(pRotationOrder, lAfter, c.data(), d.data());
        for (int i = 0; i < 3; ++i)
            pCurves[i]->ReplaceKeysOffsetValues(*pFiltered[i], pStart, pStop, float(lInside[i]), float(lAfter[i]),
                                                i == 1 && lFlippedInside, i == 1 && lFlippedAfter, false, true, KTime());
    } else if (pKind == KFCurveNode::eLayerQuaternion) {
        const float lNormStart = float(ReplacedRotationNorm(ReplacedRotationValuesAt(pCurves, 4, pStart)));
        const float lNormStop = float(ReplacedRotationNorm(ReplacedRotationValuesAt(pCurves, 4, pStop)));
        for (int i = 0; i < 4; ++i)
            pCurves[i]->ReplaceKeysScaled(*pFiltered[i], pStart, pStop, lNormStart, lNormStop, false, true, KTime());
    } else {
        for (int i = 0; i < 3; ++i)
            pCurves[i]->ReplaceKeys(*pFiltered[i], pStart, pStop, false, true, KTime());
    }
}

} // namespace pqxsdk_2012_0

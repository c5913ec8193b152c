// Nearest equivalents of Euler angles and triples, for continuous rotation curves.
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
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

} // namespace

double KFCurveNormalizeAngle(double pAngle)
{
    return std::fmod(std::fmod(pAngle, 360.0) + 360.0, 360.0);
}

double KFCurveClosestEquivalentAngle(double a, double b)
{
    return a + 360.0 * WholeTurnsOf((b - a) / 360.0, 0.5);
}

bool KFCurveClosestEquivalentEuler(double pOut[3], const double pCurrent[3], const double pPrevious[3],
                                   const int pAxes[3])
{
    const int i = pAxes[0], j = pAxes[1], k = pAxes[2];
    double lDirect[3], lFlipped[3];
    for (int c = 0; c < 3; ++c)
        lDirect[c] = KFCurveClosestEquivalentAngle(pCurrent[c], pPrevious[c]);
    lFlipped[i] = KFCurveClosestEquivalentAngle(pCurrent[i] + 180.0, pPrevious[i]);
    lFlipped[j] = KFCurveClosestEquivalentAngle(180.0 - pCurrent[j], pPrevious[j]);
    lFlipped[k] = KFCurveClosestEquivalentAngle(pCurrent[k] + 180.0, pPrevious[k]);
    const bool lFlip = !(SquaredEulerDistance(lFlipped, pPrevious) > SquaredEulerDistance(lDirect, pPrevious));
    std::copy(lFlip ? lFlipped : lDirect, (lFlip ? lFlipped : lDirect) + 3, pOut);

    // At a gimbal position only the sum (at 90) or the difference (at 270) of the outer angles
    // matters: the other combination follows the previous triple.
    const double t = KFCurveNormalizeAngle(pOut[j]);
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

namespace {

KPqxMatrix UnrollEulerMatrixOf(const double pAngles[3])
{
    KPqxMatrix lMatrix;
    KPqxMatrix::SetEulerXYZ(lMatrix, pAngles[0], pAngles[1], pAngles[2]);
    return lMatrix;
}

/// The path quality of two triples, given with their rotation matrices.
double UnrollPathQualityOfMatrices(const KPqxMatrix &pPrevious, const KPqxMatrix &pNew, const double pPreviousAngles[3],
                             const double pNewAngles[3])
{
    KPqxMatrix lRelative;
    KPqxMatrix::MultiplyByTransposed3x3(lRelative, pPrevious, pNew);
    KPqxQuaternion q;
    q.SetFromMatrix(lRelative);
    const double lTheta = 2.0 * std::acos(std::clamp(q[3], -1.0, 1.0)) * kPathDegreesPerRadian;
    const double e = SquaredEulerDistance(pNewAngles, pPreviousAngles);
    return e > kPathSmallestStep ? lTheta * lTheta / e : kPathNoStep;
}

} // namespace

double ComputePathQuality(const double pPrevious[3], const double pNew[3])
{
    return UnrollPathQualityOfMatrices(UnrollEulerMatrixOf(pPrevious), UnrollEulerMatrixOf(pNew), pPrevious, pNew);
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
    // The previous triple's matrix is kept beside it, so that each key's path test builds
    // only the new triple's.
    KPqxMatrix lPreviousMatrix = pCheckPathQuality ? UnrollEulerMatrixOf(lPrevious) : KPqxMatrix();
    for (int n = std::max(pFirst, 0); n <= pLast; ++n) {
        double lCurrent[3], lNew[3];
        for (int c = 0; c < 3; ++c)
            lCurrent[c] = pCurves[c]->GetKeyValue(n);
        const bool lFlipped = KFCurveClosestEquivalentEulerByOrder(pRotationOrder, lNew, lCurrent, lPrevious);
        for (int c = 0; c < 3; ++c)
            if (float(lNew[c]) != pCurves[c]->GetKeyValue(n))
                pCurves[c]->SetKeyValue(n, float(lNew[c]));
        if (lFlipped && pFlippedKeys)
            pFlippedKeys->push_back(n);
        if (!pCheckPathQuality) {
            std::copy(lNew, lNew + 3, lPrevious);
            continue;
        }
        const KPqxMatrix lNewMatrix = UnrollEulerMatrixOf(lNew);
        if (UnrollPathQualityOfMatrices(lPreviousMatrix, lNewMatrix, lPrevious, lNew) >= pPrecision) {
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

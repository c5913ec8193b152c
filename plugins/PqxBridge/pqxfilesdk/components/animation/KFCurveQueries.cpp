// Derived queries on a curve: derivatives at a time, extrema of a segment, key interval
// statistics and sampling checks.
#include "animation/KFCurve.h"

#include "animation/KFCurveBezier.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

using KQ = KFCurveKeyAttribute;

} // namespace

// Slope in value units per second at pFraction, the share (0 to 1) of the segment's time that has
// passed. The left key's interpolation decides: a linear segment has one slope throughout, a cubic
// one is differentiated, and the remaining kinds count as flat.
float KFCurve::SegmentDerivative(int pSegment, double pFraction) const
{
    const int i = pSegment;
    const KQ &lAttribute = *Slot(i).mAttribute;
    switch (lAttribute.GetInterpolation()) {
    case KQ::eInterpolationLinear:
        return float(KeySlope(i, i + 1));
    case KQ::eInterpolationCubic:
        break;
    default:
        return 0.0f;
    }
    float lControls[4], lRightWeight, lLeftWeight;
    SegmentControls(i, lControls, lRightWeight, lLeftWeight);
    const double lSeconds = KeySeconds(i, i + 1);
    if (!(lAttribute.mFlags & KQ::eWeightedMask)) {
        // A cubic Bezier's derivative is three times the last de Casteljau difference. Controls 0,
        // 1, 2, 3 over 2 seconds give a difference of 1 and a slope of 1 · 3 / 2 = 1.5.
        const KFCurveBezierPiece lPiece = KFCurveBezierLastPiece(lControls, float(pFraction));
        return float((lPiece.mTo - lPiece.mFrom) * 3.0 / lSeconds);
    }
    // With weights, time is a Bezier of the parameter too, so the parameter is first solved from
    // the time. The slope is the value difference over the time difference; the factor 3 is in
    // both and cancels. lTimes runs from 0 to 1, hence the multiplication by lSeconds.
    const float lParameter = SolveWeightedParameter(float(pFraction), lRightWeight, lLeftWeight);
    const float lTimes[4] = {0.0f, lRightWeight, 1.0f - lLeftWeight, 1.0f};
    const KFCurveBezierPiece lValue = KFCurveBezierLastPiece(lControls, lParameter);
    const KFCurveBezierPiece lTime = KFCurveBezierLastPiece(lTimes, lParameter);
    return float((lValue.mTo - lValue.mFrom) / ((lTime.mTo - lTime.mFrom) * lSeconds));
}

float KFCurve::EvaluateDerivative(KTime pTime, int *pSearchIndex, bool pLeft)
{
    if (mKeyCount <= 1)
        return 0.0f;
    // The result is a fractional key index: 2.25 is a quarter of the way through segment 2. A
    // whole number lies on a key, where the two sides may have different slopes and pLeft chooses;
    // between keys pLeft has no effect.
    const double lFound = FindKey(pTime, pSearchIndex);
    const double lLow = std::floor(lFound), lHigh = std::ceil(lFound);
    if (lHigh > mKeyCount - 1 || lLow < 0.0)
        return 0.0f;
    if (lLow == lHigh)
        return pLeft ? GetKeyLeftDerivative(int(lLow)) : GetKeyRightDerivative(int(lLow));
    return SegmentDerivative(int(lLow), lFound - lLow);
}

float KFCurve::EvaluateRightDerivative(KTime pTime, int *pSearchIndex)
{
    return EvaluateDerivative(pTime, pSearchIndex, false);
}

float KFCurve::EvaluateLeftDerivative(KTime pTime, int *pSearchIndex)
{
    return EvaluateDerivative(pTime, pSearchIndex, true);
}

int KFCurve::FindSegmentExtremumTimes(int pSegment, KTime &pOutTime1, KTime &pOutTime2) const
{
    if (pSegment < 0 || pSegment >= mKeyCount - 1 || GetKeyInterpolation(pSegment) != KQ::eInterpolationCubic)
        return 0;
    const int i = pSegment;
    const float lSeconds = float(KeySeconds(i, i + 1));
    const float lP0 = Slot(i).mValue;
    const float lP1 = lP0 + GetKeyRightDerivative(i) * lSeconds / 3.0f;
    const float lP3 = Slot(i + 1).mValue;
    const float lP2 = lP3 - GetKeyLeftDerivative(i + 1) * lSeconds / 3.0f;
    // The derivative of the Bezier: o u² + m u + 3 (P1 − P0).
    const float lM = 6.0f * lP2 - 12.0f * lP1 + 6.0f * lP0;
    const float lO = 3.0f * lP3 - 9.0f * lP2 + 9.0f * lP1 - 3.0f * lP0;
    const float lK = 3.0f * (lP1 - lP0);
    float lRoots[2];
    int lRootCount = 0;
    if (lO == 0.0f) {
        // A quadratic Bezier: its derivative is linear (none when it is constant).
        if (lM != 0.0f)
            lRoots[lRootCount++] = -lK / lM;
    } else {
        // Controls 0, 3, -3, 0 give lO = 54, lM = -54, lK = 9 and lD = 972, with roots near 0.21
        // and 0.79. A negative lD means that the derivative is never zero.
        const float lD = lM * lM - 4.0f * lO * lK;
        if (lD > 0.0f) {
            const float lRoot = std::sqrt(lD);
            const float lU1 = (lRoot - lM) / (2.0f * lO), lU2 = (-lM - lRoot) / (2.0f * lO);
            // A negative lO reverses the two roots, so they are sorted to make pOutTime1 the
            // earlier time when both are found.
            lRoots[0] = lU1 < lU2 ? lU1 : lU2;
            lRoots[1] = lU1 < lU2 ? lU2 : lU1;
            lRootCount = 2;
        } else if (lD == 0.0f) {
            lRoots[lRootCount++] = -lM / (2.0f * lO);
        }
    }
    const KTime lStart = Slot(i).mTime, lStop = Slot(i + 1).mTime;
    KTime *lOut[2] = {&pOutTime1, &pOutTime2};
    int lFound = 0;
    for (int r = 0; r < lRootCount; ++r) {
        KTime lOffset;
        lOffset.SetSeconds(double(lRoots[r]) * double(lSeconds));
        const KTime lTime = lStart + lOffset;
        // Roots on or outside the two keys are dropped. A remaining root takes the first free
        // output, so a count of 1 means pOutTime1 even if it was the second root; unused outputs
        // are not written.
        if (lTime.Get() > lStart.Get() && lTime.Get() < lStop.Get())
            *lOut[lFound++] = lTime;
    }
    return lFound;
}

int KFCurve::FindSegmentExtremumValues(int pSegment, float &pOutValue1, float &pOutValue2)
{
    KTime lTime1, lTime2;
    return FindSegmentExtrema(pSegment, lTime1, pOutValue1, lTime2, pOutValue2);
}

int KFCurve::FindSegmentExtrema(int pSegment, KTime &pOutTime1, float &pOutValue1, KTime &pOutTime2,
                                float &pOutValue2)
{
    const int lFound = FindSegmentExtremumTimes(pSegment, pOutTime1, pOutTime2);
    if (lFound >= 1)
        pOutValue1 = Evaluate(pOutTime1);
    if (lFound >= 2)
        pOutValue2 = Evaluate(pOutTime2);
    return lFound;
}

KTime KFCurve::GetKeyIntervalStatistics(KTime &pOutMinimum, KTime &pOutMaximum) const
{
    if (mKeyCount < 2) {
        pOutMinimum = KTime(KTime::kInfinite);
        pOutMaximum = KTime(0);
        return KTime(KTime::kInfinite);
    }
    // Start values at the far ends let the first interval replace both. Keys at ticks 0, 10 and 40
    // give a minimum of 10, a maximum of 30 and a mean of 40 / 2 = 20.
    int64_t lMinimum = INT64_MAX, lMaximum = INT64_MIN;
    for (int i = 1; i < mKeyCount; ++i) {
        const int64_t lInterval = Slot(i).mTime.Get() - Slot(i - 1).mTime.Get();
        lMinimum = lInterval < lMinimum ? lInterval : lMinimum;
        lMaximum = lInterval > lMaximum ? lInterval : lMaximum;
    }
    pOutMinimum = KTime(lMinimum);
    pOutMaximum = KTime(lMaximum);
    // The intervals add up to the span of the keys.
    return KTime((Slot(mKeyCount - 1).mTime.Get() - Slot(0).mTime.Get()) / (mKeyCount - 1));
}

// Returns 2 for evenly spaced keys, 1 for uneven spacing or fewer than two keys, and 0 when a
// key's interpolation or tangent mode rules the curve out. With no keys the outputs are not
// written; with 0 they already hold the first time and interval.
int KFCurve::GetUniformSampling(KTime &pOutFirstTime, KTime &pOutInterval) const
{
    if (mKeyCount == 0)
        return 1;
    pOutFirstTime = Slot(0).mTime;
    const int64_t lInterval = mKeyCount >= 2 ? Slot(1).mTime.Get() - Slot(0).mTime.Get() : 0;
    pOutInterval = KTime(lInterval);
    bool lUniform = true;
    for (int i = 1; i < mKeyCount; ++i) {
        const uint32_t lInterpolation = GetKeyInterpolation(i);
        if ((lInterpolation & ~GetKeyInterpolation(i - 1)) != 0)
            return 0;
        const uint32_t lMode = GetKeyTangentMode(i);
        if (lInterpolation == KQ::eInterpolationCubic && lMode != KQ::eTangentAuto &&
            lMode != (KQ::eTangentAuto | KQ::eTangentBreak))
            return 0;
        // Each interval may differ from the first by one tick: 0, 100, 201 passes. Uneven spacing
        // does not end the loop, since a later key can still bring the result down to 0.
        const int64_t lDifference = Slot(i).mTime.Get() - Slot(i - 1).mTime.Get() - lInterval;
        if (lDifference > 1 || lDifference < -1)
            lUniform = false;
    }
    return lUniform && mKeyCount >= 2 ? 2 : 1;
}

bool KFCurve::HasDefaultAutoKey() const
{
    for (int i = 1; i < mKeyCount; ++i) {
        const KQ &lAttribute = *Slot(i).mAttribute;
        // The mode is compared as a whole, so a key with eTangentBreak added to eTangentAuto does
        // not count.
        if (lAttribute.GetInterpolation() == KQ::eInterpolationCubic && lAttribute.GetTangentMode() == KQ::eTangentAuto &&
            lAttribute.mData[0] == 0.0f && lAttribute.mData[1] == 0.0f)
            return true;
    }
    return false;
}

bool KFCurve::IsKeyAutoZero(int pIndex) const
{
    const KQ *lAttribute = GetKeyAttribute(pIndex);
    // Tests flag bits instead of comparing the whole mode. The null check must stay first because
    // the flag tests dereference lAttribute.
    return lAttribute && (lAttribute->mFlags & KQ::eInterpolationCubic) && (lAttribute->mFlags & KQ::eTangentAuto) &&
           GetKeyLeftAuto(pIndex, false) == 0.0f && GetKeyRightAuto(pIndex, false) == 0.0f;
}

} // namespace pqxsdk_2012_0

// The candidate key and the keys added through it: at the candidate, at a time keeping the
// curve's value and slope, and at the evaluated value.
#include "animation/KFCurve.h"

#include "animation/KFCurveTangentFunctions.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

using KA = KFCurveKeyAttribute;

/// Tension and continuity of a TCB key made for a shape.
void KFCurveShapeTcb(uint32_t pShape, float &pOutTension, float &pOutContinuity)
{
    // Every TCB derivative carries the factor 1 − T, so tension 1 makes both sides of the key 0
    // whatever the neighbouring slopes are.
    pOutTension = pShape == KFCurve::eShapeFlat ? 1.0f : 0.0f;
    // Continuity −1 with tension and bias 0 cancels the far segment in each side's formula, so
    // each side follows its own segment. With slopes 2 before and 6 after, the right side is (0·2
    // + 2·6)·0.5 = 6 and the left is 2, a corner at the key.
    pOutContinuity = pShape == KFCurve::eShapeFlatStep ? -1.0f : 0.0f;
}

bool KFCurveIsFlatShape(uint32_t pShape)
{
    return pShape == KFCurve::eShapeFlat || pShape == KFCurve::eShapeFlatStep;
}

/// The key description of a key added at the candidate.
KFCurveKeyRecord KFCurveCandidateRecord(KTime pTime, float pValue, uint32_t pInterpolation, uint32_t pMode,
                                        uint32_t pShape)
{
    KFCurveKeyRecord lRecord;
    const bool lCubic = (pInterpolation & KA::eInterpolationMask) == KA::eInterpolationCubic;
    if (lCubic && (pMode & KA::eTangentModeMask) == KA::eTangentTcb) {
        lRecord.Set(pTime, pValue, pInterpolation, pMode, 0.0f, 0.0f, 0, KA::cUnsetWeight, KA::cUnsetWeight, 0.0f,
                    0.0f);
        // Bias stays 0 for every shape; only tension and continuity depend on it.
        float lTension, lContinuity;
        KFCurveShapeTcb(pShape, lTension, lContinuity);
        lRecord.SetTCB(pTime, pValue, lTension, lContinuity, 0.0f);
        return lRecord;
    }
    float lData0 = 0.0f;
    // A flat auto key gets the break bit, so its sides can differ, and an auto value of 100. That
    // value is well above the 0.01 limit under which the chord bit alone would replace it by the
    // chord slope.
    if (lCubic && (pMode & KA::eTangentAuto) && KFCurveIsFlatShape(pShape)) {
        pMode |= KA::eTangentBreak;
        lData0 = 100.0f;
    }
    lRecord.Set(pTime, pValue, pInterpolation, pMode, lData0, 0.0f, 0, KA::cUnsetWeight, KA::cUnsetWeight, 0.0f,
                0.0f);
    return lRecord;
}

} // namespace

void KFCurve::ClearCandidate()
{
    // The candidate has no storage of its own: it is the cached time and value pair, and an
    // infinite time stands for no time. Anything that refills or invalidates the cache therefore
    // replaces or drops the candidate.
    mCacheTime = KTime(KTime::kInfinite);
    mCacheValue = 0.0f;
}

bool KFCurve::SetCandidate(KTime pTime, float pValue)
{
    SetCache(pTime, pValue);
    return true;
}

// Makes a key flat in the way its tangent mode allows, and overwrites both descriptions with
// derivative 0 and auto value 100. The caller writes those descriptions to the key afterwards, so
// they must be changed even when the key is not cubic and the function returns early.
void KFCurve::FlattenKey(int pIndex, uint32_t pShape, KFCurveTangentInfo &pLeft, KFCurveTangentInfo &pRight)
{
    pLeft.mDerivative = pRight.mDerivative = 0.0f;
    pLeft.mAuto = pRight.mAuto = 100.0f;
    const KA &lKey = *Slot(pIndex).mAttribute;
    if (lKey.GetInterpolation() != KA::eInterpolationCubic)
        return;
    // The auto bit is tested before the user bit, so a mode holding both is treated as auto. The
    // wider form of the mode is read here so that its additional bits are passed on together with
    // the break bit.
    if (lKey.mFlags & KA::eTangentAuto) {
        SetKeyTangentMode(pIndex, lKey.GetTangentMode(true) | KA::eTangentBreak);
    } else if (lKey.mFlags & KA::eTangentUser) {
        SetKeyTangentMode(pIndex, KA::eTangentUser);
    } else if (lKey.GetTangentMode() == KA::eTangentTcb) {
        float lTension, lContinuity;
        KFCurveShapeTcb(pShape, lTension, lContinuity);
        SetKeyTcb(pIndex, Slot(pIndex).mTime, Slot(pIndex).mValue, lTension, lContinuity, 0.0f);
    }
}

// Requires pBefore, pNew and pAfter in strictly rising time, since the results are divided by s
// and by 1 − s. With both old weights 0.5 and the new key halfway, u is 0.5, the inner points are
// 0.25, 0.375, 0.625 and 0.75, and the four weights become 0.5, 0.25, 0.25 and 0.5.
void KFCurve::SplitSegmentWeights(int pBefore, int pNew, int pAfter, float pRightWeight, float pLeftWeight)
{
    // The time Bezier of the old segment (0, wr, 1 − wl, 1) split by de Casteljau at the
    // parameter where it reaches the new key; each half's inner points, rescaled to the half,
    // are the new weights. The derivatives stay: each half's control value moves by the same
    // fraction as its time.
    const double s = KeySeconds(pBefore, pNew) / KeySeconds(pBefore, pAfter);
    const double u = SolveWeightedParameter(float(s), pRightWeight, pLeftWeight);
    auto lLerp = [u](double a, double b) { return a + (b - a) * u; };
    const double p01 = lLerp(0.0, pRightWeight), p12 = lLerp(pRightWeight, 1.0 - pLeftWeight);
    const double p23 = lLerp(1.0 - pLeftWeight, 1.0);
    const double p012 = lLerp(p01, p12), p123 = lLerp(p12, p23);
    // All four derivatives are read before the first weight is written and put back after the
    // last, so nothing the weight setters do to a slope survives.
    const float lRightBefore = GetKeyRightDerivative(pBefore), lLeftNew = GetKeyLeftDerivative(pNew);
    const float lRightNew = GetKeyRightDerivative(pNew), lLeftAfter = GetKeyLeftDerivative(pAfter);
    SetKeyRightWeight(pBefore, float(p01 / s));
    SetKeyLeftWeight(pNew, float((s - p012) / s));
    SetKeyRightWeight(pNew, float((p123 - s) / (1.0 - s)));
    SetKeyLeftWeight(pAfter, float((1.0 - p23) / (1.0 - s)));
    // Whether a left side is weighted is read from the record of the key before it. For pAfter
    // that is now the new key, not pBefore, so the flag has to be set again.
    SetKeyLeftWeighted(pAfter, true);
    SetKeyRightDerivative(pBefore, lRightBefore);
    SetKeyLeftDerivative(pNew, lLeftNew);
    SetKeyRightDerivative(pNew, lRightNew);
    SetKeyLeftDerivative(pAfter, lLeftAfter);
}

// Solves a cubic TCB key's parameters for the two given derivatives, leaving its time and value
// alone. Other keys are skipped, so callers need not test the mode. The present tension goes in as
// the starting value, while continuity and bias start at 0.
void KFCurve::RefitTcbKey(int pIndex, float pLeftDerivative, float pRightDerivative)
{
    const KA *lKey = GetKeyAttribute(pIndex);
    if (!lKey || lKey->GetInterpolation() != KA::eInterpolationCubic || lKey->GetTangentMode() != KA::eTangentTcb)
        return;
    double lTension = lKey->mData[0], lContinuity = 0.0, lBias = 0.0;
    DerivativesToTcb(lTension, lContinuity, lBias, pLeftDerivative, pRightDerivative, *this, pIndex);
    SetKeyTcb(pIndex, Slot(pIndex).mTime, Slot(pIndex).mValue, float(lTension), float(lContinuity), float(lBias));
}

// Returns false without adding a key when there is no candidate, when a split is asked for on an
// existing key, or when AddKey fails. Once BeginKeyModify has run, each way out has to pass
// EndKeyModify.
bool KFCurve::AddKeyAtCandidate(int *pOutIndex, uint32_t pInterpolation, uint32_t pTangentMode, uint32_t pShape,
                                bool pUpdateTangents, KTime pTime, double pIndexTolerance)
{
    if (pTime.Get() != KTime::kInfinite)
        mCacheTime = pTime;
    if (!IsCandidate())
        return false;
    // The pair is copied out of the cache first, so that no later step which touches the cache can
    // alter the key being added.
    const KTime lTime = mCacheTime;
    const float lValue = mCacheValue;
    const KFCurveKeyRecord lRecord = KFCurveCandidateRecord(lTime, lValue, pInterpolation, pTangentMode, pShape);
    BeginKeyModify();
    // With no keys there are no neighbours to preserve and no slope to sample, so the record is
    // added as it stands.
    if (mKeyCount == 0) {
        const int lIndex = AddKey(lTime, lRecord);
        if (pOutIndex)
            *pOutIndex = lIndex;
        EndKeyModify();
        return lIndex >= 0;
    }
    const double lFound = FindKey(lTime);
    // The found position is fractional, and the tolerance pulls near hits onto a key. With
    // tolerance 0.001, position 2.9995 gives floor 3 and ceiling 3, which is key 3, while 2.4
    // gives 2 and 3, the keys on either side.
    int v = int(std::floor(lFound + pIndexTolerance));
    int w = int(std::ceil(lFound - pIndexTolerance));
    const bool lOnKey = v == w;
    const int lExisting = v;
    if (lOnKey) {
        if (pShape == eShapeSplit) {
            EndKeyModify();
            return false;
        }
        v = lExisting - 1;
        w = lExisting + 1;
    }
    const bool lHasBefore = v >= 0, lHasAfter = w < mKeyCount;
    // Everything about the neighbours is recorded before the edit, because their slopes depend on
    // the keys next to them. The default descriptions of a missing neighbour are never written
    // back, as the same two flags guard the writes below.
    const KFCurveTangentInfo lBeforeLeft = lHasBefore ? GetKeyLeftTangentInfo(v) : KFCurveTangentInfo();
    const KFCurveTangentInfo lBeforeRight = lHasBefore ? GetKeyRightTangentInfo(v) : KFCurveTangentInfo();
    const KFCurveTangentInfo lAfterLeft = lHasAfter ? GetKeyLeftTangentInfo(w) : KFCurveTangentInfo();
    const KFCurveTangentInfo lAfterRight = lHasAfter ? GetKeyRightTangentInfo(w) : KFCurveTangentInfo();
    const float lSegmentRightWeight = lHasBefore ? GetKeyRightWeight(v) : KA::cUnsetWeight;
    const float lSegmentLeftWeight = lHasAfter ? GetKeyLeftWeight(w) : KA::cUnsetWeight;
    const bool lSegmentWeighted = lHasBefore && lHasAfter && (IsKeyRightWeighted(v) || IsKeyLeftWeighted(w));
    KFCurveTangentInfo lLeft, lRight;
    int lIndex = lExisting;
    if (lOnKey) {
        lLeft = GetKeyLeftTangentInfo(lExisting);
        lRight = GetKeyRightTangentInfo(lExisting);
        // Without a tangent update only the time and value of the existing key change; its
        // interpolation and mode stay.
        if (!pUpdateTangents) {
            SetKeyTimeRaw(lExisting, lTime);
            SetKeyValue(lExisting, lValue);
        } else if (lRecord.GetTangentMode() == KA::eTangentTcb && lRecord.GetInterpolation() == KA::eInterpolationCubic) {
            SetKeyTcb(lExisting, lTime, lValue, lRecord.GetDataFloat(0), lRecord.GetDataFloat(1), 0.0f);
        } else {
            SetKeyFull(lExisting, lTime, lValue, pInterpolation, lRecord.GetTangentMode(true), lRecord.GetDataFloat(0),
                       0.0f, 0, KA::cUnsetWeight, KA::cUnsetWeight, 0.0f, 0.0f);
        }
    } else {
        // The slope must be sampled before AddKey, while the old segment is still whole. One value
        // serves both sides, so the curve passes smoothly through the new key.
        const float lSlope = EvaluateLeftDerivative(lTime);
        lLeft.mDerivative = lRight.mDerivative = lSlope;
        lIndex = AddKey(lTime, lRecord);
        if (lIndex < 0) {
            EndKeyModify();
            return false;
        }
        // Keys after the new one moved up by one.
        w = lIndex + 1;
    }
    const bool lFlat = KFCurveIsFlatShape(pShape);
    if (lFlat)
        FlattenKey(lIndex, pShape, lLeft, lRight);
    // The key's sides: a new key takes the slope as a derivative, an existing one its own sides.
    const bool lUseDerivative = !lOnKey && !lFlat;
    SetKeyLeftTangentInfo(lIndex, lLeft, lUseDerivative);
    SetKeyRightTangentInfo(lIndex, lRight, lUseDerivative);
    // The neighbours keep their slopes, which the slopes to the new key would otherwise change
    // for auto keys.
    if (lHasBefore) {
        SetKeyLeftTangentInfo(v, lBeforeLeft, true);
        SetKeyRightTangentInfo(v, lBeforeRight, true);
    }
    if (lHasAfter) {
        SetKeyLeftTangentInfo(w, lAfterLeft, true);
        SetKeyRightTangentInfo(w, lAfterRight, true);
    }
    // TCB keys hold no derivatives: their parameters are solved for the slopes they should keep.
    if (!lFlat) {
        // A flat shape skips the refit, which would replace the tension and continuity chosen by
        // FlattenKey.
        RefitTcbKey(lIndex, lLeft.mDerivative, lRight.mDerivative);
        if (lHasBefore)
            RefitTcbKey(v, lBeforeLeft.mDerivative, lBeforeRight.mDerivative);
        if (lHasAfter)
            RefitTcbKey(w, lAfterLeft.mDerivative, lAfterRight.mDerivative);
    }
    if (pShape == eShapeSplit && !lOnKey && lHasBefore && lHasAfter && lSegmentWeighted) {
        const KA &lBefore = *Slot(v).mAttribute;
        if (lBefore.GetInterpolation() == KA::eInterpolationCubic && lBefore.GetTangentMode() != KA::eTangentTcb)
            SplitSegmentWeights(v, lIndex, w, lSegmentRightWeight, lSegmentLeftWeight);
    }
    if (pOutIndex)
        *pOutIndex = lIndex;
    InvalidateCache();
    EndKeyModify();
    return true;
}

// Returns the index of the key at pTime. Position 2.4 rounds up to 3, key 2 lends its
// interpolation and mode, and the new key lands at 3; position 3.0 is already a key, so 3 is
// returned and nothing is added.
int KFCurve::InsertKey(KTime pTime, int *pSearchIndex)
{
    if (mKeyCount == 0 || pTime.Get() > Slot(mKeyCount - 1).mTime.Get())
        return AddKeyAtEvaluatedValue(pTime, pSearchIndex);
    const double lFound = FindKey(pTime, pSearchIndex);
    int r = int(std::ceil(lFound));
    if (r > mKeyCount - 1)
        r = mKeyCount - 1;
    if (lFound != double(r)) {
        const int lModel = r > 0 ? r - 1 : 0;
        const uint32_t lInterpolation = GetKeyInterpolation(lModel);
        const uint32_t lMode = GetKeyTangentMode(lModel);
        // The candidate's value is taken from the curve itself, so the added key lies on it and
        // AddKeyAtCandidate only has slopes to preserve.
        SetCandidate(pTime, Evaluate(pTime));
        AddKeyAtCandidate(nullptr, lInterpolation, lMode, eShapeKeep, true);
    }
    return r;
}

int KFCurve::AddKeyAtEvaluatedValue(KTime pTime, int *pSearchIndex)
{
    KFCurveKeyRecord lRecord;
    lRecord.Set(pTime, Evaluate(pTime, pSearchIndex), KA::eInterpolationCubic, KA::eTangentAuto, 0.0f, 0.0f, 0,
                KA::cUnsetWeight, KA::cUnsetWeight, 0.0f, 0.0f);
    return AddKey(pTime, lRecord);
}

// Appends to pOutIndices without emptying it. Both the index range and the value range include
// their ends, and the indices are clamped to the existing keys; an empty curve gives a last index
// of −1, so the loop does not run.
void KFCurve::FindKeysInValueRange(KPqxArray<int> &pOutIndices, int pFirst, int pLast, float pMinimum,
                                   float pMaximum) const
{
    const int lFirst = pFirst > 0 ? pFirst : 0;
    const int lLast = pLast < mKeyCount - 1 ? pLast : mKeyCount - 1;
    for (int i = lFirst; i <= lLast; ++i) {
        const float lValue = Slot(i).mValue;
        if (lValue >= pMinimum && lValue <= pMaximum)
            pOutIndices.Add(i);
    }
}

} // namespace pqxsdk_2012_0

/*
 * Thins a curve by walking its keys from last to first and removing runs that stay near one value
 * with flat tangents. The filter class turns its time interval into a key range and its settings
 * into an options struct, then hands both to a free function that does the removal. For a node, it
 * first swaps the tolerance of the channel into the setting that the single-curve form reads, and
 * puts the old one back afterwards.
 */
#include "animation/KFCurveFilterConstantKeyReducer.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveNode.h"

#include <cstring>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cConstantKeyReducerMessages[] = {"No key", "Left unchanged"};

/// Whether key i's tangents leave the curve flat around it: only cubic keys are asked.
bool ConstantKeyTangentsFlat(const KFCurve &pCurve, int pIndex, bool pPureAutoOnly)
{
    // Constant and linear keys have no tangent to ask about; the value test in
    // ConstantKeyRemovable covers them.
    if (!(pCurve.GetKeyInterpolation(pIndex) & KFCurveKeyAttribute::eInterpolationCubic))
        return true;
    if (pPureAutoOnly)
        return pCurve.IsKeyAutoZero(pIndex);
    return pCurve.GetKeyLeftAuto(pIndex, false) == 0.0f && pCurve.GetKeyRightAuto(pIndex, false) == 0.0f;
}

/// Every key within two keys of n (inside [first, last]) is flat and within [low, high].
bool ConstantKeyRemovable(const KFCurve &pCurve, int pKey, double pLow, double pHigh, int pFirst, int pLast,
                          bool pPureAutoOnly)
{
    // The window is cut at the span's ends: key 5 in a span of 0 to 6 looks at keys 6 down to 3.
    const int lTop = pKey + 2 < pLast ? pKey + 2 : pLast;
    const int lBottom = pKey - 2 > pFirst ? pKey - 2 : pFirst;
    for (int i = lTop; i >= lBottom; --i) {
        const double lValue = pCurve.GetKeyValue(i);
        if (!ConstantKeyTangentsFlat(pCurve, i, pPureAutoOnly) || lValue < pLow || lValue > pHigh)
            return false;
    }
    return true;
}

bool ConstantKeyNameIs(const char *pName, const char *pShort, const char *pLong)
{
    // A node without a name matches nothing, and strcmp is not reached with null.
    return pName && (std::strcmp(pName, pShort) == 0 || std::strcmp(pName, pLong) == 0);
}

/// The node or its parent bears one of the two names.
bool ConstantKeyChannelIs(const KFCurveNode &pNode, const char *pShort, const char *pLong)
{
    const KFCurveNode *lParent = pNode.GetParent();
    return ConstantKeyNameIs(pNode.GetName(), pShort, pLong) ||
           (lParent && ConstantKeyNameIs(lParent->GetName(), pShort, pLong));
}

} // namespace

// Going downwards keeps the indices still to be visited valid after a removal; only the upper end
// moves. With flat keys valued 5, 5, 5, 5, 9 and tolerance 0.009, keys 4, 3 and 2 fail because
// their windows hold both values. Keys 1 and 0 pass and go, which leaves 5, 5, 9.
void KFCurveReduceConstantKeys(KFCurve &pCurve, int pFirst, int pLast, const KFCurveConstantKeyOptions &pOptions)
{
    int lLast = pLast;
    int lLowest = pFirst;
    int n = lLast;
    if (pOptions.mKeepFirstAndLastKeys) {
        // The end keys are not candidates here, but they still count as neighbours in the window
        // test.
        n = lLast - 1;
        lLowest = pFirst + 1;
        if (n < 0)
            return;
    }
    while (n >= lLowest) {
        // The bounds stay those of the run's highest key, so a slow drift cannot carry a run
        // beyond the tolerance.
        double lLow = pCurve.GetKeyValue(n) - pOptions.mTolerance;
        double lHigh = pCurve.GetKeyValue(n) + pOptions.mTolerance;
        if (pOptions.mSinglePrecisionBounds) {
            lLow = double(float(lLow));
            lHigh = double(float(lHigh));
        }
        int lCount = 0;
        int lStart = n;
        while (true) {
            if (!ConstantKeyRemovable(pCurve, n, lLow, lHigh, pFirst, lLast, pOptions.mPureAutoKeysOnly)) {
                // The key that fails stays in the curve and is stepped over; the next run is tried
                // from the key below it.
                --n;
                break;
            }
            ++lCount;
            lStart = n;
            if (--n < lLowest)
                break;
        }
        if (lCount == 0)
            continue;
        if (lCount != pCurve.GetKeyCount()) {
            pCurve.RemoveKeys(lStart, lStart + lCount - 1);
        } else {
            // The run took in the whole curve, so pFirst is 0 here. The value must be read before
            // the keys are cleared.
            const float lFirstValue = pCurve.GetKeyValue(0);
            if (pOptions.mKeepOneKey)
                pCurve.RemoveKeys(pFirst + 1, lLast);
            else
                pCurve.ClearKeys();
            if (pOptions.mSetDefaultValue)
                pCurve.SetDefaultValue(lFirstValue);
        }
        lLast -= lCount;
    }
}

double KFCurveChannelTolerance(const KFCurveNode &pNode, double pTranslation, double pRotation, double pScaling,
                               double pDefault)
{
    // Each kind checks the node and its parent before the next kind is tried, so a node "T" under
    // a parent "R" gets the rotation tolerance.
    if (ConstantKeyChannelIs(pNode, "R", "Lcl Rotation"))
        return pRotation;
    if (ConstantKeyChannelIs(pNode, "S", "Lcl Scaling"))
        return pScaling;
    if (ConstantKeyChannelIs(pNode, "T", "Lcl Translation"))
        return pTranslation;
    return pDefault;
}

KFCurveFilterConstantKeyReducer::KFCurveFilterConstantKeyReducer()
    : KFCurveFilter("Constant Key Reducer", cConstantKeyReducerMessages, int(std::size(cConstantKeyReducerMessages)))
{
    // Needed to open the interval, which the base constructor leaves at 0 and 0.
    Reset();
}

void KFCurveConstantKeySettings::ResetSettings(bool pSinglePrecision)
{
    // In single precision 0.009 becomes about 0.0089999996.
    const auto lRound = [pSinglePrecision](double pValue) { return pSinglePrecision ? double(float(pValue)) : pValue; };
    mValueTolerance = lRound(0.009);
    mTranslationTolerance = lRound(0.00009);
    mRotationTolerance = lRound(0.009);
    mScalingTolerance = lRound(0.004);
    mDefaultTolerance = lRound(0.009);
    mKeepFirstAndLastKeys = false;
    mKeepOneKey = false;
    mPureAutoKeysOnly = true;
}

KFCurveConstantKeyOptions KFCurveConstantKeySettings::ReductionOptions(bool pSinglePrecisionBounds,
                                                                       bool pSetDefaultValue) const
{
    KFCurveConstantKeyOptions lOptions;
    lOptions.mTolerance = mValueTolerance;
    lOptions.mKeepFirstAndLastKeys = mKeepFirstAndLastKeys;
    lOptions.mKeepOneKey = mKeepOneKey;
    lOptions.mPureAutoKeysOnly = mPureAutoKeysOnly;
    lOptions.mSinglePrecisionBounds = pSinglePrecisionBounds;
    lOptions.mSetDefaultValue = pSetDefaultValue;
    return lOptions;
}

double KFCurveConstantKeySettings::ChannelTolerance(const KFCurveNode &pNode) const
{
    return KFCurveChannelTolerance(pNode, mTranslationTolerance, mRotationTolerance, mScalingTolerance,
                                   mDefaultTolerance);
}

bool KFCurveFilterConstantKeyReducer::Apply(KFCurve &pCurve)
{
    // Without keys both index functions give −1, which is no valid range for the reduction.
    if (pCurve.GetKeyCount() == 0) {
        mError.SetLastErrorWithText(0, "ConstantKeyReducer, No key to be filtered.");
        return false;
    }
    KFCurveReduceConstantKeys(pCurve, GetStartKey(pCurve), GetStopKey(pCurve), ReductionOptions(true, true));
    return true;
}

bool KFCurveFilterConstantKeyReducer::Apply(KFCurve **pCurves, int pCount)
{
    return KFCurveFilter::Apply(pCurves, pCount);
}

bool KFCurveFilterConstantKeyReducer::Apply(KFCurveNode &pNode, bool pRecursive)
{
    // Refusing here comes before any recursion, so the children are left alone too.
    if (pNode.GetQuaternionInterpolation() != 0 ||
        pNode.HasOnlyInterpolation(KFCurveKeyAttribute::eInterpolationConstant, false))
        return false;
    const double lSaved = mValueTolerance;
    // The single-curve form takes its tolerance from this member through ReductionOptions. A node
    // named "T" works with 0.00009 by default, and the caller's value returns afterwards.
    mValueTolerance = ChannelTolerance(pNode);
    const bool lResult = KFCurveFilter::Apply(pNode, pRecursive);
    mValueTolerance = lSaved;
    return lResult;
}

void KFCurveFilterConstantKeyReducer::Reset()
{
    KFCurveFilter::Reset();
    ResetSettings(false);
}

} // namespace pqxsdk_2012_0

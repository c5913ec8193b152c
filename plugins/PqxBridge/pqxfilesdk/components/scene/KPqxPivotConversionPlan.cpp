#include "scene/KPqxPivotConversionPlan.h"

#include "system/KPqxAffineMatrixCompose.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

KPqxVector4 SetDifference(const KPqxVector4 &a, const KPqxVector4 &b)
{
    return KPqxVector4(a[0] - b[0], a[1] - b[1], a[2] - b[2], 0.0);
}

bool IsPresentDifference(const KPqxVector4 &pDifference)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(pDifference[i]) > KPqxPivotConversionPlan::cPresentTolerance)
            return true;
    return false;
}

bool IsZeroRotation(const KPqxVector4 &pAngles)
{
    return pAngles[0] == 0.0 && pAngles[1] == 0.0 && pAngles[2] == 0.0;
}

/// A relative rotation rebuilt from its angles still turns something.
bool StillTurns(const KPqxAffineMatrix &pRotation)
{
    KPqxMatrix lRebuilt;
    lRebuilt.SetEulerXYZ(pRotation.GetEulerAnglesNormalized());
    return lRebuilt.Compare(KPqxMatrix(), 1e-6) != 0;
}

int OrderCode(const KPqxPivotConversionSet &pSet)
{
    return pSet.mRotationSpaceForLimitOnly ? 0 : 2 * pSet.mRotationOrder;
}

/// A translation slot for the difference of a vector of the two sets, when present.
void SetTranslationSlot(KPqxPivotConversionPlan &pPlan, int pSlot, const KPqxVector4 &pFrom, const KPqxVector4 &pTo)
{
    const KPqxVector4 lDifference = SetDifference(pFrom, pTo);
    if (!IsPresentDifference(lDifference))
        return;
    pPlan.SetSlot(pSlot, KPqxAffineMatrixTranslation(lDifference));
    pPlan.mChanged = true;
}

/// For rotations of which one is not zero: [first → inverse(undone)] into the relative slot,
/// a change, when it still turns once rebuilt from its angles; else the agreeing matrix into
/// the other slot.
void SetRotationSlot(KPqxPivotConversionPlan &pPlan, const KPqxVector4 &pFirst, const KPqxVector4 &pUndone,
                     int pRelativeSlot, int pAgreeingSlot, const KPqxAffineMatrix &pAgreeing)
{
    if (IsZeroRotation(pFirst) && IsZeroRotation(pUndone))
        return;
    const KPqxAffineMatrix lUndo = KPqxAffineMatrixInverted(KPqxAffineMatrixEulerXYZ(pUndone));
    const KPqxAffineMatrix lRelative = KPqxAffineMatrixThen(KPqxAffineMatrixEulerXYZ(pFirst), lUndo);
    if (StillTurns(lRelative)) {
        pPlan.SetSlot(pRelativeSlot, lRelative);
        pPlan.mChanged = true;
    } else {
        pPlan.SetSlot(pAgreeingSlot, pAgreeing);
    }
}

} // namespace

KPqxPivotConversionPlan KPqxPlanPivotConversion(const KPqxPivotConversionSet &pFrom, const KPqxPivotConversionSet &pTo,
                                                bool pRotationActive, double pFrameRate, bool pReduceKeys)
{
    using Plan = KPqxPivotConversionPlan;
    Plan lPlan;
    SetTranslationSlot(lPlan, Plan::eRotationPivot, pFrom.EffectiveOffset(pFrom.mRotationPivot),
                       pTo.EffectiveOffset(pTo.mRotationPivot));
    SetTranslationSlot(lPlan, Plan::eScalingPivot, pFrom.EffectiveOffset(pFrom.mScalingPivot),
                       pTo.EffectiveOffset(pTo.mScalingPivot));
    lPlan.mCorrection =
        SetDifference(pFrom.EffectiveOffset(pFrom.mRotationOffset), pTo.EffectiveOffset(pTo.mRotationOffset));
    SetTranslationSlot(lPlan, Plan::eScalingOffset, pFrom.EffectiveOffset(pFrom.mScalingOffset),
                       pTo.EffectiveOffset(pTo.mScalingOffset));

    if (pRotationActive) {
        const KPqxVector4 lFromPre = pFrom.EffectiveRotation(pFrom.mPreRotation);
        const KPqxVector4 lToPre = pTo.EffectiveRotation(pTo.mPreRotation);
        const KPqxVector4 lFromPost = pFrom.EffectiveRotation(pFrom.mPostRotation);
        const KPqxVector4 lToPost = pTo.EffectiveRotation(pTo.mPostRotation);
        // Pre-rotations: the source's, then back out of the destination's; post-rotations: the
        // destination's, then back out of the source's.
        SetRotationSlot(lPlan, lFromPre, lToPre, Plan::eRelativePreRotation, Plan::ePreRotation,
                        KPqxAffineMatrixEulerXYZ(lFromPre));
        SetRotationSlot(lPlan, lToPost, lFromPost, Plan::eRelativePostRotation, Plan::eInversePostRotation,
                        KPqxAffineMatrixInverted(KPqxAffineMatrixEulerXYZ(lToPost)));
    }

    if (pFrameRate > 0.0)
        lPlan.mPeriod.SetSeconds(1.0 / pFrameRate);
    lPlan.mOptions[0] = true;
    lPlan.mOptions[1] = true;
    lPlan.mOptions[2] = pReduceKeys;
    lPlan.mOptions[3] = false;
    lPlan.mSourceOrder = OrderCode(pFrom);
    lPlan.mDestinationOrder = OrderCode(pTo);
    const bool lOtherInterpolation = pFrom.mQuaternionInterpolation != pTo.mQuaternionInterpolation;
    if (lPlan.mSourceOrder != lPlan.mDestinationOrder || lOtherInterpolation) {
        lPlan.mOrderChange = true;
        lPlan.mChanged = true;
    }
    if (!lOtherInterpolation && pFrom.mQuaternionInterpolation != 0)
        lPlan.mUnrollMode = pFrom.mQuaternionInterpolation;
    return lPlan;
}

} // namespace pqxsdk_2012_0

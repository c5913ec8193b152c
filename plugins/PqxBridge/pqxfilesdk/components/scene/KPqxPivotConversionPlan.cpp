/*
 * Compares two pivot sets and turns their differences into matrix slots, options and order codes
 * for a converter. Moved and Turned first replace whatever a set does not contribute by a zero
 * vector, so the later steps need no special case for inactive sets. Translations are handled one
 * by one, then pre- and post-rotations, and last the settings that can by themselves require a
 * conversion.
 */
#include "scene/KPqxPivotConversionPlan.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

// Moved and Turned return references to this, so it has to outlive their calls.
const KPqxVector4 cNoVector(0.0, 0.0, 0.0, 0.0);

const KPqxVector4 &Moved(const KPqxPivotConversionSet &pSet, const KPqxVector4 &pValue)
{
    return pSet.mActive ? pValue : cNoVector;
}

const KPqxVector4 &Turned(const KPqxPivotConversionSet &pSet, const KPqxVector4 &pValue)
{
    return pSet.mActive && !pSet.mRotationSpaceForLimitOnly ? pValue : cNoVector;
}

KPqxVector4 Difference(const KPqxVector4 &a, const KPqxVector4 &b)
{
    return KPqxVector4(a[0] - b[0], a[1] - b[1], a[2] - b[2], 0.0);
}

bool IsPresent(const KPqxVector4 &pDifference)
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

KPqxAffineMatrix TranslationBy(const KPqxVector4 &pOffset)
{
    KPqxAffineMatrix lMatrix;
    // Translation sits in row 3 of the matrix; the rest stays as constructed.
    for (int c = 0; c < 3; ++c)
        lMatrix.At(3, c) = pOffset[c];
    return lMatrix;
}

KPqxAffineMatrix EulerXYZ(const KPqxVector4 &pAngles)
{
    KPqxAffineMatrix lMatrix;
    lMatrix.SetEulerXYZ(pAngles);
    return lMatrix;
}

KPqxAffineMatrix Inverted(const KPqxAffineMatrix &pMatrix)
{
    KPqxAffineMatrix lInverse;
    // This inverse suits only orthogonal matrices, which holds here because the callers pass pure
    // rotations.
    KPqxAffineMatrix::InverseOrthogonal(lInverse, pMatrix);
    return lInverse;
}

/// [a → b]: a point goes through a first.
KPqxAffineMatrix Then(const KPqxAffineMatrix &a, const KPqxAffineMatrix &b)
{
    KPqxAffineMatrix lResult;
    // Multiply takes the later step first, so the arguments are swapped to let callers write them
    // in the order a point meets them.
    KPqxAffineMatrix::Multiply(lResult, b, a);
    return lResult;
}

/// A relative rotation rebuilt from its angles still turns something.
bool StillTurns(const KPqxAffineMatrix &pRotation)
{
    KPqxMatrix lRebuilt;
    // The comparison is made on a matrix rebuilt from the normalized angles, so a turn that
    // vanishes in that round trip counts as none.
    lRebuilt.SetEulerXYZ(pRotation.GetEulerAnglesNormalized());
    return lRebuilt.Compare(KPqxMatrix(), 1e-6) != 0;
}

int OrderCode(const KPqxPivotConversionSet &pSet)
{
    // Rotation order 3 gives code 6, or 0 when the set's rotations are for limits only. The active
    // state is not consulted.
    return pSet.mRotationSpaceForLimitOnly ? 0 : 2 * pSet.mRotationOrder;
}

/// A translation slot for the difference of a vector of the two sets, when present.
void SetTranslationSlot(KPqxPivotConversionPlan &pPlan, int pSlot, const KPqxVector4 &pFrom, const KPqxVector4 &pTo)
{
    const KPqxVector4 lDifference = Difference(pFrom, pTo);
    if (!IsPresent(lDifference))
        return;
    pPlan.SetSlot(pSlot, TranslationBy(lDifference));
    pPlan.mChanged = true;
}

} // namespace

KPqxPivotConversionPlan KPqxPlanPivotConversion(const KPqxPivotConversionSet &pFrom, const KPqxPivotConversionSet &pTo,
                                                bool pRotationActive, double pFrameRate, bool pReduceKeys)
{
    using Plan = KPqxPivotConversionPlan;
    Plan lPlan;
    SetTranslationSlot(lPlan, Plan::eRotationPivot, Moved(pFrom, pFrom.mRotationPivot),
                       Moved(pTo, pTo.mRotationPivot));
    SetTranslationSlot(lPlan, Plan::eScalingPivot, Moved(pFrom, pFrom.mScalingPivot), Moved(pTo, pTo.mScalingPivot));
    // The rotation offset takes no slot and does not set mChanged: a caller has to apply
    // mCorrection even when the curves are not converted.
    lPlan.mCorrection = Difference(Moved(pFrom, pFrom.mRotationOffset), Moved(pTo, pTo.mRotationOffset));
    SetTranslationSlot(lPlan, Plan::eScalingOffset, Moved(pFrom, pFrom.mScalingOffset),
                       Moved(pTo, pTo.mScalingOffset));

    const KPqxVector4 &lFromPre = Turned(pFrom, pFrom.mPreRotation), &lToPre = Turned(pTo, pTo.mPreRotation);
    if (pRotationActive && (!IsZeroRotation(lFromPre) || !IsZeroRotation(lToPre))) {
        // The old pre-rotation is followed by the inverse of the new one. From 90 to 30 degrees
        // about Z, a turn of 60 degrees about Z remains and fills the relative slot.
        const KPqxAffineMatrix lRelative = Then(EulerXYZ(lFromPre), Inverted(EulerXYZ(lToPre)));
        if (StillTurns(lRelative)) {
            lPlan.SetSlot(Plan::eRelativePreRotation, lRelative);
            lPlan.mChanged = true;
        } else {
            // Equal pre-rotations fill a different slot with the full rotation and leave mChanged
            // alone, since they alone call for no conversion.
            lPlan.SetSlot(Plan::ePreRotation, EulerXYZ(lFromPre));
        }
    }
    const KPqxVector4 &lFromPost = Turned(pFrom, pFrom.mPostRotation), &lToPost = Turned(pTo, pTo.mPostRotation);
    if (pRotationActive && (!IsZeroRotation(lFromPost) || !IsZeroRotation(lToPost))) {
        // The operands are the other way round from the pre-rotation: the new post-rotation comes
        // first, then the inverse of the old one.
        const KPqxAffineMatrix lRelative = Then(EulerXYZ(lToPost), Inverted(EulerXYZ(lFromPost)));
        if (StillTurns(lRelative)) {
            lPlan.SetSlot(Plan::eRelativePostRotation, lRelative);
            lPlan.mChanged = true;
        } else {
            lPlan.SetSlot(Plan::eInversePostRotation, Inverted(EulerXYZ(lToPost)));
        }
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
    // Two different rotation orders can still give equal codes, when both sets use their rotations
    // for limits only.
    if (lPlan.mSourceOrder != lPlan.mDestinationOrder || lOtherInterpolation) {
        lPlan.mOrderChange = true;
        lPlan.mChanged = true;
    }
    // Unrolling applies only when both sets share a nonzero interpolation; a differing one has
    // already been marked as an order change.
    if (!lOtherInterpolation && pFrom.mQuaternionInterpolation != 0)
        lPlan.mUnrollMode = pFrom.mQuaternionInterpolation;
    return lPlan;
}

} // namespace pqxsdk_2012_0

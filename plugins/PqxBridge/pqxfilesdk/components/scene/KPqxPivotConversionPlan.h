#pragma once
/// \file KPqxPivotConversionPlan.h
/// What converting a node's animation from one pivot set to the other asks of the matrix
/// converter: which of its source slots get which matrix, its options and rotation orders,
/// whether the rotation curves are unrolled, whether anything changes at all, and the
/// translation that the rotation offsets leave to be added to the translation. Worked out from
/// the two sets alone, so that it can be looked at without a converter or a scene.

#include "core/math/KPqxAffineMatrix.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

/// One pivot set as the conversion reads it (vectors x, y, z; rotations in degrees).
struct KPqxPivotConversionSet
{
    /// State 0; an inactive set contributes nothing but its rotation order.
    bool mActive = false;
    /// Rotations apply in this set only to the rotation limits: its pre- and post-rotation do
    /// not take part and its rotation order counts as 0.
    bool mRotationSpaceForLimitOnly = false;
    int mRotationOrder = 0;
    int mQuaternionInterpolation = 0;
    KPqxVector4 mRotationOffset, mRotationPivot, mPreRotation, mPostRotation, mScalingOffset, mScalingPivot;
};

struct KPqxPivotConversionPlan
{
    /// The converter's source slots that the conversion fills.
    enum ESlot
    {
        eRelativePreRotation = 3,
        eRelativePostRotation = 4,
        eScalingOffset = 8,
        ePreRotation = 9,
        eInversePostRotation = 10,
        eRotationPivot = 11,
        eScalingPivot = 12,
        eSlotCount = 13
    };
    /// Differences of translations at or below this count as absent.
    static constexpr double cPresentTolerance = 1e-6;

    /// Slots never set stay the identity.
    KPqxAffineMatrix mSlots[eSlotCount];
    bool mSlotSet[eSlotCount] = {};
    /// 1 / frame rate; 0 for a frame rate that is not a positive number.
    KTime mPeriod;
    /// The converter's four options in its order: per-key conversion, unroll and resample the
    /// rotation curves, reduce keys, the unused fourth.
    bool mOptions[4] = {};
    /// 2 x the set's rotation order, 0 for a set whose rotations are for limits only.
    int mSourceOrder = 0;
    int mDestinationOrder = 0;
    bool mOrderChange = false;
    /// The quaternion interpolation both sets share when it is not 0: the rotation curve node
    /// gets it and is unrolled; 0 for none.
    int mUnrollMode = 0;
    /// Whether the curves are converted at all.
    bool mChanged = false;
    /// The rotation-offset difference, added to the translation afterwards.
    KPqxVector4 mCorrection;

    void SetSlot(int pSlot, const KPqxAffineMatrix &pMatrix)
    {
        mSlots[pSlot] = pMatrix;
        mSlotSet[pSlot] = true;
    }
};

/// The plan for converting from one set to the other; "RotationActive" lets pre- and
/// post-rotations take part.
KPqxPivotConversionPlan KPqxPlanPivotConversion(const KPqxPivotConversionSet &pFrom, const KPqxPivotConversionSet &pTo,
                                                bool pRotationActive, double pFrameRate, bool pReduceKeys);

} // namespace pqxsdk_2012_0

#pragma once
/// \file KPqxAnimCurveFilterUnroll.h
/// The unroll filter over animation curves, "Unroll Filter": makes the three Euler curves of a
/// rotation curve node (or the four of a quaternion node) continuous. The keys are unrolled on
/// temporary copies "tmp0", "tmp1", … in the curves' scene, which then replace the curves over
/// the interval, the keys after it moved by the same turns (Euler) or scaled to keep the
/// quaternion norms (quaternions). The temporaries are destroyed before the filter answers.
/// Euler curves keyed at the same times over the open interval are unrolled in place, which
/// gives the same keys without the copies.

#include "animation/KPqxAnimCurveFilter.h"

namespace pqxsdk_2012_0 {

class KFCurve;

class KPqxAnimCurveFilterUnroll : public KPqxAnimCurveFilter
{
public:
    /// The defaults of `Reset`.
    KPqxAnimCurveFilterUnroll();

    const char *GetName() const override;
    /// Only curve nodes and curve triples are unrolled: false for the other targets.
    bool NeedsApplyToCurve(KPqxAnimCurve &pCurve) override;
    bool NeedsApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount) override;
    /// An animated rotation or quaternion node whose channels all have a curve.
    bool NeedsApplyToCurveNode(KPqxAnimCurveNode &pNode) override;
    bool NeedsApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack) override;
    bool NeedsApplyToAnimStack(KPqxAnimStack *pStack) override;
    bool ApplyToCurve(KPqxAnimCurve &pCurve) override;
    /// Three Euler curves (four for the quaternion kind) in the filter's rotation order.
    bool ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount) override;
    /// The first curve of each channel, in the node's rotation order and kind.
    bool ApplyToCurveNode(KPqxAnimCurveNode &pNode) override;
    bool ApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack) override;
    bool ApplyToAnimStack(KPqxAnimStack *pStack) override;
    /// Precision and path check from the process-wide defaults, flipped tangents kept, rotation
    /// order 0, kind 0, the interval open.
    void Reset() override;

    double GetPrecision() const { return mPrecision; }
    void SetPrecision(double pPrecision) { mPrecision = pPrecision; }
    bool GetCheckPathQuality() const { return mCheckPathQuality; }
    void SetCheckPathQuality(bool pOn) { mCheckPathQuality = pOn; }
    /// With it, flipped user keys become cubic auto keys with flat tangents.
    bool GetResetFlippedTangents() const { return mResetFlippedTangents; }
    void SetResetFlippedTangents(bool pOn) { mResetFlippedTangents = pOn; }
    void SetRotationOrder(int pOrder) { mRotationOrder = pOrder; }
    int GetRotationOrder() const { return mRotationOrder; }
    /// The layer type of the last curve node examined: 2 Euler rotation, 4 quaternion.
    int GetRotationKind() const { return mRotationKind; }

private:
    /// Unrolls the three curves without temporaries where that gives what replacing them by
    /// unrolled copies gives; false, having changed nothing, where it may not.
    bool UnrollInPlace(KFCurve *const *pCurves, int pCount);
    /// The node's first curve of each channel and its kind; false with the reason recorded.
    bool GatherRotation(KPqxAnimCurveNode &pNode, bool pTakeOrder, KPqxAnimCurve **pCurves, int &pCount);

    double mPrecision;
    bool mCheckPathQuality;
    bool mResetFlippedTangents;
    int mRotationOrder;
    int mRotationKind;
};

} // namespace pqxsdk_2012_0

#pragma once
/// \file KFCurveFilterMatrixConverter.h
/// The matrix converter, "FCurve Matrix Converter": re-expresses the translation, rotation and
/// scaling curves of a transform node ("T", "R", "S" with "X", "Y", "Z" curves) after the
/// matrices around them change, from a source chain of thirteen matrices to a destination
/// chain of thirteen others.
///
/// The conversion itself is not available in this build: a node that would be converted is
/// left unchanged and the filter answers false with a text that says so.

#include "animation/KFCurveFilter.h"
#include "core/math/KPqxAffineMatrix.h"

namespace pqxsdk_2012_0 {

/// Thirteen matrices with one identity flag each and an all-identity flag. A matrix whose flag
/// is set counts as the identity whatever it holds.
class KFCurveFilterMatrixSet
{
public:
    static constexpr int kMatrixCount = 13;

    /// Thirteen identities, every flag set.
    KFCurveFilterMatrixSet();

    /// Stores the matrix of a slot, 0 to 12; its flag tells whether it is the identity within
    /// 1e-6, and a matrix that is not clears the all-identity flag for good (until
    /// `MarkIdentity`). True when the matrix is not the identity; false, storing nothing, for a
    /// slot outside the set.
    bool Set(int pSlot, const KPqxAffineMatrix &pMatrix);
    /// The matrix as stored; the identity for a slot outside the set.
    const KPqxAffineMatrix &Get(int pSlot) const;
    bool IsIdentity(int pSlot) const;
    bool IsAllIdentity() const { return mAllIdentity; }
    /// Sets every flag; the stored matrices stay.
    void MarkIdentity();
    /// Whether the two sets hold the same thirteen matrices within 1e-6.
    bool Equals(const KFCurveFilterMatrixSet &pOther) const;

private:
    KPqxAffineMatrix mMatrices[kMatrixCount];
    bool mIdentity[kMatrixCount];
    bool mAllIdentity = true;
};

class KFCurveFilterMatrixConverter : public KFCurveFilter
{
public:
    /// The matrices of a chain, outermost first.
    enum EMatrixSlot
    {
        eGlobal,
        ePreTranslation,
        ePostTranslation,
        ePreRotation,
        ePostRotation,
        ePreScaling,
        ePostScaling,
        eLocal,
        eOffset,
        eOffsetPreRotation,
        eOffsetPostRotation,
        eRotationPivot,
        eScalingPivot
    };

    /// Identity chains, period 0, orders 0, the five options on, force off, the interval open.
    KFCurveFilterMatrixConverter();

    /// A single curve cannot be converted: false.
    bool Apply(KFCurve &pCurve) override;
    /// Nine curves (translation, rotation and scaling, x, y, z each); false.
    bool Apply(KFCurve **pCurves, int pCount) override;
    /// The node's "T", "R" and "S" curves; false. Equal chains and orders without force, and
    /// a missing curve, each have their own text.
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
    /// The five options on, the open interval, and every matrix of both chains counted as the
    /// identity again (their values stay); the period, the orders and force stay.
    void Reset() override;

    /// True when the matrix is not the identity; false, storing nothing, for a slot outside
    /// 0 to 12.
    bool SetSourceMatrix(int pSlot, const KPqxAffineMatrix &pMatrix) { return mSource.Set(pSlot, pMatrix); }
    bool SetDestinationMatrix(int pSlot, const KPqxAffineMatrix &pMatrix) { return mDestination.Set(pSlot, pMatrix); }
    KPqxAffineMatrix GetSourceMatrix(int pSlot) const { return mSource.Get(pSlot); }
    KPqxAffineMatrix GetDestinationMatrix(int pSlot) const { return mDestination.Get(pSlot); }
    const KFCurveFilterMatrixSet &GetSourceSet() const { return mSource; }
    const KFCurveFilterMatrixSet &GetDestinationSet() const { return mDestination; }

    const KTime &GetResamplingPeriod() const { return mPeriod; }
    void SetResamplingPeriod(KTime pPeriod) { mPeriod = pPeriod; }
    /// Start sampling on a multiple of the period.
    bool GetAlignToPeriod() const { return mAlignToPeriod; }
    void SetAlignToPeriod(bool pOn) { mAlignToPeriod = pOn; }
    /// Unroll and resample the rotation after converting.
    bool GetApplyUnroll() const { return mApplyUnroll; }
    void SetApplyUnroll(bool pOn) { mApplyUnroll = pOn; }
    /// Reduce constant keys after converting.
    bool GetApplyConstantKeyReducer() const { return mApplyConstantKeyReducer; }
    void SetApplyConstantKeyReducer(bool pOn) { mApplyConstantKeyReducer = pOn; }
    /// The last sample lies exactly on the stop time.
    bool GetLastKeyAtStop() const { return mLastKeyAtStop; }
    void SetLastKeyAtStop(bool pOn) { mLastKeyAtStop = pOn; }
    /// Write the converted translation back (rotation and scaling always are).
    bool GetReplaceTranslation() const { return mReplaceTranslation; }
    void SetReplaceTranslation(bool pOn) { mReplaceTranslation = pOn; }
    /// Convert even when both chains and both orders are equal.
    bool GetForceApply() const { return mForceApply; }
    void SetForceApply(bool pOn) { mForceApply = pOn; }
    int GetSourceRotationOrder() const { return mSourceOrder; }
    void SetSourceRotationOrder(int pOrder) { mSourceOrder = pOrder; }
    int GetDestinationRotationOrder() const { return mDestinationOrder; }
    void SetDestinationRotationOrder(int pOrder) { mDestinationOrder = pOrder; }

private:
    KFCurveFilterMatrixSet mSource;
    KFCurveFilterMatrixSet mDestination;
    KTime mPeriod;
    bool mAlignToPeriod = true;
    bool mApplyUnroll = true;
    bool mApplyConstantKeyReducer = true;
    int mSourceOrder = 0;
    int mDestinationOrder = 0;
    bool mLastKeyAtStop = true;
    bool mReplaceTranslation = true;
    bool mForceApply = false;
};

} // namespace pqxsdk_2012_0

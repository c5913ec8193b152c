#pragma once
/// \file KPqxAnimCurveFilters.h
/// Filters over the curve nodes of a node's transform: the matrix converter, which
/// re-expresses a transform after the matrices around it change, and the unroll filter of
/// rotation curves.
///
/// Least forms for now: the converter converts the static values of the three curve nodes'
/// channels and leaves keyed curves as they are, and the unroll filter changes nothing, until
/// the curve resampling and the unrolling are built.

#include "core/math/KPqxAffineMatrix.h"
#include "fileio/KPqxError.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurveNode;

class KPqxAnimCurveFilterMatrixConverter
{
public:
    /// The source chain's matrices, outermost first.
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
        eScalingPivot,
        eSlotCount
    };
    enum EError
    {
        eNoKey,
        eLeftUnchanged,
        eInvalidApplyMethod,
        eMissingCurve
    };

    KPqxAnimCurveFilterMatrixConverter();

    /// Stores the matrix of a slot (0 to 12; others are ignored), noting whether it is the
    /// identity within 1e-6.
    void SetSourceMatrix(int pSlot, const KPqxAffineMatrix &pMatrix);
    /// The identity for a slot outside 0 .. 12.
    const KPqxAffineMatrix &GetSourceMatrix(int pSlot) const;
    bool IsSourceIdentity(int pSlot) const;

    void SetResamplingPeriod(KTime pPeriod) { mPeriod = pPeriod; }
    KTime GetResamplingPeriod() const { return mPeriod; }
    // The four options, in their order.
    void SetAlignToPeriod(bool pOn) { mAlignToPeriod = pOn; }
    bool GetAlignToPeriod() const { return mAlignToPeriod; }
    /// Unroll and resample the rotation curves after converting.
    void SetApplyUnroll(bool pOn) { mApplyUnroll = pOn; }
    bool GetApplyUnroll() const { return mApplyUnroll; }
    /// Reduce the keys of the curves after converting.
    void SetApplyConstantKeyReducer(bool pOn) { mApplyConstantKeyReducer = pOn; }
    bool GetApplyConstantKeyReducer() const { return mApplyConstantKeyReducer; }
    void SetLastKeyAtStop(bool pOn) { mLastKeyAtStop = pOn; }
    bool GetLastKeyAtStop() const { return mLastKeyAtStop; }
    /// Rotation order codes 0 to 12 of the rotation curves now and of what they are written in.
    void SetSourceRotationOrder(int pOrder) { mSourceOrder = pOrder; }
    int GetSourceRotationOrder() const { return mSourceOrder; }
    void SetDestinationRotationOrder(int pOrder) { mDestinationOrder = pOrder; }
    int GetDestinationRotationOrder() const { return mDestinationOrder; }
    /// Converts even when every matrix is the identity and the orders agree.
    void SetForceApply(bool pOn) { mForceApply = pOn; }
    bool GetForceApply() const { return mForceApply; }

    /// Rewrites the translation, rotation and scaling channels so that the plain transform of
    /// the new values equals the source chain around the old ones. False, with a message,
    /// when there is nothing to change or a curve node is missing.
    bool ApplyToTransformCurveNodes(KPqxAnimCurveNode *pTranslation, KPqxAnimCurveNode *pRotation,
                                    KPqxAnimCurveNode *pScaling);

    /// The source chain around one sample, and the sample it comes apart into (XYZ angles
    /// re-expressed in the destination order).
    KPqxAffineMatrix ComposeSourceTransform(const KPqxVector4 &pTranslation, const KPqxVector4 &pRotation,
                                            const KPqxVector4 &pScaling) const;
    void Decompose(const KPqxAffineMatrix &pTransform, KPqxVector4 &outTranslation, KPqxVector4 &outRotation,
                   KPqxVector4 &outScaling) const;

    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

private:
    KPqxAffineMatrix mSource[eSlotCount];
    bool mIdentity[eSlotCount];
    bool mAllIdentity = true;
    KTime mPeriod;
    bool mAlignToPeriod = true;
    bool mApplyUnroll = true;
    bool mApplyConstantKeyReducer = true;
    bool mLastKeyAtStop = true;
    int mSourceOrder = 0;
    int mDestinationOrder = 0;
    bool mForceApply = false;
    KPqxError mError;
};

/// The static values of the three channels of a translation, rotation or scaling curve node
/// (w 0); the setter writes x, y, z into them.
KPqxVector4 KPqxGetTransformChannels(const KPqxAnimCurveNode &pNode);
void KPqxSetTransformChannels(KPqxAnimCurveNode &pNode, const KPqxVector4 &pValues);


} // namespace pqxsdk_2012_0

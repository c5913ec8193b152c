#pragma once
/// \file KFCurveMatrixConversion.h
/// The conversion both matrix converters run: nine curves (translation, rotation and scaling,
/// x, y, z each) sampled at a fixed period, each sample's transform built through a source
/// chain of thirteen matrices and taken apart through a destination chain of thirteen others,
/// the parts written as new keys.

#include "core/math/KPqxAffineMatrix.h"
#include "system/KTime.h"

#include <cstdint>
#include <functional>

namespace pqxsdk_2012_0 {

class KFCurve;
class KPqxError;

/// Thirteen matrices with one identity flag each and an all-identity flag. A matrix whose flag
/// is set counts as the identity whatever it holds.
class MatrixSet
{
public:
    static constexpr int kMatrixCount = 13;

    /// Thirteen identities, every flag set.
    MatrixSet();

    /// Stores the matrix of a slot, 0 to 12; its flag tells whether it is the identity within
    /// 1e-6, and a matrix that is not clears the all-identity flag for good (until
    /// `MarkAllIdentity`). True when the matrix is not the identity; false, storing nothing, for
    /// a slot outside the set.
    bool Set(int pSlot, const KPqxAffineMatrix &pMatrix);
    /// The matrix as stored; the identity for a slot outside the set.
    const KPqxAffineMatrix &Get(int pSlot) const;
    bool IsIdentity(int pSlot) const;
    bool IsAllIdentity() const { return mAllIdentity; }
    /// Sets every flag; the stored matrices stay.
    void MarkAllIdentity();
    /// Every matrix not flagged identity becomes its orthogonal inverse; nothing when the whole
    /// set is flagged identity.
    void InvertInPlace();
    /// Whether the two sets hold the same thirteen matrices within 1e-6.
    bool Equals(const MatrixSet &pOther) const;
    /// Whether a matrix not flagged identity has a row of its 3×3 part shorter than 1e-12, which
    /// the orthogonal inverse cannot divide by.
    bool HasSingularMatrix() const;

private:
    KPqxAffineMatrix mMatrices[kMatrixCount];
    bool mIdentity[kMatrixCount];
    bool mAllIdentity = true;
};

/// The settings of a matrix converter and the conversion itself, shared by the curve-library
/// filter and the filter over animation curves.
class KFCurveMatrixConversion
{
public:
    /// The matrices of a chain, outermost first.
    enum MatrixSlot : int
    {
        Global,
        PreTranslation,
        PostTranslation,
        PreRotation,
        PostRotation,
        PreScaling,
        PostScaling,
        Local,
        /// Turns the offset term on.
        Offset,
        /// Stand in for the pre- and post-rotation in the offset term when those are identity.
        OffsetPreRotation,
        OffsetPostRotation,
        RotationPivot,
        ScalingPivot
    };
    /// The codes of both converters' message table.
    enum EError
    {
        eNoKey,
        eLeftUnchanged,
        eInvalidApplyMethod,
        eMissingCurve
    };
    /// A rotation triple at a time, in place of the rotation curves' values.
    using RotationSampler = std::function<void(KTime pTime, double pAngles[3])>;

    /// Identity sets, period 0, orders 0, the options on, force off.
    KFCurveMatrixConversion();

    /// True when the matrix is not the identity; false, storing nothing, for a slot outside 0
    /// to 12.
    bool SetSourceMatrix(int pSlot, const KPqxAffineMatrix &pMatrix) { return mSource.Set(pSlot, pMatrix); }
    bool SetDestinationMatrix(int pSlot, const KPqxAffineMatrix &pMatrix) { return mDestination.Set(pSlot, pMatrix); }
    KPqxAffineMatrix GetSourceMatrix(int pSlot) const { return mSource.Get(pSlot); }
    KPqxAffineMatrix GetDestinationMatrix(int pSlot) const { return mDestination.Get(pSlot); }
    const MatrixSet &GetSourceSet() const { return mSource; }
    const MatrixSet &GetDestinationSet() const { return mDestination; }

    const KTime &GetResamplingPeriod() const { return mPeriod; }
    void SetResamplingPeriod(KTime pPeriod) { mPeriod = pPeriod; }
    /// Start sampling on a multiple of the period; also given to the rotation's resampling.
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
    /// Write the converted translation back (rotation and scaling always are). An offset term
    /// or a pivot in the source chain switches it on until `Reset`.
    bool GetReplaceTranslation() const { return mReplaceTranslation; }
    void SetReplaceTranslation(bool pOn) { mReplaceTranslation = pOn; }
    /// Convert even when both sets and both orders are equal.
    bool GetForceApply() const { return mForceApply; }
    void SetForceApply(bool pOn) { mForceApply = pOn; }
    /// Rotation order codes 0 to 12 of the rotation curves now and of what they are written in.
    int GetSourceRotationOrder() const { return mSourceOrder; }
    void SetSourceRotationOrder(int pOrder) { mSourceOrder = pOrder; }
    int GetDestinationRotationOrder() const { return mDestinationOrder; }
    void SetDestinationRotationOrder(int pOrder) { mDestinationOrder = pOrder; }
    /// The most samples one conversion may take (10 million at first); more is refused.
    int64_t GetMaxSampleCount() const { return mMaxSampleCount; }
    void SetMaxSampleCount(int64_t pCount) { mMaxSampleCount = pCount; }

    /// Both sets equal within 1e-6.
    bool MatricesAreEqual() const { return mSource.Equals(mDestination); }
    /// Equal sets and orders without force: nothing to convert.
    bool IsNothingToConvert() const
    {
        return MatricesAreEqual() && !mForceApply && mSourceOrder == mDestinationOrder;
    }

    /// The transform of one sample (angles in degrees in the source order) through the source
    /// chain.
    KPqxAffineMatrix ComposeSourceTransform(const KPqxVector4 &pTranslation, const KPqxVector4 &pRotation,
                                            const KPqxVector4 &pScaling);
    /// The transform apart through the destination set as it stands (inverted around a
    /// conversion): translation, XYZ angles in degrees, scaling.
    void DecomposeDestinationTransform(const KPqxAffineMatrix &pTransform, KPqxVector4 &outTranslation,
                                       KPqxVector4 &outRotation, KPqxVector4 &outScaling) const;
    /// From the earliest first key to the latest last key of the curves with keys, within the
    /// interval given; with align to period the start truncated to a multiple of the period.
    /// False when no curve has keys.
    bool GetConversionInterval(KFCurve *const pCurves[9], KTime pFilterStart, KTime pFilterStop, KTime &outStart,
                               KTime &outStop) const;

    /// Why the nine curves cannot be converted, recorded as code 1 with its text: a period of
    /// zero or less, or more samples than the cap, while a curve has keys; a matrix that cannot
    /// be inverted. True when they can.
    bool CheckConversion(KFCurve *const pCurves[9], KTime pFilterStart, KTime pFilterStop, KPqxError &pError) const;

    /// Converts the nine curves through the nine temporaries (copies of them without keys),
    /// then writes the temporaries back into the rotation and scaling curves, and the
    /// translation curves with replace translation. The three vectors go in as the initial
    /// values and come back as the last sample's (or the converted initial values without
    /// keys); with pSetDefaults they become the temporaries' default values. A sampler, when
    /// given, gives the rotation in place of the rotation curves.
    void ConvertCurves(KFCurve *const pCurves[9], KFCurve *const pTemporaries[9], KTime pFilterStart,
                       KTime pFilterStop, KPqxVector4 pValues[3], bool pSetDefaults,
                       const RotationSampler &pRotationSampler);

protected:
    /// The options back to their defaults and every matrix of both sets flagged identity; the
    /// period, the orders, force and the cap stay.
    void ResetConversion();
    /// The destination set inverted (and inverted back by the second call) around a conversion.
    void InvertDestination() { mDestination.InvertInPlace(); }

private:
    /// One sample's parts through both chains; the destination order applied, the previous
    /// rotation kept where a scaling axis is zero.
    void ConvertSample(const double pValues[9], const KPqxVector4 &pPreviousRotation, double outValues[9]);

    MatrixSet mSource;
    MatrixSet mDestination;
    KTime mPeriod;
    bool mAlignToPeriod = true;
    bool mApplyUnroll = true;
    bool mApplyConstantKeyReducer = true;
    int mSourceOrder = 0;
    int mDestinationOrder = 0;
    bool mLastKeyAtStop = true;
    bool mReplaceTranslation = true;
    bool mForceApply = false;
    int64_t mMaxSampleCount = 10'000'000;
};

} // namespace pqxsdk_2012_0

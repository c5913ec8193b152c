#pragma once
/// \file KFCurveFilterConstantKeyReducer.h
/// The constant key reducer, "Constant Key Reducer": removes the keys that do not change a
/// curve, runs of keys whose values stay within a tolerance of each other. On a curve node the
/// tolerance follows the channel's kind: translation, rotation, scaling or any other.
///
/// A key is removable when every key within two keys of it (inside the filtered span) lies
/// within the value tolerance of the key that began the run and, when cubic, has plain auto
/// tangents (or, with pure auto keys only off, both auto parameters 0).

#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

/// The options of one constant key reduction.
struct KFCurveConstantKeyOptions
{
    double mTolerance = 0.009;
    bool mKeepFirstAndLastKeys = false;
    bool mKeepOneKey = false;
    bool mPureAutoKeysOnly = true;
    /// The bounds are rounded to single precision (the curve library's way); otherwise the
    /// values are compared in double precision.
    bool mSinglePrecisionBounds = true;
    /// A curve whose keys all go takes the first key's value as default value.
    bool mSetDefaultValue = true;
};

/// The tolerances and options of the constant key reducer, shared by its two levels.
class KFCurveConstantKeySettings
{
public:
    /// The tolerance of one curve (0.009).
    double GetValueTolerance() const { return mValueTolerance; }
    void SetValueTolerance(double pTolerance) { mValueTolerance = pTolerance; }
    /// The tolerances of the channel kinds: translation 0.00009, rotation 0.009, scaling 0.004,
    /// every other channel 0.009.
    double GetTranslationTolerance() const { return mTranslationTolerance; }
    void SetTranslationTolerance(double pTolerance) { mTranslationTolerance = pTolerance; }
    double GetRotationTolerance() const { return mRotationTolerance; }
    void SetRotationTolerance(double pTolerance) { mRotationTolerance = pTolerance; }
    double GetScalingTolerance() const { return mScalingTolerance; }
    void SetScalingTolerance(double pTolerance) { mScalingTolerance = pTolerance; }
    double GetDefaultTolerance() const { return mDefaultTolerance; }
    void SetDefaultTolerance(double pTolerance) { mDefaultTolerance = pTolerance; }
    /// Never remove the first and the last key of the interval (off).
    bool GetKeepFirstAndLastKeys() const { return mKeepFirstAndLastKeys; }
    void SetKeepFirstAndLastKeys(bool pOn) { mKeepFirstAndLastKeys = pOn; }
    /// When every key would go, keep the first (off).
    bool GetKeepOneKey() const { return mKeepOneKey; }
    void SetKeepOneKey(bool pOn) { mKeepOneKey = pOn; }
    /// A cubic key counts as removable only with plain auto tangents (on).
    bool GetPureAutoKeysOnly() const { return mPureAutoKeysOnly; }
    void SetPureAutoKeysOnly(bool pOn) { mPureAutoKeysOnly = pOn; }

protected:
    /// The defaults; in single precision (stored in doubles) when asked.
    void ResetSettings(bool pSinglePrecision);
    /// The options of one reduction with the value tolerance.
    KFCurveConstantKeyOptions ReductionOptions(bool pSinglePrecisionBounds, bool pSetDefaultValue) const;
    /// The tolerance of the node's channel kind.
    double ChannelTolerance(const KFCurveNode &pNode) const;

    double mValueTolerance = 0.009;
    double mTranslationTolerance = 0.00009;
    double mRotationTolerance = 0.009;
    double mScalingTolerance = 0.004;
    double mDefaultTolerance = 0.009;
    bool mKeepFirstAndLastKeys = false;
    bool mKeepOneKey = false;
    bool mPureAutoKeysOnly = true;
};

class KFCurveFilterConstantKeyReducer : public KFCurveFilter, public KFCurveConstantKeySettings
{
public:
    /// The default tolerances and options, the interval open.
    KFCurveFilterConstantKeyReducer();

    /// Removes the constant runs of the span; a curve whose keys all go takes the first key's
    /// value as default value. False (error 0) only for a curve without keys.
    bool Apply(KFCurve &pCurve) override;
    /// Every curve in order; true.
    bool Apply(KFCurve **pCurves, int pCount) override;
    /// With the tolerance of the node's channel kind (from its name or its parent's): children
    /// when recursive, then the node's curve. False, nothing changed, for a node with a
    /// quaternion mode or whose keys are all constant-interpolated.
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
    /// Every tolerance and option back to its default, the interval open.
    void Reset() override;
};

/// Removes the constant runs of keys first to last (both included, a valid range of the
/// curve's keys); the two levels of the filter share it.
void KFCurveReduceConstantKeys(KFCurve &pCurve, int pFirst, int pLast, const KFCurveConstantKeyOptions &pOptions);

/// The tolerance of a channel by its node's name and its parent's name: rotation ("R", "Lcl
/// Rotation"), scaling ("S", "Lcl Scaling"), translation ("T", "Lcl Translation"), else the
/// default; names compare exactly.
double KFCurveChannelTolerance(const KFCurveNode &pNode, double pTranslation, double pRotation, double pScaling,
                               double pDefault);

} // namespace pqxsdk_2012_0

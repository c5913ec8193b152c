#pragma once
/// \file KFCurveFilterConstantKeyReducer.h
/// The constant key reducer, "Constant Key Reducer": removes the keys that do not change a
/// curve, runs of keys whose values stay within a tolerance of each other. On a curve node the
/// tolerance follows the channel's kind: translation, rotation, scaling or any other.
///
/// The reduction itself is not available in this build: a curve with keys is left unchanged
/// and the filter answers false with a text that says so.

#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

class KFCurveFilterConstantKeyReducer : public KFCurveFilter
{
public:
    /// The default tolerances and options, the interval open.
    KFCurveFilterConstantKeyReducer();

    /// False, changing nothing; a curve without keys has its own text.
    bool Apply(KFCurve &pCurve) override;
    /// Every curve in order, then false.
    bool Apply(KFCurve **pCurves, int pCount) override;
    /// Every curve of the node's tree in order, then false.
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
    /// Every tolerance and option back to its default, the interval open.
    void Reset() override;

    /// The tolerance of one curve (0.009).
    double GetValueTolerance() const { return mValueTolerance; }
    void SetValueTolerance(double pTolerance) { mValueTolerance = pTolerance; }
    /// A second tolerance (0.009), set together with the value tolerance while a curve node is
    /// reduced; nothing else reads it.
    double GetStoredTolerance() const { return mStoredTolerance; }
    void SetStoredTolerance(double pTolerance) { mStoredTolerance = pTolerance; }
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

private:
    // Set by `Reset`.
    double mValueTolerance;
    double mStoredTolerance;
    double mTranslationTolerance;
    double mRotationTolerance;
    double mScalingTolerance;
    double mDefaultTolerance;
    bool mKeepFirstAndLastKeys;
    bool mKeepOneKey;
    bool mPureAutoKeysOnly;
};

} // namespace pqxsdk_2012_0

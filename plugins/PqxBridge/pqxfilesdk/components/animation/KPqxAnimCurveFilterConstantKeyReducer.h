#pragma once
/// \file KPqxAnimCurveFilterConstantKeyReducer.h
/// The constant key reducer over animation curves, "Constant Key Reducer": the curve library's
/// reduction on the curves of keys behind animation curves, the values compared in double
/// precision. On a curve node the tolerance follows the channel's kind, read from the node's
/// curve-library mirror.

#include "animation/KPqxAnimCurveFilter.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurveFilterConstantKeyReducer : public KPqxAnimCurveFilter
{
public:
    KPqxAnimCurveFilterConstantKeyReducer();

    const char *GetName() const override;
    /// Removes the constant runs of the span. False (error 0) only for a curve without keys.
    bool ApplyToCurve(KPqxAnimCurve &pCurve) override;
    /// Every channel curve with the tolerance of the node's channel kind. False, nothing
    /// changed, for a node without keys, with a quaternion mode or whose keys are all
    /// constant-interpolated.
    bool ApplyToCurveNode(KPqxAnimCurveNode &pNode) override;
    void Reset() override;

    double GetValueTolerance() const { return mValueTolerance; }
    void SetValueTolerance(double pTolerance) { mValueTolerance = pTolerance; }
    double GetTranslationTolerance() const { return mTranslationTolerance; }
    void SetTranslationTolerance(double pTolerance) { mTranslationTolerance = pTolerance; }
    double GetRotationTolerance() const { return mRotationTolerance; }
    void SetRotationTolerance(double pTolerance) { mRotationTolerance = pTolerance; }
    double GetScalingTolerance() const { return mScalingTolerance; }
    void SetScalingTolerance(double pTolerance) { mScalingTolerance = pTolerance; }
    double GetDefaultTolerance() const { return mDefaultTolerance; }
    void SetDefaultTolerance(double pTolerance) { mDefaultTolerance = pTolerance; }
    bool GetKeepFirstAndLastKeys() const { return mKeepFirstAndLastKeys; }
    void SetKeepFirstAndLastKeys(bool pOn) { mKeepFirstAndLastKeys = pOn; }
    bool GetKeepOneKey() const { return mKeepOneKey; }
    void SetKeepOneKey(bool pOn) { mKeepOneKey = pOn; }
    void SetPureAutoKeysOnly(bool pOn) { mPureAutoKeysOnly = pOn; }

private:
    // Set by `Reset`: the single-precision values of the curve library's defaults.
    double mValueTolerance;
    double mTranslationTolerance;
    double mRotationTolerance;
    double mScalingTolerance;
    double mDefaultTolerance;
    bool mKeepFirstAndLastKeys;
    bool mKeepOneKey;
    bool mPureAutoKeysOnly;
};

} // namespace pqxsdk_2012_0

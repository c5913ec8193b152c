#pragma once
/// \file KPqxAnimCurveFilterKeyReducer.h
/// The key reducer over animation curves, "Bezier Fit/Key Reducer": the curve library's fit on
/// the curves of keys behind animation curves, the misses computed in single precision, with
/// the working curves made as temporary animation curves of the curve's scene.

#include "animation/KPqxAnimCurveFilter.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurveFilterKeyReducer : public KPqxAnimCurveFilter
{
public:
    /// Precision 1, key sync off, the interval open.
    KPqxAnimCurveFilterKeyReducer();

    const char *GetName() const override;
    /// False, changing nothing, for fewer than two keys, an interval of no time (code 1 with
    /// its text), a curve in no scene or a temporary curve that cannot be made.
    bool ApplyToCurve(KPqxAnimCurve &pCurve) override;
    /// False for no curves; otherwise every curve, then with key sync on and two or more curves
    /// the key synchroniser over them, whose answer is then the answer.
    bool ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount) override;
    bool ApplyToCurveNode(KPqxAnimCurveNode &pNode) override;
    bool ApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack) override;
    bool ApplyToAnimStack(KPqxAnimStack *pStack) override;
    /// Precision 1, key sync off, the interval open.
    void Reset() override;

    double GetPrecision() const { return mPrecision; }
    void SetPrecision(double pPrecision) { mPrecision = pPrecision; }
    bool GetKeySync() const { return mKeySync; }
    void SetKeySync(bool pOn) { mKeySync = pOn; }

private:
    double mPrecision = 1.0;
    bool mKeySync = false;
};

} // namespace pqxsdk_2012_0

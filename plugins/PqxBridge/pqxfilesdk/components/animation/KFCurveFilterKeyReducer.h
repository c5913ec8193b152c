#pragma once
/// \file KFCurveFilterKeyReducer.h
/// The key reducer, "Bezier Fit/Key Reducer": replaces the keys inside the interval by fewer
/// cubic keys that keep the curve within a precision of every key it had.
///
/// The fitting itself is not available in this build: a curve that could be reduced is left
/// unchanged and the filter answers false with a text that says so.

#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

class KFCurveFilterKeyReducer : public KFCurveFilter
{
public:
    /// Precision 1, key sync off, the interval open.
    KFCurveFilterKeyReducer();

    /// False, changing nothing: a curve of fewer than two keys and an interval that leaves no
    /// time between its keys each have their own text.
    bool Apply(KFCurve &pCurve) override;
    /// Every curve in order, then false.
    bool Apply(KFCurve **pCurves, int pCount) override;
    /// Every curve of the node's tree in order, then false.
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
    /// Precision 1, key sync off, the interval open.
    void Reset() override;

    double GetPrecision() const { return mPrecision; }
    void SetPrecision(double pPrecision) { mPrecision = pPrecision; }
    /// Synchronise the keys of the curves reduced together afterwards.
    bool GetKeySync() const { return mKeySync; }
    void SetKeySync(bool pOn) { mKeySync = pOn; }

private:
    double mPrecision = 1.0;
    bool mKeySync = false;
};

} // namespace pqxsdk_2012_0

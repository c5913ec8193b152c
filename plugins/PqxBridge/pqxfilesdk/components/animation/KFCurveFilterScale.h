#pragma once
/// \file KFCurveFilterScale.h
/// The value scaler, "Filter Scale": multiplies the values of the keys inside the interval,
/// and the curve's default value, by a factor.

#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

class KFCurveFilterScale : public KFCurveFilter
{
public:
    /// Factor 0 and an open interval.
    KFCurveFilterScale();

    /// False, changing nothing, for a factor of 0 or 1. Otherwise the default value and the keys
    /// from the start key to the stop key take the factor; with a negative factor the cubic auto
    /// and user keys among them also turn their derivatives over. True, also without keys.
    bool Apply(KFCurve &pCurve) override;
    bool Apply(KFCurve **pCurves, int pCount) override;
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
    /// Factor 0 and the open interval.
    void Reset() override;

    double GetScaleFactor() const { return mFactor; }
    void SetScaleFactor(double pFactor) { mFactor = pFactor; }

private:
    double mFactor = 0.0;
};

} // namespace pqxsdk_2012_0

#pragma once
/// \file KPqxAnimCurveFilterResample.h
/// The resampler over animation curves, "FCurve Resample": replaces the keys inside the interval
/// by keys at a fixed period, as the curve library's resampler does on the curve's keys.

#include "animation/KPqxAnimCurveFilter.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurveFilterResample : public KPqxAnimCurveFilter
{
public:
    /// Period one frame of the global time mode, both options off, the interval open.
    KPqxAnimCurveFilterResample();

    const char *GetName() const override;
    /// "Bad Period" for a period below one tick, "Bad Interval" for an interval that stays open
    /// or empty or would take more samples than the resampling cap, and a curve without keys.
    bool ApplyToCurve(KPqxAnimCurve &pCurve) override;
    bool ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount) override;
    bool ApplyToCurveNode(KPqxAnimCurveNode &pNode) override;
    bool ApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack) override;
    bool ApplyToAnimStack(KPqxAnimStack *pStack) override;
    /// Both options off, period one frame, the interval open.
    void Reset() override;

    void SetAlignToPeriod(bool pOn) { mAlignToPeriod = pOn; }
    bool GetAlignToPeriod() const { return mAlignToPeriod; }
    const KTime &GetPeriod() const { return mPeriod; }
    void SetPeriod(KTime pPeriod) { mPeriod = pPeriod; }
    bool GetKeepKeyKinds() const { return mKeepKeyKinds; }
    void SetKeepKeyKinds(bool pOn) { mKeepKeyKinds = pOn; }

private:
    // Set by `Reset`.
    bool mAlignToPeriod;
    KTime mPeriod;
    bool mKeepKeyKinds;
};

} // namespace pqxsdk_2012_0

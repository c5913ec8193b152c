#pragma once
/// \file KFCurveFilterResample.h
/// The resampler, "FCurve Resample": replaces the keys inside the interval by keys at a fixed
/// period.
///
/// The resampling itself is not available in this build: a curve that passes the period and
/// interval checks is left unchanged and the filter answers false with a text that says so.

#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

class KFCurveFilterResample : public KFCurveFilter
{
public:
    /// Period one frame of the global time mode, both options off, the interval open.
    KFCurveFilterResample();

    /// False, changing nothing: "Bad Period" for a period below one tick, "Bad Interval" when
    /// the interval stays open or empty once a curve's keys bound it.
    bool Apply(KFCurve &pCurve) override;
    /// Every curve in order, then false.
    bool Apply(KFCurve **pCurves, int pCount) override;
    /// Every curve of the node's tree in order, then false.
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
    /// Both options off, period one frame, the interval open.
    void Reset() override;

    /// Move the first sample up to the next multiple of the period.
    virtual void SetAlignToPeriod(bool pOn) { mAlignToPeriod = pOn; }
    virtual bool GetAlignToPeriod() const { return mAlignToPeriod; }
    virtual const KTime &GetPeriod() const { return mPeriod; }
    virtual void SetPeriod(KTime pPeriod) { mPeriod = pPeriod; }
    /// Each new key takes the kind of the source key before it instead of cubic auto.
    bool GetKeepKeyKinds() const { return mKeepKeyKinds; }
    void SetKeepKeyKinds(bool pOn) { mKeepKeyKinds = pOn; }

private:
    // Set by `Reset`.
    bool mAlignToPeriod;
    KTime mPeriod;
    bool mKeepKeyKinds;
};

} // namespace pqxsdk_2012_0

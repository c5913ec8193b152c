#pragma once
/// \file KFCurveFilterResample.h
/// The resampler, "FCurve Resample": replaces the keys inside the interval by keys at a fixed
/// period. Keys outside the interval stay; user keys at its borders keep their slopes there.

#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

class KFCurveFilterResample : public KFCurveFilter
{
public:
    enum EError
    {
        eBadPeriod,
        eBadInterval
    };

    /// Period one frame of the global time mode, both options off, the interval open.
    KFCurveFilterResample();

    /// Samples the curve at start, start + period, … and at the stop, cubic auto (or each of
    /// the kind of the key before it with keep key kinds), open interval ends standing for the
    /// first and last key; with align to period a start off the period's multiples moves up to
    /// the next one unless it lies within the first period. False, changing nothing: "Bad
    /// Period" for a period below one tick, "Bad Interval" when the interval stays open or empty
    /// or would take more samples than the resampling cap.
    bool Apply(KFCurve &pCurve) override;
    bool Apply(KFCurve **pCurves, int pCount) override;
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

/// The resampling of one curve both filter levels run, with the filter's interval, period and
/// options: −1 when the curve was resampled, else the error code, the curve unchanged.
int KFCurveResampleInterval(KFCurve &pCurve, KTime pStart, KTime pStop, KTime pPeriod, bool pAlignToPeriod,
                            bool pKeepKeyKinds);

} // namespace pqxsdk_2012_0

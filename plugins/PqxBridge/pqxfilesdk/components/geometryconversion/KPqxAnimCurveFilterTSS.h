#pragma once
/// \file KPqxAnimCurveFilterTSS.h
/// The time shift-and-scale filter over animation curves, "TimeShiftAndScaleFilter": every key
/// moves by the shift and then, for a scale above 0 other than 1, has its time scaled about
/// time zero, so a key at t lands at (t + shift) × scale. The native readers shift the curves of
/// a take whose time offset is not zero with it.

#include "animation/KPqxAnimCurveFilter.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurveFilterTSS : public KPqxAnimCurveFilter
{
public:
    /// Shift 0, scale 1.0; errors 0 "No key" and 1 "Left unchanged".
    KPqxAnimCurveFilterTSS();
    ~KPqxAnimCurveFilterTSS() override;

    const char *GetName() const override;
    /// Moves every key of the curve (the interval is not consulted) inside one key
    /// modification bracket. False in every case: with error 1 when the shift is 0 and the
    /// scale changes nothing (1.0, or not above 0), with error 0 for a curve without keys, and
    /// also when the keys were moved.
    bool ApplyToCurve(KPqxAnimCurve &pCurve) override;
    /// Shift 0, scale 1.0, the interval open.
    void Reset() override;

    void SetShift(KTime pShift) { mShift = pShift; }
    KTime GetShift() const { return mShift; }
    /// Any value is kept; only a scale above 0 other than 1 scales.
    void SetScale(double pScale) { mScale = pScale; }
    double GetScale() const { return mScale; }

private:
    KTime mShift;
    double mScale = 1.0;
};

/// Seconds × ticks per second truncated towards zero; beyond the tick range the largest or
/// smallest time, NaN 0.
KTime KPqxTruncatedSeconds(double pSeconds);

} // namespace pqxsdk_2012_0

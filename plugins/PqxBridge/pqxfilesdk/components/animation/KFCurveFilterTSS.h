#pragma once
/// \file KFCurveFilterTSS.h
/// The time shift and scale filter, "TimeShiftAndScaleFilter": moves every key of a curve by a
/// shift and then stretches its time by a scale. It does not use the interval, which stays at
/// 0 and 0 until a `Reset` opens it.

#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

class KFCurveFilterTSS : public KFCurveFilter
{
public:
    /// Shift 0, scale 1.
    KFCurveFilterTSS();

    /// Every key's time becomes (time + shift) × scale, the scale counting only when it is above
    /// 0 and not 1; the keys keep their order. Fails, changing nothing, when neither shift nor
    /// scale would move a key, or without keys. The answer is false also when the keys moved:
    /// a move shows in the keys and in an error holder left as it was.
    bool Apply(KFCurve &pCurve) override;
    bool Apply(KFCurve **pCurves, int pCount) override;
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
    /// Opens the interval; shift and scale stay.
    void Reset() override;

    virtual const KTime &GetShift() const { return mShift; }
    virtual void SetShift(KTime pShift) { mShift = pShift; }
    virtual double GetScale() const { return mScale; }
    virtual void SetScale(double pScale) { mScale = pScale; }

private:
    KTime mShift;
    double mScale = 1.0;
};

} // namespace pqxsdk_2012_0

/*
 * Moves the keys of a curve in time by a shift, then by a scale about time 0. The single-curve
 * overload edits the key times directly inside one key-modify bracket, and the other overloads
 * reach it through the base class.
 */
#include "animation/KFCurveFilterTSS.h"

#include "animation/KFCurve.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cTssMessages[] = {"No key", "Left unchanged"};

} // namespace

KFCurveFilterTSS::KFCurveFilterTSS()
    : KFCurveFilter("TimeShiftAndScaleFilter", cTssMessages, int(std::size(cTssMessages)))
{
}

bool KFCurveFilterTSS::Apply(KFCurve &pCurve)
{
    const bool lScales = mScale > 0.0 && mScale != 1.0;
    if (!lScales && mShift.Get() == 0) {
        mError.SetLastErrorWithText(1, "TimeShiftAndScaleFilter, No key were changed by filter.");
        return false;
    }
    if (pCurve.GetKeyCount() == 0) {
        mError.SetLastErrorWithText(0, "TimeShiftAndScaleFilter, No key to be filtered.");
        return false;
    }
    pCurve.BeginKeyModify();
    for (int i = 0; i < pCurve.GetKeyCount(); ++i) {
        // The shift comes first and is scaled too: with a shift of 1 s and a scale of 2, a key at
        // 3 s lands at 8 s.
        KTime lTime = pCurve.GetKeyTime(i) + mShift;
        // The detour through floating-point seconds is taken only for a real scale, so a pure
        // shift stays exact in ticks.
        if (lScales)
            lTime.SetSeconds(lTime.ToSeconds() * mScale);
        pCurve.SetKeyTimeRaw(i, lTime);
    }
    pCurve.EndKeyModify();
    return false;
}

bool KFCurveFilterTSS::Apply(KFCurve **pCurves, int pCount)
{
    return KFCurveFilter::Apply(pCurves, pCount);
}

bool KFCurveFilterTSS::Apply(KFCurveNode &pNode, bool pRecursive)
{
    return KFCurveFilter::Apply(pNode, pRecursive);
}

void KFCurveFilterTSS::Reset()
{
    KFCurveFilter::Reset();
}

} // namespace pqxsdk_2012_0

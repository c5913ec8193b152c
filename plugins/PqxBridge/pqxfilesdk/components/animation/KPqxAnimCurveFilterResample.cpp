/*
 * Hands a curve to the curve library's interval resampler with the stored period, interval and
 * options, and turns a failure code into the filter's last error. Arrays, nodes, objects and
 * stacks go straight to the base filter's versions. The starting settings come from Reset, which
 * the constructor runs after installing the message table.
 */
#include "animation/KPqxAnimCurveFilterResample.h"

#include "animation/KFCurveFilterResample.h"
#include "animation/KPqxAnimCurves.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cAnimResampleMessages[] = {"Bad Period", "Bad Interval"};

} // namespace

KPqxAnimCurveFilterResample::KPqxAnimCurveFilterResample()
{
    SetErrorStringTable(cAnimResampleMessages, int(std::size(cAnimResampleMessages)));
    Reset();
}

const char *KPqxAnimCurveFilterResample::GetName() const
{
    return "FCurve Resample";
}

bool KPqxAnimCurveFilterResample::ApplyToCurve(KPqxAnimCurve &pCurve)
{
    KFCurve *lCurve = pCurve.GetKFCurve();
    // A curve with no KFCurve behind it is reported as a bad interval without calling the
    // resampler.
    const int lError = lCurve ? KFCurveResampleInterval(*lCurve, mStart, mStop, mPeriod, mAlignToPeriod, mKeepKeyKinds)
                              : int(KFCurveFilterResample::eBadInterval);
    // Zero and above are error IDs for the message table; a negative result means success.
    if (lError >= 0) {
        mError.SetLastErrorID(lError);
        return false;
    }
    return true;
}

bool KPqxAnimCurveFilterResample::ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount)
{
    return KPqxAnimCurveFilter::ApplyToCurveArray(pCurves, pCount);
}

bool KPqxAnimCurveFilterResample::ApplyToCurveNode(KPqxAnimCurveNode &pNode)
{
    return KPqxAnimCurveFilter::ApplyToCurveNode(pNode);
}

bool KPqxAnimCurveFilterResample::ApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack)
{
    return KPqxAnimCurveFilter::ApplyToObject(pObject, pStack);
}

bool KPqxAnimCurveFilterResample::ApplyToAnimStack(KPqxAnimStack *pStack)
{
    return KPqxAnimCurveFilter::ApplyToAnimStack(pStack);
}

void KPqxAnimCurveFilterResample::Reset()
{
    KPqxAnimCurveFilter::Reset();
    mAlignToPeriod = false;
    mPeriod = KTime();
    mPeriod.SetTime(0, 0, 0, 1);
    mKeepKeyKinds = false;
}

} // namespace pqxsdk_2012_0

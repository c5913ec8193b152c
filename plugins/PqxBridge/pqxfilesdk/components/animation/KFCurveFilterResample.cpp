#include "animation/KFCurveFilterResample.h"

#include "animation/KFCurve.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

// The third text is the answer of a curve the checks let through.
const char *const cResampleMessages[] = {"Bad Period", "Bad Interval", "Left unchanged"};

enum EResampleError
{
    eBadPeriod,
    eBadInterval,
    eLeftUnchanged
};

} // namespace

KFCurveFilterResample::KFCurveFilterResample()
    : KFCurveFilter("FCurve Resample", cResampleMessages, int(std::size(cResampleMessages)))
{
    Reset();
}

bool KFCurveFilterResample::Apply(KFCurve &pCurve)
{
    if (mPeriod.Get() < 1) {
        mError.SetLastErrorID(eBadPeriod);
        return false;
    }
    const int lCount = pCurve.GetKeyCount();
    const KTime lFirst = lCount > 0 ? pCurve.GetKeyTime(0) : KTime(KTime::kMinusInfinite);
    const KTime lLast = lCount > 0 ? pCurve.GetKeyTime(lCount - 1) : KTime(KTime::kInfinite);
    KTime lStart = mStart.Get() == KTime::kMinusInfinite ? lFirst : mStart;
    const KTime lStop = mStop.Get() == KTime::kInfinite ? lLast : mStop;
    if (lStart.Get() == KTime::kMinusInfinite || lStop.Get() == KTime::kInfinite) {
        mError.SetLastErrorID(eBadInterval);
        return false;
    }
    if (mAlignToPeriod && lStart.Get() % mPeriod.Get() != 0) {
        // A start below one period, or negative, stays.
        const KTime lMultiple(mPeriod.Get() * (lStart / mPeriod));
        if (lMultiple.Get() > 0)
            lStart = lMultiple + mPeriod;
    }
    if (lStart >= lStop) {
        mError.SetLastErrorID(eBadInterval);
        return false;
    }
    mError.SetLastErrorWithText(eLeftUnchanged, "Resample, Resampling is not available. No key were changed by filter.");
    return false;
}

bool KFCurveFilterResample::Apply(KFCurve **pCurves, int pCount)
{
    KFCurveFilter::Apply(pCurves, pCount);
    return false;
}

bool KFCurveFilterResample::Apply(KFCurveNode &pNode, bool pRecursive)
{
    KFCurveFilter::Apply(pNode, pRecursive);
    return false;
}

void KFCurveFilterResample::Reset()
{
    KFCurveFilter::Reset();
    mAlignToPeriod = false;
    mPeriod = KTime();
    mPeriod.SetTime(0, 0, 0, 1);
    mKeepKeyKinds = false;
}

} // namespace pqxsdk_2012_0

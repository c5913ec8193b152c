/*
 * Passes the array forms on to the virtual single-curve forms and turns the time interval into key
 * indices. The index functions first clamp the interval to the curve's own key times, then
 * truncate what FindKey returns.
 */
#include "animation/KFCurveFilter.h"

#include "animation/KFCurve.h"

namespace pqxsdk_2012_0 {

KFCurveFilter::KFCurveFilter(const char *pName, const char *const *pMessages, int pMessageCount)
    : mName(pName)
    , mError(pMessages, pMessageCount)
{
}

bool KFCurveFilter::NeedsApply(KFCurve &)
{
    return true;
}

bool KFCurveFilter::NeedsApply(KFCurve **pCurves, int pCount)
{
    for (int i = 0; pCurves && i < pCount; ++i)
        if (pCurves[i])
            NeedsApply(*pCurves[i]);
    return true;
}

bool KFCurveFilter::Apply(KFCurve **pCurves, int pCount)
{
    // A null array does nothing and still answers true.
    for (int i = 0; pCurves && i < pCount; ++i)
        if (pCurves[i])
            Apply(*pCurves[i]);
    return true;
}

void KFCurveFilter::Reset()
{
    // Open ends lose both clamps below, so the span becomes the first to the last key.
    mStart = KTime(KTime::kMinusInfinite);
    mStop = KTime(KTime::kInfinite);
}

int KFCurveFilter::GetStartKey(KFCurve &pCurve) const
{
    if (pCurve.GetKeyCount() < 1)
        return -1;
    const KTime lFirst = pCurve.GetKeyTime(0);
    // The fractional index truncates toward zero: the key at or before the time.
    const int lIndex = int(pCurve.FindKey(mStart > lFirst ? mStart : lFirst));
    return lIndex < 0 ? 0 : lIndex;
}

int KFCurveFilter::GetStopKey(KFCurve &pCurve) const
{
    const int lCount = pCurve.GetKeyCount();
    if (lCount < 1)
        return -1;
    const KTime lLast = pCurve.GetKeyTime(lCount - 1);
    // Truncation leaves out the key after the stop: a found index of 4.5 gives 4.
    const int lIndex = int(pCurve.FindKey(mStop < lLast ? mStop : lLast));
    return lIndex > lCount - 1 ? lCount - 1 : (lIndex < 0 ? 0 : lIndex);
}

} // namespace pqxsdk_2012_0

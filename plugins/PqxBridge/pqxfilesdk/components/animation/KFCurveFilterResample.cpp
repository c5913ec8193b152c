/*
 * Replaces a curve's keys inside an interval by samples at a fixed period. The free function
 * settles the interval, samples a copy of the keys into a second temporary curve and merges both
 * back, while the filter class supplies the settings and turns an error code into its last error.
 * The node and array overloads go through the base class, which comes back to the single-curve
 * one.
 */
#include "animation/KFCurveFilterResample.h"

#include "animation/KFCurve.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cResampleMessages[] = {"Bad Period", "Bad Interval"};

} // namespace

KFCurveFilterResample::KFCurveFilterResample()
    : KFCurveFilter("FCurve Resample", cResampleMessages, int(std::size(cResampleMessages)))
{
    Reset();
}

int KFCurveResampleInterval(KFCurve &pCurve, KTime pStart, KTime pStop, KTime pPeriod, bool pAlignToPeriod,
                            bool pKeepKeyKinds)
{
    if (pPeriod.Get() < 1)
        return KFCurveFilterResample::eBadPeriod;
    const int lCount = pCurve.GetKeyCount();
    // Without keys an open end keeps its infinite value here, so the check below refuses it; an
    // empty curve can be resampled only with both ends given.
    const KTime lFirst = lCount > 0 ? pCurve.GetKeyTime(0) : KTime(KTime::kMinusInfinite);
    const KTime lLast = lCount > 0 ? pCurve.GetKeyTime(lCount - 1) : KTime(KTime::kInfinite);
    KTime lStart = pStart.Get() == KTime::kMinusInfinite ? lFirst : pStart;
    const KTime lStop = pStop.Get() == KTime::kInfinite ? lLast : pStop;
    if (lStart.Get() == KTime::kMinusInfinite || lStop.Get() == KTime::kInfinite)
        return KFCurveFilterResample::eBadInterval;
    // With a period of 10, a start of 25 gives the multiple 20 and moves to 30, while a start of 7
    // gives 0 and stays at 7.
    if (pAlignToPeriod && lStart.Get() % pPeriod.Get() != 0) {
        // A start below one period, or negative, stays.
        const KTime lMultiple(pPeriod.Get() * (lStart / pPeriod));
        if (lMultiple.Get() > 0)
            lStart = lMultiple + pPeriod;
    }
    // Tested after the alignment, which may have pushed the start up to or past the stop.
    if (lStart >= lStop)
        return KFCurveFilterResample::eBadInterval;
    // The samples come from a copy of the keys; the curve changes only once they are made.
    KFCurve *lKeys = KFCurve::Create();
    KFCurve *lSamples = KFCurve::Create();
    bool lMade = false;
    if (lKeys && lSamples) {
        lKeys->CopyFrom(pCurve, true);
        // Copied without the keys, because the sampling fills this curve with its own.
        lSamples->CopyFrom(pCurve, false);
        lMade = pKeepKeyKinds ? KFCurveFilter::ResampleKeepingKinds(*lKeys, *lSamples, lStart, lStop, pPeriod, true)
                              : KFCurveFilter::ResampleFixed(*lKeys, *lSamples, lStart, lStop, pPeriod,
                                                             KFCurveKeyAttribute::eInterpolationCubic,
                                                             KFCurveKeyAttribute::eTangentAuto, true);
        if (lMade)
            KFCurveFilter::MergeCurves(*lKeys, *lSamples, pCurve);
    }
    if (lKeys)
        KFCurve::Destroy(lKeys);
    if (lSamples)
        KFCurve::Destroy(lSamples);
    // Too many samples for the span, or no memory for the copies.
    return lMade ? -1 : KFCurveFilterResample::eBadInterval;
}

bool KFCurveFilterResample::Apply(KFCurve &pCurve)
{
    const int lError = KFCurveResampleInterval(pCurve, mStart, mStop, mPeriod, mAlignToPeriod, mKeepKeyKinds);
    // Error codes start at 0, so only the −1 of success is negative.
    if (lError >= 0) {
        mError.SetLastErrorID(lError);
        return false;
    }
    return true;
}

bool KFCurveFilterResample::Apply(KFCurve **pCurves, int pCount)
{
    return KFCurveFilter::Apply(pCurves, pCount);
}

bool KFCurveFilterResample::Apply(KFCurveNode &pNode, bool pRecursive)
{
    return KFCurveFilter::Apply(pNode, pRecursive);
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

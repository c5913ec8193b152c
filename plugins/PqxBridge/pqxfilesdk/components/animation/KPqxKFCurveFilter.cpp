/*
 * Runs a curve-library filter on SDK animation curves by first swapping each SDK curve for its
 * curve of keys. The need forms only ask whether the filter would change something, while the
 * apply forms run it. Both array forms share one helper that differs only in the final filter
 * call, so they skip the same curves. The start and stop key lookups take the same step from SDK
 * curve to curve of keys.
 */
#include "animation/KPqxKFCurveFilter.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveFilter.h"
#include "animation/KPqxAnimCurves.h"
#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

namespace {

/// The curves of keys of the non-null curves, in order, handed to the filter's array form.
bool FilterKFCurvesOfArray(KFCurveFilter *pFilter, KPqxAnimCurve **pCurves, int pCount, bool pApply)
{
    if (!pFilter || !pCurves || pCount < 1)
        return false;
    // Sized for the case where no entry is skipped. With curves A, null and B and a count of 3,
    // the list holds A and B and the filter is told 2.
    auto **lList = static_cast<KFCurve **>(KPqxMemAlloc(sizeof(KFCurve *) * size_t(pCount)));
    if (!lList)
        return false;
    int lListed = 0;
    for (int i = 0; i < pCount; ++i)
        if (KFCurve *lCurve = pCurves[i] ? pCurves[i]->GetKFCurve() : nullptr)
            lList[lListed++] = lCurve;
    bool lResult = false;
    if (lListed > 0)
        lResult = pApply ? pFilter->Apply(lList, lListed) : pFilter->NeedsApply(lList, lListed);
    KPqxMemFree(lList);
    return lResult;
}

} // namespace

bool KPqxKFCurveFilter::NeedApplyToCurve(KFCurveFilter *pFilter, KPqxAnimCurve *pCurve)
{
    // A null filter also leaves lCurve null, so the single test below covers the call through
    // pFilter as well.
    KFCurve *lCurve = pFilter && pCurve ? pCurve->GetKFCurve() : nullptr;
    return lCurve && pFilter->NeedsApply(*lCurve);
}

bool KPqxKFCurveFilter::ApplyToCurve(KFCurveFilter *pFilter, KPqxAnimCurve *pCurve)
{
    KFCurve *lCurve = pFilter && pCurve ? pCurve->GetKFCurve() : nullptr;
    return lCurve && pFilter->Apply(*lCurve);
}

bool KPqxKFCurveFilter::NeedApplyToCurveArray(KFCurveFilter *pFilter, KPqxAnimCurve **pCurves, int pCount)
{
    return FilterKFCurvesOfArray(pFilter, pCurves, pCount, false);
}

bool KPqxKFCurveFilter::ApplyToCurveArray(KFCurveFilter *pFilter, KPqxAnimCurve **pCurves, int pCount)
{
    return FilterKFCurvesOfArray(pFilter, pCurves, pCount, true);
}

int KPqxKFCurveFilter::StartKeyOf(const KFCurveFilter *pFilter, KPqxAnimCurve *pCurve)
{
    // The filter is tested before the curve, so a null filter with a null curve answers 0, as the
    // base class does, and not -1.
    if (!pFilter)
        return 0;
    KFCurve *lCurve = pCurve ? pCurve->GetKFCurve() : nullptr;
    return lCurve ? pFilter->GetStartKey(*lCurve) : -1;
}

int KPqxKFCurveFilter::StopKeyOf(const KFCurveFilter *pFilter, KPqxAnimCurve *pCurve)
{
    if (!pFilter)
        return 0;
    KFCurve *lCurve = pCurve ? pCurve->GetKFCurve() : nullptr;
    return lCurve ? pFilter->GetStopKey(*lCurve) : -1;
}

} // namespace pqxsdk_2012_0

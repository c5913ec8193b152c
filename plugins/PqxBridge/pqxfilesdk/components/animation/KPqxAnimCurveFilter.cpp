#include "animation/KPqxAnimCurveFilter.h"

#include "animation/KPqxAnimCurves.h"

#include <cmath>

namespace pqxsdk_2012_0 {

KPqxAnimCurveFilter::KPqxAnimCurveFilter()
    : mStart(KTime::kMinusInfinite)
    , mStop(KTime::kInfinite)
{
}

const char *KPqxAnimCurveFilter::GetName() const
{
    return nullptr;
}

bool KPqxAnimCurveFilter::NeedsApplyToCurve(KPqxAnimCurve &)
{
    return true;
}

bool KPqxAnimCurveFilter::NeedsApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount)
{
    for (int i = 0; pCurves && i < pCount; ++i)
        if (pCurves[i])
            NeedsApplyToCurve(*pCurves[i]);
    return true;
}

bool KPqxAnimCurveFilter::GatherCurveNode(KPqxAnimCurveNode &pNode, KPqxArray<KPqxAnimCurve *> &pCurves)
{
    if (!pNode.IsAnimated(false))
        return false;
    KPqxAppendCurveNodeCurves(pNode, pCurves);
    return true;
}

bool KPqxAnimCurveFilter::NeedsApplyToCurveNode(KPqxAnimCurveNode &pNode)
{
    KPqxArray<KPqxAnimCurve *> lCurves;
    if (!GatherCurveNode(pNode, lCurves))
        return false;
    return NeedsApplyToCurveArray(lCurves.GetArray(), lCurves.GetCount());
}

bool KPqxAnimCurveFilter::NeedsApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack)
{
    if (!pObject || !pStack)
        return false;
    KPqxArray<KPqxAnimCurve *> lCurves;
    KPqxAnimCurveNode::GetAllCurvesOfObject(pObject, pStack, lCurves);
    return NeedsApplyToCurveArray(lCurves.GetArray(), lCurves.GetCount());
}

bool KPqxAnimCurveFilter::NeedsApplyToAnimStack(KPqxAnimStack *pStack)
{
    if (!pStack)
        return false;
    KPqxArray<KPqxAnimCurve *> lCurves;
    KPqxAnimCurveNode::GetAllCurvesOfStack(pStack, lCurves);
    return NeedsApplyToCurveArray(lCurves.GetArray(), lCurves.GetCount());
}

bool KPqxAnimCurveFilter::ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount)
{
    for (int i = 0; pCurves && i < pCount; ++i)
        if (pCurves[i])
            ApplyToCurve(*pCurves[i]);
    return true;
}

bool KPqxAnimCurveFilter::ApplyToCurveNode(KPqxAnimCurveNode &pNode)
{
    KPqxArray<KPqxAnimCurve *> lCurves;
    if (!GatherCurveNode(pNode, lCurves))
        return false;
    return ApplyToCurveArray(lCurves.GetArray(), lCurves.GetCount());
}

bool KPqxAnimCurveFilter::ApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack)
{
    if (!pObject || !pStack)
        return false;
    KPqxArray<KPqxAnimCurve *> lCurves;
    KPqxAnimCurveNode::GetAllCurvesOfObject(pObject, pStack, lCurves);
    return ApplyToCurveArray(lCurves.GetArray(), lCurves.GetCount());
}

bool KPqxAnimCurveFilter::ApplyToAnimStack(KPqxAnimStack *pStack)
{
    if (!pStack)
        return false;
    KPqxArray<KPqxAnimCurve *> lCurves;
    KPqxAnimCurveNode::GetAllCurvesOfStack(pStack, lCurves);
    return ApplyToCurveArray(lCurves.GetArray(), lCurves.GetCount());
}

void KPqxAnimCurveFilter::Reset()
{
    mStart = KTime(KTime::kMinusInfinite);
    mStop = KTime(KTime::kInfinite);
}

int KPqxAnimCurveFilter::GetStartKey(KPqxAnimCurve &pCurve) const
{
    if (pCurve.GetKeyCount() < 1)
        return -1;
    const KTime lFirst = pCurve.GetKeyTime(0);
    const int lIndex = int(std::floor(pCurve.FindKey(mStart > lFirst ? mStart : lFirst)));
    return lIndex < 0 ? 0 : lIndex;
}

int KPqxAnimCurveFilter::GetStopKey(KPqxAnimCurve &pCurve) const
{
    const int lCount = pCurve.GetKeyCount();
    if (lCount < 1)
        return -1;
    const KTime lLast = pCurve.GetKeyTime(lCount - 1);
    const int lIndex = int(std::ceil(pCurve.FindKey(mStop < lLast ? mStop : lLast)));
    return lIndex > lCount - 1 ? lCount - 1 : (lIndex < 0 ? 0 : lIndex);
}

void KPqxAnimCurveFilter::GetKFCurves(KPqxAnimCurve **pCurves, int pCount, KFCurve **pOutCurves,
                                      int &pOutCount) const
{
    if (!pCurves || !pOutCurves)
        return;
    pOutCount = 0;
    for (int i = 0; i < pCount; ++i)
        if (pCurves[i])
            pOutCurves[pOutCount++] = pCurves[i]->GetKFCurve();
}

} // namespace pqxsdk_2012_0

/*
 * Supplies the walk over targets shared by the curve filters: curve nodes, objects and stacks are
 * each packed into a Target, Gather turns that into a flat array of curves, and the virtual array
 * form runs over it. A derived filter therefore changes all these routes at once by overriding the
 * array form or ApplyToCurve. The key-range helpers translate the time interval in mStart and
 * mStop into key indices for a given curve.
 */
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

bool KPqxAnimCurveFilter::Gather(const Target &pTarget, KPqxArray<KPqxAnimCurve *> &pCurves)
{
    // A node takes precedence over the other fields, so the stack and object are not looked at
    // when one is set.
    if (pTarget.mNode) {
        if (!pTarget.mNode->IsAnimated(false))
            return false;
        KPqxAppendCurveNodeCurves(*pTarget.mNode, pCurves);
        return true;
    }
    // The flag tells a null object apart from a request for the whole stack. Without it,
    // ApplyToObject with a null object and a valid stack would filter every curve of that stack.
    if (!pTarget.mStack || (pTarget.mObjectTarget && !pTarget.mObject))
        return false;
    if (pTarget.mObjectTarget)
        KPqxAnimCurveNode::GetAllCurvesOfObject(pTarget.mObject, pTarget.mStack, pCurves);
    else
        KPqxAnimCurveNode::GetAllCurvesOfStack(pTarget.mStack, pCurves);
    return true;
}

bool KPqxAnimCurveFilter::NeedsApplyTo(const Target &pTarget)
{
    KPqxArray<KPqxAnimCurve *> lCurves;
    return Gather(pTarget, lCurves) && NeedsApplyToCurveArray(lCurves.GetArray(), lCurves.GetCount());
}

bool KPqxAnimCurveFilter::ApplyTo(const Target &pTarget)
{
    KPqxArray<KPqxAnimCurve *> lCurves;
    // The call is virtual, so an override of the array form decides what an empty gathering means:
    // the base loop answers true for it, while the key reducer answers false.
    return Gather(pTarget, lCurves) && ApplyToCurveArray(lCurves.GetArray(), lCurves.GetCount());
}

bool KPqxAnimCurveFilter::NeedsApplyToCurveNode(KPqxAnimCurveNode &pNode)
{
    return NeedsApplyTo({&pNode, nullptr, nullptr, false});
}

bool KPqxAnimCurveFilter::NeedsApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack)
{
    return NeedsApplyTo({nullptr, pObject, pStack, true});
}

bool KPqxAnimCurveFilter::NeedsApplyToAnimStack(KPqxAnimStack *pStack)
{
    return NeedsApplyTo({nullptr, nullptr, pStack, false});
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
    return ApplyTo({&pNode, nullptr, nullptr, false});
}

bool KPqxAnimCurveFilter::ApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack)
{
    return ApplyTo({nullptr, pObject, pStack, true});
}

bool KPqxAnimCurveFilter::ApplyToAnimStack(KPqxAnimStack *pStack)
{
    return ApplyTo({nullptr, nullptr, pStack, false});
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
    // Raising the start to the first key's time keeps the default open start from being searched
    // for. The floor picks the key before a start that falls between two keys: a found index of
    // 2.4 gives key 2.
    const int lIndex = int(std::floor(pCurve.FindKey(mStart > lFirst ? mStart : lFirst)));
    return lIndex < 0 ? 0 : lIndex;
}

int KPqxAnimCurveFilter::GetStopKey(KPqxAnimCurve &pCurve) const
{
    const int lCount = pCurve.GetKeyCount();
    if (lCount < 1)
        return -1;
    const KTime lLast = pCurve.GetKeyTime(lCount - 1);
    // The ceiling mirrors the floor used for the start, so a stop at index 2.4 gives key 3 and the
    // segment holding the stop time is included whole.
    const int lIndex = int(std::ceil(pCurve.FindKey(mStop < lLast ? mStop : lLast)));
    return lIndex > lCount - 1 ? lCount - 1 : (lIndex < 0 ? 0 : lIndex);
}

void KPqxAnimCurveFilter::GetKFCurves(KPqxAnimCurve **pCurves, int pCount, KFCurve **pOutCurves,
                                      int &pOutCount) const
{
    // The early return leaves pOutCount as the caller set it, so a caller that may pass null must
    // initialise it.
    if (!pCurves || !pOutCurves)
        return;
    pOutCount = 0;
    for (int i = 0; i < pCount; ++i)
        if (pCurves[i])
            pOutCurves[pOutCount++] = pCurves[i]->GetKFCurve();
}

} // namespace pqxsdk_2012_0

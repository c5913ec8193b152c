// The walks from curve nodes, objects and stacks down to the curve library's filter.
#include "animation/KPqxKFCurveFilter.h"

#include "animation/KFCurveFilter.h"
#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurves.h"
#include "core/memory/KPqxArray.h"

namespace pqxsdk_2012_0 {

bool KPqxKFCurveFilter::NeedApplyToCurveNode(KFCurveFilter *pFilter, KPqxAnimCurveNode *pNode)
{
    KFCurveNode *lMirror = pFilter && pNode ? pNode->GetKFCurveNode() : nullptr;
    return lMirror && pFilter->NeedsApply(*lMirror, true);
}

bool KPqxKFCurveFilter::ApplyToCurveNode(KFCurveFilter *pFilter, KPqxAnimCurveNode *pNode)
{
    KFCurveNode *lMirror = pFilter && pNode ? pNode->GetKFCurveNode() : nullptr;
    return lMirror && pFilter->Apply(*lMirror, true);
}

// The gathered curves go to the array forms of this object, so that an object without a filter
// answers false whatever is gathered.

bool KPqxKFCurveFilter::NeedApply(KPqxObject *pObject, KPqxAnimStack *pStack)
{
    if (!pObject || !pStack)
        return false;
    KPqxArray<KPqxAnimCurve *> lCurves;
    KPqxAnimCurveNode::GetAllCurvesOfObject(pObject, pStack, lCurves);
    return NeedApply(lCurves.GetArray(), lCurves.GetCount());
}

bool KPqxKFCurveFilter::NeedApply(KPqxAnimStack *pStack)
{
    if (!pStack)
        return false;
    KPqxArray<KPqxAnimCurve *> lCurves;
    KPqxAnimCurveNode::GetAllCurvesOfStack(pStack, lCurves);
    return NeedApply(lCurves.GetArray(), lCurves.GetCount());
}

bool KPqxKFCurveFilter::Apply(KPqxObject *pObject, KPqxAnimStack *pStack)
{
    if (!pObject || !pStack)
        return false;
    KPqxArray<KPqxAnimCurve *> lCurves;
    KPqxAnimCurveNode::GetAllCurvesOfObject(pObject, pStack, lCurves);
    return Apply(lCurves.GetArray(), lCurves.GetCount());
}

bool KPqxKFCurveFilter::Apply(KPqxAnimStack *pStack)
{
    if (!pStack)
        return false;
    KPqxArray<KPqxAnimCurve *> lCurves;
    KPqxAnimCurveNode::GetAllCurvesOfStack(pStack, lCurves);
    return Apply(lCurves.GetArray(), lCurves.GetCount());
}

} // namespace pqxsdk_2012_0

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

namespace {

/// The curves animating the object in the stack; false, gathering nothing, for a null object
/// or stack.
bool FilterWalkGatherObject(KPqxObject *pObject, KPqxAnimStack *pStack, KPqxArray<KPqxAnimCurve *> &pCurves)
{
    if (!pObject || !pStack)
        return false;
    KPqxAnimCurveNode::GetAllCurvesOfObject(pObject, pStack, pCurves);
    return true;
}

/// Every curve of the stack; false for a null stack.
bool FilterWalkGatherStack(KPqxAnimStack *pStack, KPqxArray<KPqxAnimCurve *> &pCurves)
{
    if (!pStack)
        return false;
    KPqxAnimCurveNode::GetAllCurvesOfStack(pStack, pCurves);
    return true;
}

} // namespace

// The gathered curves go to the array forms of this object, so that an object without a filter
// answers false whatever is gathered.

bool KPqxKFCurveFilter::NeedApply(KPqxObject *pObject, KPqxAnimStack *pStack)
{
    KPqxArray<KPqxAnimCurve *> lCurves;
    return FilterWalkGatherObject(pObject, pStack, lCurves) && NeedApply(lCurves.GetArray(), lCurves.GetCount());
}

bool KPqxKFCurveFilter::NeedApply(KPqxAnimStack *pStack)
{
    KPqxArray<KPqxAnimCurve *> lCurves;
    return FilterWalkGatherStack(pStack, lCurves) && NeedApply(lCurves.GetArray(), lCurves.GetCount());
}

bool KPqxKFCurveFilter::Apply(KPqxObject *pObject, KPqxAnimStack *pStack)
{
    KPqxArray<KPqxAnimCurve *> lCurves;
    return FilterWalkGatherObject(pObject, pStack, lCurves) && Apply(lCurves.GetArray(), lCurves.GetCount());
}

bool KPqxKFCurveFilter::Apply(KPqxAnimStack *pStack)
{
    KPqxArray<KPqxAnimCurve *> lCurves;
    return FilterWalkGatherStack(pStack, lCurves) && Apply(lCurves.GetArray(), lCurves.GetCount());
}

} // namespace pqxsdk_2012_0

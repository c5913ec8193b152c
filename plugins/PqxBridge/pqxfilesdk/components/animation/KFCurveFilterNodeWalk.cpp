/*
 * Runs a filter over a tree of curve nodes by handing each curve found to the single-curve or
 * curve-array overloads. Those calls are virtual, so a derived filter's own version does the work,
 * and one curve's failure does not stop the walk.
 */
#include "animation/KFCurveFilter.h"

#include "animation/KFCurveNode.h"

namespace pqxsdk_2012_0 {

// Children first, in child order, then the node's own curve.

bool KFCurveFilter::NeedsApply(KFCurveNode &pNode, bool pRecursive)
{
    if (pRecursive)
        for (int i = 0; i < pNode.GetChildCount(); ++i)
            if (KFCurveNode *lChild = pNode.GetChild(i))
                NeedsApply(*lChild, pRecursive);
    if (KFCurve *lCurve = pNode.GetCurve())
        NeedsApply(&lCurve, 1);
    return true;
}

bool KFCurveFilter::Apply(KFCurveNode &pNode, bool pRecursive)
{
    if (pRecursive)
        for (int i = 0; i < pNode.GetChildCount(); ++i)
            if (KFCurveNode *lChild = pNode.GetChild(i))
                Apply(*lChild, pRecursive);
    if (KFCurve *lCurve = pNode.GetCurve())
        Apply(*lCurve);
    return true;
}

} // namespace pqxsdk_2012_0

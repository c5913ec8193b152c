#include "animation/KPqxKFCurveFilter.h"

namespace pqxsdk_2012_0 {

bool KPqxKFCurveFilter::NeedApplyToCurveNode(KFCurveFilter *, KPqxAnimCurveNode *)
{
    return false;
}

bool KPqxKFCurveFilter::ApplyToCurveNode(KFCurveFilter *, KPqxAnimCurveNode *)
{
    return false;
}

bool KPqxKFCurveFilter::NeedApply(KPqxObject *, KPqxAnimStack *)
{
    return false;
}

bool KPqxKFCurveFilter::NeedApply(KPqxAnimStack *)
{
    return false;
}

bool KPqxKFCurveFilter::Apply(KPqxObject *, KPqxAnimStack *)
{
    return false;
}

bool KPqxKFCurveFilter::Apply(KPqxAnimStack *)
{
    return false;
}

} // namespace pqxsdk_2012_0

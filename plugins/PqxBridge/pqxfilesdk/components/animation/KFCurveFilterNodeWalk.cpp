#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

bool KFCurveFilter::NeedsApply(KFCurveNode &, bool)
{
    return false;
}

bool KFCurveFilter::Apply(KFCurveNode &, bool)
{
    return false;
}

} // namespace pqxsdk_2012_0

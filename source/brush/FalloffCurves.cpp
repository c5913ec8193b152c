#include "brush/FalloffCurves.h"

#include "NURBSCurve.h"

namespace kalvex::detail {

FalloffCurveList &SharedFalloffCurves()
{
    // Never destroyed: curves going away at exit would call services already gone.
    static FalloffCurveList *s_pList = new FalloffCurveList;
    return *s_pList;
}

} // namespace kalvex::detail

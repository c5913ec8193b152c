/*
 * Solves the quadratic for the line parameter t at which the distance to the centre equals the
 * radius, then evaluates the line there.
 */
#include "core/math/KPqxLineSphereIntersection.h"

#include <cmath>

namespace pqxsdk_2012_0 {

bool KPqxLineSphereIntersection(KPqxVector3 &pIntersection, const KPqxVector3 &pCentre, double pRadius,
                                const KPqxVector3 &pLinePoint, const KPqxVector3 &pLineDirection, bool pNearRoot)
{
    KPqxVector3 lOffset;
    pLinePoint.Subtract(pCentre, lOffset);
    const double lA = pLineDirection.DotProduct(pLineDirection);
    const double lB = 2.0 * pLineDirection.DotProduct(lOffset);
    const double lD = lB * lB - 4.0 * lA * (lOffset.DotProduct(lOffset) - pRadius * pRadius);
    // A zero or non-finite direction would divide by zero: it meets nothing.
    if (!(lA > 0.0) || !std::isfinite(lA) || !(lD >= 0.0))
        return false;
    // Since lA is positive, the minus sign gives the smaller t. Point (-3, 0, 0), direction (1, 0,
    // 0) and a unit sphere at the origin give lB = -6, lD = 4, and t = 2 or 4.
    const double lT = lD == 0.0 ? -lB / (2.0 * lA) : (-lB + (pNearRoot ? -1.0 : 1.0) * std::sqrt(lD)) / (2.0 * lA);
    pIntersection = KPqxVector3(pLinePoint[0] + lT * pLineDirection[0], pLinePoint[1] + lT * pLineDirection[1],
                                pLinePoint[2] + lT * pLineDirection[2]);
    return true;
}

} // namespace pqxsdk_2012_0

/*
 * Unpacks vectors from signed bytes or shorts and measures distances by projecting a point onto a
 * line. Both distance methods divide by the squared length of cB - cA, so the two points must
 * differ.
 */
#include "DblVector.h"

namespace kalvex {

DblVector::DblVector(const char *pValues)
{
    const double fScale = 1.0 / 127.0;
    const signed char *pSigned = reinterpret_cast<const signed char *>(pValues);
    x = double(pSigned[0]) * fScale;
    y = double(pSigned[1]) * fScale;
    z = double(pSigned[2]) * fScale;
}

DblVector::DblVector(const short *pValues)
{
    const double fScale = 1.0 / 32767.0;
    x = double(pValues[0]) * fScale;
    y = double(pValues[1]) * fScale;
    z = double(pValues[2]) * fScale;
}

double DblVector::DistanceFromLine(const DblVector &cA, const DblVector &cB) const
{
    const DblVector cD = cB - cA;
    const double fT = ((*this - cA) | cD) / cD.LengthSquare();
    return (*this - (cA + cD * fT)).Length();
}

double DblVector::DistanceFromSegment(const DblVector &cA, const DblVector &cB) const
{
    const DblVector cD = cB - cA;
    double fT = ((*this - cA) | cD) / cD.LengthSquare();
    // Clamping makes an end point the nearest one: from (13,4,0) to the segment (0,0,0)-(10,0,0),
    // 1.3 becomes 1 and the distance is 5, not 4.
    if (fT < 0.0)
        fT = 0.0;
    else if (fT > 1.0)
        fT = 1.0;
    return (*this - (cA + cD * fT)).Length();
}

} // namespace kalvex

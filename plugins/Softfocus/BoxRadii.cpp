/*
 * Derives the half-widths and the start of the walk from a radius, leaving the copy defaults in
 * place for unusable ones.
 */
#include "BoxRadii.h"

#include <algorithm>
#include <cmath>

namespace softfocus {

BoxRadii MakeBoxRadii(float fRadius, int iLongerSide)
{
    BoxRadii c;
    if (!std::isfinite(fRadius) || fRadius < 128.f / 176.f)
        return c;
    fRadius = std::min(fRadius, 4.f * float(iLongerSide) + 4.f);
    // Radius 10 gives 10, 7, 5 and 3, with the start at -11.
    c.r[0] = int(fRadius);
    c.r[1] = int(176.f * fRadius + 128.f) >> 8;
    c.r[2] = int(122.f * fRadius + 128.f) >> 8;
    c.r[3] = int(65.f * fRadius + 128.f) >> 8;
    c.iStart = -int(fRadius + 1.5f);
    c.iWidest = *std::max_element(c.r, c.r + 4);
    c.bCopy = false;
    return c;
}

} // namespace softfocus

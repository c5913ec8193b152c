// Choosing the patch level of a dab from its radius.
#include "PatchLevel.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

PatchLevel ChoosePatchLevel(int iLevelIndex, float fLevelFactor, float fRadius, float fFaceSize, bool bLowestIsQuads)
{
    const int t = std::max(iLevelIndex, 0);
    // In double and held to [0, t] before it becomes an integer: a radius of 0 gives −∞, a
    // bad face size NaN, a huge ratio a value no int holds.
    double fU = 0.0;
    if (fFaceSize > 0.0f && std::isfinite(fFaceSize) && fRadius > 0.0f)
        fU = std::trunc(double(fLevelFactor) * std::log2(double(fRadius) * 0.5 / double(fFaceSize)));
    if (!(fU > 0.0))
        fU = 0.0;
    const int u = fU >= double(t) ? t : int(fU);

    PatchLevel cLevel{t, 0};
    if (u < t)
        cLevel = {u, t - u};
    if (cLevel.m_iPatchLevel == 0 && !bLowestIsQuads && cLevel.m_iGridLevel > 0)
        cLevel = {cLevel.m_iGridLevel - 1, 1};
    return cLevel;
}

} // namespace kalvex

#pragma once
// Texture coordinates of their own for every face of a test level, for the export and import
// tests of the interchange plug-in.
#include "TC.h"
#include "subdivision/XSubdivisionLevel.h"

#include <vector>

namespace kalvex::test {

/// Every face's own texture coordinates: face f, corner k uses coordinate f × sides + k.
inline void SetPqxFaceTCs(XSubdivisionLevel &cLevel, const std::vector<TC> &aCorners)
{
    const unsigned iSides = cLevel.SideCount();
    cLevel.SetTCCount(unsigned(aCorners.size()));
    for (unsigned t = 0; t < aCorners.size(); ++t)
        cLevel.VertexTC(t) = aCorners[t];
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < iSides; ++k)
        {
            if (iSides == 4)
                cLevel.SetQuadTCI(f, k, f * iSides + k);
            else
                cLevel.SetTriangleTCI(f, k, f * iSides + k);
        }
}

} // namespace kalvex::test

#pragma once
// The quad grid level the interchange benchmarks export: a geometry of one level below its own
// transformation.
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <algorithm>

namespace kalvex::bench {

/// A geometry of the name below a new transformation under the root, whose one level is a
/// width × height quad grid in the z = 0 plane with unit spacing, one coordinate per vertex on
/// the first tile and every face selected; the level.
inline XSubdivisionLevel *AddPqxGridLevel(TreeNode &cRoot, const QString &sName, unsigned iWidth, unsigned iHeight)
{
    auto *pPlacement = new XTransformation();
    cRoot.AddChild(pPlacement);
    auto *pGeometry = new XGeometry();
    pPlacement->AddChild(pGeometry);
    pGeometry->SetName(sName);
    pGeometry->SetMaterial(nullptr);
    auto *pLevel = new XSubdivisionLevel(iWidth * iHeight, (iWidth + 1) * (iHeight + 1), 0, 0, true);
    const unsigned iRow = iWidth + 1;
    for (unsigned y = 0; y <= iHeight; ++y)
        for (unsigned x = 0; x <= iWidth; ++x)
            pLevel->SetVertexPosition(y * iRow + x, Vector(float(x), float(y), 0.0f));
    for (unsigned y = 0; y < iHeight; ++y)
        for (unsigned x = 0; x < iWidth; ++x)
        {
            const unsigned f = y * iWidth + x, v = y * iRow + x;
            const unsigned aCorners[4] = {v, v + 1, v + 1 + iRow, v + iRow};
            for (unsigned k = 0; k < 4; ++k)
                pLevel->SetQuadIndex(f, k, aCorners[k]);
        }
    pLevel->BuildAdjacency(true);
    test::MapTCsFromPositions(*pLevel, 1.0f / float(std::max(iWidth, iHeight)));
    pGeometry->AddLevel(pLevel, false);
    pGeometry->SetActiveLevel(pLevel);
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
        pLevel->FaceState(f) |= Topology::stateSelected;
    return pLevel;
}

} // namespace kalvex::bench

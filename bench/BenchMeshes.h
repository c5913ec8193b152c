// The quad grid the mesh benchmarks build, filled through the mesh's own accessors.
#pragma once

#include "Mesh.h"

#include <cstdint>

namespace bench {

/// Vertex (x, y) of the (iCells + 1)² grid at (x, y, 0) × fStep; with bNormalsAndTCs also the
/// normal (0, 0, 1) and the texture coordinate (x, y) × fStep of the same number.
inline void SetGridVertices(kalvex::Mesh &cMesh, unsigned iCells, float fStep, bool bNormalsAndTCs)
{
    const unsigned iPoints = iCells + 1;
    for (unsigned y = 0; y < iPoints; ++y)
        for (unsigned x = 0; x < iPoints; ++x)
        {
            const unsigned v = y * iPoints + x;
            cMesh.SetVertexPosition(v, kalvex::Vector(float(x) * fStep, float(y) * fStep, 0.0f));
            if (!bNormalsAndTCs)
                continue;
            cMesh.SetVertexNormal(v, kalvex::Vector(0.0f, 0.0f, 1.0f));
            cMesh.VertexTC(v) = kalvex::TC(float(x) * fStep, float(y) * fStep);
        }
}

/// Quad (x, y) has corners (x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1); side k runs from
/// corner k to corner k + 1, so its neighbour across side k meets it with side (k + 2) mod 4.
/// With bTCIndices each corner's texture-coordinate index is its vertex index.
inline void SetGridQuads(kalvex::Mesh &cMesh, unsigned iCells, bool bTCIndices,
                         uint32_t iNone = kalvex::Topology::s_iNoNeighbour)
{
    const unsigned iPoints = iCells + 1;
    for (unsigned y = 0; y < iCells; ++y)
        for (unsigned x = 0; x < iCells; ++x)
        {
            const unsigned f = y * iCells + x;
            const unsigned v = y * iPoints + x;
            const unsigned aCorners[4] = {v, v + 1, v + 1 + iPoints, v + iPoints};
            for (unsigned k = 0; k < 4; ++k)
            {
                cMesh.SetQuadIndex(f, k, aCorners[k]);
                if (bTCIndices)
                    cMesh.SetQuadTCI(f, k, aCorners[k]);
            }
            cMesh.SetQuadAdjacency(f, 0, y > 0 ? 4 * (f - iCells) + 2 : iNone);
            cMesh.SetQuadAdjacency(f, 1, x + 1 < iCells ? 4 * (f + 1) + 3 : iNone);
            cMesh.SetQuadAdjacency(f, 2, y + 1 < iCells ? 4 * (f + iCells) + 0 : iNone);
            cMesh.SetQuadAdjacency(f, 3, x > 0 ? 4 * (f - 1) + 1 : iNone);
        }
}

} // namespace bench

#pragma once
// A geometry with levels and sculpt layers, as a scene file holds one: for the link checks of
// the mesh tests and for the seeds of the stream fuzz target (so it needs no test framework).

#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"

#include <memory>

namespace kalvex::test {

/// The layers of a layered geometry: A and B at the top (B after A), C a child of A.
struct LayeredGeometry
{
    Layer3D *m_pA = nullptr;
    Layer3D *m_pB = nullptr;
    Layer3D *m_pC = nullptr;
};

/// Gives the geometry (which must have no levels) the unit cube as level 0 and iLevels − 1
/// finer levels, then the layers A, B and C, each with an entry per level; B is active and
/// has one offset on the finest level.
inline LayeredGeometry BuildLayeredGeometry(XGeometry &cGeometry, unsigned iLevels)
{
    constexpr unsigned aQuads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    auto pBase = std::make_unique<XSubdivisionLevel>(6u, 8u, 0u, 0u, true);
    for (unsigned v = 0; v < 8; ++v)
        pBase->SetVertexPosition(v, Vector(float(v & 1), float((v >> 1) & 1), float((v >> 2) & 1)));
    for (unsigned f = 0; f < 6; ++f)
        for (unsigned k = 0; k < 4; ++k)
            pBase->SetQuadIndex(f, k, aQuads[f][k]);
    pBase->BuildAdjacency(true);
    cGeometry.AddLevel(pBase.release(), false);
    for (unsigned i = 1; i < iLevels; ++i)
        cGeometry.GetHighestLevel()->MapNextLevel(true);

    LayeredGeometry cLayers;
    cLayers.m_pA = cGeometry.CreateSculptLayer(nullptr, nullptr);
    cLayers.m_pB = cGeometry.CreateSculptLayer(cLayers.m_pA, nullptr);
    cLayers.m_pC = cGeometry.CreateSculptLayer(nullptr, nullptr);
    cGeometry.ReparentLayer(cLayers.m_pC, cLayers.m_pA);
    cGeometry.SetActiveSculptLayer(cLayers.m_pB);
    if (LayerLevel *pEntry = cLayers.m_pB->m_pLevelData)
    {
        pEntry->SetVertexCount(1);
        pEntry->SetVertexData(0, 3, 1.0f);
        pEntry->SetVertexDelta(0, 3, Vector(0.0f, 0.5f, 0.0f), false);
    }
    return cLayers;
}

} // namespace kalvex::test

#pragma once
// Level 0 of a shared test mesh, built the way an import builds it: faces, positions and the
// mesh's own adjacency build, polygons other than quads and triangles as fans of triangles.
// Shared by the level tests, the geometry tests and the sculpt-layer operation tests.

#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <QtCore/QString>

#include <memory>

namespace kalvex::test {

/// Level 0 of the mesh: quads, triangles, or (other sizes present) fans with their polygon
/// list still to be built.
inline std::unique_ptr<XSubdivisionLevel> MakeLevel(const PlainMesh &cMesh, const QString &sName = QStringLiteral("Body"))
{
    const unsigned b = cMesh.SideCount();
    unsigned iFaces = 0, iFakes = 0;
    for (const auto &aFace : cMesh.m_aFaces)
    {
        iFaces += b == 4 ? 1 : unsigned(aFace.size()) - 2;
        iFakes += b == 4 ? 0 : unsigned(aFace.size()) - 3;
    }
    auto pLevel = std::make_unique<XSubdivisionLevel>(iFaces, unsigned(cMesh.m_aPositions.size()), 0u, 0u, b == 4);
    pLevel->SetName(sName);
    for (unsigned v = 0; v < cMesh.m_aPositions.size(); ++v)
        pLevel->SetVertexPosition(v, cMesh.m_aPositions[v]);
    unsigned f = 0;
    for (const auto &aFace : cMesh.m_aFaces)
    {
        if (b == 4)
        {
            for (unsigned k = 0; k < 4; ++k)
                pLevel->SetQuadIndex(f, k, aFace[k]);
            ++f;
            continue;
        }
        for (unsigned k = 0; k + 2 < aFace.size(); ++k, ++f)
        {
            pLevel->SetTriangleIndex(f, 0, aFace[0]);
            pLevel->SetTriangleIndex(f, 1, aFace[k + 1]);
            pLevel->SetTriangleIndex(f, 2, aFace[k + 2]);
            pLevel->SetFakeTriangle(f, k > 0);
        }
    }
    if (b != 4)
        pLevel->SetFakeTriangleCount(iFakes);
    pLevel->BuildAdjacency(true);
    return pLevel;
}

} // namespace kalvex::test

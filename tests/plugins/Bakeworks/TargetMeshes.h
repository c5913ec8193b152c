#pragma once
// Small target meshes with texture coordinates for the extraction tests: quads or triangle
// fans from a polygon list, one texture coordinate per vertex (TC index = vertex index); and
// the comparison of two vectors within a tolerance.

#include "TC.h"
#include "Topology.h"
#include "Vector.h"
#include "mesh/XMesh.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kalvex::test {

inline void ExpectNear(const Vector &a, const Vector &b, float fTolerance, const std::string &sWhat)
{
    EXPECT_NEAR(a.x, b.x, fTolerance) << sWhat;
    EXPECT_NEAR(a.y, b.y, fTolerance) << sWhat;
    EXPECT_NEAR(a.z, b.z, fTolerance) << sWhat;
}

/// Gives the mesh one texture coordinate per vertex, corner TC indices equal to the vertex
/// indices, and the normal (0, 0, 1) at every vertex unless bRecalculateNormals.
inline void SetVertexTCs(XMesh &cMesh, const std::vector<TC> &aTCs, bool bRecalculateNormals = false)
{
    cMesh.SetTCCount(unsigned(aTCs.size()));
    cMesh.AddFaceComponent(Topology::compTCI);
    for (unsigned t = 0; t < aTCs.size(); ++t)
        cMesh.VertexTC(t) = aTCs[t];
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        for (unsigned k = 0; k < cMesh.SideCount(); ++k)
        {
            if (bQuads)
                cMesh.SetQuadTCI(f, k, cMesh.QuadIndex(f, k));
            else
                cMesh.SetTriangleTCI(f, k, cMesh.TriangleIndex(f, k));
        }
    if (bRecalculateNormals)
        cMesh.RecalculateNormals(true);
    else
        for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
            cMesh.SetVertexNormal(v, Vector(0.0f, 0.0f, 1.0f));
}

/// The texture coordinates (x, y) of the positions.
inline std::vector<TC> PlanarTCs(const std::vector<Vector> &aPositions)
{
    std::vector<TC> aTCs;
    for (const Vector &p : aPositions)
        aTCs.push_back(TC(p.x, p.y));
    return aTCs;
}

/// A quad mesh of the list whose texture coordinates are the positions' (x, y).
inline std::unique_ptr<XMesh> PlanarQuads(const PlainMesh &cPlain)
{
    auto pMesh = MakeXMesh(cPlain);
    SetVertexTCs(*pMesh, PlanarTCs(cPlain.m_aPositions));
    return pMesh;
}

/// A triangle mesh holding the polygons as fans (first triangle real, the others fake), with
/// the given texture coordinates per vertex.
inline std::unique_ptr<XMesh> FanMesh(const std::vector<Vector> &aPositions, const PolygonList &aPolygons,
                                      const std::vector<TC> &aTCs)
{
    auto pMesh = std::make_unique<XMesh>(0u, unsigned(aPositions.size()), 0u, 0u, false);
    pMesh->AddFaceComponent(Topology::compTCI);
    BuildFans(*pMesh, aPolygons);
    for (unsigned v = 0; v < aPositions.size(); ++v)
        pMesh->SetVertexPosition(v, aPositions[v]);
    SetVertexTCs(*pMesh, aTCs);
    return pMesh;
}

} // namespace kalvex::test

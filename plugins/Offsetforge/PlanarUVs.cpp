// The texture layout of the plate: a projection onto the plane the plate faces.
#include "Offsetforge.h"

#include "Error.h"
#include "Mesh.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace kalvex {

void Offsetforge::ProjectPlanarUVs(Mesh &cMesh)
{
    cMesh.RecalculateNormals(false);
    const unsigned V = cMesh.VertexCount();
    Vector vNormal;
    for (unsigned i = 0; i < V; ++i)
        vNormal += cMesh.VertexNormal(i);

    // The frame is built around a fixed axis; a plate facing along that axis takes x instead.
    Vector vU = Vector(0.0f, 1.0f, 0.0f) & vNormal;
    if (!vU)
        vU = Vector(1.0f, 0.0f, 0.0f) & vNormal;
    Vector vV = vNormal & vU;
    vU.Normalize();
    vV.Normalize();

    float fMinU = 3.4028235e38f, fMaxU = -3.4028235e38f;
    float fMinV = 3.4028235e38f, fMaxV = -3.4028235e38f;
    for (unsigned i = 0; i < V; ++i)
    {
        const Vector &p = cMesh.VertexPosition(i);
        fMinU = std::min(fMinU, vU | p);
        fMaxU = std::max(fMaxU, vU | p);
        fMinV = std::min(fMinV, vV | p);
        fMaxV = std::max(fMaxV, vV | p);
    }
    // Coordinates are divided by the extents.
    if (!(fMaxU > fMinU) || !(fMaxV > fMinV))
        throw new Error(QCoreApplication::translate("Offsetforge", "The selection has no extent to lay a texture over"),
                        Error::ecGeneral, "Offsetforge::ProjectPlanarUVs", "plugins/Offsetforge/Offsetforge", __LINE__);

    cMesh.AddFaceComponent(Topology::compTCI);
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        for (unsigned c = 0; c < 4; ++c)
            cMesh.SetQuadTCI(f, c, cMesh.QuadIndex(f, c));
    cMesh.SetTCCount(V);
    for (unsigned i = 0; i < V; ++i)
    {
        const Vector &p = cMesh.VertexPosition(i);
        cMesh.VertexTC(i) = TC(((vU | p) - fMinU) / (fMaxU - fMinU), ((vV | p) - fMinV) / (fMaxV - fMinV));
    }
    m_vTangent = vU * (fMaxU - fMinU);
    m_vBinormal = vV * (fMaxV - fMinV);
}

} // namespace kalvex

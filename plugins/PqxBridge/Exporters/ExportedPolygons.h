#pragma once
// The polygons an export writes from a mesh: its selected faces in face order, a quad as one
// polygon, a triangle with the fake triangles that follow it (an n-sided face stored as a
// fan) as one polygon of 3 + fakes corners. Fake triangles after an unselected triangle, and
// every face of a face type other than triangles and quads, are left out.

#include "Mesh.h"

namespace kalvex {

/// One exported polygon: its first face and the fake triangles after it.
struct ExportedPolygon
{
    unsigned m_iFace;
    unsigned m_iFakes;

    unsigned CornerCount(const Mesh &cMesh) const { return cMesh.Type() == Topology::typeQuad ? 4u : 3u + m_iFakes; }
    /// Corner k: a quad's corner k; a triangle's corners 0 to 2, then corner 2 of each fake.
    unsigned Vertex(const Mesh &cMesh, unsigned k) const
    {
        if (cMesh.Type() == Topology::typeQuad)
            return cMesh.QuadIndex(m_iFace, k);
        return k < 3 ? cMesh.TriangleIndex(m_iFace, k) : cMesh.TriangleIndex(m_iFace + k - 2, 2);
    }
    unsigned TCIndex(const Mesh &cMesh, unsigned k) const
    {
        if (cMesh.Type() == Topology::typeQuad)
            return cMesh.QuadTCI(m_iFace, k);
        return k < 3 ? cMesh.TriangleTCI(m_iFace, k) : cMesh.TriangleTCI(m_iFace + k - 2, 2);
    }
};

/// Calls fVisit(ExportedPolygon) for each exported polygon in face order.
template <class Visit>
void ForEachExportedPolygon(const Mesh &cMesh, Visit &&fVisit)
{
    const unsigned iFaces = cMesh.FaceCount();
    if (cMesh.Type() == Topology::typeQuad)
    {
        for (unsigned f = 0; f < iFaces; ++f)
            if (cMesh.IsFaceSelected(f))
                fVisit(ExportedPolygon{f, 0});
        return;
    }
    if (cMesh.Type() != Topology::typeTriangle)
        return;
    for (unsigned f = 0; f < iFaces;)
    {
        if (cMesh.IsFakeTriangle(f))
        {
            ++f; // a fan without its first triangle
            continue;
        }
        unsigned iFakes = 0;
        while (cMesh.IsFakeTriangle(f + 1 + iFakes))
            ++iFakes;
        if (cMesh.IsFaceSelected(f))
            fVisit(ExportedPolygon{f, iFakes});
        f += 1 + iFakes;
    }
}

/// Calls fVisit(face, corners) for every face of the exported polygons, fakes included, with
/// the face's own corners (4 for a quad, 3 for a triangle).
template <class Visit>
void ForEachExportedFace(const Mesh &cMesh, Visit &&fVisit)
{
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    ForEachExportedPolygon(cMesh, [&](const ExportedPolygon &cPolygon) {
        for (unsigned f = cPolygon.m_iFace; f <= cPolygon.m_iFace + cPolygon.m_iFakes; ++f)
            fVisit(f, bQuads ? 4u : 3u);
    });
}

/// The polygons and polygon vertices the mesh's export writes.
struct ExportedPolygonCounts
{
    unsigned m_iPolygons = 0;
    unsigned m_iPolygonVertices = 0;
};

inline ExportedPolygonCounts CountExportedPolygons(const Mesh &cMesh)
{
    ExportedPolygonCounts cCounts;
    ForEachExportedPolygon(cMesh, [&](const ExportedPolygon &cPolygon) {
        ++cCounts.m_iPolygons;
        cCounts.m_iPolygonVertices += cPolygon.CornerCount(cMesh);
    });
    return cCounts;
}

} // namespace kalvex

/*
 * Turns a list of face indices into one flat array of corner positions, four to a quad or three to
 * a triangle, and hands the same array out again until the list or the mesh changes.
 */
#include "DisplayerHighlight.h"

#include "Mesh.h"

namespace kalvex::detail {

const std::vector<Vector> &DisplayerHighlight::Corners(const Mesh &cMesh, const QVector<unsigned> &aFaces)
{
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    // Comparing addresses is enough for the list: m_aFaces shares the caller's data, so that
    // memory cannot be reused meanwhile, and a write to the caller's list detaches it.
    if (&cMesh == m_pMesh && aFaces.constData() == m_aFaces.constData() && aFaces.size() == m_aFaces.size() &&
        cMesh.Version() == m_iVersion && cMesh.MeshVersion() == m_iMeshVersion && cMesh.FaceCount() == m_iFaceCount &&
        cMesh.VertexCount() == m_iVertexCount && bQuads == m_bQuads)
        return m_aCorners;
    m_pMesh = &cMesh;
    m_aFaces = aFaces;
    m_iVersion = cMesh.Version();
    m_iMeshVersion = cMesh.MeshVersion();
    m_iFaceCount = cMesh.FaceCount();
    m_iVertexCount = cMesh.VertexCount();
    m_bQuads = bQuads;
    const unsigned iCorners = bQuads ? 4u : 3u;
    m_aCorners.clear();
    m_aCorners.reserve(size_t(aFaces.size()) * iCorners);
    // A list made before the mesh changed may name faces it no longer has.
    for (const unsigned f : aFaces)
        if (f < m_iFaceCount)
            for (unsigned k = 0; k < iCorners; ++k)
                m_aCorners.push_back(bQuads ? cMesh.QuadVertexPosition(f, k) : cMesh.TriangleVertexPosition(f, k));
    return m_aCorners;
}

} // namespace kalvex::detail

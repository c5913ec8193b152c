#include "MeshChunks.h"

#include "Mesh.h"

#include <algorithm>
#include <cmath>

namespace kalvex::detail {

namespace {

void Push(std::vector<float> &a, const Vector &v)
{
    a.push_back(v.x);
    a.push_back(v.y);
    a.push_back(v.z);
}

Vector FaceNormal(const Vector &a, const Vector &b, const Vector &c)
{
    const Vector u = b - a, w = c - a;
    Vector n(u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x);
    const float fLength = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return fLength > 0.0f ? Vector(n.x / fLength, n.y / fLength, n.z / fLength) : Vector(0.0f, 0.0f, 1.0f);
}

void Extend(AxisAlignedBoundingBox &cBox, const Vector &p)
{
    if (cBox.IsEmpty())
    {
        cBox = AxisAlignedBoundingBox(p, p);
        return;
    }
    cBox.low = Vector(std::min(cBox.low.x, p.x), std::min(cBox.low.y, p.y), std::min(cBox.low.z, p.z));
    cBox.high = Vector(std::max(cBox.high.x, p.x), std::max(cBox.high.y, p.y), std::max(cBox.high.z, p.z));
}

} // namespace

std::vector<MeshChunk> BuildChunks(const Mesh &cMesh, const ChunkOptions &cOptions)
{
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    const unsigned iFaces = cMesh.FaceCount();
    const bool bTCs = cOptions.m_bTCs && cMesh.HasTC();
    std::vector<MeshChunk> aChunks;
    aChunks.reserve((iFaces + s_iChunkFaces - 1) / s_iChunkFaces);
    for (unsigned iFirst = 0; iFirst < iFaces; iFirst += s_iChunkFaces)
    {
        MeshChunk &c = aChunks.emplace_back();
        c.m_iFirstFace = iFirst;
        c.m_iFaceCount = std::min(s_iChunkFaces, iFaces - iFirst);
        c.m_cBox = AxisAlignedBoundingBox(Vector(1.0f, 1.0f, 1.0f), Vector(-1.0f, -1.0f, -1.0f));
        for (unsigned f = iFirst; f < iFirst + c.m_iFaceCount; ++f)
        {
            if (!cMesh.IsFaceVisible(f))
                continue;
            ++c.m_iVisibleFaces;
            c.m_aFaces.push_back(f);
            unsigned aV[4];
            Vector aP[4];
            for (unsigned k = 0; k < iCorners; ++k)
            {
                aV[k] = bQuads ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k);
                aP[k] = cMesh.VertexPosition(aV[k]);
                Extend(c.m_cBox, aP[k]);
            }
            if (cOptions.m_bEdges)
            {
                for (unsigned k = 0; k < iCorners; ++k)
                {
                    Push(c.m_aEdges, aP[k]);
                    Push(c.m_aEdges, aP[(k + 1) % iCorners]);
                }
                continue;
            }
            const Vector cFlat = FaceNormal(aP[0], aP[1], aP[2]);
            static const unsigned s_aQuadCorners[6] = {0, 1, 2, 0, 2, 3};
            const unsigned iTriangleCorners = bQuads ? 6 : 3;
            for (unsigned i = 0; i < iTriangleCorners; ++i)
            {
                const unsigned k = bQuads ? s_aQuadCorners[i] : i;
                Push(c.m_aPositions, aP[k]);
                Push(c.m_aNormals, cOptions.m_bFaceted ? cFlat : cMesh.VertexNormal(aV[k]));
                if (bTCs)
                {
                    const unsigned t = bQuads ? cMesh.QuadTCI(f, k) : cMesh.TriangleTCI(f, k);
                    const TC &cTC = cMesh.VertexTC(t);
                    c.m_aTCs.push_back(cTC.u);
                    c.m_aTCs.push_back(cTC.v);
                }
            }
        }
    }
    return aChunks;
}

} // namespace kalvex::detail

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

/// Spreads the low 10 bits of v to every third bit.
uint32_t Spread(uint32_t v)
{
    v &= 0x3FF;
    v = (v | (v << 16)) & 0x030000FF;
    v = (v | (v << 8)) & 0x0300F00F;
    v = (v | (v << 4)) & 0x030C30C3;
    v = (v | (v << 2)) & 0x09249249;
    return v;
}

std::vector<MeshChunk> BuildChunks(const Mesh &cMesh, const ChunkOptions &cOptions)
{
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    const unsigned iFaces = cMesh.FaceCount();
    const bool bTCs = cOptions.m_bTCs && cMesh.HasTC();
    auto Corner = [&](unsigned f, unsigned k) { return bQuads ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k); };

    // The visible faces in the order of the curve through their centres.
    std::vector<std::pair<uint32_t, uint32_t>> aOrder; // curve key, face
    std::vector<Vector> aCentres;
    AxisAlignedBoundingBox cAll(Vector(1.0f, 1.0f, 1.0f), Vector(-1.0f, -1.0f, -1.0f));
    for (unsigned f = 0; f < iFaces; ++f)
        if (cMesh.IsFaceVisible(f))
        {
            Vector c(0.0f, 0.0f, 0.0f);
            for (unsigned k = 0; k < iCorners; ++k)
                c += cMesh.VertexPosition(Corner(f, k));
            c = c * (1.0f / float(iCorners));
            aCentres.push_back(c);
            aOrder.emplace_back(0u, f);
            Extend(cAll, c);
        }
    const Vector cSize(std::max(cAll.XSize(), 1e-20f), std::max(cAll.YSize(), 1e-20f), std::max(cAll.ZSize(), 1e-20f));
    for (size_t i = 0; i < aOrder.size(); ++i)
    {
        const Vector &c = aCentres[i];
        auto Cell = [](float t) { return uint32_t(std::clamp(t, 0.0f, 1.0f) * 1023.0f); };
        aOrder[i].first = Spread(Cell((c.x - cAll.low.x) / cSize.x)) | (Spread(Cell((c.y - cAll.low.y) / cSize.y)) << 1) |
                          (Spread(Cell((c.z - cAll.low.z) / cSize.z)) << 2);
    }
    std::sort(aOrder.begin(), aOrder.end());

    std::vector<MeshChunk> aChunks;
    aChunks.reserve((aOrder.size() + s_iChunkFaces - 1) / s_iChunkFaces);
    for (size_t iFirst = 0; iFirst < aOrder.size(); iFirst += s_iChunkFaces)
    {
        MeshChunk &c = aChunks.emplace_back();
        c.m_cBox = AxisAlignedBoundingBox(Vector(1.0f, 1.0f, 1.0f), Vector(-1.0f, -1.0f, -1.0f));
        const size_t iEnd = std::min(aOrder.size(), iFirst + s_iChunkFaces);
        for (size_t i = iFirst; i < iEnd; ++i)
        {
            const unsigned f = aOrder[i].second;
            ++c.m_iVisibleFaces;
            c.m_aFaces.push_back(f);
            unsigned aV[4];
            Vector aP[4];
            for (unsigned k = 0; k < iCorners; ++k)
            {
                aV[k] = Corner(f, k);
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
            for (unsigned i2 = 0; i2 < iTriangleCorners; ++i2)
            {
                const unsigned k = bQuads ? s_aQuadCorners[i2] : i2;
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

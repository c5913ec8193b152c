#include "MeshChunks.h"

#include "Mesh.h"

#include <algorithm>
#include <cmath>

namespace kalvex::detail {

namespace {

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

/// Fewer chunks than this are filled on the calling thread.
constexpr int64_t s_iParallelChunks = 4;
/// Fewer faces than this are ordered on the calling thread.
constexpr int64_t s_iParallelFaces = 16384;

/// Sorts (key, face) pairs of 30-bit keys whose faces ascend: a stable radix sort on the key
/// in three passes of 10 bits, which gives the order of sorting the pairs and takes a
/// fraction of a comparison sort's time on millions of faces.
void SortByKey(std::vector<std::pair<uint32_t, uint32_t>> &a)
{
    std::vector<std::pair<uint32_t, uint32_t>> aOther(a.size());
    for (unsigned iShift = 0; iShift < 30; iShift += 10)
    {
        std::vector<size_t> aStart(1025, 0);
        for (const auto &e : a)
            ++aStart[((e.first >> iShift) & 1023u) + 1];
        for (size_t b = 0; b < 1024; ++b)
            aStart[b + 1] += aStart[b];
        for (const auto &e : a)
            aOther[aStart[(e.first >> iShift) & 1023u]++] = e;
        a.swap(aOther);
    }
}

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

void FillChunk(const Mesh &cMesh, const ChunkOptions &cOptions, MeshChunk &c)
{
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    const bool bTCs = cOptions.m_bTCs && cMesh.HasTC() && !cOptions.m_bEdges;
    const unsigned iTriangleCorners = bQuads ? 6 : 3;
    const size_t iFaces = c.m_aFaces.size();
    auto Corner = [&](unsigned f, unsigned k) { return bQuads ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k); };
    c.m_iVisibleFaces = uint32_t(iFaces);
    c.m_cBox = AxisAlignedBoundingBox(Vector(1.0f, 1.0f, 1.0f), Vector(-1.0f, -1.0f, -1.0f));
    // Sized once, then written in place: a refill of a chunk reuses its memory.
    c.m_aPositions.resize(cOptions.m_bEdges ? 0 : 3 * iTriangleCorners * iFaces);
    c.m_aNormals.resize(c.m_aPositions.size());
    c.m_aTCs.resize(bTCs ? 2 * iTriangleCorners * iFaces : 0);
    c.m_aEdges.resize(cOptions.m_bEdges ? 6 * iCorners * iFaces : 0);
    float *pPosition = c.m_aPositions.data(), *pNormal = c.m_aNormals.data(), *pTC = c.m_aTCs.data();
    float *pEdge = c.m_aEdges.data();
    static const std::vector<VertexAttributeSource> s_aNoSources;
    const std::vector<VertexAttributeSource> &aSources = cOptions.m_pAttributes ? *cOptions.m_pAttributes : s_aNoSources;
    const size_t iEnds = cOptions.m_bEdges ? 2 * iCorners * iFaces : iTriangleCorners * iFaces;
    c.m_aAttributes.resize(aSources.size());
    std::vector<unsigned char *> aAttributeOutputs(aSources.size());
    for (size_t s = 0; s < aSources.size(); ++s)
    {
        c.m_aAttributes[s].resize(iEnds * aSources[s].m_iBytes);
        aAttributeOutputs[s] = c.m_aAttributes[s].data();
    }
    auto PutAttributes = [&](unsigned v) {
        if (!aSources.empty())
            PutVertexAttributes(aSources, v, aAttributeOutputs.data());
    };
    auto Put = [](float *&p, const Vector &v) {
        p[0] = v.x;
        p[1] = v.y;
        p[2] = v.z;
        p += 3;
    };
    // The faces of a chunk lie together on the surface, but their corners are spread over the
    // vertex array: the corners of a face a few places on are asked for while this one is
    // written, so that the loads do not wait one after the other.
    constexpr size_t s_iAhead = 8;
    const uint32_t *pFaces = c.m_aFaces.data();
    for (size_t i = 0; i < iFaces; ++i)
    {
        const uint32_t f = pFaces[i];
        if (i + s_iAhead < iFaces)
            for (unsigned k = 0; k < iCorners; ++k)
                __builtin_prefetch(&cMesh.VertexData(Corner(pFaces[i + s_iAhead], k)));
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
                Put(pEdge, aP[k]);
                Put(pEdge, aP[(k + 1) % iCorners]);
                PutAttributes(aV[k]);
                PutAttributes(aV[(k + 1) % iCorners]);
            }
            continue;
        }
        const Vector cFlat = cOptions.m_bFaceted ? FaceNormal(aP[0], aP[1], aP[2]) : Vector();
        static const unsigned s_aQuadCorners[6] = {0, 1, 2, 0, 2, 3};
        for (unsigned i = 0; i < iTriangleCorners; ++i)
        {
            const unsigned k = bQuads ? s_aQuadCorners[i] : i;
            Put(pPosition, aP[k]);
            Put(pNormal, cOptions.m_bFaceted ? cFlat : cMesh.VertexNormal(aV[k]));
            PutAttributes(aV[k]);
            if (bTCs)
            {
                const unsigned t = bQuads ? cMesh.QuadTCI(f, k) : cMesh.TriangleTCI(f, k);
                const TC &cTC = cMesh.VertexTC(t);
                pTC[0] = cTC.u;
                pTC[1] = cTC.v;
                pTC += 2;
            }
        }
    }
}

void RefillChunks(const Mesh &cMesh, const ChunkOptions &cOptions, std::vector<MeshChunk> &aChunks,
                  const std::vector<uint32_t> &aWhich)
{
    // Chunks are independent and each is thousands of faces: one parallel loop, on the
    // calling thread for a few chunks.
    const int64_t iCount = int64_t(aWhich.size());
#pragma omp parallel for schedule(dynamic, 1) if (iCount >= s_iParallelChunks)
    for (int64_t i = 0; i < iCount; ++i)
        FillChunk(cMesh, cOptions, aChunks[aWhich[size_t(i)]]);
}

std::vector<MeshChunk> BuildChunks(const Mesh &cMesh, const ChunkOptions &cOptions)
{
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    const unsigned iFaces = cMesh.FaceCount();
    auto Corner = [&](unsigned f, unsigned k) { return bQuads ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k); };

    // The visible faces in the order of the curve through their centres. The centres, their
    // box and the keys come from parallel loops over thousands of faces each; a box's
    // minimum and maximum are the same in any grouping.
    std::vector<std::pair<uint32_t, uint32_t>> aOrder; // curve key, face
    for (unsigned f = 0; f < iFaces; ++f)
        if (cMesh.IsFaceVisible(f))
            aOrder.emplace_back(0u, f);
    const int64_t iVisible = int64_t(aOrder.size());
    std::vector<Vector> aCentres(aOrder.size());
    float fLowX = INFINITY, fLowY = INFINITY, fLowZ = INFINITY;
    float fHighX = -INFINITY, fHighY = -INFINITY, fHighZ = -INFINITY;
#pragma omp parallel for schedule(static) if (iVisible >= s_iParallelFaces) \
    reduction(min : fLowX, fLowY, fLowZ) reduction(max : fHighX, fHighY, fHighZ)
    for (int64_t i = 0; i < iVisible; ++i)
    {
        const unsigned f = aOrder[size_t(i)].second;
        Vector c(0.0f, 0.0f, 0.0f);
        for (unsigned k = 0; k < iCorners; ++k)
            c += cMesh.VertexPosition(Corner(f, k));
        c = c * (1.0f / float(iCorners));
        aCentres[size_t(i)] = c;
        fLowX = std::min(fLowX, c.x), fLowY = std::min(fLowY, c.y), fLowZ = std::min(fLowZ, c.z);
        fHighX = std::max(fHighX, c.x), fHighY = std::max(fHighY, c.y), fHighZ = std::max(fHighZ, c.z);
    }
    const Vector cLow(fLowX, fLowY, fLowZ);
    const Vector cSize(std::max(fHighX - fLowX, 1e-20f), std::max(fHighY - fLowY, 1e-20f), std::max(fHighZ - fLowZ, 1e-20f));
#pragma omp parallel for schedule(static) if (iVisible >= s_iParallelFaces)
    for (int64_t i = 0; i < iVisible; ++i)
    {
        const Vector &c = aCentres[size_t(i)];
        auto Cell = [](float t) { return uint32_t(std::clamp(t, 0.0f, 1.0f) * 1023.0f); };
        aOrder[size_t(i)].first = Spread(Cell((c.x - cLow.x) / cSize.x)) | (Spread(Cell((c.y - cLow.y) / cSize.y)) << 1) |
                                  (Spread(Cell((c.z - cLow.z) / cSize.z)) << 2);
    }
    SortByKey(aOrder);

    std::vector<MeshChunk> aChunks((aOrder.size() + s_iChunkFaces - 1) / s_iChunkFaces);
    std::vector<uint32_t> aAll(aChunks.size());
    for (size_t c = 0; c < aChunks.size(); ++c)
    {
        const size_t iFirst = c * s_iChunkFaces, iEnd = std::min(aOrder.size(), iFirst + s_iChunkFaces);
        aChunks[c].m_aFaces.reserve(iEnd - iFirst);
        for (size_t i = iFirst; i < iEnd; ++i)
            aChunks[c].m_aFaces.push_back(aOrder[i].second);
        aAll[c] = uint32_t(c);
    }
    RefillChunks(cMesh, cOptions, aChunks, aAll);
    return aChunks;
}

} // namespace kalvex::detail

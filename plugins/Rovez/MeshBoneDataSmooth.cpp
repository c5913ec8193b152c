// Smoothing joint weights over a level's edge neighbours.
#include "MeshBoneData.h"

#include "Error.h"
#include "Mesh.h"
#include "Store.h"

#include <algorithm>
#include <vector>

namespace kalvex {

namespace {

/// Per vertex the distinct vertices it shares a face edge with, in order of discovery: the
/// list of vertex v is m_aNeighbours[m_aFirst[v]] up to m_aFirst[v] + m_aCount[v].
struct EdgeNeighbours
{
    explicit EdgeNeighbours(const Mesh &cMesh)
    {
        // Two triangles (0,1,2) and (0,2,3) reserve 4, 2, 4 and 2 places, so the lists start at 0,
        // 4, 6 and 10. Vertex 0 meets 1, 2, 2 and 3, keeps 1, 2 and 3, and its count is 3 of the 4
        // places.
        const unsigned iVertices = cMesh.VertexCount();
        const bool bQuads = cMesh.Type() == Topology::typeQuad;
        const unsigned iCorners = bQuads ? 4 : 3;
        const auto Corner = [&](unsigned f, unsigned k) { return bQuads ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k); };
        // Room for two neighbours per face corner, then each list filled without repeats.
        std::vector<uint32_t> aRoom(size_t(iVertices) + 1, 0);
        for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
            for (unsigned k = 0; k < iCorners; ++k)
                if (const unsigned v = Corner(f, k); v < iVertices)
                    aRoom[v] += 2;
        // One entry more than there are vertices, so that the last one holds the total size of the
        // lists.
        m_aFirst.assign(size_t(iVertices) + 1, 0);
        for (unsigned v = 0; v < iVertices; ++v)
            m_aFirst[v + 1] = m_aFirst[v] + aRoom[v];
        m_aNeighbours.assign(m_aFirst[iVertices], 0);
        m_aCount.assign(iVertices, 0);
        const auto Add = [&](unsigned v, unsigned n) {
            if (v >= iVertices || n >= iVertices)
                return;
            uint32_t *pList = m_aNeighbours.data() + m_aFirst[v];
            // Vertices joined by an edge that two faces share would otherwise be listed twice and
            // count double in the average.
            if (std::find(pList, pList + m_aCount[v], n) == pList + m_aCount[v])
                pList[m_aCount[v]++] = n;
        };
        for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
            for (unsigned k = 0; k < iCorners; ++k)
            {
                const unsigned v = Corner(f, k);
                Add(v, Corner(f, (k + 1) % iCorners));
                // Adding iCorners before subtracting keeps the unsigned index from wrapping at
                // corner 0.
                Add(v, Corner(f, (k + iCorners - 1) % iCorners));
            }
    }

    std::vector<uint32_t> m_aFirst;
    std::vector<uint32_t> m_aCount;
    std::vector<uint32_t> m_aNeighbours;
};

} // namespace

// Replaces a vertex's weights by its neighbours' average, pass after pass. Just the joints the
// vertex already carries are averaged, so smoothing does not spread a joint to new vertices.
// Records change in place: a vertex later in the pass reads the new weights of neighbours before
// it, so the result depends on the vertex order.
void MeshBoneData::SmoothWeights(unsigned iPasses, const Mesh *pMesh, QVector<VertexData> &aRecords)
{
    if (!pMesh || iPasses == 0)
        return;
    const unsigned iVertices = std::min(pMesh->VertexCount(), unsigned(aRecords.size()));
    Store<VertexSmooth> aSmooth("unknown");
    if (!aSmooth.SetItemCount(pMesh->VertexCount(), false))
        throw &Error::s_cBadAlloc;
    // Slots without weight are not computed below but are still summed and copied, so they need a
    // defined start value.
    std::fill(aSmooth.begin(), aSmooth.end(), VertexSmooth());
    const EdgeNeighbours cNeighbours(*pMesh);
    VertexData *pRecords = aRecords.data();

    for (unsigned iPass = 0; iPass < iPasses; ++iPass)
        for (unsigned v = 0; v < iVertices; ++v)
        {
            VertexData &r = pRecords[v];
            float *w = aSmooth[v].m_aValues;
            const uint32_t *pList = cNeighbours.m_aNeighbours.data() + cNeighbours.m_aFirst[v];
            const uint32_t iCount = cNeighbours.m_aCount[v];
            double fSum = 0.0;
            for (int s = 0; s < 4; ++s)
            {
                if (r.m_aWeights[s] > 0.0f)
                {
                    float fTotal = 0.0f;
                    for (uint32_t i = 0; i < iCount; ++i)
                        fTotal += pRecords[pList[i]].Weight(r.m_aBones[s]);
                    // Neighbours without the joint count as zero, and the vertex's own weight is
                    // left out. Two neighbours with 0.2 and 0.4 give 0.3.
                    w[s] = iCount ? fTotal / float(iCount) : 0.0f;
                }
                fSum += double(w[s]);
            }
            // No neighbour carries any of the vertex's joints: it keeps its weights rather
            // than losing its whole binding.
            if (!(fSum > 0.0))
                continue;
            // The averages need not add up to 1, since neighbours may carry joints this vertex
            // lacks: 0.3 and 0.1 become 0.75 and 0.25.
            for (int s = 0; s < 4; ++s)
                w[s] = float(double(w[s]) / fSum);
            // Moves used slots ahead of empty ones, each weight together with its joint. Weights
            // 0, 0.3, 0.7, 0 for joints 5, 2, 9, 0 end as 0.7, 0.3, 0, 0 for joints 9, 2, 5, 0;
            // the order among used slots may change.
            for (int m = 0; m < 3; ++m)
            {
                if (w[m] != 0.0f)
                    continue;
                for (int k = m + 1; k < 4; ++k)
                    if (w[k] > 0.0f)
                    {
                        std::swap(w[m], w[k]);
                        std::swap(r.m_aBones[m], r.m_aBones[k]);
                    }
            }
            std::copy(w, w + 4, r.m_aWeights);
        }
}

} // namespace kalvex

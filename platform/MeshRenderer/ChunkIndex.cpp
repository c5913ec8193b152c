/*
 * Turns change notices into the list of chunks to refill. Build assigns each visible face its
 * chunk and clears the marks; Mark and MarkVertex then only record block and vertex numbers, each
 * once, by means of a flag array beside each list. TakeMarkedChunks resolves both lists to chunks
 * and empties them. The vertex table is made there on first need, from the mesh and chunks whose
 * addresses Build kept.
 */
#include "ChunkIndex.h"

#include "Mesh.h"
#include "MeshChunks.h"

#include <algorithm>

namespace kalvex::detail {

void ChunkIndex::Build(const Mesh &cMesh, const std::vector<MeshChunk> &aChunks, unsigned iBlockShift)
{
    m_iFaceCount = cMesh.FaceCount();
    m_iVertexCount = cMesh.VertexCount();
    // Shifting a 32-bit number by 32 or more is undefined, hence the cap.
    m_iBlockShift = std::min(iBlockShift, 31u);
    m_iChunkCount = unsigned(aChunks.size());
    // Faces that no chunk draws keep s_iNoChunk, which TakeMarkedChunks passes over.
    m_aChunkOfFace.assign(m_iFaceCount, s_iNoChunk);

    // The chunks of each vertex are listed when a vertex is first marked: a mesh drawn but
    // never sculpted does not pay for them.
    m_pMesh = &cMesh;
    m_pChunks = &aChunks;
    m_bVertexChunks = false;
    for (unsigned c = 0; c < m_iChunkCount; ++c)
        for (const uint32_t f : aChunks[c].m_aFaces)
            m_aChunkOfFace[f] = c;
    // Rounds up: 10 faces with a shift of 2 give (9 >> 2) + 1 = 3 blocks. No faces is a case of
    // its own, as 0 - 1 would wrap.
    m_aBlockMarked.assign(m_iFaceCount == 0 ? 0 : ((m_iFaceCount - 1) >> m_iBlockShift) + 1, 0u);
    m_aVertexMarked.assign(m_iVertexCount, 0u);
    m_aMarkedBlocks.clear();
    m_aMarkedVertices.clear();
}

void ChunkIndex::ListVertexChunks()
{
    const Mesh &cMesh = *m_pMesh;
    const std::vector<MeshChunk> &aChunks = *m_pChunks;
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    // Two passes over the corners, chunk by chunk: count, then fill. A vertex drawn several
    // times by one chunk is listed once, as its last chunk is kept while that chunk is walked.
    std::vector<uint32_t> aLast;
    auto ForEachVertexChunk = [&](auto fVisit) {
        aLast.assign(m_iVertexCount, s_iNoChunk);
        for (unsigned c = 0; c < m_iChunkCount; ++c)
            for (const uint32_t f : aChunks[c].m_aFaces)
                for (unsigned k = 0; k < iCorners; ++k)
                {
                    const unsigned v = bQuads ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k);
                    if (aLast[v] != c)
                    {
                        aLast[v] = c;
                        fVisit(v, c);
                    }
                }
    };
    // Counts go one slot ahead, so that the running sum turns them into starts: counts 2, 0, 3
    // become 0, 2, 2, 5, and vertex 2 owns entries 2 to 4.
    m_aVertexFirst.assign(size_t(m_iVertexCount) + 1, 0u);
    ForEachVertexChunk([&](unsigned v, unsigned) { ++m_aVertexFirst[v + 1]; });
    for (unsigned v = 0; v < m_iVertexCount; ++v)
        m_aVertexFirst[v + 1] += m_aVertexFirst[v];
    m_aVertexChunks.resize(m_aVertexFirst[m_iVertexCount]);
    // The fill advances a copy of the starts, leaving m_aVertexFirst intact for lookups.
    std::vector<uint32_t> aNext(m_aVertexFirst.begin(), m_aVertexFirst.end() - 1);
    ForEachVertexChunk([&](unsigned v, unsigned c) { m_aVertexChunks[aNext[v]++] = c; });
    m_bVertexChunks = true;
}

bool ChunkIndex::Mark(unsigned iVertex, unsigned iFace)
{
    // Both numbers are checked before anything is marked, so a refused notice leaves no mark
    // behind.
    if (iVertex >= m_iVertexCount || iFace >= m_iFaceCount)
        return false;
    const unsigned b = iFace >> m_iBlockShift;
    if (!m_aBlockMarked[b])
    {
        m_aBlockMarked[b] = 1;
        m_aMarkedBlocks.push_back(b);
    }
    return MarkVertex(iVertex);
}

bool ChunkIndex::MarkVertex(unsigned iVertex)
{
    if (iVertex >= m_iVertexCount)
        return false;
    if (!m_aVertexMarked[iVertex])
    {
        m_aVertexMarked[iVertex] = 1;
        m_aMarkedVertices.push_back(iVertex);
    }
    return true;
}

std::vector<uint32_t> ChunkIndex::TakeMarkedChunks()
{
    std::vector<uint8_t> aChunkMarked(m_iChunkCount, 0u);
    std::vector<uint32_t> aChunks;
    auto Add = [&](uint32_t c) {
        if (c != s_iNoChunk && !aChunkMarked[c])
        {
            aChunkMarked[c] = 1;
            aChunks.push_back(c);
        }
    };
    for (const uint32_t b : m_aMarkedBlocks)
    {
        // Only flags that were set are reset, so the cost follows the marks and not the mesh size.
        m_aBlockMarked[b] = 0;
        const unsigned iFirst = b << m_iBlockShift;
        // Computed in 64 bits, as the end of a block can pass 32 bits; the minimum trims a last
        // block that is only partly filled.
        const unsigned iEnd = unsigned(std::min<uint64_t>(m_iFaceCount, (uint64_t(b) + 1) << m_iBlockShift));
        for (unsigned f = iFirst; f < iEnd; ++f)
            Add(m_aChunkOfFace[f]);
    }
    if (!m_aMarkedVertices.empty() && !m_bVertexChunks)
        ListVertexChunks();
    for (const uint32_t v : m_aMarkedVertices)
    {
        m_aVertexMarked[v] = 0;
        for (uint32_t i = m_aVertexFirst[v]; i < m_aVertexFirst[v + 1]; ++i)
            Add(m_aVertexChunks[i]);
    }
    m_aMarkedBlocks.clear();
    m_aMarkedVertices.clear();
    // Chunks were added in the order the marks reached them.
    std::sort(aChunks.begin(), aChunks.end());
    return aChunks;
}

} // namespace kalvex::detail

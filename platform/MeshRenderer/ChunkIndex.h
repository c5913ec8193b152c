#pragma once
// Which chunks of a mesh's draw data a change notice reaches, so that a redraw after a brush
// dab refills only the chunks it changed instead of the whole mesh.

#include <cstdint>
#include <vector>

namespace kalvex {
class Mesh;
}

namespace kalvex::detail {

struct MeshChunk;

/// Built beside the chunks: the chunk of every visible face, and the chunks that draw each
/// vertex. A notice (vertex, face) marks the chunks that draw the vertex and every chunk that
/// draws a face of the face's block. A block is the run of 2^iBlockShift faces that lie in one
/// face of the coarsest quad level: the faces of a coarse face are consecutive on every finer
/// level, and a brush that moves many faces at once names only the first face and its first
/// corner of each such face around the change. Marking costs O(1); the marks are turned into
/// chunks once, when the next frame is drawn.
/// Thread-safety: one thread at a time.
class ChunkIndex
{
public:
    /// Indexes the chunks made of the mesh, which both must stay in place while the index
    /// is used; every mark is cleared.
    void Build(const Mesh &cMesh, const std::vector<MeshChunk> &aChunks, unsigned iBlockShift);
    /// Marks what a notice reaches. False for a vertex or face beyond the indexed mesh: the
    /// caller must then refill everything.
    bool Mark(unsigned iVertex, unsigned iFace);
    /// Marks the chunks that draw the vertex alone (its data of a provider changed). False
    /// for a vertex beyond the indexed mesh.
    bool MarkVertex(unsigned iVertex);
    bool HasMarks() const { return !m_aMarkedBlocks.empty() || !m_aMarkedVertices.empty(); }
    /// The chunks the marks reach, ascending, once each; the marks are cleared.
    std::vector<uint32_t> TakeMarkedChunks();

private:
    static constexpr uint32_t s_iNoChunk = 0xFFFFFFFFu;

    /// Fills m_aVertexFirst and m_aVertexChunks.
    void ListVertexChunks();

    const Mesh *m_pMesh = nullptr;
    const std::vector<MeshChunk> *m_pChunks = nullptr;
    bool m_bVertexChunks = false;             ///< m_aVertexFirst and m_aVertexChunks are filled

    unsigned m_iFaceCount = 0;
    unsigned m_iVertexCount = 0;
    unsigned m_iBlockShift = 0;
    unsigned m_iChunkCount = 0;
    std::vector<uint32_t> m_aChunkOfFace;      ///< 1 per face; s_iNoChunk for a hidden face
    std::vector<uint32_t> m_aVertexFirst;      ///< 1 per vertex + 1: where its chunks begin
    std::vector<uint32_t> m_aVertexChunks;     ///< varies with the vertex: the chunks drawing it
    std::vector<uint8_t> m_aBlockMarked;       ///< 1 per block
    std::vector<uint8_t> m_aVertexMarked;      ///< 1 per vertex
    std::vector<uint32_t> m_aMarkedBlocks;
    std::vector<uint32_t> m_aMarkedVertices;
};

} // namespace kalvex::detail

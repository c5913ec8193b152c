#pragma once
// The draw data of one mesh, cut into chunks of nearby faces: the visible faces are ordered
// along a space-filling curve through their centres, so each chunk covers a compact part of
// the mesh and a view that sees part of the mesh can skip whole chunks by their boxes. Per
// chunk: the box of its faces in the mesh's own space and the expanded corner arrays that
// OpenGL draws.

#include "AxisAlignedBoundingBox.h"
#include "VertexAttributes.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kalvex {

class Mesh;

namespace detail {

/// Leaves the floats that a resize adds unset instead of zeroing them: every array is
/// written in full right after it is sized, and zeroing hundreds of megabytes first would
/// double the cost of drawing a large mesh the first time.
template <class T>
struct UnsetAllocator : std::allocator<T>
{
    template <class U>
    struct rebind
    {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U> &) noexcept
    {
    }
    template <class U>
    void construct(U *p) noexcept
    {
        ::new (static_cast<void *>(p)) U;
    }
    template <class U, class... A>
    void construct(U *p, A &&...a)
    {
        ::new (static_cast<void *>(p)) U(std::forward<A>(a)...);
    }
};
using DrawArray = std::vector<float, UnsetAllocator<float>>;
using AttributeArray = std::vector<unsigned char, UnsetAllocator<unsigned char>>;

/// One chunk of up to `s_iChunkFaces` visible faces.
struct MeshChunk
{
    uint32_t m_iVisibleFaces = 0;     ///< faces in the chunk: what a draw counts
    AxisAlignedBoundingBox m_cBox;    ///< of the visible faces; empty when none
    DrawArray m_aPositions;           ///< 3 per triangle corner
    DrawArray m_aNormals;             ///< 3 per triangle corner
    DrawArray m_aTCs;                 ///< 2 per triangle corner, only in texture-coordinate mode
    DrawArray m_aEdges;               ///< 3 per line end: the face edges (quads: 4, triangles: 3)
    /// 1 per attribute source: its bytes per triangle corner, or per line end for edges
    std::vector<AttributeArray> m_aAttributes;
    std::vector<uint32_t> m_aFaces;   ///< 1 per visible face: the face index, for identifiers
};

/// How the arrays are made.
struct ChunkOptions
{
    bool m_bFaceted = false;     ///< one normal per face instead of the vertex normals
    bool m_bTCs = false;         ///< texture coordinates when the mesh has them
    bool m_bEdges = false;       ///< edge lines instead of triangles
    /// The providers' data each corner carries; none when null. Must stay in place while
    /// chunks are built or filled with these options.
    const std::vector<VertexAttributeSource> *m_pAttributes = nullptr;
};

constexpr uint32_t s_iChunkFaces = 4096;

/// Orders the visible faces, cuts them into chunks and fills them; hidden faces are left out.
std::vector<MeshChunk> BuildChunks(const Mesh &cMesh, const ChunkOptions &cOptions);

/// Fills the box and arrays of a chunk from the current corners of its faces.
void FillChunk(const Mesh &cMesh, const ChunkOptions &cOptions, MeshChunk &c);

/// Fills the listed chunks again (same faces, same order), in parallel when they are many.
void RefillChunks(const Mesh &cMesh, const ChunkOptions &cOptions, std::vector<MeshChunk> &aChunks,
                  const std::vector<uint32_t> &aWhich);

} // namespace detail
} // namespace kalvex

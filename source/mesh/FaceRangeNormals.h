#pragma once
// The vertex normals of a large quad mesh, summed in parallel over contiguous ranges of faces
// and bit for bit the normals of one serial pass over the faces, for any thread count: every
// vertex gets the unit normals of its faces added in ascending face order, starting from zero,
// and the sum is normalised once (after scaling by the object's normal factor) and packed.
//
// A vertex belongs to the first range that has a corner on it (a byte per vertex, set in
// parallel with an atomic minimum). Each range lists its corners on vertices of earlier
// ranges, and these deferred corners are routed to the ranges they belong to, in corner
// order. Then, in parallel per range on one thread: each face's normal once, added into the
// sums of the range's own vertices in face order, then the corners routed to it, whose faces
// come later than all of its own, then its vertices' normals. Each vertex so gets its
// contributions in face order. A range keeps its sums in a small buffer of its thread (a
// vertex's place there is kept in its normal until the normal is written), so no sum per
// vertex is held for the whole mesh.
// On a mesh whose faces follow each other over the surface (every level that subdivision
// makes, most imported meshes) only the corners along the range borders are deferred. A mesh
// in scattered face order would defer nearly every corner: past a bound the pass gives up
// before it has written anything, and the caller takes another pass.
// Memory, for the call only: a byte per vertex, 4 bytes per deferred corner and each thread's
// sums of one range.
// Thread-safety: runs its own parallel regions; the caller holds the mesh.

#include "Vector.h"
#include "Vertex.h"

#include <cstdint>

namespace kalvex::detail {

class FaceRangeNormals
{
public:
    /// Faces of one range: enough work per task, small enough that a thread the system holds
    /// back delays little, and few border corners.
    static constexpr uint32_t s_iRangeFaces = 1u << 15;
    /// The most ranges: a vertex's range number and a mark fit one byte.
    static constexpr unsigned s_iMostRanges = 127;

    /// Writes the normals of the iVertexCount vertices of pVertices from the iFaceCount quads
    /// of pIndices (4 corners each), scaled by cFactor before normalising. False, nothing
    /// written, when the memory cannot be had, when a corner names a vertex beyond the count,
    /// or when a range would defer more than an eighth of its corners.
    static bool Compute(const uint32_t *pIndices, uint32_t iFaceCount, Vertex *pVertices, uint32_t iVertexCount,
                        const Vector &cFactor);
};

} // namespace kalvex::detail

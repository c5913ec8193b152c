#pragma once
// The vertex normals of a large quad mesh, summed in parallel over contiguous ranges of faces
// and bit for bit the normals of one serial pass over the faces, for any thread count: every
// vertex gets the unit normals of its faces added in ascending face order, starting from zero,
// and the sum is normalised once (after scaling by the object's normal factor) and packed.
//
// A vertex belongs to the first range that has a corner on it (a byte per vertex, set in
// parallel with an atomic minimum). Each range lists its corners on vertices of earlier
// ranges (deferred corners), in corner order, and counts them per range they belong to.
// Then, in parallel per range on one thread: each face's normal once, added into the sums of
// the range's own vertices in face order, then the corners deferred to it, picked from the
// later ranges' lists in order, whose faces come later than all of its own, then its
// vertices' normals. Each vertex so gets its contributions in face order. A range keeps its
// sums in a small buffer of its thread (a vertex's place there is kept in its normal until
// the normal is written), so no sum per vertex is held for the whole mesh.
// On a mesh whose faces follow each other over the surface (every level that subdivision
// makes, most imported meshes) only the corners along the range borders are deferred. A mesh
// in scattered face order would defer nearly every corner: past a bound the pass gives up
// before it has written anything, and the caller takes another pass.
// Memory, for the call only: a byte per vertex, 4 bytes per deferred corner and each thread's
// sums of one range. Vertices just made, whose records hold their positions and zeros only,
// keep their sums in their records' last 12 bytes instead (RecordNormalSums), and their
// normals are written in one pass over all vertices once every range is done: no buffer per
// thread.
// Thread-safety: runs its own parallel regions; the caller holds the mesh.

#include "Vector.h"
#include "Vertex.h"

#include <cstddef>
#include <cstdint>

namespace kalvex::detail {

/// Sums of vertex normals in the vertex records' last 12 bytes (the stroke word, the normal
/// and the state word), which must start zero; taking a sum leaves the stroke word and the
/// state word zero again, for the normal to be written. The bytes are read and written as
/// floats of their own, which may alias the record's other members.
struct RecordNormalSums
{
    using SumFloat [[gnu::may_alias]] = float;
    static constexpr size_t s_iTail = offsetof(Vertex, m_iStrokeID);
    static_assert(s_iTail + sizeof(Vector) == sizeof(Vertex) && offsetof(Vertex, m_iState) + sizeof(uint16_t) == sizeof(Vertex),
                  "the stroke word, the normal and the state word end the record");
    Vertex *m_pRecords;
    SumFloat *Tail(unsigned v) const { return reinterpret_cast<SumFloat *>(reinterpret_cast<char *>(m_pRecords + v) + s_iTail); }
    void Add(unsigned v, const Vector &n) const
    {
        SumFloat *pSum = Tail(v);
        pSum[0] += n.x;
        pSum[1] += n.y;
        pSum[2] += n.z;
    }
    Vector Take(unsigned v) const
    {
        const SumFloat *pSum = Tail(v);
        const Vector cSum(pSum[0], pSum[1], pSum[2]);
        m_pRecords[v].m_iStrokeID = 0;
        m_pRecords[v].m_iState = 0;
        return cSum;
    }
};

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
    /// or when a range would defer more than an eighth of its corners. bFresh: the records
    /// hold their positions and zeros only, and take the sums (ending with zero stroke and
    /// state words).
    static bool Compute(const uint32_t *pIndices, uint32_t iFaceCount, Vertex *pVertices, uint32_t iVertexCount,
                        const Vector &cFactor, bool bFresh = false);
};

} // namespace kalvex::detail

#pragma once
// The ring visitor of the texture-coordinate smoothing: sums the coordinates that the faces
// around one vertex give the vertex's neighbours, counting only faces that carry the centre
// coordinate, i.e. faces of the same UV shell.

#include "AdjacentVertexEnumerator.h"
#include "TC.h"

#include <cstdint>

namespace kalvex {
class Mesh;
}

namespace kalvex::detail {

/// One centre coordinate at a time: the caller sets the centre index, clears sum and count,
/// and reads them after the walk. Thread-safety: one walk at a time per object.
class TCSmoother : public AdjacentVertexEnumerator
{
public:
    /// Raises "Mesh has no texture coordinates" (code 4) when the mesh has no TC indices or
    /// no texture coordinates.
    explicit TCSmoother(const Mesh &cMesh);

    /// Adds the coordinate that face iFace gives vertex iVertex (its last corner with that
    /// vertex) when some corner of the face carries the centre coordinate.
    void ProcessAdjacentVertex(unsigned iVertex, unsigned iFace) override;

    const Mesh &m_cMesh;
    TC m_cSum;
    uint32_t m_iCentre = 0;
    uint32_t m_iCount = 0;
};

} // namespace kalvex::detail

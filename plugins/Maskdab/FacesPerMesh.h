#pragma once
// One mesh's share of a selection step: the faces whose selection the step changed.

#include "Matrix.h"
#include "Store.h"

#include <cstdint>

namespace kalvex {

class Mesh;
class Stream;

/// The faces of one mesh that a selection step changed, and how to find that mesh again. The
/// mesh pointer is only set in the brush that made the record, within the step; a record read
/// from a stream finds its mesh through the geometry's identifier and the level.
/// Thread-safety: GUI thread only.
struct FacesPerMesh
{
    /// `m_iLevel` of a record made on the level that was active: undo and redo follow the
    /// geometry's active level, whichever it is then.
    static constexpr int32_t s_iActiveLevel = -1;
    /// Bytes of a record without faces in the stream: identifier, level, matrix, face count.
    static constexpr uint64_t s_iFixedBytes = 4 + 4 + 16 * 4 + 4;

    /// A record for the mesh with its geometry's placement and identifier (0 without one).
    explicit FacesPerMesh(Mesh *pMesh = nullptr);
    /// Copies everything but the mesh pointer, which stays within its step.
    FacesPerMesh(const FacesPerMesh &cOther);
    FacesPerMesh &operator=(const FacesPerMesh &) = delete;

    /// Appends a face; raises the shared out-of-memory error when the list cannot grow.
    void Add(unsigned iFace);
    /// Identifier, level, matrix, then the face count and the faces (4 bytes each). Counts are
    /// checked against what the stream holds before anything is allocated.
    void Serialize(Stream &cStream);
    /// The mesh the record applies to now: its own within its step, else the level of the
    /// first geometry of the scene with the identifier (null when there is none).
    Mesh *FindMesh() const;

    Store<unsigned int> m_aFaces{"unknown"};
    Matrix m_cMatrix;            ///< the geometry's local-to-world matrix when the record was made
    Mesh *m_pMesh = nullptr;
    int32_t m_iGeometryID = 0;
    int32_t m_iLevel = s_iActiveLevel; ///< the level's index when it was not the active one
};

} // namespace kalvex

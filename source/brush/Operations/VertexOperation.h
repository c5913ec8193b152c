#pragma once
// The undo record of vertex positions (or sculpt-layer offsets) of meshes.

#include "Vector.h"
#include "brush/Operations/BrushOperation.h"

class XMesh;

namespace kalvex {
class Mesh;
class Stream;
} // namespace kalvex

namespace Operations {

/// The undoable vertex operation: per mesh, one record (vertex, face, value) per changed
/// vertex. The records live in the mesh's "mesh modified vertex buffer", not in the
/// operation, so that a stroke of millions of vertices needs no second copy. Finishing a
/// change record builds one with the positions from before the stroke and stores it; the
/// vertex collection of the mesh enumeration calls its two per-vertex operations.
/// Thread-safety: GUI thread only.
class VertexOperation : public BrushOperation
{
public:
    /// The code under which the undo buffer's factory recreates the record.
    static constexpr int s_iTypeCode = 14;

    /// An empty operation, ready to read itself.
    VertexOperation();
    /// An operation on the concrete mesh and its active sculpt-layer level (or null): the
    /// first target; empties the mesh's modified vertex buffer. Values are positions.
    VertexOperation(XMesh *pMesh, LayerLevel *pLayerLevel);
    ~VertexOperation() override;

    /// Appends (vertex, face, value) to the modified vertex buffer of the last target's mesh;
    /// a record that does not fit (the buffer cannot grow) is dropped.
    void AddVertex(unsigned iVertex, const kalvex::Vector &cValue, unsigned iFace);

    /// Processes a vertex whose weight was above 0; the base does nothing.
    virtual void ProcessVertex(kalvex::Mesh *pMesh, unsigned iFace, unsigned iVertex, float fWeight);
    /// The vertex's weight in the operation, met through the face; a vertex is processed only
    /// above 0. The base weighs nothing in.
    virtual float VertexWeight(kalvex::Mesh *pMesh, unsigned iFace, unsigned iVertex);

    int TypeCode() const override { return s_iTypeCode; }
    /// [positions flag: 1 byte][target count: int32], then per target [level id: int32]
    /// [layer index: int32][segment count: int32][segments: 12 bytes each] and, for a target
    /// on a level, [record count: int32][records: 20 bytes each]; raw, little-endian.
    void Serialize(kalvex::Stream &cStream) override;

    /// True when the values are positions, false when they are sculpt-layer offsets.
    bool PositionsFlag() const { return m_bPositions; }
    /// Values recorded as final (false) are taken as they are on execution, not converted from
    /// positions into layer offsets.
    void SetPositionsFlag(bool bPositions) { m_bPositions = bPositions; }

private:
    bool m_bPositions = false;
    XMesh *m_pLastMesh = nullptr;   ///< the concrete mesh of the last target
};

} // namespace Operations

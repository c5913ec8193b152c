#pragma once
// The undo record of vertex positions (or sculpt-layer offsets) of meshes, and the per-stroke
// operation that visits the vertices under each point.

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
/// change record builds one with the positions from before the stroke and stores it.
/// Executing swaps the stored values with the current ones and renormalises the changed
/// region, so one record serves undo and redo. As a stroke operation it weighs the vertices
/// around each point by the stroke record's capsule falloff and hands those above 0 to
/// `ProcessVertex`.
/// Thread-safety: GUI thread only.
class VertexOperation : public BrushOperation
{
public:
    /// The code under which the undo buffer's factory recreates the record.
    static constexpr int s_iTypeCode = 14;

    /// An empty record, ready to read itself.
    VertexOperation();
    /// A record of the concrete mesh and its active sculpt-layer level (or null): the first
    /// target; empties the mesh's modified vertex buffer. Values are positions.
    VertexOperation(XMesh *pMesh, LayerLevel *pLayerLevel);
    /// A stroke operation of the tool (null: none) with the stroke's record.
    VertexOperation(const ToolSettings *pTool, StrokeRecord *pStrokeRecord, int iModifier);
    ~VertexOperation() override;

    /// Appends (vertex, face, value) to the modified vertex buffer of the last target's mesh;
    /// a record that does not fit (the buffer cannot grow) is dropped.
    void AddVertex(unsigned iVertex, const kalvex::Vector &cValue, unsigned iFace);

    /// Without a stroke record nothing; otherwise the base step, then the vertices around the
    /// point, the region's segment and (when asked) its normals.
    bool ProcessPoint(const kalvex::PickHit &cPoint, float fSize, float fStrength, const kalvex::Vector &cOffset,
                      int iSide) override;
    /// The base step, then every vertex of the mesh's visible region from its first visible
    /// face, then the normals there. A mesh without a visible face is left alone.
    void Flood(kalvex::Mesh *pMesh, bool bFacing) override;

    /// Processes a vertex whose weight was above 0; the base notes the segment whose anchor
    /// is the vertex.
    virtual void ProcessVertex(kalvex::Mesh *pMesh, unsigned iFace, unsigned iVertex, float fWeight);
    /// The vertex's weight, met through the face: after a flood 1 or 0 by the face's
    /// visibility (facing: how much it faces the eye, at least 0.0001); otherwise 0 on a
    /// hidden face and the stroke's falloff at the vertex's original world position.
    virtual float VertexWeight(kalvex::Mesh *pMesh, unsigned iFace, unsigned iVertex);
    /// Called before the vertices of a point are visited; the base does nothing.
    virtual void PreparePoint(const kalvex::PickHit &cPoint);

    /// Swaps the stored values with the current ones (unless the stroke marked the record
    /// applied: then only the mark is cleared), renormalises the changed regions, redraws
    /// and finishes the layer changes. Always true. Records naming a vertex or face the mesh
    /// does not have are skipped with a log line each.
    bool ExecuteAndInvert() override;
    int TypeCode() const override { return s_iTypeCode; }
    /// [positions flag: 1 byte][target count: int32], then per target [level id: int32]
    /// [layer index: int32][segment count: int32][segments: 12 bytes each] and, for a target
    /// on a level, [record count: int32][records: 20 bytes each]; raw, little-endian. Counts
    /// the stream cannot hold are reported as corruption before anything is allocated.
    void Serialize(kalvex::Stream &cStream) override;

    /// True when the values are positions, false when they are sculpt-layer offsets.
    bool PositionsFlag() const { return m_bPositions; }
    /// Values recorded as final (false) are taken as they are on execution, not converted from
    /// positions into layer offsets.
    void SetPositionsFlag(bool bPositions) { m_bPositions = bPositions; }

    int32_t m_iCurrentSegment = -1;  ///< the segment whose anchor the last point met, or −1
    bool m_bUpdateNormals = true;

private:
    /// The concrete mesh of the last target, looked up again when the last target changed.
    XMesh *LastMesh();

    bool m_bPositions = false;
    const kalvex::Mesh *m_pLastTargetMesh = nullptr;
    XMesh *m_pLastMesh = nullptr;
};

} // namespace Operations

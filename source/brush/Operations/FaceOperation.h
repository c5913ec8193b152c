#pragma once
// A per-stroke operation that visits the faces around each point.

#include "FaceEnumerator.h"
#include "brush/Operations/BrushOperation.h"

namespace Operations {

/// A brush operation that is also a face enumerator: it visits the faces of a region through
/// `Mesh::EnumerateFaces`. Its enumerator part keeps the defaults (the Operator does
/// nothing, the Tester refuses), so a subclass supplies what it does per face. It never locks
/// a sculpt layer.
/// Thread-safety: GUI thread only.
class FaceOperation : public BrushOperation, public kalvex::FaceEnumerator
{
public:
    FaceOperation();
    FaceOperation(const ToolSettings *pTool, StrokeRecord *pStrokeRecord, int iModifier);
    ~FaceOperation() override;

    /// The base step; when it applied, the faces around the point (also across the mesh's
    /// topological mirror while the brush mirrors in tangent space).
    bool ProcessPoint(const kalvex::PickHit &cPoint, float fSize, float fStrength, const kalvex::Vector &cOffset,
                      int iSide) override;
    /// The base step, then every face the enumerator accepts from face 0.
    void Flood(kalvex::Mesh *pMesh, bool bFacing) override;
};

} // namespace Operations

#pragma once
// The weighted mean of the vertex normals under the brush.

#include "brush/Operations/VertexOperation.h"

namespace Operations {

/// Sums weight × normal and the weights of the vertices around a start face, weighted by a
/// stroke record's falloff; construction runs the walk. Sums are added inside one critical
/// section shared by all averagers, so the sum may be taken from parallel walks.
/// Thread-safety: see above; the walk itself runs on the GUI thread.
class NormalAverager : public VertexOperation
{
public:
    NormalAverager(XMesh *pMesh, const ToolSettings *pTool, StrokeRecord *pStrokeRecord, unsigned iStartFace);
    ~NormalAverager() override;

    void ProcessVertex(kalvex::Mesh *pMesh, unsigned iFace, unsigned iVertex, float fWeight) override;

    /// The normalised weighted sum (`Vector::Normalize`: (0, 1, 0) when nothing was weighed in).
    kalvex::Vector AveragedNormal() const;

    float m_aNormalSum[3] = {0.0f, 0.0f, 0.0f};
    float m_fWeightSum = 0.0f;
};

} // namespace Operations

/*
 * Gathers a weighted sum of vertex normals during construction, and normalises it only when asked.
 */
#include "brush/Operations/NormalAverager.h"

#include "brush/Operations/VertexCollector.h"
#include "mesh/XMesh.h"

#include <mutex>

namespace Operations {

namespace {

/// The one critical section of all averagers.
std::mutex s_cAveragerMutex;

} // namespace

NormalAverager::NormalAverager(XMesh *pMesh, const ToolSettings *pTool, StrokeRecord *pStrokeRecord, unsigned iStartFace)
    : VertexOperation(pTool, pStrokeRecord, 0)
{
    m_bUpdateNormals = true;
    SetPositionsFlag(false);
    m_cWorldMatrix = LocalToWorld(pMesh);
    // The walk comes last, once the flags and matrix are set. Inside a constructor virtual calls
    // stop at this class, so an override of ProcessVertex in a subclass would not be reached.
    if (pMesh)
        VertexCollector::Collect(pMesh, iStartFace, this);
}

NormalAverager::~NormalAverager() = default;

void NormalAverager::ProcessVertex(kalvex::Mesh *pMesh, unsigned, unsigned iVertex, float fWeight)
{
    const kalvex::Vector cNormal = pMesh->VertexNormal(iVertex);
    const std::lock_guard<std::mutex> cLock(s_cAveragerMutex);
    m_fWeightSum += fWeight;
    m_aNormalSum[0] += fWeight * cNormal.x;
    m_aNormalSum[1] += fWeight * cNormal.y;
    m_aNormalSum[2] += fWeight * cNormal.z;
}

kalvex::Vector NormalAverager::AveragedNormal() const
{
    // Dividing by the weight sum would not alter the direction. Weights 1 and 0.5 on (0, 1, 0) and
    // (1, 0, 0) sum to (0.5, 1, 0), which becomes about (0.45, 0.89, 0).
    kalvex::Vector cSum(m_aNormalSum[0], m_aNormalSum[1], m_aNormalSum[2]);
    return cSum.Normalize();
}

} // namespace Operations

// The vertex path of levels whose faces are not quads: the vertex step, the neighbour
// average of smoothing, and the normal pass that ends every dab.
#include "Briskcarve.h"
#include "DabMath.h"
#include "DabStep.h"
#include "NormalCalculator.h"

#include "LayerMeshData.h"
#include "MeshChange.h"
#include "SubdivisionLevel.h"

namespace kalvex {

RuntimeDabSwitches Briskcarve::VertexPathSwitches() const
{
    const bool bSmoothReadsPositions = m_bAffectAllLayers.Value() || !m_pLayerData;
    RuntimeDabSwitches cSwitches{};
    cSwitches.m_bStamp = m_bStamp;
    // A flood walks the whole mesh: no distance test, weighed 1 or by facing.
    cSwitches.m_bFlood = m_bFlooding;
    cSwitches.m_bOwnNormal = m_bSmooth ? bSmoothReadsPositions : m_bOwnNormal;
    cSwitches.m_bFrozen = m_bFrozenVertices;
    cSwitches.m_bLayer = m_bActiveLayer;
    // Smooth together with Pinch or a plane tool sets both bits: a plane move.
    cSwitches.m_bSmoothBit = m_bSmooth || m_bPlane;
    cSwitches.m_bTiled = m_bStampTiled;
    cSwitches.m_bPinchBit = m_bPinch || m_bPlane;
    cSwitches.m_bNotices = true;
    cSwitches.m_bWorldSpace = m_bNonUniformScale;
    cSwitches.m_bKeepGrid = false;
    return cSwitches;
}

DabTarget Briskcarve::OwnDabTarget()
{
    DabTarget cTarget;
    cTarget.m_pGridPositions = m_pGridPositions;
    cTarget.m_pGridDeltas = m_pGridDeltas;
    cTarget.m_iGridStride = m_iGridStride;
    cTarget.m_pBoxMin = &m_pDab[2];
    cTarget.m_pBoxMax = &m_pDab[3];
    return cTarget;
}

uint32_t &Briskcarve::GrowDabIDs(unsigned iRecord)
{
    if (iRecord >= m_aDabIDs.size())
        m_aDabIDs.resize(std::max<size_t>(size_t(iRecord) + 1, 2 * m_aDabIDs.size()), s_iNoDab);
    return m_aDabIDs[iRecord];
}

bool Briskcarve::FaceKernelRuntime(unsigned iVertex, unsigned iFace, int iCell, bool bStamp, bool bFlood,
                                   bool bOwnNormal, bool bFrozen, bool bLayer, bool bSmooth, bool bTiled, bool bPinch,
                                   bool bNotices, bool bWorldSpace, bool bKeepGrid)
{
    const RuntimeDabSwitches cSwitches{bStamp, bFlood,  bOwnNormal, bFrozen,     bLayer,   bSmooth,
                                       bTiled, bPinch, bNotices,   bWorldSpace, bKeepGrid};
    DabTarget cTarget = OwnDabTarget();
    return DabStep(cSwitches, cTarget, iVertex, iFace, iCell);
}

Vector Briskcarve::LayerDelta(unsigned iVertex, unsigned iFace)
{
    MeshChange *pChange = CurrentChange();
    if (!m_pLayerData || !pChange)
        return Vector(0.0f, 0.0f, 0.0f);
    // Made with the layer index when missing; the marker of "no layer record" is also the
    // layer's name of its first pending record, so the index is used as it stands.
    return m_pLayerData->VertexDelta(pChange->Add(iVertex, iFace, true).m_iLayerVertex);
}

bool Briskcarve::Tester(Mesh *, unsigned iVertex, unsigned iFace)
{
    if (m_bPlaneGather)
        return AccumulatePlaneVertex(iVertex);
    m_aDirtyNormals.Add(DirtyNormal{iFace, iVertex});
    // A vertex this dab visited already still belongs to the region when it lies under the
    // brush: the walk must spread through its faces, or vertices under the brush behind
    // them would stay where they are.
    if (MeshChange *pChange = CurrentChange())
    {
        const uint32_t iRecord = m_pLevel->VertexStrokeID(iVertex);
        if (iRecord < pChange->RecordCount() && pChange->Record(iRecord).m_iVertex == iVertex &&
            DabIDOf(iRecord) == uint32_t(m_iDabID))
            return IsUnderBrush(pChange->Record(iRecord).Position());
    }
    DabTarget cTarget = OwnDabTarget();
    return DabStep(VertexPathSwitches(), cTarget, iVertex, iFace, -1);
}

bool Briskcarve::IsUnderBrush(const Vector &cOriginal) const
{
    if (m_bFlooding)
        return true;
    const Vector q = m_bNonUniformScale ? Vector(detail::TimesRows(cOriginal, m_pDab + 11)) : cOriginal;
    return (Vector(m_pDab[0]) - q).LengthSquare() <= m_fRadiusSquared;
}

Vector Briskcarve::NeighbourAverage(unsigned iVertex, unsigned iFace)
{
    const bool bPositions = m_bAffectAllLayers.Value() || !m_pLayerData;
    m_vAdjacentSum = bPositions ? m_pLevel->VertexPosition(iVertex) : LayerDelta(iVertex, iFace);
    m_iAdjacentCount = 1;
    m_pLevel->EnumerateAdjacentVertices(this, iVertex, iFace);
    return m_vAdjacentSum * (1.0f / float(m_iAdjacentCount));
}

void Briskcarve::ProcessAdjacentVertex(unsigned iVertex, unsigned iFace)
{
    const bool bPositions = m_bAffectAllLayers.Value() || !m_pLayerData;
    m_vAdjacentSum += bPositions ? m_pLevel->VertexPosition(iVertex) : LayerDelta(iVertex, iFace);
    ++m_iAdjacentCount;
}

void Briskcarve::RecalculateDirtyNormals()
{
    if (m_aDirtyNormals.ItemCount() == 0)
        return;
    NormalCalculator cCalculator(m_pPatchLevel ? static_cast<Mesh *>(m_pPatchLevel) : m_pLevel);
    const Vector cInverseSquaredScale(m_pDab[4]);
    const Vector cZero(0.0f, 0.0f, 0.0f);
    for (unsigned i = 0; i < m_aDirtyNormals.ItemCount(); ++i)
    {
        const DirtyNormal cDirty = m_aDirtyNormals[i];
        const Vector n = cCalculator.Compute(cDirty.m_iVertex, cDirty.m_iFace) * cInverseSquaredScale;
        // Faces that collapsed to nothing leave no direction: the vertex keeps its normal.
        const Vector cUnit = detail::NormalizedOr(n, cZero);
        if (cUnit != cZero)
            StoreNormal(cDirty.m_iVertex, HWVector(cUnit));
    }
    m_aDirtyNormals.Clear();
}

} // namespace kalvex

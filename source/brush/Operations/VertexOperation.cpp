#include "brush/Operations/VertexOperation.h"

#include "Error.h"
#include "Geometry.h"
#include "LayerContainer.h"
#include "Stream.h"
#include "StoreStream.h"
#include "SubdivisionLevel.h"
#include "Topology.h"
#include "brush/Operations/NormalUpdater.h"
#include "brush/Operations/StrokeRecord.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/StoreGrowth.h"
#include "brush/Operations/VertexCollector.h"
#include "mesh/XMesh.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/SceneServices.h"

#include <algorithm>
#include <cmath>

namespace Operations {

namespace {

/// Weights of vertices the flood reaches that face away from the eye or lie on hidden faces.
constexpr float s_fLeastFacingWeight = 0.0001f;
/// A layer factor (delta scale × mask) this close to 0 leaves a position difference unscaled.
constexpr float s_fLeastLayerFactor = 0.0001f;

/// The scene's identifier of the mesh as a subdivision level; -1 for a mesh that is no level
/// of the scene, whose records then cannot be found again when the step is read back.
int32_t LevelIDOf(const kalvex::Mesh *pMesh)
{
    const auto *pLevel = dynamic_cast<const kalvex::SubdivisionLevel *>(pMesh);
    return pLevel ? kalvex::detail::SceneServices::Current().LevelID(pLevel) : -1;
}

/// The mesh of a level identifier read back, or null when the level no longer exists.
kalvex::Mesh *MeshOfLevelID(int32_t iLevelID)
{
    return kalvex::detail::SceneServices::Current().LevelByID(iLevelID);
}

/// The index of the target's sculpt layer in its geometry's stack; -1 without a layer.
int32_t LayerIndexOf(const LayerLevel *pLayerLevel)
{
    if (!pLayerLevel || !pLayerLevel->m_pLayer)
        return -1;
    const kalvex::LayerContainer *pContainer = pLayerLevel->m_pLayer->Container();
    if (!pContainer)
        return -1;
    const unsigned iIndex = pContainer->LayerIndex(pLayerLevel->m_pLayer);
    return iIndex == ~0u ? -1 : int32_t(iIndex);
}

/// The level data of the layer at the index of the level's geometry, or null.
LayerLevel *LayerLevelAt(kalvex::Mesh *pMesh, int32_t iLayerIndex)
{
    auto *pLevel = dynamic_cast<XSubdivisionLevel *>(pMesh);
    if (!pLevel || iLayerIndex < 0)
        return nullptr;
    auto *pContainer = dynamic_cast<kalvex::LayerContainer *>(pLevel->Geometry());
    if (!pContainer)
        return nullptr;
    auto *pLayer = dynamic_cast<Layer3D *>(pContainer->Layer(unsigned(iLayerIndex)));
    return pLayer ? pLayer->FindLayerLevel(pLevel) : nullptr;
}

void LogSkipped(const char *pWhat, uint32_t iIndex, uint32_t iCount)
{
    kalvex::detail::ApplicationServices::Current().Log(
        QStringLiteral("Vertex undo: %1 %2 skipped, mesh has %3\n").arg(QLatin1String(pWhat)).arg(iIndex).arg(iCount));
}

/// Whether the record names a vertex and a face the mesh has; logs the record otherwise.
bool IsValidRecord(const XMesh &cMesh, const ModifiedVertexInfo &cRecord)
{
    if (cRecord.m_iVertex >= cMesh.VertexCount())
    {
        LogSkipped("vertex", cRecord.m_iVertex, cMesh.VertexCount());
        return false;
    }
    if (cRecord.m_iFace >= cMesh.FaceCount())
    {
        LogSkipped("face", cRecord.m_iFace, cMesh.FaceCount());
        return false;
    }
    return true;
}

kalvex::Vector ValueOf(const ModifiedVertexInfo &cRecord)
{
    return kalvex::Vector(cRecord.x, cRecord.y, cRecord.z);
}

void SetValue(ModifiedVertexInfo &cRecord, const kalvex::Vector &cValue)
{
    cRecord.x = cValue.x;
    cRecord.y = cValue.y;
    cRecord.z = cValue.z;
}

/// Swaps positions with the records of a target without a layer level.
void SwapPositions(XMesh &cMesh, kalvex::Store<ModifiedVertexInfo> &aRecords, kalvex::AxisAlignedBoundingBox &ioBox)
{
    for (uint32_t i = 0; i < aRecords.ItemCount(); ++i)
    {
        ModifiedVertexInfo &cRecord = aRecords[i];
        if (!IsValidRecord(cMesh, cRecord))
            continue;
        const kalvex::Vector cCurrent = cMesh.VertexPosition(cRecord.m_iVertex);
        ioBox.Extend(cCurrent);
        const kalvex::Vector cValue = ValueOf(cRecord);
        cMesh.SetVertexPosition(cRecord.m_iVertex, cValue);
        cMesh.NotifyVertexPositionChange(cRecord.m_iVertex, cRecord.m_iFace);
        SetValue(cRecord, cCurrent);
        ioBox.Extend(cValue);
    }
}

/// Swaps the records of a target with a layer level with the layer's offsets. The records are
/// sorted by vertex and walked in step with the layer's entries (ascending by vertex);
/// records of vertices the layer has no entry for are skipped.
void SwapLayerDeltas(XMesh &cMesh, LayerLevel &cLayer, kalvex::Store<ModifiedVertexInfo> &aRecords, bool bPositions,
                     kalvex::AxisAlignedBoundingBox &ioBox)
{
    const uint32_t iCount = aRecords.ItemCount();
    std::sort(aRecords.Items(), aRecords.Items() + iCount,
              [](const ModifiedVertexInfo &a, const ModifiedVertexInfo &b) { return a.m_iVertex < b.m_iVertex; });
    const unsigned iEntries = cLayer.VertexCount();
    unsigned k = 0;
    for (uint32_t i = 0; i < iCount; ++i)
    {
        ModifiedVertexInfo &cRecord = aRecords[i];
        if (!IsValidRecord(cMesh, cRecord))
            continue;
        while (k < iEntries && cLayer.MeshVertexIndex(k) < cRecord.m_iVertex)
            ++k;
        if (k == iEntries)
            break;
        if (cLayer.MeshVertexIndex(k) != cRecord.m_iVertex)
            continue;
        const kalvex::Vector cCurrent = cMesh.VertexPosition(cRecord.m_iVertex);
        ioBox.Extend(cCurrent);
        if (bPositions)
        {
            // The position difference as an offset: the layer moves its vertex by offset ×
            // delta scale × mask.
            kalvex::Vector cDelta = ValueOf(cRecord) - cCurrent;
            const float s = cLayer.m_fTransparency * cLayer.VertexMask(k);
            if (s > s_fLeastLayerFactor || s < -s_fLeastLayerFactor)
                cDelta = cDelta / s;
            cLayer.SetVertexDelta(k, cRecord.m_iVertex, cDelta + cLayer.VertexDelta(k), true);
            SetValue(cRecord, cCurrent);
        }
        else
            SetValue(cRecord, cLayer.SetVertexDelta(k, cRecord.m_iVertex, ValueOf(cRecord), true));
        cMesh.NotifyVertexPositionChange(cRecord.m_iVertex, cRecord.m_iFace);
    }
}

/// Renormalises the vertices of the records. With segments, region by region from their
/// anchor faces; without, the whole mesh when every vertex changed, else from each record
/// whose vertex no earlier region reached.
void UpdateTargetNormals(XMesh &cMesh, const kalvex::Store<SegmentInfo> &aSegments,
                         const kalvex::Store<ModifiedVertexInfo> &aRecords, kalvex::AxisAlignedBoundingBox &ioBox)
{
    const uint32_t iCount = aRecords.ItemCount();
    const unsigned iVertexCount = cMesh.VertexCount();
    const auto fMarkRecords = [&](uint32_t iMark) {
        for (uint32_t i = 0; i < iCount; ++i)
            if (aRecords[i].m_iVertex < iVertexCount)
                cMesh.SetVertexStrokeID(aRecords[i].m_iVertex, iMark);
    };
    if (aSegments.ItemCount())
    {
        for (uint32_t s = 0; s < aSegments.ItemCount(); ++s)
        {
            const SegmentInfo &cSegment = aSegments[s];
            if (cSegment.m_iAnchorFace < 0 || unsigned(cSegment.m_iAnchorFace) >= cMesh.FaceCount())
            {
                LogSkipped("segment face", uint32_t(cSegment.m_iAnchorFace), cMesh.FaceCount());
                continue;
            }
            fMarkRecords(cMesh.CollectionID());
            cMesh.AdvanceCollectionID();
            UpdateNormals(&cMesh, unsigned(cSegment.m_iAnchorFace), ioBox);
        }
        return;
    }
    if (iCount == iVertexCount)
    {
        cMesh.RecalculateNormals(false);
        return;
    }
    const uint32_t iCollection = cMesh.CollectionID();
    fMarkRecords(iCollection - 1);
    cMesh.UpdateBoundingBox(false);
    for (uint32_t i = 0; i < iCount; ++i)
    {
        const ModifiedVertexInfo &cRecord = aRecords[i];
        if (cRecord.m_iVertex >= iVertexCount || cRecord.m_iFace >= cMesh.FaceCount()
            || cMesh.VertexStrokeID(cRecord.m_iVertex) != iCollection - 1)
            continue;
        cMesh.m_iCollectionID = iCollection;
        UpdateNormals(&cMesh, cRecord.m_iFace, cMesh.m_cBoundingBox);
    }
}

} // namespace

VertexOperation::VertexOperation() = default;

VertexOperation::VertexOperation(XMesh *pMesh, LayerLevel *pLayerLevel) : m_bPositions(pMesh != nullptr)
{
    if (!pMesh)
        return;
    AddTarget(pMesh, pLayerLevel);
    pMesh->m_aModifiedVertices.SetItemCount(0);
}

VertexOperation::VertexOperation(const ToolSettings *pTool, StrokeRecord *pStrokeRecord, int iModifier)
    : BrushOperation(pTool, pStrokeRecord, iModifier), m_bPositions(true)
{
}

VertexOperation::~VertexOperation() = default;

XMesh *VertexOperation::LastMesh()
{
    const TargetInfo *pTarget = LastTarget();
    const kalvex::Mesh *pMesh = pTarget ? pTarget->m_pMesh : nullptr;
    if (pMesh != m_pLastTargetMesh)
    {
        m_pLastTargetMesh = pMesh;
        m_pLastMesh = dynamic_cast<XMesh *>(const_cast<kalvex::Mesh *>(pMesh));
    }
    return m_pLastMesh;
}

void VertexOperation::AddVertex(unsigned iVertex, const kalvex::Vector &cValue, unsigned iFace)
{
    XMesh *pMesh = LastMesh();
    if (!pMesh)
        return;
    kalvex::Store<ModifiedVertexInfo> &aModified = pMesh->m_aModifiedVertices;
    const uint32_t iIndex = aModified.ItemCount();
    if (!kalvex::detail::ExtendStore(aModified, iIndex))
        return;
    aModified[iIndex] = {iVertex, iFace, cValue.x, cValue.y, cValue.z};
}

bool VertexOperation::ProcessPoint(const kalvex::PickHit &cPoint, float fSize, float fStrength,
                                   const kalvex::Vector &cOffset, int iSide)
{
    if (!m_pStrokeRecord)
        return false;
    if (!BrushOperation::ProcessPoint(cPoint, fSize, fStrength, cOffset, iSide))
        return false;
    XMesh *pMesh = cPoint.m_pMesh;
    const unsigned iFace = cPoint.m_iFace;
    PreparePoint(cPoint);
    m_iCurrentSegment = -1;
    VertexCollector::Collect(pMesh, iFace, this);

    // The region's segment: the one whose anchor the point met, moved to this point, or a new one.
    const int32_t iAnchorVertex = int32_t(pMesh->SideCount() == 4 ? pMesh->QuadIndex(iFace, 0) : pMesh->TriangleIndex(iFace, 0));
    kalvex::Store<SegmentInfo> &aSegments = m_pCurrentTarget->m_aSegments;
    if (m_iCurrentSegment == -1)
    {
        const uint32_t iIndex = aSegments.ItemCount();
        if (kalvex::detail::ExtendStore(aSegments, iIndex))
            aSegments[iIndex] = {std::max(cPoint.m_iPass, 0), iAnchorVertex, int32_t(iFace)};
    }
    else
    {
        aSegments[uint32_t(m_iCurrentSegment)].m_iAnchorVertex = iAnchorVertex;
        aSegments[uint32_t(m_iCurrentSegment)].m_iAnchorFace = int32_t(iFace);
    }
    if (m_bUpdateNormals)
    {
        m_cDirtyBox.Reset();
        UpdateNormals(pMesh, iFace, m_cDirtyBox);
    }
    return true;
}

void VertexOperation::Flood(kalvex::Mesh *pMesh, bool bFacing)
{
    BrushOperation::Flood(pMesh, bFacing);
    auto *pLevel = dynamic_cast<XMesh *>(pMesh);
    if (!pLevel || !m_pCurrentTarget || m_pCurrentTarget->m_pMesh != pMesh)
        return;
    // The search stops at the face count: a mesh without a visible face is left alone.
    const unsigned iFaceCount = pLevel->FaceCount();
    unsigned iFace = 0;
    while (iFace < iFaceCount && !pLevel->IsFaceVisible(iFace))
        ++iFace;
    if (iFace == iFaceCount)
        return;
    VertexCollector::Collect(pLevel, iFace, this);
    m_cDirtyBox.Reset();
    UpdateNormals(pLevel, iFace, m_cDirtyBox);
}

void VertexOperation::ProcessVertex(kalvex::Mesh *, unsigned, unsigned iVertex, float)
{
    if (!m_pCurrentTarget)
        return;
    const kalvex::Store<SegmentInfo> &aSegments = m_pCurrentTarget->m_aSegments;
    for (uint32_t i = aSegments.ItemCount(); i-- > 0;)
        if (aSegments[i].m_iAnchorVertex == int32_t(iVertex))
        {
            m_iCurrentSegment = int32_t(i);
            return;
        }
}

float VertexOperation::VertexWeight(kalvex::Mesh *pMesh, unsigned iFace, unsigned iVertex)
{
    const bool bVisible = pMesh->IsFaceVisible(iFace);
    if (m_bFlood)
    {
        if (!m_bFacing)
            return bVisible ? 1.0f : 0.0f;
        if (!bVisible)
            return s_fLeastFacingWeight;
        const kalvex::Vector cToEye = (m_cEyePosition - pMesh->VertexPosition(iVertex)).Normalize();
        return std::max(pMesh->VertexNormal(iVertex) | cToEye, s_fLeastFacingWeight);
    }
    if (!bVisible || !m_pStrokeRecord)
        return 0.0f;
    const kalvex::Vector cWorld = m_cWorldMatrix.Transform(pMesh->VertexOriginalPosition(iVertex), 1.0f);
    return m_pStrokeRecord->Falloff(cWorld, m_cTool.m_bScreenSpace);
}

void VertexOperation::PreparePoint(const kalvex::PickHit &)
{
}

bool VertexOperation::ExecuteAndInvert()
{
    if (!Operation::ExecuteAndInvert())
    {
        kalvex::AxisAlignedBoundingBox cBox;
        for (unsigned t = 0; t < TargetCount(); ++t)
        {
            TargetInfo &cTarget = Target(t);
            auto *pMesh = dynamic_cast<XMesh *>(cTarget.m_pMesh);
            if (!pMesh)
                continue;
            kalvex::Store<ModifiedVertexInfo> &aRecords = pMesh->m_aModifiedVertices;
            if (cTarget.m_pLayerLevel)
                SwapLayerDeltas(*pMesh, *cTarget.m_pLayerLevel, aRecords, m_bPositions, cBox);
            else
                SwapPositions(*pMesh, aRecords, cBox);
            UpdateTargetNormals(*pMesh, cTarget.m_aSegments, aRecords, cBox);
            pMesh->ContentChanged();
        }
        kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    }
    for (unsigned t = 0; t < TargetCount(); ++t)
        if (LayerLevel *pLayer = Target(t).m_pLayerLevel)
            pLayer->FinishChanges();
    return true;
}

void VertexOperation::Serialize(kalvex::Stream &cStream)
{
    if (cStream.IsStoring())
    {
        cStream << m_bPositions << int32_t(TargetCount());
        for (unsigned i = 0; i < TargetCount(); ++i)
        {
            const TargetInfo &cTarget = Target(i);
            auto *pMesh = dynamic_cast<XMesh *>(cTarget.m_pMesh);
            // A stroke still open on the mesh: its change records are the values to keep.
            if (pMesh && pMesh->m_iRecordsInUse)
            {
                const uint32_t iCount = pMesh->m_iRecordsInUse;
                const bool bLayerValues = pMesh->m_iSavedLayerPositions == iCount;
                pMesh->m_aModifiedVertices.SetItemCount(0);
                for (uint32_t r = 0; r < iCount; ++r)
                {
                    const StoredVertexInfo &cChange = pMesh->m_aRestoreBuffer[r];
                    const kalvex::Vector cValue = bLayerValues ? pMesh->m_aRestoreLayerBuffer[r] : cChange.Position();
                    const uint32_t iIndex = pMesh->m_aModifiedVertices.ItemCount();
                    if (kalvex::detail::ExtendStore(pMesh->m_aModifiedVertices, iIndex))
                        pMesh->m_aModifiedVertices[iIndex] = {cChange.m_iVertex, cChange.m_iFace, cValue.x, cValue.y, cValue.z};
                }
            }
            const int32_t iLevelID = cTarget.m_pMesh ? LevelIDOf(cTarget.m_pMesh) : -1;
            cStream << iLevelID << LayerIndexOf(cTarget.m_pLayerLevel) << cTarget.m_aSegments;
            if (iLevelID != -1)
            {
                if (pMesh)
                    cStream << pMesh->m_aModifiedVertices;
                else
                    cStream << int32_t(0);
            }
        }
        return;
    }

    DeleteTargets();
    int32_t iTargetCount = 0;
    cStream >> m_bPositions >> iTargetCount;
    // Every target takes at least its level id, layer index and segment count.
    if (iTargetCount < 0)
        iTargetCount = 0;
    cStream.RequireBytes(uint64_t(iTargetCount) * 12);
    for (int32_t i = 0; i < iTargetCount; ++i)
    {
        int32_t iLevelID = -1;
        int32_t iLayerIndex = -1;
        cStream >> iLevelID >> iLayerIndex;
        kalvex::Mesh *pMesh = iLevelID != -1 ? MeshOfLevelID(iLevelID) : nullptr;
        TargetInfo &cTarget = AddTarget(pMesh, LayerLevelAt(pMesh, iLayerIndex));
        cStream >> cTarget.m_aSegments;
        if (iLevelID == -1)
            continue;
        if (XMesh *pLevel = dynamic_cast<XMesh *>(pMesh))
            cStream >> pLevel->m_aModifiedVertices;
        else
        {
            // The level is gone: its records are read past, and undo leaves that mesh alone.
            kalvex::Store<ModifiedVertexInfo> aDiscarded("unknown");
            cStream >> aDiscarded;
        }
    }
}

} // namespace Operations

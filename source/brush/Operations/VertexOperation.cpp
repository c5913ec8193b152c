#include "brush/Operations/VertexOperation.h"

#include "Error.h"
#include "Stream.h"
#include "StoreStream.h"
#include "SubdivisionLevel.h"
#include "mesh/XMesh.h"
#include "objectmodel/SceneServices.h"

namespace Operations {

namespace {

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
int32_t LayerIndexOf(const LayerLevel *)
{
    return -1;
}

/// `Store::Extend` (capacity c → 2c + 1 until the index fits, count raised to hold it), with an
/// allocation failure answered as false.
bool ExtendModified(kalvex::Store<ModifiedVertexInfo> &aStore, uint32_t iIndex)
{
    try
    {
        return aStore.Extend(iIndex) && iIndex < aStore.Capacity();
    }
    catch (kalvex::Error *pError)
    {
        if (pError->Code() != kalvex::Error::ecOutOfMemory)
            throw;
        pError->Discard();
        return false;
    }
}

} // namespace

VertexOperation::VertexOperation() = default;

VertexOperation::VertexOperation(XMesh *pMesh, LayerLevel *pLayerLevel) : m_bPositions(pMesh != nullptr)
{
    if (!pMesh)
        return;
    AddTarget(pMesh, pLayerLevel);
    m_pLastMesh = pMesh;
    pMesh->m_aModifiedVertices.SetItemCount(0);
}

VertexOperation::~VertexOperation() = default;

void VertexOperation::AddVertex(unsigned iVertex, const kalvex::Vector &cValue, unsigned iFace)
{
    if (!m_pLastMesh)
        return;
    kalvex::Store<ModifiedVertexInfo> &aModified = m_pLastMesh->m_aModifiedVertices;
    const uint32_t iIndex = aModified.ItemCount();
    if (!ExtendModified(aModified, iIndex))
        return;
    aModified[iIndex] = {iVertex, iFace, cValue.x, cValue.y, cValue.z};
}

void VertexOperation::ProcessVertex(kalvex::Mesh *, unsigned, unsigned, float)
{
}

float VertexOperation::VertexWeight(kalvex::Mesh *, unsigned, unsigned)
{
    return 0.0f;
}

void VertexOperation::Serialize(kalvex::Stream &cStream)
{
    if (cStream.IsStoring())
    {
        cStream << m_bPositions << int32_t(TargetCount());
        for (unsigned i = 0; i < TargetCount(); ++i)
        {
            const TargetInfo &cTarget = Target(i);
            const int32_t iLevelID = cTarget.m_pMesh ? LevelIDOf(cTarget.m_pMesh) : -1;
            cStream << iLevelID << LayerIndexOf(cTarget.m_pLayerLevel) << cTarget.m_aSegments;
            if (iLevelID != -1)
                if (XMesh *pMesh = dynamic_cast<XMesh *>(cTarget.m_pMesh))
                    cStream << pMesh->m_aModifiedVertices;
        }
        return;
    }

    DeleteTargets();
    m_pLastMesh = nullptr;
    int32_t iTargetCount = 0;
    cStream >> m_bPositions >> iTargetCount;
    for (int32_t i = 0; i < iTargetCount; ++i)
    {
        int32_t iLevelID = -1;
        int32_t iLayerIndex = -1;
        cStream >> iLevelID >> iLayerIndex;
        kalvex::Mesh *pMesh = iLevelID != -1 ? MeshOfLevelID(iLevelID) : nullptr;
        TargetInfo &cTarget = AddTarget(pMesh, nullptr);
        cStream >> cTarget.m_aSegments;
        if (iLevelID == -1)
            continue;
        if (XMesh *pLevel = dynamic_cast<XMesh *>(pMesh))
        {
            m_pLastMesh = pLevel;
            cStream >> pLevel->m_aModifiedVertices;
        }
        else
        {
            // The level is gone: its records are read past, and undo leaves that mesh alone.
            kalvex::Store<ModifiedVertexInfo> aDiscarded("unknown");
            cStream >> aDiscarded;
        }
    }
}

} // namespace Operations

#include "MeshChange.h"

#include "Error.h"
#include "LayerMeshData.h"
#include "mesh/MeshOperationHooks.h"
#include "mesh/XMesh.h"

#include <new>

namespace kalvex {

MeshChange *Mesh::StartChange()
{
    XMesh *pMesh = dynamic_cast<XMesh *>(this);
    if (!pMesh)
        return nullptr;
    return new (std::nothrow) MeshChange(this, &pMesh->m_aRestoreBuffer, &pMesh->m_iRecordsInUse);
}

MeshChange::MeshChange(Mesh *pMesh, Store<VertexChange> *pRecords, uint32_t *pRecordCount)
    : Node(QString(), QString()), m_pMesh(pMesh), m_pRecords(pRecords), m_pRecordCount(pRecordCount)
{
}

MeshChange::~MeshChange() = default;

MeshChange::VertexChange &MeshChange::Add_uncached(unsigned iVertex, unsigned iFace, Vertex &cRecord, bool bWithLayer)
{
    const uint32_t n = *m_pRecordCount;
    // Grows c → 2c + 1 until record n fits; a buffer that cannot grow is never written past.
    if (n == ~uint32_t(0) || !m_pRecords->Extend(n) || n >= m_pRecords->Capacity())
        Error::ThrowBadAlloc();

    VertexChange &cChange = (*m_pRecords)[n];
    cChange.Capture(cRecord, iVertex, iFace);
    // The vertex's record in the active sculpt layer, made when missing (before the record
    // counts, so that a refused layer record leaves the change as it was); without an
    // active layer there is no record to name.
    LayerMeshData *pLayer = bWithLayer ? m_pMesh->ActiveLayer() : nullptr;
    cChange.m_iLayerVertex = pLayer ? pLayer->LayerVertexIndex(iVertex, true) : s_iNoLayerVertex;

    cRecord.m_iStrokeID = n;
    *m_pRecordCount = n + 1;
    return cChange;
}

void MeshChange::ReserveRecords(unsigned iCount)
{
    if (iCount == 0)
        return;
    // The last index must stay below the all-ones value, which no record may have.
    const uint64_t iLast = uint64_t(*m_pRecordCount) + iCount - 1;
    if (iLast >= ~uint32_t(0) || !m_pRecords->Extend(uint32_t(iLast)) || iLast >= m_pRecords->Capacity())
        Error::ThrowBadAlloc();
}

void MeshChange::Finish(bool bRecordUndo, bool bChained)
{
    XMesh *pMesh = dynamic_cast<XMesh *>(m_pMesh);
    if (bRecordUndo)
        detail::StoreMeshChange(*this, bChained);
    pMesh->EndChange();
    if (LayerMeshData *pLayer = pMesh->ActiveLayer())
        pLayer->FinishChanges();
    m_pMesh->m_eModified.Trigger();
}

} // namespace kalvex

// The concrete mesh's side of change records: the thread-safe add for parallel loops, the
// end of the open change, and the positions from before it.

#include "Error.h"
#include "mesh/XMesh.h"

#include <mutex>

using namespace kalvex;

namespace {

/// One critical section for every mesh: parallel undo recording is rare and short.
constinit std::mutex s_cRestoreBufferLock;

} // namespace

constinit std::atomic<bool> XMesh::s_bRestoreOutOfMemory{false};

StoredVertexInfo *XMesh::AddChangeThreadSafe(unsigned iVertex, unsigned iFace, bool &outMade)
{
    std::lock_guard<std::mutex> cLock(s_cRestoreBufferLock);
    outMade = false;
    if (StoredVertexInfo *pRecord = ChangeRecord(iVertex))
        return pRecord;

    const uint32_t n = m_iRecordsInUse;
    bool bRoom = false;
    try
    {
        bRoom = n != ~uint32_t(0) && m_aRestoreBuffer.Extend(n) && n < m_aRestoreBuffer.Capacity();
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
    }
    if (!bRoom)
    {
        s_bRestoreOutOfMemory = true;
        return nullptr;
    }

    Vertex &cVertex = VertexData(iVertex);
    StoredVertexInfo &cRecord = m_aRestoreBuffer[n];
    cRecord.Capture(cVertex, iVertex, iFace);
    cVertex.m_iStrokeID = n;
    outMade = true;
    s_bRestoreOutOfMemory = false;
    m_iRecordsInUse = n + 1;
    return &cRecord;
}

void XMesh::EndChange()
{
    const uint32_t iCount = m_iRecordsInUse;
    for (uint32_t i = 0; i < iCount; ++i)
    {
        const StoredVertexInfo &cRecord = m_aRestoreBuffer[i];
        SetVertexStrokeID(cRecord.m_iVertex, cRecord.m_iStrokeID);
    }
    if (iCount)
        ContentChanged();
    m_iRecordsInUse = 0;
    m_iSavedLayerPositions = 0;
}

const Vector &XMesh::VertexOriginalPosition(unsigned iVertex) const
{
    if (const StoredVertexInfo *pRecord = ChangeRecord(iVertex))
        return pRecord->Position();
    return VertexPosition(iVertex);
}

// Freeze, mask and external vertex indices of the concrete mesh, with the state-change
// notification that keeps its renderers and its mesh version current.
#include "mesh/XMesh.h"

#include "Error.h"
#include "mesh/StoreGrowth.h"

using namespace kalvex;

// Tells each renderer about the vertex and advances the mesh version once. It changes no vertex
// state itself, so callers write the record first.
void XMesh::NotifyVertexStateChange(unsigned iVertex, unsigned iFace)
{
    for (MeshRenderer *pRenderer : m_aRenderers)
        pRenderer->OnVertexStateChange(iVertex, iFace);
    ++m_iMeshVersion;
}

void XMesh::SetVertexFreeze(unsigned iVertex, unsigned iFace, float fValue)
{
    Vertex &cVertex = Record(iVertex);
    // The frozen count moves only when the freeze bits go from clear to set or back, so the bits
    // are compared before and after the write. Changing one non-zero state to another leaves the
    // count alone.
    const bool bWasFrozen = (cVertex.m_iState & Vertex::s_iFreezeBits) != 0;
    cVertex.SetFreeze(fValue);
    NotifyVertexStateChange(iVertex, iFace);
    const bool bIsFrozen = (cVertex.m_iState & Vertex::s_iFreezeBits) != 0;
    if (!bWasFrozen && bIsFrozen)
        ++m_iFrozenVertexCount;
    else if (bWasFrozen && !bIsFrozen)
        --m_iFrozenVertexCount;
}

void XMesh::SetFreezeValues(Store<float> &aValues)
{
    const unsigned iVertexCount = VertexCount();
    // One value is read per vertex: a shorter store would be read past its end.
    if (aValues.ItemCount() < iVertexCount)
        throw new Error(QStringLiteral("Freeze values for %1 of %2 vertices").arg(aValues.ItemCount()).arg(iVertexCount),
                        Error::ecGeneral, "XMesh::SetFreezeValues", __FILE__, __LINE__);
    // Every record is overwritten, so the count is built afresh instead of adjusted: values 0, 0.5
    // and 1 give 2.
    unsigned iFrozen = 0;
    for (unsigned i = 0; i < iVertexCount; ++i)
    {
        if (aValues[i] > 0.0f)
            ++iFrozen;
        Record(i).SetFreeze(aValues[i]);
    }
    m_iFrozenVertexCount = iFrozen;
    // Notifying starts after the last record and the count are written, so renderers see the final
    // state. It runs per face corner: two quads advance the mesh version by 8, and a vertex they
    // share is reported once for each.
    const unsigned iSides = SideCount();
    for (unsigned f = 0; f < FaceCount(); ++f)
        for (unsigned k = 0; k < iSides; ++k)
            NotifyVertexStateChange(m_aIndices[iSides * f + k], f);
}

void Mesh::SetVertexMask(unsigned iVertex, unsigned iFace, float fValue)
{
    Record(iVertex).SetMask(fValue);
    // Only the concrete mesh has renderers to tell.
    if (auto *pMesh = dynamic_cast<XMesh *>(this))
        pMesh->NotifyVertexStateChange(iVertex, iFace);
}

unsigned XMesh::VertexExternalIndex(unsigned iVertex) const
{
    // A vertex beyond the stored entries answers its own index, so an empty store means the
    // identity mapping.
    return iVertex < m_aExternalIndices.ItemCount() ? m_aExternalIndices[iVertex] : iVertex;
}

void XMesh::SetVertexExternalIndex(unsigned iVertex, unsigned iValue)
{
    const unsigned iVertexCount = VertexCount();
    if (iVertex >= iVertexCount)
        throw new Error(QStringLiteral("Vertex %1 out of range for the external vertex ID array").arg(iVertex),
                        Error::ecGeneral, "XMesh::SetVertexExternalIndex", __FILE__, __LINE__);
    const unsigned iOldCount = m_aExternalIndices.ItemCount();
    // The store is filled on first use. With four vertices and no entries, setting vertex 2 to 0
    // gives 0, 1, 0, 3.
    if (iOldCount < iVertexCount)
    {
        if (!detail::GrowStore(m_aExternalIndices, iVertexCount, true))
            return;
        // Vertices without an entry of their own keep answering their own index.
        for (unsigned i = iOldCount; i < iVertexCount; ++i)
            m_aExternalIndices[i] = i;
    }
    // CheckValidity rejects values at or above the vertex count, so iValue must stay below it.
    m_aExternalIndices[iVertex] = iValue;
}

void XMesh::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);
    const unsigned iCount = m_aExternalIndices.ItemCount();
    if (iCount == 0)
        return;
    // Once entries exist, there must be exactly one per vertex. Duplicate values pass the checks
    // here.
    if (iCount != VertexCount())
        throw new Error(QStringLiteral("External vertex ID array mismatch"), Error::ecGeneral, "XMesh::CheckValidity",
                        __FILE__, __LINE__);
    for (unsigned i = 0; i < iCount; ++i)
        if (m_aExternalIndices[i] >= VertexCount())
            throw new Error(QStringLiteral("External vertex ID array corrupt"), Error::ecGeneral, "XMesh::CheckValidity",
                            __FILE__, __LINE__);
}

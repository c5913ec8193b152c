// Face selection of the concrete mesh, and the notifications that keep its renderers and its
// mesh version current when vertex positions or states change.

#include "AdjacentVertexEnumerator.h"
#include "objectmodel/InterfaceServices.h"
#include "mesh/XMesh.h"

using namespace kalvex;

namespace {

/// Walks the ring around a vertex and notes whether any face met there is still selected.
/// One object serves every mesh, so face selection runs on one thread at a time.
class VertexSelectionUpdater : public AdjacentVertexEnumerator
{
public:
    void ProcessAdjacentVertex(unsigned, unsigned iFace) override
    {
        if (m_pMesh->IsFaceSelected(iFace))
            m_bFound = true;
    }

    bool m_bFound = false;
    const XMesh *m_pMesh = nullptr;
};

VertexSelectionUpdater &SelectionUpdater()
{
    static VertexSelectionUpdater s_cUpdater;
    return s_cUpdater;
}

} // namespace

void XMesh::NotifyVertexPositionChange(unsigned iVertex, unsigned iFace)
{
    for (MeshRenderer *pRenderer : m_aRenderers)
        pRenderer->OnVertexPositionChange(iVertex, iFace);
    ++m_iMeshVersion;
}

void XMesh::SetVertexPositionAndNotify(unsigned iVertex, unsigned iFace, const Vector &cPosition)
{
    SetVertexPosition(iVertex, cPosition);
    NotifyVertexPositionChange(iVertex, iFace);
}

void XMesh::SetVertexMaskQuiet(unsigned iVertex, unsigned iFace, float fMask)
{
    // Written as `Mesh::SetVertexMask` writes it (0.5 gives 127), without a new mesh version:
    // sculpt layers show their masks through this without counting as an edit.
    Record(iVertex).SetMask(fMask);
    for (MeshRenderer *pRenderer : m_aRenderers)
        pRenderer->OnVertexStateChange(iVertex, iFace);
}

void XMesh::SetFaceSelected(unsigned iFace, bool bSelected, bool bUpdateVertices, bool bForceVertices)
{
    if (IsFaceSelected(iFace) == bSelected)
        return;

    detail::InterfaceServices &cInterface = detail::InterfaceServices::Current();
    if (bSelected)
    {
        if (m_iSelectedFaceCount < FaceCount())
            ++m_iSelectedFaceCount;
        // The whole mesh is selected now: the interface lists its geometry (a plain mesh has
        // none, and the interface then does nothing).
        if (m_iSelectedFaceCount == FaceCount())
            cInterface.SelectGeometry(OwningGeometry(), true, true);
    }
    else
    {
        if (m_iSelectedFaceCount != 0)
            --m_iSelectedFaceCount;
        // Nothing is selected any more; without a geometry the interface empties its list.
        if (m_iSelectedFaceCount == 0)
            cInterface.SelectGeometry(OwningGeometry(), false, false);
    }
    SetStateBit(iFace, stateSelected, bSelected);

    if (!bUpdateVertices)
        return;
    const unsigned iSides = SideCount();
    for (unsigned k = 0; k < iSides; ++k)
    {
        const unsigned iVertex = iSides == 4 ? QuadIndex(iFace, k) : TriangleIndex(iFace, k);
        bool bVertexSelected = bSelected;
        if (!bSelected && !bForceVertices)
        {
            // The vertex stays selected while another face around it is selected.
            VertexSelectionUpdater &cUpdater = SelectionUpdater();
            cUpdater.m_pMesh = this;
            cUpdater.m_bFound = false;
            EnumerateAdjacentVertices(&cUpdater, iVertex, iFace);
            bVertexSelected = cUpdater.m_bFound;
        }
        Record(iVertex).SetSelected(bVertexSelected);
        for (MeshRenderer *pRenderer : m_aRenderers)
            pRenderer->OnVertexStateChange(iVertex, iFace);
    }
}

void XMesh::SetVisibleFacesSelected(bool bSelected, QVector<FaceRun> &aChanged)
{
    const unsigned iFaceCount = FaceCount();
    if (iFaceCount == 0)
        return;
    const unsigned iSides = SideCount();
    // A face to change is visible and has the other selection.
    const unsigned char iChangeMask = stateVisible | stateSelected;
    const unsigned char iChangeState = bSelected ? stateVisible : stateVisible | stateSelected;
    unsigned char *pStates = nullptr;
    const unsigned *pCorners = nullptr;
    Vertex *pVertices = nullptr;
    // Taken again after each interface call, which runs code outside the mesh.
    const auto TakeStores = [&] {
        pStates = &FaceState(0);
        pCorners = &Corner(m_aIndices, 0);
        pVertices = m_aVertices.Items();
    };
    TakeStores();
    FaceRun cRun;
    for (unsigned f = 0; f < iFaceCount; ++f)
    {
        const unsigned char iState = pStates[f];
        if ((iState & iChangeMask) != iChangeState)
            continue;
        // The counting and the interface calls of SetFaceSelected, in its order.
        if (bSelected)
        {
            if (m_iSelectedFaceCount < iFaceCount)
                ++m_iSelectedFaceCount;
            if (m_iSelectedFaceCount == iFaceCount)
            {
                detail::InterfaceServices::Current().SelectGeometry(OwningGeometry(), true, true);
                TakeStores();
            }
        }
        else
        {
            if (m_iSelectedFaceCount != 0)
                --m_iSelectedFaceCount;
            if (m_iSelectedFaceCount == 0)
            {
                detail::InterfaceServices::Current().SelectGeometry(OwningGeometry(), false, false);
                TakeStores();
            }
        }
        pStates[f] = bSelected ? (iState | stateSelected) : (iState & ~stateSelected);
        const unsigned *pFace = pCorners + size_t(iSides) * f;
        for (unsigned k = 0; k < iSides; ++k)
        {
            pVertices[pFace[k]].SetSelected(bSelected);
            for (MeshRenderer *pRenderer : m_aRenderers)
                pRenderer->OnVertexStateChange(pFace[k], f);
        }
        if (cRun.Continues(f))
            ++cRun.m_iCount;
        else
        {
            if (cRun.m_iCount)
                aChanged.append(cRun);
            cRun = FaceRun{f, 1};
        }
    }
    if (cRun.m_iCount)
        aChanged.append(cRun);
}

// Face selection of the concrete mesh, and the notifications that keep its renderers and its
// mesh version current when vertex positions or states change.

#include "AdjacentVertexEnumerator.h"
#include "objectmodel/InterfaceServices.h"
#include "mesh/KernelScratch.h"
#include "mesh/VertexRing.h"
#include "mesh/XMesh.h"

#include <cstddef>
#include <cstdint>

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

/// Changed faces from which the corner flags of a listed selection are set in parallel.
constexpr size_t s_iParallelFaces = 4096;

/// Counts one face changing its selection and tells the interface when the whole mesh has
/// become selected or nothing is selected any more (a plain mesh has no geometry; the
/// interface then does nothing on selection and empties its list on deselection).
void CountSelectionChange(XMesh &cMesh, bool bSelected)
{
    const unsigned iFaceCount = cMesh.FaceCount();
    if (bSelected)
    {
        if (cMesh.m_iSelectedFaceCount < iFaceCount)
            ++cMesh.m_iSelectedFaceCount;
        if (cMesh.m_iSelectedFaceCount == iFaceCount)
            detail::InterfaceServices::Current().SelectGeometry(cMesh.OwningGeometry(), true, true);
    }
    else
    {
        if (cMesh.m_iSelectedFaceCount != 0)
            --cMesh.m_iSelectedFaceCount;
        if (cMesh.m_iSelectedFaceCount == 0)
            detail::InterfaceServices::Current().SelectGeometry(cMesh.OwningGeometry(), false, false);
    }
}

/// The listed faces that the mesh has, selected or deselected one by one in list order with
/// their corner flags.
void SelectFacesOneByOne(Mesh &cMesh, const Store<unsigned int> &aFaces, bool bSelected)
{
    for (uint32_t i = 0; i < aFaces.ItemCount(); ++i)
        if (aFaces[i] < cMesh.FaceCount())
            cMesh.SetFaceSelected(aFaces[i], bSelected, true, false);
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

    CountSelectionChange(*this, bSelected);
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

void Mesh::SetFacesSelected(const Store<unsigned int> &aFaces, bool bSelected)
{
    if (XMesh *pMesh = dynamic_cast<XMesh *>(this))
    {
        pMesh->SelectListedFaces(aFaces, bSelected);
        return;
    }
    SelectFacesOneByOne(*this, aFaces, bSelected);
}

void XMesh::SelectListedFaces(const Store<unsigned int> &aFaces, bool bSelected)
{
    const uint32_t iListed = aFaces.ItemCount();
    if (iListed == 0)
        return;
    // The faces that change, in list order, then for each vertex the position in that order
    // of the last of them that has it as a corner. Kept memory, as fresh pages cost more than
    // the pass; without room the faces go one by one, with the same result.
    detail::KernelScratchLease cScratch(this);
    const uint64_t iNeeded = uint64_t(iListed) + (bSelected ? 0u : VertexCount());
    if (iNeeded > UINT32_MAX || !detail::EnsureItems(cScratch->m_aSelection, uint32_t(iNeeded)))
    {
        SelectFacesOneByOne(*this, aFaces, bSelected);
        return;
    }
    unsigned *pChanged = cScratch->m_aSelection.Items();
    unsigned *pLastFace = pChanged + iListed;

    // Face states and counts in list order; a face listed twice changes once.
    size_t iChanged = 0;
    for (uint32_t i = 0; i < iListed; ++i)
    {
        const unsigned f = aFaces[i];
        if (f >= FaceCount() || IsFaceSelected(f) == bSelected)
            continue;
        CountSelectionChange(*this, bSelected);
        SetStateBit(f, stateSelected, bSelected);
        pChanged[iChanged++] = f;
    }
    if (iChanged == 0)
        return;

    const unsigned iSides = SideCount();
    const unsigned *pCorners = &Corner(m_aIndices, 0);
    Vertex *pVertices = m_aVertices.Items();
    if (bSelected)
    {
        for (size_t i = 0; i < iChanged; ++i)
            for (unsigned k = 0; k < iSides; ++k)
                pVertices[pCorners[size_t(iSides) * pChanged[i] + k]].SetSelected(true);
    }
    else
    {
        // Face by face, a corner ends with the flag that the last changed face having it gave
        // it: by then every face around it that changes has changed. Deciding each corner once,
        // from that face, over the final face states gives the same flag, and as each vertex
        // has one deciding face, the walks write distinct vertices and may run in parallel.
        for (size_t i = 0; i < iChanged; ++i)
            for (unsigned k = 0; k < iSides; ++k)
                pLastFace[pCorners[size_t(iSides) * pChanged[i] + k]] = unsigned(i);
        const int64_t iCount = int64_t(iChanged);
#pragma omp parallel for schedule(static) if (iChanged >= s_iParallelFaces)
        for (int64_t i = 0; i < iCount; ++i)
        {
            const unsigned f = pChanged[i];
            for (unsigned k = 0; k < iSides; ++k)
            {
                const unsigned iVertex = pCorners[size_t(iSides) * f + k];
                if (pLastFace[iVertex] != unsigned(i))
                    continue;
                // The walk stops at the first selected face it meets.
                bool bFound = false, bBorder = false;
                detail::WalkVertexRing(*this, iVertex, f, bBorder, [this, &bFound](unsigned, unsigned iFace) {
                    bFound = IsFaceSelected(iFace);
                    return !bFound;
                });
                pVertices[iVertex].SetSelected(bFound);
            }
        }
    }

    if (m_aRenderers.ItemCount() == 0)
        return;
    for (size_t i = 0; i < iChanged; ++i)
        for (unsigned k = 0; k < iSides; ++k)
            for (MeshRenderer *pRenderer : m_aRenderers)
                pRenderer->OnVertexStateChange(pCorners[size_t(iSides) * pChanged[i] + k], pChanged[i]);
}

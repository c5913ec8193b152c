/*
 * Builds and tears down a triangle or quad mesh and answers for its bounds, renderers, selection
 * and lock. Two constructors delegate to a third that sets the fields and attributes; the sized
 * one then allocates the stores. The bounding box and the renderer list are filled on demand and
 * kept, so code that moves vertices must force a new box, as Scale does. Material and active-level
 * queries go through Geometry(), which answers null here. A lock may name an unlocker, which can
 * refuse to give the mesh up.
 */
#include "mesh/XMesh.h"

#include "Error.h"
#include "Geometry.h"
#include "LogFile.h"
#include "MeshSelector.h"
#include "MeshUnlocker.h"
#include "objectmodel/MeshRendererChoice.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/InterfaceServices.h"
#include "mesh/KernelScratch.h"
#include "mesh/StoreGrowth.h"
#include "objectmodel/SceneServices.h"

#include <QtCore/QCoreApplication>

using namespace kalvex;

namespace {

/// Room the restore buffer has from the start, so that short strokes never reallocate.
constexpr uint32_t s_iRestoreBufferReserve = 250;

} // namespace

XMesh::XMesh() : XMesh(typeQuad, true)
{
}

// The unnamed third argument is ignored. The delegated constructor has finished before this body
// runs, so an exception thrown here also runs the destructor; the counts must therefore match the
// stores before each throw.
XMesh::XMesh(unsigned iFaceCount, unsigned iVertexCount, unsigned, unsigned iTCCount, bool bQuads)
    : XMesh(bQuads ? typeQuad : typeTriangle, false)
{
    m_iGenericFaceCount = 0;
    m_iFaceCount = 0;
    m_iRecordedTCCount = 0;
    m_iVertexCount = 0;

    SetFaceCount(iFaceCount);
    m_iRecordedFaceCount = iFaceCount;

    m_iVertexCount = iVertexCount;
    // A store that already has the room only gets its item count set; otherwise it is emptied and
    // grown. GrowStore reports failure by its result, which is turned into an exception here.
    if (m_aVertices.Capacity() < iVertexCount)
    {
        m_aVertices.Clear();
        if (!detail::GrowStore(m_aVertices, iVertexCount, false))
        {
            m_iVertexCount = 0;
            SetFaceCount(0);
            Error::ThrowBadAlloc();
        }
    }
    else
        m_aVertices.SetItemCount(iVertexCount);

    m_iRecordedTCCount = iTCCount;
    if (m_aTC.Capacity() < iTCCount)
    {
        m_aTC.Clear();
        if (!detail::GrowStore(m_aTC, iTCCount, false))
        {
            // The vertices were already allocated at this point, so this failure has more to undo
            // than the one above.
            m_iRecordedTCCount = 0;
            m_iVertexCount = 0;
            SetFaceCount(0);
            m_aVertices.Clear();
            Error::ThrowBadAlloc();
        }
    }
    else
        m_aTC.SetItemCount(iTCCount);

    ResetDerivedState();
}

XMesh::XMesh(FaceType eType, bool bHideFlags)
    : Mesh(eType),
      m_aSymmetry("mesh symmetry"),
      m_iMeshVersion(0),
      m_bHasTShape(false),
      m_iRecordedTCCount(0),
      m_iOpenEdgeCount(0),
      m_iGenericFaceCount(0),
      m_iRecordedVertexCount(0),
      m_iRecordedFaceCount(0),
      m_bAdjacencyValid(false),
      m_bNormalsValid(false),
      m_aExpandedTCs("mesh expanded TCs"),
      m_aRenderers("mesh renderers"),
      m_pWireSubdRenderer(this, QStringLiteral("WireSubdRenderer")),
      m_pWireBaseRenderer(this, QStringLiteral("WireBaseRenderer")),
      m_aUnsmoothedTCs("mesh unsmoothed TCs"),
      m_aGenericFaces("mesh faces"),
      m_iCollectionID(1),
      m_aFaceIndexTable("mesh face index table"),
      m_iHiddenFaceCount(0),
      m_iRecordsInUse(0),
      m_iSavedLayerPositions(0),
      m_aRestoreBuffer("mesh restore buffer"),
      m_aRestoreLayerBuffer("mesh restore layer buffer"),
      m_aModifiedVertices("mesh modified vertex buffer"),
      m_aSelectedFaces("mesh selected faces"),
      m_aFaceVisibility("mesh face visibility"),
      m_aMaskedVertices("mesh masked vertices"),
      m_pActiveLayer(nullptr),
      m_bExpandedTCs(false),
      m_fExpandedTCParameter(-1.0f),
      m_iSelectedFaceCount(0),
      m_bLocked(false),
      m_pUnlocker(nullptr),
      m_iFrozenVertexCount(0),
      m_aExternalIndices("unknown"),
      m_bOverlappingTextures(this, QStringLiteral("overlappingtextures")),
      m_iPtexcanvasStatus(0),
      m_bPtexUVLayout(this, QStringLiteral("isptexuvlayout"))
{
    // A derived class builds the virtual mesh part itself, possibly with the other type.
    if (Type() != eType)
        SetType(eType);
    // A failed reservation only costs a reallocation on the first stroke.
    detail::GrowStore(m_aRestoreBuffer, s_iRestoreBufferReserve, false);
    // Only the capacity is wanted: with the item count at zero the buffer starts empty.
    m_aRestoreBuffer.SetItemCount(0);
    SetUpAttributes(bHideFlags);
}

XMesh::~XMesh()
{
    if (s_bDetailedLogging)
        utils::LogFile::Log(QStringLiteral(" Destructing mesh\n"));
    // The selection sets, the properties dialog and the layer panel are dealt with while the mesh
    // still has its data; the stores are emptied afterwards.
    detail::SceneServices &cScene = detail::SceneServices::Current();
    if (cScene.HasScene())
        cScene.RemoveFromSelectionSets(this);
    detail::DialogServices::Current().RemovePropertiesTarget(this);
    detail::LayerPanelServices::Current().RebuildLayerLists();

    SetFaceCount(0);
    m_aVertices.Clear();
    m_bAdjacencyValid = false;
    m_bNormalsValid = false;
    m_aSymmetry.Clear();
    // The kept kernel scratch goes with the large meshes it served.
    detail::KernelScratchLease::Release(this);
}

void XMesh::SetUpAttributes(bool bHideFlags)
{
    m_pWireSubdRenderer.SetVisible(false);
    m_pWireBaseRenderer.SetVisible(false);
    if (bHideFlags)
    {
        m_bOverlappingTextures.SetVisible(false);
        m_bPtexUVLayout.SetVisible(false);
    }
    LoadTemplate(QString(), false);
    // Set after the template load, so both flags end up false whatever the template supplied.
    m_bOverlappingTextures.SetValue(false, Attribute::tfSilent);
    m_bPtexUVLayout.SetValue(false, Attribute::tfSilent);
}

// Returns the bookkeeping to its state after construction without touching vertices, faces or TCs.
// The active layer is only forgotten, not deleted.
void XMesh::ResetDerivedState()
{
    m_bAdjacencyValid = false;
    m_bNormalsValid = false;
    m_iCollectionID = 1;
    m_iFrozenVertexCount = 0;
    m_iSelectedFaceCount = 0;
    m_iHiddenFaceCount = 0;
    m_iOpenEdgeCount = 0;
    m_iRecordsInUse = 0;
    m_iSavedLayerPositions = 0;
    m_pActiveLayer = nullptr;
    m_bExpandedTCs = false;
    m_fExpandedTCParameter = -1.0f;
    m_bHasTShape = false;
    m_aRestoreBuffer.Clear();
    detail::GrowStore(m_aRestoreBuffer, s_iRestoreBufferReserve, false);
    m_aRestoreBuffer.SetItemCount(0);
}

uint64_t XMesh::MemoryEstimate() const
{
    // Each count is widened before multiplying, because 200 million vertices times 24 no longer
    // fits 32 bits. For 1000 vertices, 900 faces and 1100 TCs the sum is 24000 + 28800 + 8800 =
    // 61600 bytes.
    return uint64_t(VertexCount()) * 24 + uint64_t(FaceCount()) * 32 + uint64_t(m_iRecordedTCCount) * 8;
}

Geometry *XMesh::OwningGeometry() const
{
    return nullptr;
}

bool XMesh::HasTopologicalAxis() const
{
    return false;
}

// The result is not normalized: its length is twice the area of a flat face, and a face collapsed
// to a line or point gives a zero vector. Normalize only after testing for that.
Vector XMesh::FaceNormal(unsigned iFace)
{
    if (Type() == typeTriangle)
    {
        const Vector &p0 = TriangleVertexPosition(iFace, 0);
        return (TriangleVertexPosition(iFace, 1) - p0) & (TriangleVertexPosition(iFace, 2) - p0);
    }
    // The cross product of the two diagonals uses all four corners, so a bent quad gets a balanced
    // direction. A unit square yields length 2.
    return (QuadVertexPosition(iFace, 2) - QuadVertexPosition(iFace, 0)) &
           (QuadVertexPosition(iFace, 3) - QuadVertexPosition(iFace, 1));
}

void XMesh::SetFakeTriangleCount(unsigned iCount)
{
    if (Type() != typeTriangle)
        return;
    m_iRecordedFaceCount = FaceCount();
    // With 100 faces and a count of 30, 70 remain and IsNSided answers true; a count of 100 leaves
    // 0 and it answers false. The count must not exceed FaceCount(), as the subtraction is
    // unsigned.
    m_iGenericFaceCount = FaceCount() - iCount;
}

unsigned XMesh::SelectedFaceCount() const
{
    return m_iSelectedFaceCount;
}

bool XMesh::HasTShape() const
{
    return m_bHasTShape;
}

void XMesh::SetHasTShape(bool bHasTShape)
{
    m_bHasTShape = bHasTShape;
}

// While this is null, Material and MaterialOverride answer null and IsActiveLevel answers false.
Geometry *XMesh::Geometry() const
{
    return nullptr;
}

MeshRenderer *XMesh::Renderer(float fLODLevel)
{
    // The child nodes are searched only while the list is empty; the index runs up until no
    // further renderer is found.
    if (m_aRenderers.ItemCount() == 0)
        for (unsigned i = 0;; ++i)
        {
            auto *pRenderer = dynamic_cast<MeshRenderer *>(ChildByClass(MeshRenderer::StaticClass(), i));
            if (!pRenderer)
                break;
            if (m_aRenderers.Add(pRenderer) == ~uint32_t(0))
                break;
        }
    // The first match in list order wins. A renderer at level 0 serves any requested level, so it
    // is taken even if an exact match follows; wireframe renderers are passed over.
    for (MeshRenderer *pRenderer : m_aRenderers)
        if (!pRenderer->WireFrameMode() && (pRenderer->LODLevel() == fLODLevel || pRenderer->LODLevel() == 0.0f))
            return pRenderer;

    const ClassDesc *pClass = detail::MeshRendererClass();
    if (!pClass)
        return nullptr;
    Node *pNode = pClass->CreateInstances(1);
    auto *pRenderer = dynamic_cast<MeshRenderer *>(pNode);
    if (!pRenderer)
    {
        // A class registered under the renderer without deriving from it cannot draw.
        delete pNode;
        return nullptr;
    }
    pRenderer->SetWireFrameMode(false);
    pRenderer->SetColorMode(true);
    pRenderer->SetMesh(this);
    pRenderer->SetLODLevel(fLODLevel);
    // A list that cannot grow only costs the notifications; the renderer still draws.
    m_aRenderers.Add(pRenderer);
    // As a child node the renderer can be found again by the search above if it did not get into
    // the list.
    AddChild(pRenderer);
    return pRenderer;
}

void XMesh::CopyTo(Mesh *pTarget) const
{
    // A target that is some other kind of Mesh receives just the base class part.
    if (auto *pMesh = dynamic_cast<XMesh *>(pTarget))
    {
        pMesh->m_iSelectedFaceCount = m_iSelectedFaceCount;
        pMesh->m_iPtexcanvasStatus = m_iPtexcanvasStatus;
    }
    Mesh::CopyTo(pTarget);
}

Material *XMesh::Material() const
{
    // The material belongs to the owning geometry; a plain mesh has none.
    const kalvex::Geometry *pGeometry = Geometry();
    return pGeometry ? pGeometry->Material() : nullptr;
}

Material *XMesh::MaterialOverride() const
{
    const kalvex::Geometry *pGeometry = Geometry();
    return pGeometry ? pGeometry->MaterialOverride() : nullptr;
}

void XMesh::SetTCCount(unsigned n)
{
    Mesh::SetTCCount(n);
    // MemoryEstimate reads this recorded count, so it has to follow each change.
    m_iRecordedTCCount = n;
    m_bExpandedTCs = false;
}

unsigned XMesh::PtexcanvasStatus() const
{
    return m_iPtexcanvasStatus;
}

void XMesh::SetPtexcanvasStatus(unsigned iStatus)
{
    // Values 0 to 2 are accepted; 3 throws and leaves the old status in place. The error is thrown
    // as a pointer, so handlers must catch it as one.
    if (iStatus > 2)
        throw new Error(QStringLiteral("Status value should not bigger than 2!"), Error::ecGeneral,
                        "XMesh::SetPtexcanvasStatus", __FILE__, __LINE__);
    m_iPtexcanvasStatus = iStatus;
}

unsigned XMesh::FrozenVertexCount() const
{
    return m_iFrozenVertexCount;
}

AxisAlignedBoundingBox XMesh::BoundingBox()
{
    return UpdateBoundingBox(false);
}

const AxisAlignedBoundingBox &XMesh::UpdateBoundingBox(bool bForce)
{
    // A box that is not empty is reused even if vertices have moved since, unless the caller
    // forces the update.
    if (!m_cBoundingBox.IsEmpty() && !bForce)
        return m_cBoundingBox;
    m_cBoundingBox.Reset();
    const unsigned iSides = SideCount();
    // Walking face corners leaves out vertices that no face uses, and a mesh without faces keeps
    // an empty box. Corner 1 of quad 2 is read from index 4 * 2 + 1 = 9.
    for (unsigned f = 0; f < FaceCount(); ++f)
        for (unsigned k = 0; k < iSides; ++k)
            m_cBoundingBox.Extend(VertexPosition(m_aIndices[iSides * f + k]));
    return m_cBoundingBox;
}

void XMesh::Scale(float fFactor)
{
    for (unsigned i = 0; i < VertexCount(); ++i)
        VertexPosition(i) *= fFactor;
    // Forced, because the kept box still has the size from before the scaling.
    UpdateBoundingBox(true);
}

int XMesh::MeshVersion() const
{
    return m_iMeshVersion;
}

unsigned XMesh::CollectionID() const
{
    return m_iCollectionID;
}

void XMesh::IncreaseCollectionID()
{
    // Marks of an earlier round must never match again after a wrap.
    AdvanceCollectionID();
}

bool XMesh::IsSelected()
{
    // An empty mesh never counts as selected. Hidden faces are part of FaceCount(), so 8 selected
    // faces out of 10 are not enough.
    return FaceCount() != 0 && m_iSelectedFaceCount >= FaceCount();
}

void XMesh::SetSelected(bool bSelected)
{
    MeshSelector *pSelector = MeshSelector::CreateInstance();
    Store<unsigned int> aFaces("unknown");
    // Only visible faces are handed to the selector, so hidden ones are not in the list in either
    // direction.
    for (unsigned f = 0; f < FaceCount(); ++f)
        if (IsFaceVisible(f) && aFaces.Add(f) == ~uint32_t(0))
        {
            delete pSelector;
            Error::ThrowBadAlloc();
        }
    if (pSelector)
    {
        try
        {
            pSelector->Select(this, bSelected, aFaces, false);
        }
        catch (...)
        {
            delete pSelector;
            throw;
        }
    }
    // The interface is told even when no selector could be created, but not when selecting threw.
    detail::InterfaceServices::Current().SelectGeometry(OwningGeometry(), bSelected, true);
    delete pSelector;
}

LayerMeshData *XMesh::ActiveLayer() const
{
    return m_pActiveLayer;
}

bool XMesh::IsActiveLevel() const
{
    // Only a level of a geometry can be its active level.
    const kalvex::Geometry *pGeometry = Geometry();
    const Node *pActive = pGeometry ? pGeometry->ActiveLevel() : nullptr;
    return pActive && pActive == static_cast<const Node *>(this);
}

bool XMesh::Lock(MeshUnlocker *pUnlocker)
{
    // An earlier lock must be released first. If its unlocker refuses, that lock and its unlocker
    // stay as they were.
    if (!Unlock())
        return false;
    m_bLocked = true;
    // Unlock calls this object later, so it must outlive the lock. Null is allowed and means that
    // unlocking needs no consent.
    m_pUnlocker = pUnlocker;
    return true;
}

bool XMesh::Unlock()
{
    if (!m_bLocked)
        return true;
    // The mesh still counts as locked during this call. The pointer is kept after success, but the
    // flag prevents its use until the next Lock replaces it.
    if (m_pUnlocker && !m_pUnlocker->Unlock(this))
        return false;
    m_bLocked = false;
    return true;
}

bool XMesh::IsLocked()
{
    return m_bLocked;
}

bool XMesh::IsNSided()
{
    return m_iGenericFaceCount != 0;
}

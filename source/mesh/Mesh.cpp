/*
 * Keeps a mesh's vertices and texture coordinates in two stores beside the face data of Topology,
 * and sizes, copies and rescales them. The vertex count is a separate field, so code that resizes
 * the vertex store has to bring the field along. Much of the remaining interface is a fallback
 * that ends in ThrowNotOverridden, for operations that a plain mesh cannot do. A few operations
 * instead look for an XMesh behind the pointer, or answer with a neutral value.
 */
#include "Mesh.h"

#include "Error.h"
#include "mesh/MeshOperationHooks.h"
#include "mesh/StoreGrowth.h"
#include "mesh/XGeometry.h"
#include "mesh/XMesh.h"

namespace kalvex {

// Explicit instantiation puts the member code of these containers into this unit for both element
// types.
template class Array<Vertex>;
template class Store<Vertex>;
template class Array<TC>;
template class Store<TC>;

// A mesh made without a face type holds quads.
Mesh::Mesh() : Mesh(typeQuad)
{
}

Mesh::Mesh(FaceType eType)
    : Topology(eType),
      m_aTC("mesh TC"),
      m_eModified(this, QStringLiteral("modified")),
      m_aVertices("mesh vertex data"),
      m_iVertexCount(0)
{
    // Hidden, but still in use: MeshChange::Finish triggers this attribute after each change.
    m_eModified.SetVisible(false);
}

Mesh::~Mesh() = default;

Node *Mesh::CreateInstances(unsigned iCount)
{
    // Every mesh made through the registry is the concrete one.
    return CreateInstancesOf<XMesh>(iCount);
}

// The factors are applied per axis and the result is normalized, so only their ratio matters: (2,
// 2, 2) leaves the direction as it was, while (1, 1, 0.25) tilts normals away from z.
void Mesh::ScaleNormals(const Vector &cFactors)
{
    // Each vertex is its own item, so the result does not depend on the thread count. A mesh
    // of one chunk runs on the calling thread: a team would find nothing to share.
    const int iCount = int(VertexCount());
#pragma omp parallel for schedule(static, 4096) if (iCount > 4096)
    // With 4097 vertices the static schedule makes two chunks, of 4096 and 1; with 4096 the if
    // clause keeps the loop on one thread.
    for (int i = 0; i < iCount; ++i)
        SetVertexNormal(unsigned(i), (VertexNormal(unsigned(i)) * cFactors).Normalize());
}

// The count field changes only after the store has the room. When growing fails, the exception
// leaves the old count in place, and it never announces vertices that the store lacks.
void Mesh::SetVertexCount(unsigned n)
{
    // Zero empties the store through Clear and does not go through the growth helper.
    if (n == 0)
        m_aVertices.Clear();
    else if (!detail::GrowStore(m_aVertices, n, true))
        Error::ThrowBadAlloc();
    m_iVertexCount = n;
}

// Same order and same failure rule as SetVertexCount, but for callers that write all n vertices
// afterwards: they must not count on the contents they find.
void Mesh::SetVertexCountForOverwrite(unsigned n)
{
    if (n == 0)
        m_aVertices.Clear();
    else if (!detail::GrowStoreForOverwrite(m_aVertices, n))
        Error::ThrowBadAlloc();
    m_iVertexCount = n;
}

// There is no count field for texture coordinates to update here; the store's own item count is
// the one that SetTCCountForOverwrite compares against.
void Mesh::SetTCCount(unsigned n)
{
    if (!detail::GrowStore(m_aTC, n, true))
        Error::ThrowBadAlloc();
}

void Mesh::SetTCCountForOverwrite(unsigned n)
{
    // Only real growth takes the overwrite path. With 100 coordinates held, n = 150 grows the
    // store here first, while n = 80 goes straight to SetTCCount.
    if (n > m_aTC.ItemCount() && !detail::GrowStoreForOverwrite(m_aTC, n))
        Error::ThrowBadAlloc();
    // The store holds n coordinates now: what the mesh keeps beside it follows.
    SetTCCount(n);
}

// Copies faces first, then vertices, then texture coordinates. The target is changed in place, so
// a failure halfway cannot restore what it held before; the error branch only makes it consistent
// again.
void Mesh::CopyTo(Mesh *pTarget) const
{
    // Copying a mesh onto itself is a no-op, so no store is ever both source and destination.
    if (pTarget == this)
        return;
    Topology::CopyTo(pTarget);
    // The && stops at the first failure: when the vertices cannot be copied, the texture
    // coordinates are not tried.
    const bool bCopied = detail::CopyStore(m_aVertices, pTarget->m_aVertices) && detail::CopyStore(m_aTC, pTarget->m_aTC);
    if (!bCopied)
    {
        // The target keeps only what it holds: the vertex count follows its store, and faces
        // that could name vertices or coordinates it lacks go.
        pTarget->m_iVertexCount = pTarget->m_aVertices.ItemCount();
        pTarget->SetFaceCount(0);
        Error::ThrowBadAlloc();
    }
    // Reached only when both stores were copied, so the source's count fits the target's store.
    pTarget->m_iVertexCount = m_iVertexCount;
}

kalvex::Geometry *Mesh::Geometry() const
{
    // No return statement follows, here or in the other fallbacks with a result, so
    // ThrowNotOverridden must not come back. The text it gets names the method that was called.
    ThrowNotOverridden("kalvex::Mesh::Geometry");
}

MeshRenderer *Mesh::Renderer(float)
{
    ThrowNotOverridden("kalvex::Mesh::Renderer");
}

kalvex::Material *Mesh::Material() const
{
    ThrowNotOverridden("kalvex::Mesh::Material");
}

kalvex::Material *Mesh::MaterialOverride() const
{
    ThrowNotOverridden("kalvex::Mesh::MaterialOverride");
}

unsigned Mesh::PtexcanvasStatus() const
{
    ThrowNotOverridden("kalvex::Mesh::PtexcanvasStatus");
}

void Mesh::SetPtexcanvasStatus(unsigned)
{
    ThrowNotOverridden("kalvex::Mesh::SetPtexcanvasStatus");
}

// A plain mesh keeps no second set of positions, so the original position is the current one.
const Vector &Mesh::VertexOriginalPosition(unsigned iVertex) const
{
    return VertexPosition(iVertex);
}

unsigned Mesh::FrozenVertexCount() const
{
    ThrowNotOverridden("kalvex::Mesh::FrozenVertexCount");
}

AxisAlignedBoundingBox Mesh::BoundingBox()
{
    // No empty box is returned in place of a missing one, so a caller cannot mistake it for the
    // extent of an empty mesh.
    ThrowNotOverridden("kalvex::Mesh::BoundingBox");
}

AxisAlignedBoundingBox Mesh::TCBoundingBox()
{
    ThrowNotOverridden("kalvex::Mesh::TCBoundingBox");
}

void Mesh::SetVertexFreeze(unsigned, unsigned, float)
{
    ThrowNotOverridden("kalvex::Mesh::SetVertexFreeze");
}

void Mesh::SetFreezeValues(Store<float> &)
{
    ThrowNotOverridden("kalvex::Mesh::SetFreezeValues");
}

void Mesh::MarkVertex(unsigned)
{
    ThrowNotOverridden("kalvex::Mesh::MarkVertex");
}

bool Mesh::IsVertexMarked(unsigned)
{
    ThrowNotOverridden("kalvex::Mesh::IsVertexMarked");
}

void Mesh::ClearVertexMarks()
{
    ThrowNotOverridden("kalvex::Mesh::ClearVertexMarks");
}

// Reading gives 0 for any vertex, while the setter below throws: 0 therefore does not show that an
// index was ever stored.
unsigned Mesh::VertexExternalIndex(unsigned) const
{
    return 0;
}

void Mesh::SetVertexExternalIndex(unsigned, unsigned)
{
    ThrowNotOverridden("kalvex::Mesh::SetVertexExternalIndex");
}

void Mesh::EnumerateFaces(unsigned, FaceEnumerator *, bool)
{
    ThrowNotOverridden("kalvex::Mesh::EnumerateFaces");
}

void Mesh::EnumerateNearestFaces(unsigned, FaceEnumerator *)
{
    ThrowNotOverridden("kalvex::Mesh::EnumerateNearestFaces");
}

void Mesh::EnumerateVertices(unsigned iStartFace, VertexEnumerator *pEnumerator)
{
    // The walk runs on the concrete mesh's face enumeration and vertex marks.
    XMesh *pMesh = dynamic_cast<XMesh *>(this);
    // A mesh that is not an XMesh is refused before the enumerator is touched.
    if (!pMesh)
        ThrowNotOverridden("kalvex::Mesh::EnumerateVertices");
    // This goes through an installable hook; while none is set, the call returns normally and the
    // enumerator sees no vertex.
    detail::EnumerateMeshVertices(pMesh, iStartFace, pEnumerator);
}

int Mesh::MeshVersion() const
{
    ThrowNotOverridden("kalvex::Mesh::MeshVersion");
}

void Mesh::SmoothTextureCoordinates(float)
{
    ThrowNotOverridden("kalvex::Mesh::SmoothTextureCoordinates");
}

void Mesh::RecalculateNormals(bool)
{
    ThrowNotOverridden("kalvex::Mesh::RecalculateNormals");
}

// Unlike RecalculateNormals, this does nothing on a mesh that is not an XMesh, so callers may use
// it without knowing the concrete type, but cannot take its return as proof that adjacency exists.
void Mesh::RecalculateAdjacency(bool bForce)
{
    // Only a concrete mesh has the adjacency build.
    if (auto *pMesh = dynamic_cast<XMesh *>(this))
        pMesh->BuildAdjacency(bForce);
}

unsigned Mesh::CollectionID() const
{
    ThrowNotOverridden("kalvex::Mesh::CollectionID");
}

void Mesh::IncreaseCollectionID()
{
    ThrowNotOverridden("kalvex::Mesh::IncreaseCollectionID");
}

bool Mesh::IsSelected()
{
    ThrowNotOverridden("kalvex::Mesh::IsSelected");
}

void Mesh::SetSelected(bool)
{
    ThrowNotOverridden("kalvex::Mesh::SetSelected");
}

// Callers have to check the result for null before using the layer.
LayerMeshData *Mesh::AddLayer()
{
    // A new sculpt layer comes from the owning geometry; a plain mesh has none and gets null.
    return detail::AddSculptLayer(*this);
}

void Mesh::RemoveLayer(LayerMeshData *)
{
    ThrowNotOverridden("kalvex::Mesh::RemoveLayer");
}

LayerMeshData *Mesh::ActiveLayer() const
{
    ThrowNotOverridden("kalvex::Mesh::ActiveLayer");
}

bool Mesh::IsActiveLevel() const
{
    ThrowNotOverridden("kalvex::Mesh::IsActiveLevel");
}

bool Mesh::Lock(MeshUnlocker *)
{
    ThrowNotOverridden("kalvex::Mesh::Lock");
}

bool Mesh::Unlock()
{
    ThrowNotOverridden("kalvex::Mesh::Unlock");
}

bool Mesh::IsLocked()
{
    ThrowNotOverridden("kalvex::Mesh::IsLocked");
}

bool Mesh::IsNSided()
{
    ThrowNotOverridden("kalvex::Mesh::IsNSided");
}

// Even this query throws on a plain mesh, so it cannot be used to probe whether expanded
// coordinates are supported.
bool Mesh::HasExpandedTCs() const
{
    ThrowNotOverridden("kalvex::Mesh::HasExpandedTCs");
}

void Mesh::CreateExpandedTCs()
{
    ThrowNotOverridden("kalvex::Mesh::CreateExpandedTCs");
}

TC &Mesh::ExpandedTC(unsigned)
{
    ThrowNotOverridden("kalvex::Mesh::ExpandedTC");
}

bool Mesh::SupportsTangentMirror() const
{
    ThrowNotOverridden("kalvex::Mesh::SupportsTangentMirror");
}

unsigned Mesh::TangentMirroredFaceIndex(unsigned) const
{
    ThrowNotOverridden("kalvex::Mesh::TangentMirroredFaceIndex");
}

} // namespace kalvex
